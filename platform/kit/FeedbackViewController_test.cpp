/*
 * Drives the feedback screen with taps inside a window and reads the outcome from the call log and
 * from the controller that home presents. Screens are presented without animation but close with
 * one, so the tests advance time before they expect the dismissal.
 */
#include "kit/FeedbackViewController.h"

#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"
#include "kit/StandInFeedback.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace kit {
namespace {

class FeedbackScreenTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::Window> window = ui::make<ui::Window>();
    std::shared_ptr<ui::ViewController> home = std::make_shared<ui::ViewController>();

    void SetUp() override {
        KitTestFixture::SetUp();
        window->setRootViewController(home);
        window->makeKeyAndVisible();
    }
};

TEST_F(FeedbackScreenTest, PresentedModallySendsTheMessageWithTheContact) {
    // The key is not the "phone" of the usual example, which shows that the contact is found
    // whatever its key.
    Services::feedback().setUserInfo({{"contact", base::Dictionary{{"电话", "13800000000"}}}});
    auto screen = FeedbackViewController::present(*home, false);
    EXPECT_EQ(home->presentedViewController(), screen.get());
    EXPECT_EQ(screen->contactField().text(), "13800000000");

    uitest::tap(screen->sendButton());
    EXPECT_EQ(Services::calls().count("feedback", "send"), 0u) << "nothing to send yet";
    // A refused send must also leave the screen open, so the user can still type.
    EXPECT_EQ(home->presentedViewController(), screen.get());

    screen->messageView().setText("比分录错了");
    uitest::tap(screen->sendButton());
    advance(1);
    const Call sent = Services::calls().last("feedback", "send");
    EXPECT_EQ(sent.args.at("message").asString(), "比分录错了");
    EXPECT_EQ(sent.args.at("contact").asString(), "13800000000");
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

TEST_F(FeedbackScreenTest, CloseSendsNothing) {
    auto screen = FeedbackViewController::present(*home, false);
    // With a draft in place, it is the close button and not the empty-message rule that keeps
    // anything from being sent.
    screen->messageView().setText("draft");
    uitest::tap(screen->closeButton());
    advance(1);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(Services::calls().count("feedback", "send"), 0u);
    // Shows the log was recording, so the zero above means something.
    EXPECT_EQ(Services::calls().count("feedback", "present"), 1u);
}

}  // namespace
}  // namespace kit
