/*
 * Builds strips through their init functions, taps or highlights items, and compares frames,
 * colours, pictures and delegate calls with values written out here. The button looks share one
 * table, so the layout and tap tests run the same steps over its rows. The other tests cover what
 * the table cannot: backgrounds, missing items, empty strips, short lists, the two looks made of
 * item views, and a delegate that has gone. Tests that set the bar moving advance the clock by its
 * duration before they end.
 */
#include "kivora/common/KivoraIndicator.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Layer.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

// Grey, red and accent repeat the colours the strip is expected to use, as plain numbers, so a
// change to the shared widget colours shows up here. Blue and green are colours the tests pass in
// themselves.
constexpr ui::Color kGrey = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kRed = ui::Color::rgb(208, 2, 27);
constexpr ui::Color kAccent = ui::Color::rgb(253, 188, 7);
constexpr ui::Color kBlue = ui::Color::rgb(0, 122, 255);
constexpr ui::Color kGreen = ui::Color::rgb(0, 160, 0);

// Notes the callback's name and the item's tag in order of arrival, so one comparison covers which
// method was called, for which item and how many times.
struct Recorder : KRIndicatorProtocol {
    std::vector<std::pair<std::string, int>> calls;
    void indicatorButtonClicked(ui::Button& b) override { calls.emplace_back("indicator", b.tag()); }
    void bottomIndicatorButtonClicked(ui::Button& b) override { calls.emplace_back("bottom", b.tag()); }
    void secondIndicatorClikcked(ui::Button& b) override { calls.emplace_back("second", b.tag()); }
    void tabBarButtonClicked(ui::View& v) override { calls.emplace_back("tabBar", v.tag()); }
};

const std::vector<std::string> kTitles{"赛程", "战绩", "成员"};

ui::Button& button(KivoraIndicator& strip, int index) {
    // The result is dereferenced unchecked: use it only for an index whose item exists and is a
    // button.
    return *dynamic_cast<ui::Button*>(strip.viewWithTag(1000 + index));
}

ui::Label& caption(KivoraIndicator& strip, int index) {
    // Captions have the same tag in all items, so the search has to start at the item and not at
    // the strip.
    return *dynamic_cast<ui::Label*>(strip.viewWithTag(1000 + index)->viewWithTag(100));
}

ui::ImageView& picture(KivoraIndicator& strip, int index) {
    return *dynamic_cast<ui::ImageView*>(strip.viewWithTag(1000 + index)->viewWithTag(101));
}

// Each look built by its own init function, with what sets it apart.
struct ButtonLook {
    const char* name;
    // A plain function pointer, which the lambdas in the table convert to because they capture
    // nothing. A strip is made anew at each call, so the tests share no state.
    std::shared_ptr<KivoraIndicator> (*make)();
    double itemHeight;
    // Empty for a look without a bar; `barColor` is then not compared.
    std::optional<double> barY;
    ui::Color barColor;
    // The caption colours as built, before a tap: item 0 and the rest.
    ui::Color firstCaption;
    ui::Color otherCaption;
    const char* callback;
    // Kept apart from `firstCaption` because the two can differ: the secondary look starts item 0
    // in the accent colour, yet a tapped item turns white.
    ui::Color tappedCaption;
};

