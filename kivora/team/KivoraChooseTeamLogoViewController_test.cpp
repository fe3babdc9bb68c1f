/*
 * Checks the badge chooser through its views: which name each badge reports, where the groups lie,
 * and which part of the bar asks for the album or closes. The fixture fixes the screen size before
 * it loads the view, because the layout is computed from the screen at that moment. A recording
 * delegate collects the reports in order, and badges are found by their tags.
 */
#include "kivora/team/KivoraChooseTeamLogoViewController.h"

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/team/KivoraLogoChooseViewDelegate.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

// Badge names and the two bar reports share one list, so a test sees their order and any extra
// call.
struct Owner : KivoraLogoChooseViewDelegate {
    std::vector<std::string> calls;
    void logoChoosedWithName(const std::string& name) override { calls.push_back(name); }
    void returnClicked() override { calls.push_back("return"); }
    void choosedPhotoBtnClicked() override { calls.push_back("album"); }
};

class BadgeChooserTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        // The 320-point design width, on which the sizes below are given.
        ui::Screen::main().setBounds({320, 568}, 2);
        chooser = ui::make<KivoraChooseTeamLogoViewController>();
        chooser->logoChooseViewDelegate = owner;
        root = chooser->view();
    }
    // The lookup is dereferenced unchecked, so the number must be one from 1 to 27.
    ui::View& badge(int number) { return *root->viewWithTag(KivoraChooseTeamLogoViewController::kTagBase + number); }
    // Scrolls the badge's group into sight, as a finger would before tapping it.
    ui::View& visibleBadge(int number) {
        ui::View& b = badge(number);
        auto& scroll = *chooser->scrollView();
        // The badge's frame is relative to its grid, so the grid's own position is added. The 50
        // leaves some room above: for badge 1 that is 71.5 + 15 - 50 = 36.5.
        const double top = b.superview()->frame().y() + b.frame().y() - 50;
        const double most = scroll.contentSize().height - scroll.bounds().height();
        // Held between 0 and the furthest scroll position, so badges near either end do not push
        // the content past its edge.
        scroll.setContentOffset({0, std::max(0.0, std::min(top, most))});
        return b;
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<KivoraChooseTeamLogoViewController> chooser;
    std::shared_ptr<ui::View> root;
};

TEST_F(BadgeChooserTest, EachBadgeReportsItsNumberAsItsName) {
    // The first and last badge of each group, where a slip in the numbering across groups would
    // show.
    const struct {
        int number;
        const char* name;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "10"}, {18, "18"}, {19, "19"}, {27, "27"}};
    widget::writeShot(root, "KivoraChooseTeamLogoViewController");
    for (const auto& c : cases) {
        ASSERT_NE(root->viewWithTag(999 + c.number), nullptr) << c.number;
        uitest::tap(visibleBadge(c.number));
    }
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"1", "9", "10", "18", "19", "27"}));
    // The tags just outside the range stay unused: 999 would be badge 0 and 1027 badge 28.
    EXPECT_EQ(root->viewWithTag(999), nullptr);
    EXPECT_EQ(root->viewWithTag(999 + 28), nullptr);
    EXPECT_EQ(KivoraChooseTeamLogoViewController::imageNameWithIndex(5), "5");
    for (int n = 1; n <= KivoraChooseTeamLogoViewController::kBadgeCount; ++n)
        EXPECT_TRUE(ui::Image::named(std::to_string(n))) << n;
}

TEST_F(BadgeChooserTest, GroupsStackUnderTheirCaptionsAsThirdsOfTheWidth) {
    const double w = ui::Screen::main().bounds().width();
    ASSERT_EQ(w, 320) << "the design width";
    auto& first = static_cast<ui::ImageView&>(badge(1));
    EXPECT_NEAR(first.frame().width(), 76.67, 0.01);
    EXPECT_NEAR(first.frame().height(), 76.67, 0.01);
    // Neighbours are two insets apart, 15 + 15, as each badge keeps its own inset within its cell.
    EXPECT_NEAR(badge(2).frame().x() - first.frame().maxX(), 30, 1e-9);
    EXPECT_EQ(first.frame().origin, (ui::Point{15, 15}));
    EXPECT_NEAR(badge(9).frame().x(), 2 * w / 3 + 15, 1e-9);

    // Captions in order down the scroll view, the first 50 from the top (no bar over the chooser).
    auto* chuancheng = uitest::find(*root, "传承");
    auto* rongyao = uitest::find(*root, "荣耀");
    auto* qihang = uitest::find(*root, "起航");
    ASSERT_TRUE(chuancheng && rongyao && qihang);
    // Without a navigation controller the bar height counts as 0, which leaves 20 + 30 = 50.
    EXPECT_EQ(chuancheng->frame().y(), 50);
    // Caption 15, divider 5 + 0.5, grid 1 + w, then the next caption right below.
    EXPECT_DOUBLE_EQ(rongyao->frame().y(), 50 + 15 + 5 + 0.5 + 1 + w);
    EXPECT_GT(qihang->frame().y(), rongyao->frame().y());
    // The content must reach at least past the third caption and its grid, or the last badges
    // could not be scrolled into sight.
    EXPECT_GE(chooser->scrollView()->contentSize().height, qihang->frame().y() + 15 + w);
    EXPECT_EQ(chooser->scrollView()->frame(), (ui::Rect{0, 0, w, ui::Screen::main().bounds().height() - 49}));
}

TEST_F(BadgeChooserTest, TheAlbumTextAsksForThePhotoAndTheRestOfTheBarCloses) {
    auto& bar = *chooser->bottomBar();
    uitest::tap(*chooser->albumLabel());
    uitest::tapAt(bar, {18, 24});  // the arrow
    // This is x = 315 on the 320-point screen, right of the album label, which ends at 36 + 271 =
    // 307.
    uitest::tapAt(bar, {bar.bounds().width() - 5, 24});
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"album", "return", "return"}));
    EXPECT_EQ(chooser->albumLabel()->text(), "从相册选择");

    // The form owns the chooser: the chooser does not keep its owner alive.
    std::weak_ptr<Owner> gone = owner;
    // Drops the last strong reference outside the chooser, so the pointer expires only if the
    // chooser holds its delegate weakly.
    owner.reset();
    EXPECT_TRUE(gone.expired());
    // With the delegate gone the tap must pass without a call or a crash.
    uitest::tap(badge(3));
}

}  // namespace
