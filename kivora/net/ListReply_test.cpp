/*
 * Pins down what ListReply makes of a reply's text. A table of literal JSON replies goes through
 * `read` with a small id check in place of a real model, then come the typed `models` wrapper, the
 * refusal text and the id rule for rows. The tests share no state and need no network, so a new
 * case is one more table line. Throughout, an empty optional means that the reply failed as a
 * whole, which is not the same as zero rows.
 */
#include "kivora/net/ListReply.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/model/ModelUploadDTO.h"

namespace {

// An element is taken when it is an object whose "id" is a number.
bool takeNumbered(const nlohmann::json& e) { return e.is_object() && e.contains("id") && e["id"].is_number(); }

// `taken` is nullopt for a failed reply and 0 for a good one with no rows. `rules` comes last and
// has a default, so a table line names it just where the case depends on it.
struct Case {
    const char* reply;
    const char* key;
    std::optional<std::size_t> taken;
    ListReply::Rules rules = {};
};

TEST(ListReplyTest, AnElementThatDoesNotMapIsSkippedNeverTheReply) {
    ListReply::Rules positive;
    positive.status = StatusTest::Positive;
    ListReply::Rules missingIsEmpty;
    missingIsEmpty.missingIsEmpty = true;
    ListReply::Rules small;
    small.most = 2;
    // Pairs to keep apart: `[]` is 0 taken, but a list whose one element does not map is a
    // failure. With `missingIsEmpty`, an absent list is 0, but a null one still fails. Under
    // "datas.teams" a null "datas" ends the lookup at that null, so it counts as present and not a
    // list. The text "-2" is refused like a number below zero.
    const Case cases[] = {
        {R"({"status":1,"datas":[{"id":1},{"id":2}]})", "datas", 2},
        {R"({"status":1,"datas":[{"id":1},{"id":{}},{"id":3}]})", "datas", 2},
        {R"({"datas":[{"id":{}}]})", "datas", std::nullopt},  // nothing of it maps
        {R"({"status":1,"datas":[]})", "datas", 0},
        {R"({"status":1})", "datas", std::nullopt},
        {R"({"status":1})", "datas", 0, missingIsEmpty},
        {R"({"status":1,"datas":null})", "datas", std::nullopt},
        {R"({"status":1,"datas":null})", "datas", std::nullopt, missingIsEmpty},
        {R"({"status":0,"datas":null})", "datas.teams", std::nullopt, missingIsEmpty},
        {R"({"status":1,"datas":{"x":1}})", "datas", std::nullopt},
        {R"({"status":1,"datas":"[]"})", "datas", std::nullopt},
        {R"({"status":-1,"msg":"请先登录"})", "datas", std::nullopt},
        {R"({"status":"-2","datas":[{"id":1}]})", "datas", std::nullopt},
        {R"({"status":{},"datas":[{"id":1}]})", "datas", std::nullopt},
        {R"({"status":0,"datas":[{"id":1}]})", "datas", std::nullopt, positive},
        {R"({"status":2,"datas":[{"id":1}]})", "datas", 1, positive},
        {R"({"datas":[{"id":1},{"id":2},{"id":3}]})", "datas", std::nullopt, small},
        {R"({"status":0,"datas":{"teams":[{"id":1}]}})", "datas.teams", 1},
        {R"({"status":0,"datas":{"teams":7}})", "datas.teams", std::nullopt},
        {R"([{"id":1},{"id":2}])", "", 2},
        {R"([{"id":1}])", "datas", std::nullopt},
        {"<html><body>500 Internal Server Error</body></html>", "datas", std::nullopt},
        {"", "datas", std::nullopt},
        {R"({"status":1,"datas":[{"id":1})", "datas", std::nullopt},
        {"7", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListReply::read(c.reply, c.key, takeNumbered, c.rules), c.taken) << c.reply << " under " << c.key;
}

// The middle element has an object for its url and is dropped, so "c" moves up to index 1 and the
// order is kept.
TEST(ListReplyTest, ModelsAreMappedOneByOne) {
    auto models = ListReply::models<ModelUploadDTO>(R"({"datas":[{"url":"a"},{"url":{}},{"url":"c"}]})", "datas");
    ASSERT_TRUE(models);
    ASSERT_EQ(models->size(), 2u);
    EXPECT_EQ((*models)[0]->url, "a");
    EXPECT_EQ((*models)[1]->url, "c");
    // The accept function wants more than one member and the element has one. None of a non-empty
    // list is taken, so the result is a failure and not an empty vector.
    auto refused = ListReply::models<ModelUploadDTO>(R"({"datas":[{"url":"a"}]})", "datas", {},
                                                     [](const nlohmann::json& e) { return e.size() > 1; });
    EXPECT_FALSE(refused);
}

TEST(ListReplyTest, TheServersMessageOfARefusal) {
    EXPECT_EQ(ListReply::message(R"({"status":-1,"msg":"请先登录"})"), "请先登录");
    // A reply whose status says success has no failure text, whatever its msg says.
    EXPECT_EQ(ListReply::message(R"({"status":1,"msg":"ok","datas":null})"), "");
    // Without a status the reply passes the default test, so its msg is no failure text.
    EXPECT_EQ(ListReply::message(R"({"msg":"ok"})"), "");
    // Status 0 passes the default test but not Positive, so the caller must hand over the same
    // test it read the reply with.
    EXPECT_EQ(ListReply::message(R"({"status":0,"msg":"没有权限"})", StatusTest::Positive), "没有权限");
    EXPECT_EQ(ListReply::message(R"({"status":-1,"msg":{}})"), "");
    EXPECT_EQ(ListReply::message("<html>"), "");
    // A reply parsed once by its caller reads the same; none reads as no message.
    const auto parsed = nlohmann::json::parse(R"({"status":-1,"msg":"请先登录"})");
    EXPECT_EQ(ListReply::message(&parsed), "请先登录");
    EXPECT_EQ(ListReply::message(static_cast<const nlohmann::json*>(nullptr)), "");
}

// The value counts, not its JSON type: 7, "7" and 7.0 pass, while 1.5, "7a", 0 and -3 do not.
// Elements that are no object give false and do not throw.
TEST(ListReplyTest, ARowIsNumberedByAWholeNumberOrItsText) {
    const struct {
        const char* element;
        bool numbered;
    } cases[] = {
        {R"({"teamId":7})", true},         {R"({"teamId":"7"})", true},      {R"({"teamName":"x"})", false},
        {R"({"teamId":null})", false},      {R"({"teamId":{}})", false},      {R"({"teamId":[1]})", false},
        {R"({"teamId":"7a"})", false},     {R"({"teamId":""})", false},      {R"({"teamId":1.5})", false},
        {R"({"teamId":"-3"})", false},     {"7", false},                     {R"(["teamId"])", false},
        {R"({"teamId":0})", false},        {R"({"teamId":7.0})", true},      {R"({"teamId":-3})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListReply::numbered(nlohmann::json::parse(c.element), "teamId"), c.numbered) << c.element;
}

}  // namespace