// The untinted row is the one where a tapped caption turns red, and where the bar falls through to
// red for want of both colours.
const ButtonLook kButtonLooks[] = {
    {"plain", [] { return KivoraIndicator::initWithFrame({0, 0, 320, 40}, 3, kTitles, kBlue, kGreen); }, 38, 38.0,
     kGreen, ui::Color::white(), kGrey, "indicator", ui::Color::white()},
    {"plain_tint", [] { return KivoraIndicator::initWithFrame({0, 0, 320, 40}, 3, kTitles, kBlue); }, 38, 38.0, kBlue,
     ui::Color::white(), kGrey, "indicator", ui::Color::white()},
    {"plain_untinted",
     [] { return KivoraIndicator::initWithFrame({0, 0, 320, 40}, 3, kTitles, std::nullopt, std::nullopt); }, 38, 38.0,
     kRed, ui::Color::white(), kGrey, "indicator", kRed},
    {"navigation", [] { return KivoraIndicator::initWithNavigationIndicatorFrame({0, 0, 320, 40}, 3, kTitles); }, 38,
     38.0, kAccent, ui::Color::white(), kGrey, "indicator", ui::Color::white()},
    {"secondary", [] { return KivoraIndicator::initSecondaryIndicatorWithFrame({0, 0, 320, 40}, 3, kTitles, kAccent); },
     38, 38.0, kAccent, kAccent, ui::Color::white(), "second", ui::Color::white()},
    {"rank_top", [] { return KivoraIndicator::initFindRankIndicatorWithFrame({0, 0, 320, 26}, 3, kTitles, kAccent); },
     26, std::nullopt, kRed, kAccent, kGrey, "indicator", ui::Color::white()},
    {"rank_bottom",
     [] {
         return KivoraIndicator::initFindRankbottomIndicatorWithFrame({0, 0, 320, 40}, 3, kTitles, kAccent, kBlue);
     },
     38, 0.0, kBlue, kAccent, kGrey, "bottom", ui::Color::white()},
};

// Frames pass through a layer's centre, so fractional widths come back within rounding.
void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

class KivoraIndicatorTest : public uitest::Fixture {};

// Checks the state straight after construction, before a tap: item 0 counts as selected and the
// bar, where there is one, lies at x = 0.
TEST_F(KivoraIndicatorTest, ButtonLooksBuildEqualFractionalItemsWithTheirBar) {
    for (const auto& look : kButtonLooks) {
        SCOPED_TRACE(look.name);
        auto strip = look.make();
        EXPECT_EQ(strip->devide(), 3);
        EXPECT_EQ(strip->index(), 0);
        for (int i = 0; i < 3; ++i) {
            auto& b = button(*strip, i);
            // The width 320 does not divide evenly by 3, so this would fail if positions were
            // rounded: item 2 belongs at 213.33, not 213.
            expectNear(b.frame(), {i * (320.0 / 3), 0, 320.0 / 3, look.itemHeight});
            EXPECT_EQ(b.currentTitle(), kTitles[static_cast<std::size_t>(i)]);
            EXPECT_EQ(b.currentTitleColor(), i == 0 ? look.firstCaption : look.otherCaption);
        }
        EXPECT_EQ(strip->selectedItem(), &button(*strip, 0));
        if (look.barY) {
            ASSERT_NE(strip->indexView(), nullptr);
            expectNear(strip->indexView()->frame(), {0, *look.barY, 320.0 / 3, 2});
            EXPECT_EQ(strip->indexView()->backgroundColor(), look.barColor);
        } else {
            EXPECT_EQ(strip->indexView(), nullptr);
        }
        // The strip sets no background of its own.
        EXPECT_EQ(strip->backgroundColor(), std::nullopt);
        EXPECT_TRUE(widget::writeShot(strip, std::string("indicator_") + look.name));
    }
}

