/*
 * Drives the asynchronous API calls against the fixture's local server and checks both ends: what
 * the server received and which callback ran. Each test sets the server's reply first, starts a
 * call, then pumps the run loop with runUntil until an Outcome is filled. The callbacks write into
 * that Outcome through a reference, so a test has to wait for done() before it reads the result or
 * leaves the scope.
 */
#include "kivora/net/API.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/RunLoop.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/model/ModelUploadDTO.h"
#include "kivora/net/NetTestFixture.h"
#include "ui/Image.h"

using uitest::Reply;

namespace {

// Holds a copy of the finished operation, so the reply text can still be read after the callback
// has returned. Both optionals start empty, which lets a test tell "not finished" from either
// result.
struct Outcome {
    std::optional<APIRequestOperation> success;
    std::optional<int> failure;
    bool onMainThread = false;
    bool done() const { return success || failure; }
};

// The lambda keeps a reference to `o`, not a copy; the Outcome must outlive the request.
API::Success onSuccess(Outcome& o) {
    return [&o](const APIRequestOperation& op) {
        o.success = op;
        o.onMainThread = base::RunLoop::isMainThread();
    };
}
API::Failure onFailure(Outcome& o) {
    return [&o](const APIRequestOperation&, int error) {
        o.failure = error;
        o.onMainThread = base::RunLoop::isMainThread();
    };
}

}  // namespace

class APITest : public NetTestFixture {};

TEST_F(APITest, DefaultsReplaceCallerValuesOfTheSameName) {
    server().setDefaultReply(Reply::json(R"({"status": 1})"));
    logIn(12, "t0k");
    Outcome o;
    API::getPath("apis/user/getById", {{"userId", "12"}, {"version", "mine"}, {"uuid", "mine"}, {"lat", "9"}},
                 onSuccess(o), onFailure(o));
    ASSERT_TRUE(runUntil([&] { return o.done(); }));
    ASSERT_TRUE(o.success);
    EXPECT_TRUE(o.onMainThread);
    EXPECT_EQ(o.success->responseString(), R"({"status": 1})");
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "GET");
    EXPECT_EQ(r->path, api("apis/user/getById"));
    // Ten is the caller's userId plus the nine defaults. The caller's version, uuid and lat are
    // dropped, not sent a second time beside the defaults.
    ASSERT_EQ(r->query.size(), 10u);
    EXPECT_EQ(r->query[0], (std::pair<std::string, std::string>{"userId", "12"}));
    // The version is the last default pair, so back() finds it without writing the app's version
    // into the test.
    EXPECT_EQ(r->queryValue("version"), API::defaultParameters().back().second);
    EXPECT_NE(r->queryValue("uuid"), "mine");
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(r->queryValue("uuid").size(), 36u);
    // With no position known, 0 is formatted with "%f", which gives six decimals.
    EXPECT_EQ(r->queryValue("lat"), "0.000000");
    EXPECT_EQ(r->queryValue("login_token"), "t0k");
    EXPECT_EQ(r->queryValue("login_user_id"), "12");
}

TEST_F(APITest, PostWithoutParametersStillSendsTheNineDefaultsAsAForm) {
    server().setDefaultReply(Reply::json(R"({"status": 1})"));
    Outcome o;
    API::postPath("account/login", {}, onSuccess(o), onFailure(o));
    ASSERT_TRUE(runUntil([&] { return o.done(); }));
    auto r = server().lastRequest();
    EXPECT_EQ(r->method, "POST");
    EXPECT_TRUE(r->query.empty());
    ASSERT_EQ(r->form.size(), 9u);
    const char* keys[] = {"api", "deviceId", "login_token", "lat", "lon", "login_user_id", "uuid", "referer", "version"};
    // The index comparison pins the order of the fields as well as their names.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(r->form[i].first, keys[i]);
    EXPECT_EQ(r->formValue("login_user_id"), "0");
    EXPECT_EQ(r->formValue("login_token"), "");
}

