#include "kit/StandInShare.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "base/RunLoop.h"
#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"

namespace kit {
namespace {

struct ShareAnswers : ShareDelegate {
    std::vector<ShareResult> results;
    std::vector<ShareSheetClosing> closings;
    bool onMain = false;
    void shareDidFinish(const ShareResult& r) override {
        results.push_back(r);
        onMain = base::RunLoop::isMainThread();
    }
    void shareSheetDidClose(ShareSheetClosing c) override { closings.push_back(c); }
};

class ShareTest : public KitTestFixture {
protected:
    std::shared_ptr<ShareAnswers> answers = std::make_shared<ShareAnswers>();
    const ShareContent link{"标题", "来自我们", {}, "https://share.example/pages/warmup?matchId=7&side=0"};
};

TEST_F(ShareTest, DirectShareReportsItsPlatform) {
    base::DeviceSettings::setInstalledSchemes({"weixin"});
    struct Case {
        SharePlatform platform;
        bool success;
    } cases[] = {
        {SharePlatform::WeChatSession, true},
        {SharePlatform::WeChatTimeline, true},
        {SharePlatform::QQ, false},
        {SharePlatform::Qzone, false},
    };
    for (const auto& c : cases) {
        answers->results.clear();
        Services::share().share(c.platform, link, answers);
        EXPECT_TRUE(answers->results.empty());
        drain();
        ASSERT_EQ(answers->results.size(), 1u);
        EXPECT_TRUE(answers->onMain);
        EXPECT_EQ(answers->results[0].platform, c.platform);
        EXPECT_EQ(answers->results[0].success(), c.success) << sharePlatformName(c.platform);
        EXPECT_EQ(answers->results[0].responseCode, c.success ? 200 : ShareResult::kFailed);
    }
    auto shares = Services::standInShare().shares();
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_EQ(shares[0].content.url, link.url);
    EXPECT_EQ(Services::calls().last("share", "share").args.at("platform").asString(), "qzone");

    Services::standInShare().setForcedOutcome(true);
    Services::share().share(SharePlatform::QQ, link, answers);
    drain();
    EXPECT_TRUE(answers->results.back().success());
}

TEST_F(ShareTest, SheetShowsInstalledPlatformsAndSharesTheOnePicked) {
    base::DeviceSettings::setInstalledSchemes({"mqq"});
    Share& share = Services::share();
    share.hideNotInstalledPlatforms({SharePlatform::WeChatSession, SharePlatform::WeChatTimeline});
    ShareContent picture{"", "#足球圈＃赛后", {0x89, 'P', 'N', 'G'}, ""};
    share.presentShareSheet("k3y", picture,
                            {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ,
                             SharePlatform::Qzone},
                            answers);
    auto sheet = Services::standInShare().openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->platforms, (std::vector{SharePlatform::QQ, SharePlatform::Qzone}));

    EXPECT_FALSE(Services::standInShare().chooseSheetPlatform(SharePlatform::WeChatSession)) << "not shown";
    ASSERT_TRUE(Services::standInShare().chooseSheetPlatform(SharePlatform::Qzone));
    EXPECT_FALSE(Services::standInShare().openSheet());
    drain();
    EXPECT_EQ(answers->closings, std::vector{ShareSheetClosing::Shared});
    ASSERT_EQ(answers->results.size(), 1u);
    EXPECT_EQ(answers->results[0].platform, SharePlatform::Qzone);
    EXPECT_TRUE(answers->results[0].success());
    auto shares = Services::standInShare().shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_TRUE(shares[0].fromSheet);
    EXPECT_EQ(shares[0].content.image.size(), 4u);

    share.presentShareSheet("k3y", picture, {SharePlatform::QQ}, answers);
    EXPECT_TRUE(Services::standInShare().cancelSheet());
    EXPECT_FALSE(Services::standInShare().cancelSheet());
    drain();
    EXPECT_EQ(answers->closings.back(), ShareSheetClosing::Cancelled);
    EXPECT_EQ(answers->results.size(), 1u);
}

TEST_F(ShareTest, ConfigurationIsKeptAndItsKeysMasked) {
    Share& share = Services::share();
    share.setAppKey("APPKEY-123");
    share.setWeChatHandler("wxid", "WXSECRET-456", "https://example.com");
    share.setQQHandler("1104", "QQKEY-789", "https://example.com");
    share.setQQMessageType(ShareMessageType::Image);
    share.setTitle("凯");
    auto config = Services::standInShare().configuration();
    EXPECT_EQ(config.appKey, "APPKEY-123");
    EXPECT_EQ(config.weChat.secret, "WXSECRET-456");
    EXPECT_EQ(config.qq.appId, "1104");
    EXPECT_EQ(config.qqMessageType, ShareMessageType::Image);
    EXPECT_EQ(config.weChatMessageType, ShareMessageType::Link);
    EXPECT_EQ(config.title, "凯");
    for (const auto& call : Services::calls().calls("share"))
        for (const char* secret : {"APPKEY-123", "WXSECRET-456", "QQKEY-789"})
            EXPECT_EQ(call.text().find(secret), std::string::npos) << call.text();
    EXPECT_FALSE(share.handleOpenURL("wxid://oauth?code=abc")) << "leaves sign-in answers to WeChat";
}

TEST_F(ShareTest, PlatformNamesRoundTrip) {
    for (auto p : {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ, SharePlatform::Qzone})
        EXPECT_EQ(sharePlatformNamed(sharePlatformName(p)), p);
    EXPECT_EQ(sharePlatformNamed("sina"), std::nullopt);
}

}  // namespace
}  // namespace kit
