#include <gtest/gtest.h>

#include <cmath>

#include "kit/ShareSheet.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInShare.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/team/TeamCell_1.h"
#include "kivora/team/TeamCell_3.h"
#include "kivora/team/TeamDetailView.h"
#include "kivora/team/TeamPageTesting.h"
#include "kivora/team/TeamView.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/AlertPresenter.h"
#include "ui/Image.h"
#include "ui/ImageCodecs.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"

namespace {

using namespace teamtest;

constexpr ui::Color kMarker = ui::Color::rgb(255, 0, 255);

// Pixels close to the marker colour; JPEG blurs edges, so only near-exact ones count.
int markerPixels(const ui::codecs::Pixels& pixels) {
    // A pixel of 230, 30, 240 counts and one of 200, 30, 240 does not, so a faint blur is ignored
    // while a painted control of some size is found.
    int n = 0;
    for (auto argb : pixels.argb) {
        std::uint8_t r, g, b, a;
        // The stored channels are multiplied by alpha, so they are turned back into plain colour
        // before the comparison.
        ui::codecs::unpremultiply(argb, r, g, b, a);
        if (r > 220 && g < 40 && b > 220) ++n;
    }
    return n;
}

class TeamPictureTest : public TeamPageTest {
protected:
    // The test changes the bounds and scale of the one main screen; without the reset, later tests
    // would run at that size.
    void TearDown() override {
        ui::Screen::main().reset();
        TeamPageTest::TearDown();
    }
};

TEST_F(TeamPictureTest, TheSharedPictureIsTheCardsBetweenTheStripsWithoutTheControls) {
    // Long enough to wrap, which makes the card taller and shows that the picture's height follows
    // it.
    const std::string longSignature =
        "一支在周末踢球的业余球队，欢迎热爱足球的朋友加入我们一起训练比赛，每周六下午在城东体育场，每周三晚上在学校操场";
    // Only the first round writes the sample picture.
    bool shot = false;
    for (double w : {320.0, 375.0})
        for (const std::string& signature : {std::string("周末踢球"), longSignature}) {
            SCOPED_TRACE(std::to_string(w) + " " + signature);
            // The scale is fixed at 2, so the sizes in pixels below are twice those in points.
            ui::Screen::main().setBounds({w, w == 320 ? 568.0 : 667.0}, 2);
            // Each round reads the first event and the open sheet, which must not be left over
            // from the round before.
            kit::Services::standInShare().reset();
            kit::Services::standInAnalytics().reset();
            viewer(kTeam, true);
            CurrentUser::get()->save();
            server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1, signature)));
            open();
            auto* card = page->cell_1()->header().get();
            ASSERT_TRUE(card->teamShareBtnImageView()) << "the main team's card has its share button";
            // Painted on the live page: had the control been drawn, its pixels would survive into
            // the JPEG.
            card->teamShareBtnImageView()->setBackgroundColor(kMarker);
            // The statistics view makes no manager-edit control of its own; one given to it is hidden too.
            auto edit = ui::make<ui::View>(ui::Rect{10, 10, 60, 60});
            edit->setBackgroundColor(kMarker);
            page->cell_3()->detailView()->addSubview(edit);
            page->cell_3()->detailView()->setEditManagerBtnBackView(edit);

            ASSERT_TRUE(card->editManagerBtnBackView());
            card->editManagerBtnBackView()->setBackgroundColor(kMarker);
            page->teamShareClicked();
            // The controls are hidden only for the drawing, so the page must show them again once
            // the call returns.
            EXPECT_FALSE(card->teamShareBtnImageView()->isHidden());
            EXPECT_FALSE(card->editManagerBtnBackView()->isHidden());
            EXPECT_FALSE(edit->isHidden());
            ASSERT_FALSE(kit::Services::standInAnalytics().events().empty());
            EXPECT_EQ(kit::Services::standInAnalytics().events().front().id, "1069");
            auto sheet = kit::Services::standInShare().openSheet();
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->content.title, "星河FC 的球队数据");
            auto pixels = ui::codecs::decodeJpeg(sheet->content.image.data(), sheet->content.image.size());
            ASSERT_TRUE(pixels) << "a JPEG";
            const double h = page->headerHeight();
            EXPECT_DOUBLE_EQ(h, TeamView::detailCardHeight(page->teamAllInfo().get()));
            const double a = w * 80 / 750, t = w * 200 / 750;
            EXPECT_EQ(pixels->width, static_cast<int>(w * 2));
            // Head, card, 480 of statistics and tail, less the 138 cut. At a width of 375 that is
            // 40 + h + 480 + 100 - 138, so 2h + 964 pixels; one pixel is allowed for rounding.
            EXPECT_NEAR(pixels->height, (a + h + 480 + t - 138) * 2, 1);
            EXPECT_EQ(markerPixels(*pixels), 0) << "the controls are not in the picture";
            if (!shot) {
                auto png = ui::Image::decode(sheet->content.image, 2);
                // Half the pixel height, because the picture was drawn at scale 2.
                auto view = ui::make<ui::ImageView>(ui::Rect{0, 0, w, pixels->height / 2.0});
                view->setImage(png);
                EXPECT_TRUE(widget::writeShot(view, "team-page-picture"));
                shot = true;
            }
            // The sheet is closed before the page is popped, so that the next round starts without
            // one.
            kit::Services::standInShare().cancelSheet();
            uitest::pop(*nav);
            drain();
        }
}

