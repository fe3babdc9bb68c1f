#include "kit/PopupMenu.h"

#include "kit/KitTestFixture.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/TouchDispatcher.h"

namespace kit {
namespace {

class PopupMenuTest : public KitTestFixture {
protected:
    std::shared_ptr<ui::View> screen = ui::make<ui::View>(ui::Rect{0, 0, 375, 667});
    std::shared_ptr<ui::View> list = ui::make<ui::View>(ui::Rect{0, 64, 375, 603});

    void SetUp() override {
        KitTestFixture::SetUp();
        screen->addSubview(list);
    }
    void tapAt(ui::Point p) {
        auto& touches = ui::TouchDispatcher::shared();
        touches.touchEnded(touches.touchBegan(*screen, p));
    }
    void tap(const ui::View& view) { tapAt(view.convertPointTo(view.bounds().center(), screen.get())); }
};

TEST_F(PopupMenuTest, ChoosingARowReportsItAndCloses) {
    std::vector<std::pair<std::size_t, std::string>> chosen;
    auto menu = PopupMenu::show(*list, {215, 100, 20, 50}, {"踢出球队", "移交队长袖标"},
                                [&](std::size_t i, const std::string& title) { chosen.emplace_back(i, title); });
    ASSERT_EQ(menu->superview(), screen.get()) << "over the whole screen";
    ASSERT_EQ(menu->itemButtons().size(), 2u);
    // Just below the anchor, which sits at y 164 on the screen.
    EXPECT_DOUBLE_EQ(menu->menuBox().frame().minY(), 164 + 50 + PopupMenu::kGap);

    tap(*menu->itemButtons()[1]);
    EXPECT_EQ(chosen, (std::vector<std::pair<std::size_t, std::string>>{{1, "移交队长袖标"}}));
    EXPECT_FALSE(menu->isShowing());
}

TEST_F(PopupMenuTest, ATapOutsideClosesWithoutASelectionAndReachesNothingBehind) {
    auto behind = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 500, 100, 80});
    list->addSubview(behind);
    int selections = 0, behindTaps = 0;
    behind->addTarget([&](ui::Control&) { ++behindTaps; }, ui::ControlEvents::TouchUpInside);
    auto menu = PopupMenu::show(*list, {335, 0, 20, 20}, {"踢出球队"}, [&](auto, auto&) { ++selections; });
    tap(*behind);
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(behindTaps, 0);
    tap(*behind);
    EXPECT_EQ(behindTaps, 1) << "once closed, the screen takes taps again";
}

TEST_F(PopupMenuTest, StaysOnScreenNearTheEdges) {
    struct Case {
        ui::Rect anchor;
    } cases[] = {{{355, 0, 20, 20}}, {{0, 560, 20, 40}}, {{-50, -100, 10, 10}}};
    for (const auto& c : cases) {
        auto menu = PopupMenu::show(*list, c.anchor, {"一个很长很长很长的选项", "二"}, {});
        const ui::Rect box = menu->menuBox().frame();
        EXPECT_TRUE(screen->bounds().contains(box)) << box;
        menu->dismiss();
    }
    auto anchorLow = list->convertRectTo({0, 560, 20, 40}, screen.get());
    auto low = PopupMenu::show(*list, {0, 560, 20, 40}, {"一", "二"}, {});
    EXPECT_LE(low->menuBox().frame().maxY(), anchorLow.minY()) << "above when there is no room below";
    low->dismiss();
}

TEST_F(PopupMenuTest, NoTitlesShowsNothing) {
    auto menu = PopupMenu::show(*list, {0, 0, 10, 10}, {}, {});
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(screen->subviews().size(), 1u);
}

}  // namespace
}  // namespace kit
