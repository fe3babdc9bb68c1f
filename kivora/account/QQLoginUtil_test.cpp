#include "kivora/account/QQLoginUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/KitTestFixture.h"
#include "kit/StandInQQ.h"
#include "kivora/base/BaseViewController.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"

namespace {

constexpr const char* kQQId = "1104000000";

// Stands for the application delegate, which receives the token.
struct TokenReceiver : ui::ApplicationDelegate, QQAccessTokenSuccessProtocol {
    std::vector<std::string> tokens;
    void qqLoginAccessTokenReceived(const std::string& token) override { tokens.push_back(token); }
};

class QQLoginUtilTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        setenv("KIVORA_QQ_APP_ID", kQQId, 1);
        ui::Application::shared().setDelegate(receiver);
        screen = std::make_shared<BaseViewController>();
        screen->view();
    }
    void TearDown() override {
        unsetenv("KIVORA_QQ_APP_ID");
        KitTestFixture::TearDown();
    }
    // Plays QQ's reply: the URL must be accepted, and drain() runs before the caller looks at
    // tokens or toasts.
    void answer(const std::string& url) {
        EXPECT_TRUE(kit::Services::qq().handleOpenURL(url)) << url;
        drain();
    }

    std::shared_ptr<TokenReceiver> receiver = std::make_shared<TokenReceiver>();
    std::shared_ptr<BaseViewController> screen;
};

TEST_F(QQLoginUtilTest, AnAttemptAsksForTheThreePermissionsAndHandsTheTokenOn) {
    auto util = QQLoginUtil::sharedInstance();
    EXPECT_EQ(util, QQLoginUtil::sharedInstance());
    util->setUpQQAccessTokenRequestWithViewController(*screen);
    auto request = kit::Services::standInQQ().lastAuthRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->permissions, (std::vector<std::string>{"get_user_info", "get_simple_userinfo", "add_t"}));
    answer(kit::StandInQQ::grantURL(kQQId, "tok-1", "open-1", 7200, ""));
    EXPECT_EQ(receiver->tokens, std::vector<std::string>{"tok-1"});
    EXPECT_EQ(util->qqAccessTokenReceiveDelegate.lock(), receiver);
}

TEST_F(QQLoginUtilTest, FailuresAreToastsOnTheLatestScreen) {
    struct Case {
        std::string url;
        const char* toast;
    } cases[] = {
        {kit::StandInQQ::grantURL(kQQId, "", "open-1", 7200, ""), QQLoginUtil::kNoToken},
        {kit::StandInQQ::errorURL(kQQId, "cancelled", ""), QQLoginUtil::kCancelled},
        {kit::StandInQQ::errorURL(kQQId, "failed", ""), QQLoginUtil::kCancelled},
        {kit::StandInQQ::errorURL(kQQId, "network", ""), QQLoginUtil::kNoNetwork},
    };
    auto earlier = std::make_shared<BaseViewController>();
    earlier->view();
    for (const auto& c : cases) {
        // Two attempts start before one answer comes, so the toast has to land on the second
        // screen and not on the first.
        QQLoginUtil::sharedInstance()->setUpQQAccessTokenRequestWithViewController(*earlier);
        QQLoginUtil::sharedInstance()->setUpQQAccessTokenRequestWithViewController(*screen);
        answer(c.url);
        EXPECT_TRUE(uitest::find(*screen->view(), c.toast)) << c.toast;
        EXPECT_FALSE(uitest::find(*earlier->view(), c.toast)) << c.toast;
        // Two cases expect the same text, so a toast still showing from one could pass the next;
        // time moves on between them.
        advance(3);
    }
    EXPECT_TRUE(receiver->tokens.empty());
}

}  // namespace