TEST_F(TeamPictureTest, ThePictureCopesWithoutTheOptionalControls) {
    viewer(8, false);
    server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(0, "周末踢球", 1)));
    open("", 1);
    // These checks prove the premise: three of the pointers handed to the hiding helper are null
    // in this test.
    ASSERT_FALSE(page->cell_1()->header()->teamShareBtnImageView());
    ASSERT_FALSE(page->cell_1()->header()->coinLabel());
    ASSERT_FALSE(page->cell_3()->detailView()->editManagerBtnBackView());
    page->teamShareClicked();
    EXPECT_TRUE(kit::Services::standInShare().openSheet());
    kit::Services::standInShare().cancelSheet();
}

// The share button as a finger taps it: the service's sheet over the page, which only a platform
// picked there shares to; 取消 and the cancel key close it and leave the page as it was.
TEST_F(TeamPictureTest, TheShareButtonShowsTheSheetAndOnlyAPickShares) {
    // The sheet is expected as a child of this window, so the window is made the host before
    // anything is tapped.
    ui::AlertPresenter::shared().setHostView(window);
    viewer(kTeam, true);
    CurrentUser::get()->save();
    server().route("GET", api(TeamViewController::kTeamPath), uitest::Reply::json(teamReply(1)));
    open();
    const struct {
        const char* how;
        std::size_t shares;
    } cases[] = {{"微信朋友圈", 1}, {"取消", 0}, {"cancel key", 0}};
    // All three ways run on the same page, which also shows that a closed sheet can be opened
    // again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        kit::Services::standInShare().reset();
        ASSERT_TRUE(page->cell_1()->header()->teamShareBtnImageView());
        uitest::tap(*page->cell_1()->header()->teamShareBtnImageView());
        auto sheet = kit::Services::standInShare().sheetView();
        ASSERT_TRUE(sheet) << "the tap shows the sheet";
        EXPECT_EQ(sheet->superview(), window.get());
        EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"微信好友", "微信朋友圈", "取消"}));
        // The cancel key has no button to find, so it goes through the pop-up's own cancel; the
        // other two names are the texts of the buttons to tap.
        if (std::string(c.how) == "cancel key") ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
        else uitest::tap(*uitest::find(*sheet, c.how));
        EXPECT_EQ(sheet->superview(), nullptr);
        const auto shares = kit::Services::standInShare().shares();
        // Asserted, so that the first share is read only when there is one.
        ASSERT_EQ(shares.size(), c.shares);
        if (c.shares) {
            EXPECT_EQ(shares[0].platform, kit::SharePlatform::WeChatTimeline);
            EXPECT_TRUE(shares[0].fromSheet);
            EXPECT_EQ(shares[0].content.title, "星河FC 的球队数据");
        }
        EXPECT_EQ(nav->topViewController(), page.get()) << "the page stays";
        drain();
        // Lets the sheet's closing animation run out before the next round taps the button again.
        advance(ui::ModalAlert::kAnimationDuration);
    }
}

}  // namespace
