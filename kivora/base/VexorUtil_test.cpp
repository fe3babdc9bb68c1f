#include "kivora/base/VexorUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "base/DeviceSettings.h"
#include "kit/CallLog.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInFeedback.h"
#include "kit/StandInShare.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/NetTestFixture.h"
#include "ui/Image.h"

namespace {

using kit::SharePlatform;
using kit::ShareMessageType;

// Compared element by element with a sheet's platforms, so the order counts as well as the
// members: WeChat chat, Moments, QQ, Qzone.
const std::vector<SharePlatform> kFour{SharePlatform::WeChatSession, SharePlatform::WeChatTimeline,
                                       SharePlatform::QQ, SharePlatform::Qzone};
const std::vector<SharePlatform> kWeChat{SharePlatform::WeChatSession, SharePlatform::WeChatTimeline};

class VexorUtilTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The host ends in a slash, and the links expected below have exactly one slash before
        // vantor_api, so the path is joined without adding another.
        setenv("KIVORA_SHARE_HOST", "https://share.example/", 1);
        setenv("KIVORA_WECHAT_APP_ID", "wx0123456789abcdef", 1);
        setenv("KIVORA_WECHAT_APP_SECRET", "s3cr3t", 1);
        setenv("KIVORA_QQ_APP_ID", "1104000000", 1);
        setenv("KIVORA_QQ_APP_KEY", "qqkey", 1);
        setenv("KIVORA_SERVICE_APP_KEY", "0123456789abcdef01234567", 1);
        // Every client installed, so sheets show all they are given.
        base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
        screen = std::make_shared<BaseViewController>();
        screen->view();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so values left set would still be there
        // for whatever test runs next.
        for (const char* name : {"KIVORA_SHARE_HOST", "KIVORA_WECHAT_APP_ID", "KIVORA_WECHAT_APP_SECRET",
                                 "KIVORA_QQ_APP_ID", "KIVORA_QQ_APP_KEY", "KIVORA_SERVICE_APP_KEY"})
            unsetenv(name);
        NetTestFixture::TearDown();
    }
    static kit::StandInShare& share() { return kit::Services::standInShare(); }
    // The sheet once the overlay's work has ended.
    std::optional<kit::StandInShare::Sheet> sheetAfterOverlay() {
        // The wait's own result is dropped; if no sheet ever opens, the empty optional comes back
        // and the caller's ASSERT_TRUE stops the test before the sheet is dereferenced.
        advanceUntil([] { return share().openSheet().has_value(); });
        return share().openSheet();
    }
    static std::vector<kit::StandInAnalytics::Event> events() { return kit::Services::standInAnalytics().events(); }

    // Held by the fixture for the whole test, because the wrapper takes the screen by reference
    // and its delegate as a weak pointer, neither of which keeps an object alive.
    std::shared_ptr<BaseViewController> screen;
};

TEST_F(VexorUtilTest, InitConfiguresTheThreeServicesWithTheSettings) {
    VexorUtil::init();
    auto config = share().configuration();
    EXPECT_EQ(config.appKey, "0123456789abcdef01234567");
    EXPECT_FALSE(config.logEnabled);
    EXPECT_EQ(config.weChat.appId, "wx0123456789abcdef");
    EXPECT_EQ(config.weChat.secret, "s3cr3t");
    // No share has been made yet, so the handler is configured with an empty link; the share tests
    // below see it filled in.
    EXPECT_EQ(config.weChat.url, "");
    EXPECT_EQ(config.qq.appId, "1104000000");
    EXPECT_EQ(config.qq.secret, "qqkey");
    EXPECT_EQ(config.hiddenWhenNotInstalled.size(), 4u);

    auto& calls = kit::Services::calls();
    auto start = calls.last("analytics", "start");
    EXPECT_EQ(start.args.at("reportPolicy").asInteger(), 7);
    EXPECT_EQ(start.args.at("channel").asString(), "Release");
    auto update = calls.last("analytics", "checkUpdate");
    EXPECT_EQ(update.args.at("title").asString(), "有新的版本哦，更多功能让你爽！");
    EXPECT_EQ(calls.last("analytics", "setCrashReportEnabled").args.at("enabled").asBool(), true);
    EXPECT_EQ(calls.last("feedback", "setLogEnabled").args.at("enabled").asBool(), true);
    // The journal never carries the secret or the key in the clear.
    for (const auto& call : calls.calls()) {
        EXPECT_EQ(call.text().find("s3cr3t"), std::string::npos) << call.text();
        EXPECT_EQ(call.text().find("qqkey"), std::string::npos) << call.text();
    }
}

