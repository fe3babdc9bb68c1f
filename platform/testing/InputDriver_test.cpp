#include "testing/InputDriver.h"

#include <gtest/gtest.h>

#include <cctype>

#include "testing/core/Fixture.h"
#include "ui/AlertPresenter.h"
#include "ui/AlertView.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/WebView.h"

namespace uitest {
namespace {

class InputDriverTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ui::AlertPresenter::shared().reset();
        ui::TextInput::reset();
    }
    void TearDown() override {
        ui::AlertPresenter::shared().reset();
        Fixture::TearDown();
    }
};

// Each keystroke is asked on its own, so a refused one does not stop the ones after it.
TEST_F(InputDriverTest, TypingAsksKeystrokeByKeystroke) {
    struct NoDigits : ui::TextFieldDelegate {
        bool shouldChangeCharactersInRange(ui::TextField&, base::Utf16Range, const std::string& s) override {
            return s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]));
        }
    };
    auto rule = std::make_shared<NoDigits>();
    auto field = ui::make<ui::TextField>();
    field->setDelegate(rule);
    EXPECT_FALSE(type(*field, "a1b2"));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_TRUE(paste(*field, "cd"));
    EXPECT_TRUE(deleteBackward(*field, 2));
    EXPECT_FALSE(deleteBackward(*field, 3)) << "the third backspace finds nothing";
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(endEditing(*field));
}

TEST_F(InputDriverTest, AlertsAreReadAndPressedByTitleOrIndex) {
    EXPECT_EQ(visibleAlert(), nullptr);
    EXPECT_TRUE(visibleAlertButtons().empty());
    EXPECT_FALSE(pressAlertButton("ok"));
    EXPECT_FALSE(pressAlertButton(0));

    struct Picked : ui::AlertViewDelegate {
        int index = -2;
        void clickedButtonAtIndex(ui::AlertView&, int i) override { index = i; }
    };
    auto picked = std::make_shared<Picked>();
    auto alert = ui::make<ui::AlertView>("", "\xE4\xB8\x8A\xE4\xBC\xA0\xE5\xA4\xB1\xE8\xB4\xA5", picked,
                                         "\xE5\x8F\x96\xE6\xB6\x88", std::vector<std::string>{"\xE7\xA1\xAE\xE5\xAE\x9A"});
    alert->show();
    EXPECT_EQ(visibleAlertMessage(), "\xE4\xB8\x8A\xE4\xBC\xA0\xE5\xA4\xB1\xE8\xB4\xA5");
    EXPECT_FALSE(pressAlertButton(2));
    EXPECT_FALSE(pressAlertButton("missing"));
    EXPECT_TRUE(pressAlertButton(1));
    EXPECT_EQ(picked->index, 1);
    advance(ui::ModalAlert::kAnimationDuration);
}

TEST_F(InputDriverTest, WaitingForAnIdleWebViewReturnsAtOnce) {
    auto web = ui::make<ui::WebView>();
    EXPECT_TRUE(waitForLoad(*web, 0.1));
}

}  // namespace
}  // namespace uitest
