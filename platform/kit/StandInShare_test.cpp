#include "kit/StandInShare.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "base/RunLoop.h"
#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"
#include "kit/ShareSheet.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/AlertPresenter.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Window.h"

namespace kit {
namespace {

// Collects what the service reports, in order of arrival. onMain tells about the latest result,
// not all of them.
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
    // Shared ownership matters: the service holds its delegate weakly, so the fixture keeps this
    // alive until the queued answers have been delivered.
    std::shared_ptr<ShareAnswers> answers = std::make_shared<ShareAnswers>();
    const ShareContent link{"标题", "来自我们", {}, "https://share.example/pages/warmup?matchId=7&side=0"};
};

TEST_F(ShareTest, DirectShareReportsItsPlatform) {
    // With this one scheme the two WeChat targets succeed and the two QQ targets fail, which gives
    // the table below both outcomes.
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
        // Emptied for each case so the count of one below speaks for this share alone.
        answers->results.clear();
        Services::share().share(c.platform, link, answers);
        // Nothing may arrive inside the call itself; the answer has to wait for the queue.
        EXPECT_TRUE(answers->results.empty());
        drain();
        ASSERT_EQ(answers->results.size(), 1u);
        EXPECT_TRUE(answers->onMain);
        EXPECT_EQ(answers->results[0].platform, c.platform);
        EXPECT_EQ(answers->results[0].success(), c.success) << sharePlatformName(c.platform);
        // The literal 200 pins the number a success carries, so a changed constant would show up
        // here.
        EXPECT_EQ(answers->results[0].responseCode, c.success ? 200 : ShareResult::kFailed);
    }
    auto shares = Services::standInShare().shares();
    // All four are filed, including the two that failed.
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_EQ(shares[0].content.url, link.url);
    EXPECT_EQ(Services::calls().last("share", "share").args.at("platform").asString(), "qzone");

    // QQ's app is still not installed, so success here can come from nothing but the forced
    // outcome.
    Services::standInShare().setForcedOutcome(true);
    Services::share().share(SharePlatform::QQ, link, answers);
    drain();
    EXPECT_TRUE(answers->results.back().success());
}

TEST_F(ShareTest, SheetShowsInstalledPlatformsAndSharesTheOnePicked) {
    base::DeviceSettings::setInstalledSchemes({"mqq"});
    Share& share = Services::share();
    share.hideNotInstalledPlatforms({SharePlatform::WeChatSession, SharePlatform::WeChatTimeline});
    // Four bytes of image and no address, to be counted again in the stored record below.
    ShareContent picture{"", "#足球圈＃赛后", {0x89, 'P', 'N', 'G'}, ""};
    share.presentShareSheet("k3y", picture,
                            {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ,
                             SharePlatform::Qzone},
                            answers);
    auto sheet = Services::standInShare().openSheet();
    ASSERT_TRUE(sheet);
    // The WeChat rows go because they are listed for hiding and their app is absent; the order of
    // the others is kept.
    EXPECT_EQ(sheet->platforms, (std::vector{SharePlatform::QQ, SharePlatform::Qzone}));

    // The refusal must leave the sheet open, or the pick on the next line would fail as well.
    EXPECT_FALSE(Services::standInShare().chooseSheetPlatform(SharePlatform::WeChatSession)) << "not shown";
    ASSERT_TRUE(Services::standInShare().chooseSheetPlatform(SharePlatform::Qzone));
    EXPECT_FALSE(Services::standInShare().openSheet());
    drain();
    EXPECT_EQ(answers->closings, std::vector{ShareSheetClosing::Shared});
    ASSERT_EQ(answers->results.size(), 1u);
    EXPECT_EQ(answers->results[0].platform, SharePlatform::Qzone);
    EXPECT_TRUE(answers->results[0].success());
    auto shares = Services::standInShare().shares();
    // One record, not two: the refused pick left none.
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_TRUE(shares[0].fromSheet);
    EXPECT_EQ(shares[0].content.image.size(), 4u);

    share.presentShareSheet("k3y", picture, {SharePlatform::QQ}, answers);
    EXPECT_TRUE(Services::standInShare().cancelSheet());
    // The first cancel used up the sheet, so there is nothing for a second one.
    EXPECT_FALSE(Services::standInShare().cancelSheet());
    drain();
    EXPECT_EQ(answers->closings.back(), ShareSheetClosing::Cancelled);
    // Still the one result from the Qzone pick, as a cancel reports a closing and no result.
    EXPECT_EQ(answers->results.size(), 1u);
}