TEST_F(VexorUtilTest, FeedbackContactIsThePhoneOrTheEmptyText) {
    // The second round proves that an empty number is still sent as an empty contact entry rather
    // than being left out.
    for (const std::string phone : {"13800000000", ""}) {
        VexorUtil::updateFeedBackUserInfo(phone);
        auto info = kit::Services::standInFeedback().userInfo();
        EXPECT_EQ(info.at("contact").asDictionary().at("电话").asString(), phone);
    }
}

TEST_F(VexorUtilTest, PlatformNamesInTheirOrder) {
    EXPECT_EQ(VexorUtil::getSNSNames(), (std::vector<std::string>{"wxsession", "wxtimeline", "qq", "qzone"}));
}

TEST_F(VexorUtilTest, GameShareLinksTheWarmUpPageOnBothHandlersAndRecordsItsEvent) {
    VexorUtil::shareMatchInfoWithGameID("123", *screen, screen->shareDelegate(), "热身赛", "来看球", "icon");
    const std::string link = "https://share.example/vantor_api/pages/warmup?matchId=123&side=0";
    // Read before any waiting: links, message kinds and title are already configured when the call
    // returns, while the sheet itself comes later.
    auto config = share().configuration();
    EXPECT_EQ(config.weChat.url, link);
    EXPECT_EQ(config.qq.url, link);
    EXPECT_EQ(config.weChatMessageType, ShareMessageType::Link);
    EXPECT_EQ(config.qqMessageType, ShareMessageType::Link);
    EXPECT_EQ(config.title, "热身赛");
    auto sheet = sheetAfterOverlay();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->platforms, kFour);
    EXPECT_EQ(sheet->content.text, "来看球");
    EXPECT_FALSE(sheet->content.image.empty());
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].id, "1");
    EXPECT_EQ(events()[0].attributes, (kit::Analytics::Attributes{{"比赛分享", "1"}}));
    // The screen hears the result as the share's delegate.
    EXPECT_TRUE(share().chooseSheetPlatform(SharePlatform::QQ));
    drain();
}

TEST_F(VexorUtilTest, DirectGameSharesGoToTheirOnePlatform) {
    VexorUtil::shareMatchInfoToWeChatFriendListWithGameID("5", *screen, {}, "t", "x", "icon");
    // Read without advancing, so the direct WeChat share must already be recorded when the call
    // returns; the QQ share further down is waited for instead.
    auto shares = share().shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].platform, SharePlatform::WeChatSession);
    advance(1);
    drain();

    // QQ friends sets only the QQ handler's link.
    VexorUtil::shareMatchInfoToQQFriendsWithGameID("6", *screen, {}, "t", "x", "icon");
    // Recorded shares add up over the test, so the second share is awaited as a total of two and
    // found at index 1.
    ASSERT_TRUE(advanceUntil([] { return share().shares().size() == 2; }));
    EXPECT_EQ(share().shares()[1].platform, SharePlatform::QQ);
    auto config = share().configuration();
    EXPECT_EQ(config.qq.url, "https://share.example/vantor_api/pages/warmup?matchId=6&side=0");
    // Still match 5 from the first call although match 6 was shared since, which shows that the QQ
    // share left the WeChat link untouched.
    EXPECT_EQ(config.weChat.url, "https://share.example/vantor_api/pages/warmup?matchId=5&side=0");
    EXPECT_EQ(events().size(), 2u);
}

TEST_F(VexorUtilTest, TeamInvitationNamesTheTeamAndDownloadsItsLogoFromTheServer) {
    const auto png = ui::Image::filled({4, 4}, ui::Color::rgb(1, 2, 3))->pngData();
    uitest::Reply logo;
    logo.body.assign(png.begin(), png.end());
    logo.contentType = "image/png";
    // The invitation is given /upload/logo.png, and the request is expected below the API prefix,
    // at /vantor_api/upload/logo.png. A wrong join would miss this route, and the image comparison
    // below would fail.
    server().route("GET", "/vantor_api/upload/logo.png", logo);

    VexorUtil::shareToInviteFriends("9", *screen, {}, "猛虎队", "/upload/logo.png");
    auto config = share().configuration();
    EXPECT_EQ(config.title, "来自 \u201c猛虎队\u201d 的加盟邀请");
    EXPECT_EQ(config.weChat.url, "https://share.example/vantor_api/pages/invitation?teamId=9");
    auto sheet = sheetAfterOverlay();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->content.text, "时值转会旺季，猛虎队 正以巨额转会费招募顶级球员，合同已经拟好，只差你来签约");
    EXPECT_EQ(sheet->content.image, png);
    EXPECT_EQ(events().back().attributes, (kit::Analytics::Attributes{{"邀请好友", "1"}}));
}