TEST_F(KivoraIndicatorTest, TapsRecolourMoveTheBarAndCallBackAlsoOnReTap) {
    for (const auto& look : kButtonLooks) {
        SCOPED_TRACE(look.name);
        auto strip = look.make();
        auto recorder = std::make_shared<Recorder>();
        strip->setKRIndecatorDelegate(recorder);

        // Item 2 is used because it starts unselected and its bar position, 213.33, is far from
        // the starting 0.
        uitest::tap(button(*strip, 2));
        EXPECT_EQ(button(*strip, 2).currentTitleColor(), look.tappedCaption);
        // Grey is expected in the secondary look too, although its untouched captions are white.
        EXPECT_EQ(button(*strip, 0).currentTitleColor(), kGrey);
        EXPECT_EQ(strip->selectedItem(), &button(*strip, 2));
        if (look.barY) {
            // Read before the clock is advanced: the frame is expected to hold the target at once,
            // not after the 0.1 s.
            EXPECT_NEAR(strip->indexView()->frame().x(), 320.0 / 3 * 2, 1e-9);
        }

        // Again on the selected item: nothing is recoloured, the bar and the delegate still hear of it.
        button(*strip, 2).setTitleColor(kGreen, ui::ControlState::Normal);
        // The bar is put in the wrong place with the wrong width, so the check below passes only
        // if the second tap really moves it. The green caption serves the same end the other way
        // round: it must survive.
        if (look.barY) strip->indexView()->setFrame({0, *look.barY, 1, 2});
        uitest::tap(button(*strip, 2));
        EXPECT_EQ(button(*strip, 2).currentTitleColor(), kGreen);
        if (look.barY) {
            expectNear(strip->indexView()->frame(), {320.0 / 3 * 2, *look.barY, 320.0 / 3, 2});
        }

        // Two taps on item 2, tag 1000 + 2, must give two calls, the second one for an item
        // already selected.
        const std::vector<std::pair<std::string, int>> expected{{look.callback, 1002}, {look.callback, 1002}};
        EXPECT_EQ(recorder->calls, expected);
        // Lets the bar's animation run out before the next look is built.
        advance(KivoraIndicator::kBarDuration);
    }
}

// Two items suffice to see both sides of a change: one gains the selected background while the
// other loses it.
TEST_F(KivoraIndicatorTest, RankTopSwapsBackgroundsAndRedWithoutTint) {
    auto strip = KivoraIndicator::initFindRankIndicatorWithFrame({0, 0, 300, 26}, 2, {"a", "b"}, kAccent);
    EXPECT_EQ(button(*strip, 0).backgroundColor(), ui::Color::rgb(31, 30, 32));
    EXPECT_EQ(button(*strip, 1).backgroundColor(), ui::Color::rgb(45, 45, 45));
    EXPECT_EQ(button(*strip, 1).layer().borderWidth(), 0.5);
    strip->highLightFindIndicatorAtIndex(1);
    EXPECT_EQ(button(*strip, 1).backgroundColor(), ui::Color::rgb(31, 30, 32));
    EXPECT_EQ(button(*strip, 0).backgroundColor(), ui::Color::rgb(45, 45, 45));

    auto untinted = KivoraIndicator::initFindRankIndicatorWithFrame({0, 0, 300, 26}, 2, {"a", "b"}, std::nullopt);
    // Without a tint the caption turns red and the background stays at the unselected shade.
    untinted->highLightFindIndicatorAtIndex(1);
    EXPECT_EQ(button(*untinted, 1).currentTitleColor(), kRed);
    EXPECT_EQ(button(*untinted, 1).backgroundColor(), ui::Color::rgb(45, 45, 45));
}

TEST_F(KivoraIndicatorTest, HighlightActsAsATapAndIgnoresMissingItems) {
    auto strip = KivoraIndicator::initWithFrame({0, 0, 300, 40}, 3, kTitles, kBlue, kGreen);
    auto recorder = std::make_shared<Recorder>();
    strip->setKRIndecatorDelegate(recorder);
    strip->highLightIndicatorAtIndex(1);
    EXPECT_EQ(strip->selectedItem(), &button(*strip, 1));
    // An exact comparison works here because 300 / 3 is a whole number.
    EXPECT_EQ(strip->indexView()->frame().x(), 100);
    // One below the range, the first past its end, an index equal to the tag base, and the largest
    // int, which would overflow if the base were added before the range check.
    for (int missing : {-1, 3, 1000, 2147483647}) strip->highLightIndicatorAtIndex(missing);
    EXPECT_EQ(strip->selectedItem(), &button(*strip, 1));
    // One call in total shows that the missing indexes did not reach the delegate.
    EXPECT_EQ(recorder->calls, (std::vector<std::pair<std::string, int>>{{"indicator", 1001}}));
    advance(KivoraIndicator::kBarDuration);
}

