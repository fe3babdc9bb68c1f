#include "kivora/account/KivoraThirdPartyLoginView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/DeviceSettings.h"
#include "kit/CallLog.h"
#include "kit/StandInQQ.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/account/QQLoginUtil.h"
#include "kivora/base/WeChatAuthState.h"
#include "kivora/common/WidgetSupport.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"

namespace {

constexpr const char* kQQId = "1104000000";

struct Taps : thirdPatyLoginProtocol {
    int weChat = 0, qq = 0;
    void wechatLoginClicked() override { ++weChat; }
    void qqLoginClicked() override { ++qq; }
};

class ThirdPartyLoginTest : public AccountTestFixture {
protected:
    void SetUp() override {
        AccountTestFixture::SetUp();
        setenv("KIVORA_QQ_APP_ID", kQQId, 1);
    }
    void TearDown() override {
        unsetenv("KIVORA_QQ_APP_ID");
        AccountTestFixture::TearDown();
    }
};

TEST_F(ThirdPartyLoginTest, TheRowShowsAButtonPerInstalledClient) {
    const double w = widget::screenWidth();
    struct Case {
        std::vector<std::string> schemes;
        double weChatX, qqX;  // < 0: no such button
    } cases[] = {
        {{}, -1, -1},
        {{"weixin"}, w / 2 - 22, -1},
        {{"mqq"}, -1, w / 2 - 22},
        {{"weixin", "mqq"}, w / 2 - 66, w / 2 + 22},
    };
    auto anchor = ui::make<ui::View>(ui::Rect{20, 100, 280, 44});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schemes.size());
        base::DeviceSettings::setInstalledSchemes(c.schemes);
        auto host = ui::make<ui::View>(ui::Rect{0, 0, w, 600});
        host->addSubview(anchor);
        auto taps = std::make_shared<Taps>();
        auto row = KivoraThirdPartyLoginView::addUnder(*host, *anchor, "其他方式快速登录", taps);
        EXPECT_EQ(row->superview(), host.get());
        EXPECT_EQ(row->frame(), (ui::Rect{0, 188, w, 100}));
        const bool any = c.weChatX >= 0 || c.qqX >= 0;
        EXPECT_EQ(row->subviews().size(), any ? (c.weChatX >= 0) + (c.qqX >= 0) + 1u : 0u);
        EXPECT_EQ(row->layer().sublayers().size() > 0, any) << "the hairlines";
        if (!any) continue;
        ASSERT_TRUE(row->titleLabel());
        EXPECT_NEAR(row->titleLabel()->center().x, w / 2, 0.5);
        EXPECT_EQ(row->titleLabel()->frame().minY(), 0);
        for (auto [button, x] : {std::pair{row->weChatButton(), c.weChatX}, std::pair{row->qqButton(), c.qqX}}) {
            ASSERT_EQ(button != nullptr, x >= 0);
            if (!button) continue;
            EXPECT_EQ(button->frame().minX(), x);
            EXPECT_EQ(button->frame().size, (ui::Size{44, 44}));
            uitest::tap(*button);
        }
        EXPECT_EQ(taps->weChat, c.weChatX >= 0 ? 1 : 0);
        EXPECT_EQ(taps->qq, c.qqX >= 0 ? 1 : 0);
    }
}

TEST_F(ThirdPartyLoginTest, EachWeChatAttemptSendsItsOwnFreshState) {
    base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
    auto& login = openLogin();
    ASSERT_TRUE(login.thirdPartyLoginView() && login.thirdPartyLoginView()->weChatButton());
    uitest::tap(*login.thirdPartyLoginView()->weChatButton());
    uitest::tap(*login.thirdPartyLoginView()->weChatButton());
    const auto sent = kit::Services::calls().calls("wechat", "sendAuthRequest");
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& call : sent) EXPECT_EQ(call.args.at("scope").asString(), "snsapi_userinfo");
    const std::string first = sent[0].args.at("state").asString();
    const std::string second = sent[1].args.at("state").asString();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // Only the latest attempt is answered, once.
    EXPECT_FALSE(WeChatAuthState::shared().accept(first));
    EXPECT_TRUE(WeChatAuthState::shared().accept(second));
    EXPECT_FALSE(WeChatAuthState::shared().accept(second));
}

TEST_F(ThirdPartyLoginTest, QQOutcomesToastOnTheLatestLoginScreen) {
    base::DeviceSettings::setInstalledSchemes({"mqq"});
    struct Case {
        std::string url;
        const char* toast;
    } cases[] = {
        {kit::StandInQQ::grantURL(kQQId, "", "open-1", 7200, ""), QQLoginUtil::kNoToken},
        {kit::StandInQQ::errorURL(kQQId, "cancelled", ""), QQLoginUtil::kCancelled},
        {kit::StandInQQ::errorURL(kQQId, "failed", ""), QQLoginUtil::kCancelled},
        {kit::StandInQQ::errorURL(kQQId, "network", ""), QQLoginUtil::kNoNetwork},
    };
    auto earlier = std::make_shared<LoginViewController>();
    earlier->view();
    auto& latest = openLogin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        uitest::tap(*earlier->thirdPartyLoginView()->qqButton());
        uitest::tap(*latest.thirdPartyLoginView()->qqButton());
        auto request = kit::Services::standInQQ().lastAuthRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->permissions, (std::vector<std::string>{"get_user_info", "get_simple_userinfo", "add_t"}));
        EXPECT_TRUE(kit::Services::qq().handleOpenURL(c.url));
        drain();
        EXPECT_TRUE(uitest::find(*latest.view(), c.toast));
        EXPECT_FALSE(uitest::find(*earlier->view(), c.toast));
        advance(3);
    }
}

}  // namespace
