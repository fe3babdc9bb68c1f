// WeChat and QQ sign-in: the request goes out recorded, the answer comes back as an address.
#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "base/RunLoop.h"
#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"
#include "kit/StandInQQ.h"
#include "kit/StandInWeChat.h"

namespace kit {
namespace {

// Collects the auth responses handed to a WeChat delegate. Tests read it after drain(), because
// nothing arrives during handleOpenURL() itself.
struct WeChatAnswers : WeChatDelegate {
    std::vector<WeChatAuthResponse> responses;
    // Tells the thread of the latest response only; each response overwrites it.
    bool onMain = false;
    void weChatDidReceiveAuthResponse(const WeChatAuthResponse& r) override {
        responses.push_back(r);
        onMain = base::RunLoop::isMainThread();
    }
};

struct QQAnswers : QQDelegate {
    std::vector<QQAuthResponse> responses;
    void qqDidReceiveAuthResponse(const QQAuthResponse& r) override { responses.push_back(r); }
};

class SignInTest : public KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
    }
    std::shared_ptr<WeChatAnswers> weChatAnswers = std::make_shared<WeChatAnswers>();
    std::shared_ptr<QQAnswers> qqAnswers = std::make_shared<QQAnswers>();
};

TEST_F(SignInTest, WeChatAnswerArrivesWithItsState) {
    WeChat& weChat = Services::weChat();
    ASSERT_TRUE(weChat.registerApp("wxAbC123"));
    ASSERT_TRUE(weChat.sendAuthRequest("snsapi_userinfo", "st8&te=1"));
    auto sent = Services::standInWeChat().lastAuthRequest();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->scope, "snsapi_userinfo");

    // The & and = in the state and the + in the code have meanings of their own in a query, so the
    // round trip works only if they are escaped here and unescaped on arrival.
    std::string url = StandInWeChat::grantURL("wxAbC123", "c0de/+", sent->state);
    ASSERT_TRUE(weChat.handleOpenURL(url, weChatAnswers));
    EXPECT_TRUE(weChatAnswers->responses.empty()) << "delivered on the main queue, later";
    drain();
    ASSERT_EQ(weChatAnswers->responses.size(), 1u);
    EXPECT_TRUE(weChatAnswers->onMain);
    EXPECT_EQ(weChatAnswers->responses[0].errorCode, WeChatAuthResponse::kOk);
    EXPECT_EQ(weChatAnswers->responses[0].code, "c0de/+");
    EXPECT_EQ(weChatAnswers->responses[0].state, "st8&te=1");
}

