#include <gtest/gtest.h>

#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"

using uitest::Reply;

class ModelUserUpdateTest : public NetTestFixture {
protected:
    std::shared_ptr<ModelUser> live_;
    void SetUp() override {
        NetTestFixture::SetUp();
        live_ = logIn(7, "tok-7");
        live_->userRCToken = "rc-7";
        live_->userName = "old name";
    }
};

TEST_F(ModelUserUpdateTest, ReplacesAndSavesTheLiveUserKeepingItsIdAndTokens) {
    server().route("GET", api("apis/user/getById"),
                   Reply::json(R"({"data": {"usersId": 99, "userName": "new name", "userToken": "x", "userPass": "p"},
                                   "followerCount": 3})"));
    ModelUser::modelUserUpdate();
    ASSERT_TRUE(runUntil([&] { return CurrentUser::get() != live_; }));
    EXPECT_EQ(server().lastRequest()->queryValue("userId"), "7");
    auto fresh = CurrentUser::get();
    EXPECT_EQ(fresh->userName, "new name");
    EXPECT_EQ(fresh->usersId, 7);
    EXPECT_EQ(fresh->userToken, "tok-7");
    EXPECT_EQ(fresh->userRCToken, "rc-7");
    auto stored = ModelUser::shareUser();
    EXPECT_EQ(stored->userName, "new name");
    EXPECT_EQ(stored->userToken, "tok-7");
    EXPECT_EQ(stored->usersId, 7);
}

TEST_F(ModelUserUpdateTest, NullOrMissingValuesKeepWhatTheLiveUserHad) {
    live_->userBelongToMainTeam = 42;
    live_->userHeight = 178;
    server().route("GET", api("apis/user/getById"),
                   Reply::json(R"({"data": {"userName": null, "userBelongToMainTeam": null, "userHeight": 181}})"));
    ModelUser::modelUserUpdate();
    ASSERT_TRUE(runUntil([&] { return CurrentUser::get() != live_; }));
    for (const auto& user : {CurrentUser::get(), ModelUser::shareUser()}) {
        EXPECT_EQ(user->userName, "old name");
        EXPECT_EQ(user->userBelongToMainTeam, 42);
        EXPECT_EQ(user->userHeight, 181);
        EXPECT_EQ(user->usersId, 7);
    }
}

TEST_F(ModelUserUpdateTest, ReplyWithoutUserFailureAndStaleRepliesChangeNothing) {
    struct Case {
        Reply reply;
        bool logOutMeanwhile;
    } cases[] = {
        {Reply::json(R"({"status": 1, "msg": "ok"})"), false},
        {Reply::json(R"({"status": 1, "data": null})"), false},
        {Reply::json(R"({"status": 1, "data": "a text"})"), false},
        {Reply::json(R"({"status": 1, "data": {"userName": "x", "userHeight": [1]}})"), false},
        {Reply::json("not json"), false},
        {Reply::json(R"({"data": {"userName": "x"}})", 500), false},
        {Reply::json(R"({"data": {"userName": "someone else"}})"), true},
    };
    for (auto& c : cases) {
        server().clear();
        server().route("GET", api("apis/user/getById"), c.reply);
        CurrentUser::set(live_);
        ModelUser::modelUserUpdate();
        auto other = std::make_shared<ModelUser>();
        if (c.logOutMeanwhile) CurrentUser::set(other);
        ASSERT_TRUE(server().waitForRequests(1, std::chrono::milliseconds(2000)));
        runUntil([] { return false; }, 0.3);
        EXPECT_EQ(CurrentUser::get(), c.logOutMeanwhile ? other : live_) << c.reply.body;
        EXPECT_EQ(live_->userName, "old name");
        EXPECT_TRUE(base::UserDefaults::standard().objectForKey("user").isNull()) << c.reply.body;
    }
}
