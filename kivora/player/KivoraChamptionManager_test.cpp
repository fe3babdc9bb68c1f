#include "kivora/player/KivoraChamptionManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "kivora/model/ModelChampionship.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/NetTestFixture.h"

namespace {

constexpr const char* kFollows = "apis/championship/championFollows";

std::string reply(std::vector<int> ids) {
    std::string datas;
    for (const int id : ids)
        datas += (datas.empty() ? "" : ",") + std::string(R"({"championshipId":)") + std::to_string(id) + "}";
    return R"({"status":1,"datas":[)" + datas + "]}";
}

class ChamptionManagerTest : public NetTestFixture {
protected:
    std::vector<std::int64_t> ids(const KivoraChamptionManager& m) {
        std::vector<std::int64_t> out;
        for (const auto& c : m.attentionChamptionList()) out.push_back(c->championshipId);
        return out;
    }
    std::string load(KivoraChamptionManager& m, uitest::Reply r) {
        server().route("GET", api(kFollows), std::move(r));
        return m.receiveAttentionChamptionList();
    }
};

TEST_F(ChamptionManagerTest, LoadsReplaceTheListOnlyWhenAReplyReads) {
    struct Case {
        const char* what;
        std::vector<int> before;  // loaded first, when not empty
        uitest::Reply reply;
        const char* result;  // nullptr: the request layer's failure text
        std::vector<std::int64_t> after;
        std::int32_t count;
    };
    const Case cases[] = {
        {"a first empty reply", {}, uitest::Reply::json(reply({})), "-1", {}, 1},
        {"three after two", {1, 2}, uitest::Reply::json(reply({3, 4, 5})), "0", {3, 4, 5}, 3},
        // Nothing is followed now: the two are gone, not shown under the empty notice.
        {"an empty reply after two", {1, 2}, uitest::Reply::json(reply({})), "-1", {}, 1},
        {"no JSON after two", {1, 2}, uitest::Reply::json("<html>"), nullptr, {1, 2}, 2},
        // Refused by the manager itself: the controller holds no text.
        {"a huge reply after two", {1, 2}, uitest::Reply::json(reply(std::vector<int>(1001, 5))),
         KivoraChamptionManager::kRequestFailed, {1, 2}, 2},
        {"datas not a list", {}, uitest::Reply::json(R"({"datas":{"a":1}})"), nullptr, {}, 1},
        {"no record that maps", {1}, uitest::Reply::json(R"({"datas":[{"championshipId":"x"},7]})"), nullptr, {1}, 1},
        // One that does not map is left out, not the reply.
        {"a wrong-typed record among two", {1}, uitest::Reply::json(R"({"datas":[{"championshipId":{}},{"championshipId":4}]})"),
         "0", {4}, 1},
        {"a refusal with its words", {1, 2}, uitest::Reply::json(R"({"status":-1,"msg":"请先登录"})"), "请先登录", {1, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoraChamptionManager m;
        if (!c.before.empty()) {
            ASSERT_EQ(load(m, uitest::Reply::json(reply(c.before))), "0");
        }
        m.requestController().setRequestFailMsg("");
        const std::string result = load(m, c.reply);
        const std::string& failure = m.requestController().requestFailMsg();
        EXPECT_EQ(result, c.result ? c.result : failure.empty() ? KivoraChamptionManager::kRequestFailed : failure);
        EXPECT_EQ(ids(m), c.after);
        EXPECT_EQ(m.getAttentionChamptionArrCount(), c.count);
        // The loader tells the page's face: empty only after an empty success.
        EXPECT_EQ(m.loader().showsEmptyFace(), result == KivoraChamptionManager::kEmpty);
        EXPECT_EQ(m.loader().failed(), result != KivoraChamptionManager::kEmpty && result != KivoraChamptionManager::kSuccess);
        EXPECT_EQ(m.loader().showsFailureFace(), m.loader().failed() && c.after.empty());
        if (c.after.empty()) {
            EXPECT_EQ(m.getAttentionChamptionArrWithIndex(0), nullptr);
        }
    }
}

TEST_F(ChamptionManagerTest, ALostReplyGivesTheControllersText) {
    KivoraChamptionManager m;
    const std::string failed = load(m, uitest::Reply::dropped());
    EXPECT_FALSE(failed.empty());
    EXPECT_NE(failed, "0");
    EXPECT_EQ(failed, m.requestController().requestFailMsg().empty() ? KivoraChamptionManager::kRequestFailed
                                                                      : m.requestController().requestFailMsg());
}

TEST_F(ChamptionManagerTest, IndexesOutsideTheListAreNoneAndRemovingTakesOne) {
    KivoraChamptionManager m;
    ASSERT_EQ(load(m, uitest::Reply::json(reply({7, 8, 9}))), "0");
    EXPECT_EQ(m.getAttentionChamptionArrWithIndex(2)->championshipId, 9);
    EXPECT_EQ(m.getAttentionChamptionArrWithIndex(3), nullptr);
    EXPECT_EQ(m.getAttentionChamptionArrWithIndex(-1), nullptr);
    m.removeAttentionChamptionModel(1);
    m.removeAttentionChamptionModel(5);
    m.removeAttentionChamptionModel(-1);
    EXPECT_EQ(ids(m), (std::vector<std::int64_t>{7, 9}));
}

}  // namespace