// Each row gives an address, whether handleOpenURL() must claim it, and the response expected if
// it does. The scheme matches in either case, a non-zero errCode overrides a code given beside it,
// and an answer with neither is a failure. A broken escape such as %zz leaves the address
// unclaimed, with no response.
TEST_F(SignInTest, WeChatAddresses) {
    Services::weChat().registerApp("wxapp");
    struct Case {
        std::string url;
        bool ours;
        int errorCode;
        std::string code, state;
    } cases[] = {
        {"wxapp://oauth?code=abc&state=s", true, 0, "abc", "s"},
        {"WXAPP://oauth?code=abc", true, 0, "abc", ""},
        {"wxapp://oauth?errCode=-2&state=s", true, WeChatAuthResponse::kCancelled, "", "s"},
        {"wxapp://oauth?errCode=-4&code=ignored", true, WeChatAuthResponse::kDenied, "", ""},
        {"wxapp://oauth?errCode=x", true, WeChatAuthResponse::kFailed, "", ""},
        {"wxapp://oauth", true, WeChatAuthResponse::kFailed, "", ""},
        {"wxother://oauth?code=abc", false, 0, "", ""},
        {"wxapp://pay?code=abc", false, 0, "", ""},
        {"wxapp://oauth?code=%zz", false, 0, "", ""},
        {"not an address", false, 0, "", ""},
        {"", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        weChatAnswers->responses.clear();
        EXPECT_EQ(Services::weChat().handleOpenURL(c.url, weChatAnswers), c.ours) << c.url;
        drain();
        // Has to stop the test on a mismatch, as the lines below read responses[0].
        ASSERT_EQ(weChatAnswers->responses.size(), c.ours ? 1u : 0u) << c.url;
        if (!c.ours) continue;
        EXPECT_EQ(weChatAnswers->responses[0].errorCode, c.errorCode) << c.url;
        EXPECT_EQ(weChatAnswers->responses[0].code, c.code) << c.url;
        EXPECT_EQ(weChatAnswers->responses[0].state, c.state) << c.url;
    }
}

// Before registerApp() neither an address nor a request is accepted, and afterwards a request
// still fails while the app is not installed.
TEST_F(SignInTest, WeChatNeedsRegistrationAndTheApp) {
    EXPECT_FALSE(Services::weChat().handleOpenURL("wxapp://oauth?code=abc", weChatAnswers));
    EXPECT_FALSE(Services::weChat().sendAuthRequest("snsapi_userinfo", "s"));
    Services::weChat().registerApp("wxapp");
    base::DeviceSettings::setInstalledSchemes({});
    EXPECT_FALSE(Services::weChat().isInstalled());
    EXPECT_FALSE(Services::weChat().sendAuthRequest("snsapi_userinfo", "s"));
    // One attempt came before registration and one with the app absent; both returned false and
    // both count.
    EXPECT_EQ(Services::calls().count("wechat", "sendAuthRequest"), 2u) << "each attempt is recorded";
    drain();
    EXPECT_TRUE(weChatAnswers->responses.empty());
}

// QQ takes its delegate at registration, so handleOpenURL() gets only the address, unlike
// WeChat's, which is handed a delegate with each call.
TEST_F(SignInTest, QQAnswersToTheRegisteredDelegate) {
    QQ& qq = Services::qq();
    ASSERT_TRUE(qq.registerApp("1104567890", qqAnswers));
    EXPECT_TRUE(qq.isInstalled());
    ASSERT_TRUE(qq.authorize({"get_user_info", "get_simple_userinfo", "add_t"}, "s1"));
    EXPECT_EQ(Services::standInQQ().lastAuthRequest()->permissions.size(), 3u);

    // An empty token still counts as Success at this level, an unknown error such as boom becomes
    // Failed, and the expiry is 0 when expires_in is missing or negative: -3 gives 0.
    struct Case {
        std::string url;
        QQAuthResult result;
        std::string token;
        std::int64_t expires;
    } cases[] = {
        {StandInQQ::grantURL("1104567890", "T0K", "OPEN", 7776000, "s1"), QQAuthResult::Success, "T0K", 7776000},
        {"qq1104567890://oauth?access_token=&state=s1", QQAuthResult::Success, "", 0},
        {StandInQQ::errorURL("1104567890", "cancelled", "s1"), QQAuthResult::Cancelled, "", 0},
        {StandInQQ::errorURL("1104567890", "network", "s1"), QQAuthResult::NetworkError, "", 0},
        {StandInQQ::errorURL("1104567890", "boom", "s1"), QQAuthResult::Failed, "", 0},
        {"qq1104567890://oauth?access_token=T&expires_in=-3&state=s1", QQAuthResult::Success, "T", 0},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the size check below means exactly one response per address.
        qqAnswers->responses.clear();
        ASSERT_TRUE(qq.handleOpenURL(c.url)) << c.url;
        drain();
        ASSERT_EQ(qqAnswers->responses.size(), 1u) << c.url;
        EXPECT_EQ(qqAnswers->responses[0].result, c.result) << c.url;
        EXPECT_EQ(qqAnswers->responses[0].accessToken, c.token) << c.url;
        EXPECT_EQ(qqAnswers->responses[0].expiresIn, c.expires) << c.url;
        EXPECT_EQ(qqAnswers->responses[0].state, "s1") << c.url;
    }
    // Another app id or another scheme is refused, even with a well-formed query.
    EXPECT_FALSE(qq.handleOpenURL("qq999://oauth?access_token=T"));
    EXPECT_FALSE(qq.handleOpenURL("wxapp://oauth?code=abc"));
}

TEST_F(SignInTest, QQDelegateIsHeldWeakly) {
    Services::qq().registerApp("42", qqAnswers);
    std::weak_ptr<QQAnswers> watch = qqAnswers;
    // The fixture held the only strong reference left, so the delegate dies here provided
    // registerApp() kept just a weak one.
    qqAnswers.reset();
    EXPECT_TRUE(watch.expired());
    // The address is still claimed with the delegate gone; drain() then runs whatever was queued,
    // which must cope with an expired delegate.
    EXPECT_TRUE(Services::qq().handleOpenURL("qq42://oauth?access_token=T"));
    drain();
}

}  // namespace
}  // namespace kit