TEST_F(VexorUtilTest, PostPictureIsTheIconOrADownloadAndABadDownloadSharesNoImage) {
    VexorUtil::shareTweetsWithShareUrl("https://share.example/t/1", *screen, {}, "帖子", "正文", "icon");
    auto sheet = sheetAfterOverlay();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->content.image, ui::Image::named("icon")->pngData());
    // No request at all shows that "icon" was taken from the bundle and not treated as an address.
    EXPECT_TRUE(server().requests().empty());
    // The first sheet has to be closed here, since the helper waits for any open sheet and would
    // otherwise return this one for the second share.
    share().cancelSheet();
    drain();

    // The request gets an answer, but its body is no picture, so this covers a failure to decode
    // rather than a failed connection.
    server().route("GET", "/img/not-a-picture", uitest::Reply::json("<html>"));
    VexorUtil::shareTweetsWithShareUrl("https://share.example/t/2", *screen, {}, "帖子", "正文",
                                       server().baseUrl() + "img/not-a-picture");
    sheet = sheetAfterOverlay();
    ASSERT_TRUE(sheet);
    // One request in total, from the second share. The sheet still opens with its link and has an
    // empty image, so a bad picture does not block sharing.
    EXPECT_EQ(server().requests().size(), 1u);
    EXPECT_TRUE(sheet->content.image.empty());
    EXPECT_EQ(sheet->content.url, "https://share.example/t/2");
    // Neither post share records an analytics event, unlike the game and invitation shares.
    EXPECT_TRUE(events().empty());
}

TEST_F(VexorUtilTest, PicturesGoToTheirPlatformsAsImageMessages) {
    const VexorUtil::Bytes picture = ui::Image::filled({2, 2}, ui::Color::white())->pngData();
    // One row per picture share: the call, then the title, platforms and QQ link it must leave
    // behind. The lambdas capture by reference, which holds because the table is used within this
    // function.
    struct Case {
        std::function<void()> share;
        std::string title;
        std::vector<SharePlatform> platforms;
        std::string qqLink;
    } cases[] = {
        {[&] { VexorUtil::sharePersonalPageWithViewController(*screen, {}, picture, "小王"); }, "小王 的个人数据",
         kWeChat, ""},
        {[&] { VexorUtil::shareTeamPageWithViewController(*screen, {}, picture, "猛虎队"); }, "猛虎队 的球队数据",
         kWeChat, ""},
        {[&] { VexorUtil::shareWeToFirendWithViewController(*screen, {}, ui::Image::named("icon")); }, "邀请好友",
         kFour, "111"},
    };
    for (const auto& c : cases) {
        // A link left by an earlier share is cleared.
        VexorUtil::shareMatchInfoWithGameID("1", *screen, {}, "t", "x", "icon");
        sheetAfterOverlay();
        share().cancelSheet();
        c.share();
        // Taken directly, without the waiting helper: a picture share must have its sheet open by
        // the time the call returns.
        auto sheet = share().openSheet();
        ASSERT_TRUE(sheet) << c.title;
        EXPECT_EQ(sheet->platforms, c.platforms) << c.title;
        EXPECT_FALSE(sheet->content.image.empty());
        auto config = share().configuration();
        EXPECT_EQ(config.title, c.title);
        EXPECT_EQ(config.weChatMessageType, ShareMessageType::Image);
        EXPECT_EQ(config.qqMessageType, ShareMessageType::Image);
        EXPECT_EQ(config.weChat.url, "");
        // Expected empty for the two page shares and "111" for the app invitation, so the earlier
        // match link must be gone in every case.
        EXPECT_EQ(config.qq.url, c.qqLink);
        share().cancelSheet();
    }
}

TEST_F(VexorUtilTest, FormationGoesStraightToWeChatAndLeavesTheQQKindAlone) {
    const VexorUtil::Bytes picture = ui::Image::filled({2, 2}, ui::Color::white())->pngData();
    VexorUtil::shareFormationToWechatFriendsWithViewController(*screen, {}, picture);
    VexorUtil::shareFormationToWechatMomentWithViewController(*screen, {}, picture);
    // Both formation shares are recorded without advancing and in call order, chat first and
    // Moments second, with no sheet in between.
    auto shares = share().shares();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].platform, SharePlatform::WeChatSession);
    EXPECT_EQ(shares[1].platform, SharePlatform::WeChatTimeline);
    EXPECT_EQ(shares[1].content.image, picture);
    auto config = share().configuration();
    EXPECT_EQ(config.title, "阵型");
    EXPECT_EQ(config.weChatMessageType, ShareMessageType::Image);
    // The WeChat kind has become Image while the QQ kind still reads Link, so these shares change
    // the message kind of one handler only.
    EXPECT_EQ(config.qqMessageType, ShareMessageType::Link);
}

}  // namespace
