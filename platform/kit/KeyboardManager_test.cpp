#include "kit/KeyboardManager.h"

#include "kit/KitTestFixture.h"
#include "ui/Make.h"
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

}  // namespace
}  // namespace kit
