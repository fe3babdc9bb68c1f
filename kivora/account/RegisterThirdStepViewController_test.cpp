/*
 * Exercises the password step on a real stack: a password is typed, the button tapped, and the
 * alert, the top screen and the record compared. The record shows whether an entry was accepted,
 * since only an accepted one is written.
 */
#include "kivora/account/RegisterThirdStepViewController.h"

#include <gtest/gtest.h>

#include "kit/StandInAnalytics.h"
#include "kivora/account/RegisterInfoViewController.h"
#include "kivora/account/RegistrationTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "ui/Button.h"

namespace {

class Step3Test : public RegistrationTestFixture {
protected:
    // Builds a new record, screen and stack on each call, so a loop can reopen the step without
    // leftovers from the case before.
    RegisterThirdStepViewController& openStep3() {
        record = std::make_shared<ModelUser>();
        step3 = std::make_shared<RegisterThirdStepViewController>();
        step3->mUser = record;
        stack = ui::make<ui::NavigationController>(std::make_shared<LoginViewController>());
        stack->pushViewController(step3, false);
        app->window->setRootViewController(stack);
        drain();
        return *step3;
    }
    void enter(const std::string& pass) {
        typeInto(*step3->passWordTF(), pass);
        uitest::tap(*step3->registerButton());
        drain();
    }
    std::shared_ptr<RegisterThirdStepViewController> step3;
    std::shared_ptr<ui::NavigationController> stack;
};

// Spaces, plain digits and 2000 letters all pass, because content is not judged. The emoji rows
// fix the unit: each takes two UTF-16 units, so two give 4 and three give 6.
TEST_F(Step3Test, OnlyTheLengthIsChecked) {
    struct Case {
        std::string pass;
        const char* alert;  // "": accepted
    } cases[] = {
        {"", "请输入密码"},
        {"12345", "请输入至少6位密码"},
        {"😀😀", "请输入至少6位密码"},  // four units
        {"123456", ""},
        {"abcdef", ""},
        {"      ", ""},
        {"😀😀😀", ""},
        {std::string(2000, 'p'), ""},
    };
    for (const auto& c : cases) {
        // Cut to 12 bytes to keep the 2000-letter case out of the trace; three emoji of four bytes
        // each still fit whole.
        SCOPED_TRACE(c.pass.substr(0, 12));
        openStep3();
        EXPECT_EQ(step3->title(), "设置密码");
        EXPECT_TRUE(step3->passWordTF()->isSecureTextEntry());
        enter(c.pass);
        EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
        dismissAlert();
        auto next = std::dynamic_pointer_cast<RegisterInfoViewController>(stack->viewControllers().back());
        // An empty alert text marks an accepted case, so the info step must be on top exactly
        // then.
        EXPECT_EQ(next != nullptr, *c.alert == 0);
        EXPECT_EQ(record->userPass, *c.alert ? "" : c.pass) << "kept as typed";
        if (next) { EXPECT_EQ(next->mUser, record); }
    }
}

// The field is refilled from the record on return, and refusing "abc" must leave "secret1" stored.
TEST_F(Step3Test, BackFromStep4TheOldPasswordShowsAndAShorterOneIsRefused) {
    openStep3();
    // The analytics page must be open while the screen shows.
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"注册输入密码"});
    enter("secret1");
    advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<RegisterInfoViewController>(stack->viewControllers().back()));
    uitest::pop(*stack);
    advance(1);
    EXPECT_EQ(step3->passWordTF()->text(), "secret1");
    enter("abc");
    EXPECT_EQ(uitest::visibleAlertMessage(), "请输入至少6位密码");
    dismissAlert();
    EXPECT_EQ(record->userPass, "secret1");
}

TEST_F(Step3Test, Picture) {
    openStep3();
    step3->passWordTF()->setText("secret1");
    drain();
    EXPECT_TRUE(widget::writeShot(stack->view(), "register-step3"));
}

}  // namespace