// As a person sees it: the sheet over the window, its rows tapped by a finger or closed by the
// cancel key.
TEST_F(ShareTest, TheSheetShowsOnTheScreenAndOnlyAChoiceShares) {
    base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
    auto window = ui::make<ui::Window>();
    window->makeKeyAndVisible();
    ui::AlertPresenter::shared().setHostView(window);
    const std::vector<SharePlatform> four{SharePlatform::WeChatSession, SharePlatform::WeChatTimeline,
                                          SharePlatform::QQ, SharePlatform::Qzone};
    // how is the label of the row to tap, except "cancel key", which goes through PopUpCancels;
    // shares is the number of records expected afterwards.
    struct Case {
        const char* how;
        std::size_t shares;
        ShareSheetClosing closing;
    } cases[] = {
        {"微信朋友圈", 1, ShareSheetClosing::Shared},
        {"取消", 0, ShareSheetClosing::Cancelled},
        {"cancel key", 0, ShareSheetClosing::Cancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Clears the records of the case before, so each expected count starts from zero. The
        // closings belong to the delegate and need clearing separately.
        Services::standInShare().reset();
        answers->closings.clear();
        Services::share().presentShareSheet("k3y", link, four, answers);
        auto sheet = Services::standInShare().sheetView();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->superview(), window.get());
        // The rows follow the order of the platforms passed in, with the cancel button last.
        EXPECT_EQ(uitest::visibleAlertButtons(),
                  (std::vector<std::string>{"微信好友", "微信朋友圈", "QQ好友", "QQ空间", "取消"}));
        const std::string how = c.how;
        if (how == "cancel key") {
            ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
        } else {
            ui::View* row = uitest::find(*sheet, how);
            ASSERT_TRUE(row);
            uitest::tap(*row);
        }
        // Checked before drain(): the view and the open sheet go within the tap or key press,
        // while the delegate hears of it later.
        EXPECT_EQ(sheet->superview(), nullptr);
        EXPECT_FALSE(Services::standInShare().sheetView());
        EXPECT_FALSE(Services::standInShare().openSheet());
        drain();
        EXPECT_EQ(answers->closings, std::vector{c.closing});
        const auto shares = Services::standInShare().shares();
        ASSERT_EQ(shares.size(), c.shares);
        if (c.shares) {
            // The tapped label was the second row, which must map to the second platform and not
            // merely to some WeChat target.
            EXPECT_EQ(shares[0].platform, SharePlatform::WeChatTimeline);
            EXPECT_TRUE(shares[0].fromSheet);
            EXPECT_EQ(shares[0].content.url, link.url);
        }
        // A closed sheet must not leave its cancel handler behind to swallow the next key press.
        EXPECT_FALSE(ui::PopUpCancels::cancelFrontmost()) << "nothing left to cancel";
        // Lets the animation time pass before the next case puts up its sheet.
        advance(ui::ModalAlert::kAnimationDuration);
    }

    // A test's own pick or cancel takes the sheet off the screen too, and a new sheet replaces an open one.
    Services::share().presentShareSheet("k3y", link, four, answers);
    // This strong pointer keeps the replaced view alive for the check below; the service holds it
    // weakly.
    auto first = Services::standInShare().sheetView();
    Services::share().presentShareSheet("k3y", link, {SharePlatform::QQ}, answers);
    EXPECT_EQ(first->superview(), nullptr);
    advance(ui::ModalAlert::kAnimationDuration);
    // Two buttons, not seven: the first sheet's rows have gone from the screen.
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"QQ好友", "取消"}));
    ASSERT_TRUE(Services::standInShare().chooseSheetPlatform(SharePlatform::QQ));
    EXPECT_FALSE(uitest::visibleAlert());
    window->setHidden(true);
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
    // Setting the QQ type must not carry over to WeChat, which keeps its default.
    EXPECT_EQ(config.weChatMessageType, ShareMessageType::Link);
    EXPECT_EQ(config.title, "凯");
    // The configuration above returns the keys in full, while the text of the logged calls must
    // contain none of them.
    for (const auto& call : Services::calls().calls("share"))
        for (const char* secret : {"APPKEY-123", "WXSECRET-456", "QQKEY-789"})
            EXPECT_EQ(call.text().find(secret), std::string::npos) << call.text();
    // The scheme equals the WeChat app id set above, and the share service still declines the
    // address.
    EXPECT_FALSE(share.handleOpenURL("wxid://oauth?code=abc")) << "leaves sign-in answers to WeChat";
}

TEST_F(ShareTest, PlatformNamesRoundTrip) {
    for (auto p : {SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ, SharePlatform::Qzone})
        EXPECT_EQ(sharePlatformNamed(sharePlatformName(p)), p);
    // An unknown name must come back empty, not as the table's first platform.
    EXPECT_EQ(sharePlatformNamed("sina"), std::nullopt);
}

}  // namespace
}  // namespace kit
