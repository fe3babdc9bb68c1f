#include "kit/KeyboardManager.h"

#include "kit/KitTestFixture.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

namespace kit {
namespace {

// Stands for the view controller that owns a screen's view.
class Owner : public ui::Responder {};

class KeyboardManagerTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::View> screenView = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<ui::TextField> low = ui::make<ui::TextField>(ui::Rect{20, 600, 200, 30});
    std::shared_ptr<ui::TextField> high = ui::make<ui::TextField>(ui::Rect{20, 100, 200, 30});

    void SetUp() override {
        KitTestFixture::SetUp();
        ui::TextInput::reset();
        root->addSubview(screenView);
        screenView->setViewController(owner);
        screenView->addSubview(low);
        screenView->addSubview(high);
    }
    void TearDown() override {
        root->endEditing(true);
        advance(1);
        KitTestFixture::TearDown();
    }
    double screenTop() const { return screenView->frame().minY(); }
};

TEST_F(KeyboardManagerTest, MovesTheScreenJustEnoughAndBack) {
    ASSERT_TRUE(low->becomeFirstResponder());
    const double keyboardTop = ui::TextInput::keyboardFrame().minY();
    const double expected = 630 + KeyboardManager::shared().distanceFromKeyboard() - keyboardTop;
    EXPECT_DOUBLE_EQ(screenTop(), -expected);
    EXPECT_EQ(KeyboardManager::shared().movedView(), screenView.get());
    EXPECT_LE(low->convertRectTo(low->bounds(), nullptr).maxY(), keyboardTop);

    // To a field the keyboard does not cover: the screen goes back down.
    ASSERT_TRUE(high->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(screenTop(), 0);
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(screenTop(), -expected) << "from its own place, not from where it was moved to";

    low->resignFirstResponder();
    EXPECT_DOUBLE_EQ(screenTop(), 0);
    EXPECT_EQ(KeyboardManager::shared().movedView(), nullptr);
}

TEST_F(KeyboardManagerTest, NothingMovesForAVisibleFieldOrWhenOff) {
    ASSERT_TRUE(high->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(screenTop(), 0);
    high->resignFirstResponder();

    KeyboardManager::shared().setEnabled(false);
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(screenTop(), 0);
    low->resignFirstResponder();
    KeyboardManager::shared().setEnabled(true);
}

TEST_F(KeyboardManagerTest, AScreenLeftAloneIsNotMovedWhileOthersAre) {
    auto other = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    auto otherOwner = std::make_shared<Owner>();
    auto otherLow = ui::make<ui::TextField>(ui::Rect{20, 600, 200, 30});
    root->addSubview(other);
    other->setViewController(otherOwner);
    other->addSubview(otherLow);

    KeyboardManager::shared().setEnabled(false, screenView);
    EXPECT_TRUE(KeyboardManager::shared().isEnabled());
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(screenTop(), 0);
    ASSERT_TRUE(otherLow->becomeFirstResponder());
    EXPECT_LT(other->frame().minY(), 0);
    otherLow->resignFirstResponder();
    EXPECT_DOUBLE_EQ(other->frame().minY(), 0);

    KeyboardManager::shared().setEnabled(true, screenView);
    ASSERT_TRUE(low->becomeFirstResponder());
    EXPECT_LT(screenTop(), 0);
    low->resignFirstResponder();
}

// A field on a pop-up's panel (over a full-screen shade, as the leave reason's): the panel goes
// up with the button below the field whole above the keyboard; a panel too tall for the room
// stops below the status bar, with the field still above the keyboard.
TEST_F(KeyboardManagerTest, AFieldOnAPopUpLiftsItsPanelWithTheButtonsBelowIt) {
    struct Case {
        double panelTop, panelHeight;
    };
    for (const Case c : {Case{168.5, 330}, Case{100, 500}}) {
        SCOPED_TRACE(c.panelHeight);
        auto shade = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
        auto panel = ui::make<ui::View>(ui::Rect{20, c.panelTop, 335, c.panelHeight});
        auto field = ui::make<ui::TextField>(ui::Rect{0, 200, 335, 80});
        auto button = ui::make<ui::View>(ui::Rect{0, c.panelHeight - 50, 335, 50});
        screenView->addSubview(shade);
        shade->addSubview(panel);
        panel->addSubview(field);
        panel->addSubview(button);
        ui::PopUpCancels::set(*shade, [] {});
        ASSERT_TRUE(field->becomeFirstResponder());
        const double keyboardTop = ui::TextInput::keyboardFrame().minY();
        const ui::Rect onScreen = button->convertRectTo(button->bounds(), nullptr);
        const ui::Rect panelOnScreen = panel->convertRectTo(panel->bounds(), nullptr);
        if (panelOnScreen.minY() > 20 + 1e-9)
            EXPECT_LE(onScreen.maxY() + KeyboardManager::shared().distanceFromKeyboard(), keyboardTop + 1e-9);
        else
            EXPECT_DOUBLE_EQ(panelOnScreen.minY(), 20);
        EXPECT_LE(field->convertRectTo(field->bounds(), nullptr).maxY(), keyboardTop);
        field->resignFirstResponder();
        EXPECT_DOUBLE_EQ(screenTop(), 0);
        shade->removeFromSuperview();
    }
}

}  // namespace
}  // namespace kit