TEST_F(APITest, CallerTextsAreEscapedByTheClient) {
    server().setDefaultReply(Reply::json("{}"));
    Outcome o;
    // Unescaped, this text would break at "&" into a second field; getting it back whole shows
    // that it was encoded once and decoded once.
    API::postPath("apis/tweets/add", {{"content", "进球&庆祝=1+1"}}, onSuccess(o), onFailure(o));
    ASSERT_TRUE(runUntil([&] { return o.done(); }));
    EXPECT_EQ(server().lastRequest()->formValue("content"), "进球&庆祝=1+1");
}

TEST_F(APITest, UploadSendsThePngWithItsOwnQuery) {
    server().setDefaultReply(Reply::json(R"({"status": 1, "data": {"url": "upload/a.png"}})"));
    auto image = ui::Image::filled({4, 3}, ui::Color::rgb(253, 188, 7));
    const ui::Image::Bytes bytes = image->pngData();
    const std::string png(bytes.begin(), bytes.end());
    // The first round runs with nobody logged in, the second as user 42. The two ids differ in the
    // first round: userId falls back to "1" while login_user_id stays "0".
    for (std::int64_t id : {0, 42}) {
        if (id) logIn(id, "tk");
        Outcome o;
        API::uploadImageWithImage(*image, {{"ignored", "1"}}, onSuccess(o), onFailure(o));
        ASSERT_TRUE(runUntil([&] { return o.done(); }));
        ASSERT_TRUE(o.success);
        auto r = server().lastRequest();
        EXPECT_EQ(r->method, "POST");
        EXPECT_EQ(r->path, api("apis/utils/upload"));
        EXPECT_EQ(r->body, png);
        EXPECT_TRUE(ui::Image::decode(r->body));
        EXPECT_EQ(r->header("Content-Type"), "application/octet-stream");
        EXPECT_EQ(r->queryValue("userId"), id ? "42" : "1");
        EXPECT_EQ(r->queryValue("login_user_id"), std::to_string(id));
        EXPECT_EQ(r->queryValue("suffix"), "png");
        EXPECT_EQ(r->queryValue("latitude"), "0.000000");
        EXPECT_EQ(r->queryValue("longtitude"), "0.000000");
        EXPECT_EQ(r->queryValue("ignored"), "");
        // The names themselves are checked, because looking up a value could not tell an absent
        // key from one with an empty value.
        for (const auto& [key, value] : r->query) {
            EXPECT_NE(key, "lat");
            EXPECT_NE(key, "lon");
        }
        auto reply = WrapperUploadDTO::objectFromJSON(o.success->responseString());
        ASSERT_TRUE(reply && reply->data);
        EXPECT_EQ(reply->data->url, "upload/a.png");
    }
    // The loop's last round left user 42 logged in. The comparison stops before the coordinates
    // and the UUID, which is new for each call.
    EXPECT_TRUE(API::apiParameter().starts_with("api=v2&deviceId=ios&referer=iosreferer&login_user_id=42&login_token=tk&latitude="));
}

TEST_F(APITest, ErrorStatusGoesToTheFailureCallbackEvenWithAValidEnvelope) {
    // The body claims success but the HTTP status is 500, so the status alone must decide.
    server().setDefaultReply(Reply::json(R"({"status": 1, "msg": "ok"})", 500));
    Outcome o;
    API::getPath("apis/x", {}, onSuccess(o), onFailure(o));
    ASSERT_TRUE(runUntil([&] { return o.done(); }));
    EXPECT_FALSE(o.success);
    ASSERT_TRUE(o.failure);
    EXPECT_EQ(*o.failure, -1011);
    EXPECT_TRUE(o.onMainThread);

    server().setDefaultReply(Reply::dropped());
    // A new Outcome is needed: the first one is already done, and waiting on it would end at once.
    Outcome dropped;
    API::getPath("apis/x", {}, onSuccess(dropped), onFailure(dropped));
    ASSERT_TRUE(runUntil([&] { return dropped.done(); }));
    ASSERT_TRUE(dropped.failure);
    // Only the sign is checked, since the exact code depends on how the transport reports the lost
    // connection.
    EXPECT_LT(*dropped.failure, 0);
}
