/*
 * Taps a switch through the touch dispatcher and records isOn at each ValueChanged. The one test
 * checks the fixed size, two taps, a silent change in code and a tap while disabled.
 */
#include "ui/Switch.h"

#include <gtest/gtest.h>

#include "testing/core/Fixture.h"
#include "ui/Make.h"
#include "ui/TouchDispatcher.h"

namespace ui {
namespace {

class SwitchTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        root->addSubview(toggle);
        toggle->addTarget([this](Control& c) { values.push_back(static_cast<Switch&>(c).isOn()); }, ControlEvents::ValueChanged);
    }
    void tap() {
        auto& touches = TouchDispatcher::shared();
        touches.reset();
        // The centre is in the coordinates of root, the switch's parent, which is the view the
        // touch is sent to.
        touches.touchEnded(touches.touchBegan(*root, toggle->center()));
    }
    std::shared_ptr<View> root = make<View>(Rect{0, 0, 320, 100});
    // Asks for 200 by 200 so that the size check has something to disprove.
    std::shared_ptr<Switch> toggle = make<Switch>(Rect{10, 10, 200, 200});
    std::vector<bool> values;
};

TEST_F(SwitchTest, TapsFlipAndReportCodeDoesNot) {
    EXPECT_EQ(toggle->frame().size, Switch::kSize) << "keeps its own size";
    tap();
    tap();
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    toggle->setOn(true, true);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(values.size(), 2u);
    toggle->setEnabled(false);
    tap();
    EXPECT_TRUE(toggle->isOn()) << "a disabled switch takes no taps";
    // Covers the 0.25 that setOn animates for.
    advance(0.25);
}

}  // namespace
}  // namespace ui