TEST_F(KivoraIndicatorTest, NoItemsBuildAnEmptyStrip) {
    // Zero and a negative count behave alike: the loops that add items do not run, and showBar
    // returns before it divides by the count.
    for (int n : {0, -2}) {
        auto plain = KivoraIndicator::initWithFrame({0, 0, 300, 40}, n, kTitles, kBlue, kGreen);
        auto bottom = KivoraIndicator::initFindRankbottomIndicatorWithFrame({0, 0, 300, 40}, n, kTitles, kBlue, kGreen);
        auto tabBar = KivoraIndicator::initTabBarStyleIndicatorWithFrame({0, 0, 300, 49}, n, kTitles, {}, {}, kBlue);
        for (auto* strip : {plain.get(), bottom.get(), tabBar.get()}) {
            EXPECT_TRUE(strip->subviews().empty());
            EXPECT_EQ(strip->indexView(), nullptr);
            EXPECT_EQ(strip->selectedItem(), nullptr);
            // Both calls must return without creating anything or dividing by zero.
            strip->highLightIndicatorAtIndex(0);
            strip->showIndecator(0);
        }
    }
}

TEST_F(KivoraIndicatorTest, ShortArraysLeaveCaptionsAndPicturesEmpty) {
    // One caption for three items and no pictures, so both lookups run past the end of their
    // lists.
    auto strip = KivoraIndicator::initTabBarStyleIndicatorWithFrame({0, 0, 300, 49}, 3, {"一"}, {}, {}, kBlue);
    EXPECT_EQ(caption(*strip, 0).text(), "一");
    EXPECT_EQ(caption(*strip, 2).text(), "");
    EXPECT_EQ(picture(*strip, 1).image(), nullptr);
    // Moves the selection with no pictures at all, so the old and the new item are both given a
    // null image.
    strip->highLightTabBarStyleIndicatorAtindex(2);
}

TEST_F(KivoraIndicatorTest, TabBarMovesTheSelectedLookAndReportsTheItem) {
    // The two sets use different file names, so the name of an item's picture tells which set it
    // came from.
    const std::vector<std::string> on{"placeholder-square.png", "placeholder-square.png"};
    const std::vector<std::string> off{"placeholder-only1x.png", "placeholder-only1x.png"};
    auto strip = KivoraIndicator::initTabBarStyleIndicatorWithFrame({0, 0, 200, 60}, 2, {"首页", "我的"}, on, off, kAccent);
    auto recorder = std::make_shared<Recorder>();
    strip->setKRIndecatorDelegate(recorder);
    EXPECT_EQ(strip->viewWithTag(1001)->frame(), (ui::Rect{100, 0, 100, 60}));
    // With a height of 60 the caption starts at 60 * 2 / 3 = 40 and is 60 / 3 = 20 high; the
    // picture below is centred at 100 / 2 - 10 = 40.
    EXPECT_EQ(caption(*strip, 1).frame(), (ui::Rect{0, 40, 100, 20}));
    EXPECT_EQ(picture(*strip, 1).frame(), (ui::Rect{40, 10, 20, 20}));
    EXPECT_EQ(caption(*strip, 0).textColor(), kAccent);
    EXPECT_EQ(caption(*strip, 1).textColor(), ui::Color::rgb(151, 151, 151));
    EXPECT_EQ(picture(*strip, 0).image()->name(), "placeholder-square.png");
    EXPECT_EQ(picture(*strip, 1).image()->name(), "placeholder-only1x.png");
    EXPECT_TRUE(widget::writeShot(strip, "indicator_tab_bar"));

    // Taps the item view itself, so the gesture recognizer is part of what is tested.
    uitest::tap(*strip->viewWithTag(1001));
    EXPECT_EQ(caption(*strip, 1).textColor(), kAccent);
    EXPECT_EQ(caption(*strip, 0).textColor(), ui::Color::rgb(151, 151, 151));
    EXPECT_EQ(picture(*strip, 1).image()->name(), "placeholder-square.png");
    EXPECT_EQ(picture(*strip, 0).image()->name(), "placeholder-only1x.png");
    // Item 1 is already selected: its look must stay, yet a second report is expected.
    strip->highLightTabBarStyleIndicatorAtindex(1);
    EXPECT_EQ(caption(*strip, 1).textColor(), kAccent);
    EXPECT_EQ(recorder->calls, (std::vector<std::pair<std::string, int>>{{"tabBar", 1001}, {"tabBar", 1001}}));
    EXPECT_EQ(strip->indexView(), nullptr);
}

TEST_F(KivoraIndicatorTest, ImageButtonsReportTapsWithoutSelecting) {
    // One picture name for three items: items 1 and 2 are built without a picture.
    auto strip = KivoraIndicator::initImageButtonIndicatorWithFrame({0, 0, 300, 60}, 3, {"阵容", "战术", "缴费"},
                                                                    {"placeholder-square.png"});
    auto recorder = std::make_shared<Recorder>();
    strip->setKRIndecatorDelegate(recorder);
    EXPECT_EQ(strip->totalHeight(), 60);
    // Stays null after the taps below as well, since this look records no selection.
    EXPECT_EQ(strip->selectedItem(), nullptr);
    EXPECT_EQ(caption(*strip, 2).frame(), (ui::Rect{0, 37, 100, 15}));
    EXPECT_EQ(caption(*strip, 2).textColor(), ui::Color::rgb(153, 153, 153));
    EXPECT_EQ(picture(*strip, 0).frame(), (ui::Rect{40, 12, 20, 20}));
    // A separator after every item but the last.
    EXPECT_EQ(strip->viewWithTag(1000)->layer().sublayers().size(), 3u);
    // Item 0 has one layer more than this one, its separator; the other two belong to the caption
    // and the picture.
    EXPECT_EQ(strip->viewWithTag(1002)->layer().sublayers().size(), 2u);
    EXPECT_TRUE(widget::writeShot(strip, "indicator_image_button"));

    uitest::tap(*strip->viewWithTag(1002));
    // The second tap on the same item must be reported like the first.
    uitest::tap(*strip->viewWithTag(1002));
    EXPECT_EQ(strip->selectedItem(), nullptr);
    EXPECT_EQ(caption(*strip, 2).textColor(), ui::Color::rgb(153, 153, 153));
    EXPECT_EQ(recorder->calls, (std::vector<std::pair<std::string, int>>{{"tabBar", 1002}, {"tabBar", 1002}}));
}

TEST_F(KivoraIndicatorTest, ChangeTitleRenamesButtonsInOrder) {
    auto strip = KivoraIndicator::initFindRankIndicatorWithFrame({0, 0, 300, 26}, 3, kTitles, kAccent);
    // One title fewer than there are buttons, to show that the last keeps its caption.
    strip->changeTitle({"球队", "球员"});
    EXPECT_EQ(button(*strip, 0).currentTitle(), "球队");
    EXPECT_EQ(button(*strip, 1).currentTitle(), "球员");
    EXPECT_EQ(button(*strip, 2).currentTitle(), "成员");
}

TEST_F(KivoraIndicatorTest, DelegateIsNotOwned) {
    auto strip = KivoraIndicator::initWithFrame({0, 0, 300, 40}, 2, kTitles, kBlue);
    {
        // The recorder's one owner is this local pointer. At the end of the block it is destroyed,
        // and the strip's weak pointer must then give null.
        auto recorder = std::make_shared<Recorder>();
        strip->setKRIndecatorDelegate(recorder);
    }
    EXPECT_EQ(strip->KRIndecatorDelegate(), nullptr);
    // With the delegate gone the tap must still move the selection.
    uitest::tap(button(*strip, 1));
    EXPECT_EQ(strip->selectedItem(), &button(*strip, 1));
    advance(KivoraIndicator::kBarDuration);
}

}  // namespace
