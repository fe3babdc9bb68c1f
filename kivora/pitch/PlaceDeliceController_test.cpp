/*
 * Drives the page inside a navigation stack and checks where a tap leads, what the form receives
 * and which requests go out. The fixture's open builds the stack and sets the page's entry fields;
 * the tests then tap, let time pass, and read the result from the top screen, the recorded
 * requests and the application's flag. Rounds of a loop share one fixture, so they pop to the root
 * and drain before the next one starts.
 */
#include "kivora/pitch/PlaceDeliceController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/DeviceSettings.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildDetailView.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace {

using Page = PlaceDeliceController;

// A screen of the stack below the page; the form also takes the pitch.
class Form : public BaseViewController, public pitchnameDelegate {
public:
    // Hand-overs are collected in a list, so a test can tell one call from two or none.
    std::vector<PitchInfo> answers;
    void GetPitchName(const PitchInfo& info) override { answers.push_back(info); }
};

// The area id 0 shows that a zero is still passed on, and the space and the & in contactTel give
// the dialler's encoding something to change.
std::shared_ptr<ModelPitch> pitchRecord() {
    auto pitch = ModelPitch::objectFromJSON(nlohmann::json{{"pitchId", 12},
                                                           {"pitchName", "工体南场"},
                                                           {"pitchAreaId", 0},
                                                           {"location", "北京市朝阳区工人体育场南路"},
                                                           {"priceInfo", "500元/场"},
                                                           {"pitchDesc", "五人制人造草场。"},
                                                           {"contacts", "010-65010004"},
                                                           {"contactTel", "010 6501&4"}}
                                                .dump());
    return pitch;
}

// The fixture holds strong pointers to the screens and the page, so they can still be examined
// after a pop.
class ChooserPageTest : public PitchScreenTest {
protected:
    // `below` screens over the root (index 0), the form at `formAt` (none when 0), then the page.
    std::shared_ptr<Page> open(int below, int formAt, bool edit, bool fromTeamList, bool pickUp) {
        // The page itself is not put into this list: its index is below + 1, and the navigation
        // stack has below + 2 screens.
        stack = {presenter};
        for (int i = 1; i <= below; ++i) {
            std::shared_ptr<BaseViewController> screen;
            if (i == formAt) {
                form = ui::make<Form>();
                screen = form;
            } else {
                screen = ui::make<BaseViewController>();
            }
            stack.push_back(screen);
            push(screen);
        }
        app->isfromsecondpage = fromTeamList;
        page = ui::make<Page>();
        // The entry fields are set before the push, since loading the view reads them.
        page->modelpitch = pitch;
        if (formAt) page->delegat = std::static_pointer_cast<pitchnameDelegate>(form);
        page->isfromgerenbianjiqiudui = edit;
        page->isfromyeqiu = pickUp;
        push(page);
        return page;
    }
    std::vector<uitest::RecordedRequest> adds() { return requestsTo(Page::kAddFavourite); }
    bool overlayShown() { return page->progressHud() && page->progressHud()->isShowing(); }

    std::shared_ptr<ModelPitch> pitch = pitchRecord();
    std::vector<std::shared_ptr<ui::ViewController>> stack;
    std::shared_ptr<Form> form;
    std::shared_ptr<Page> page;
};

TEST_F(ChooserPageTest, EachOpenerGetsThePitchAndItsScreenBack) {
    struct Case {
        const char* what;
        int below, formAt;
        bool edit, fromTeamList;
        int shownAfter;  // the stack index on top afterwards
    };
    // The first row makes 5 screens, and 5 - 3 gives index 2. The fourth makes 4, so index 3 is
    // the page itself and the form at 1 is found instead. The fifth makes 3, where index 2 is
    // again the page.
    const Case cases[] = {
        {"creating a team: two below the page", 3, 2, false, false, 2},
        {"editing from the team list: index 3", 5, 3, true, true, 3},
        {"editing: index 2", 4, 2, true, false, 2},
        {"editing on a stack shorter than index 3: back to the form", 2, 1, true, true, 1},
        {"editing on a stack shorter than index 2: back to the form", 1, 1, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.below, c.formAt, c.edit, c.fromTeamList, false);
        uitest::tap(*page->selsect);
        advance(1);
        EXPECT_EQ(nav().topViewController(), stack.at(static_cast<std::size_t>(c.shownAfter)).get());
        ASSERT_EQ(form->answers.size(), 1u);
        EXPECT_EQ(form->answers[0], (pitchnameDelegate::PitchInfo{
                                        {"pitchname", "工体南场"}, {"homeFiledId", "12"}, {"areaId", "0"}, {"isclicbutten", "Yes"}}));
        // In the rows with fromTeamList the flag starts as true, so this shows that the tap
        // cleared it.
        EXPECT_FALSE(app->isfromsecondpage);
        EXPECT_TRUE(adds().empty());
        uitest::popToIndex(nav(), 0);
        drain();
    }
}

TEST_F(ChooserPageTest, TheLookTheButtonAtTheBottomAndTheDetailAboveIt) {
    open(2, 1, false, false, false);
    const ui::Rect screen = ui::Screen::main().bounds();
    const double pageHeight = screen.height() - (page->navigationBarHeight() + 20);
    const double scale = screen.width() / Page::kDesignWidth;
    // The button's height follows the screen's width, while the detail view's end is reckoned with
    // the plain 44, so the two expectations use different heights on a screen that is not 320
    // wide.
    EXPECT_EQ(page->selsect->frame(), (ui::Rect{0, pageHeight - Page::kButtonHeight * scale, screen.width(), Page::kButtonHeight * scale}));
    EXPECT_EQ(page->selsect->titleForState(ui::ControlState::Normal), Page::kChoose);
    EXPECT_EQ(page->selsect->backgroundColor(), widget::colors::kAccent);
    EXPECT_EQ(page->feildDetailView()->frame(), (ui::Rect{0, 0, screen.width(), pageHeight - Page::kButtonHeight}));
    EXPECT_EQ(page->view()->subviews().back().get(), page->feildDetailView().get());
    // The display form: no button row.
    EXPECT_FALSE(page->feildDetailView()->calendarBtnImageView());
    EXPECT_FALSE(page->feildDetailView()->phoneBtnImageView());
    EXPECT_FALSE(uitest::find(*page->view(), KivoraFeildDetailView::kNewGame));
    widget::writeShot(page->view(), "chooser-pitch-page");
}

TEST_F(ChooserPageTest, PickUpModeAddsThePitchAndGoesBackToTheSecondScreen) {
    signIn();
    // The page takes the user id from the application's user, so the signed-in user is set there;
    // the request is then expected with id 13.
    app->current = CurrentUser::get();
    server().route("GET", api(Page::kAddFavourite), uitest::Reply::json(R"({"status":1,"msg":""})"));
    // The picker's stack; on a stack where index 1 is the page itself, one back.
    for (const auto& [below, shownAfter] : {std::pair{2, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE(below);
        // With 2 below, the stack has 4 screens and the page returns to index 1. With 0 it has 2,
        // the page itself is at index 1, and one pop shows the root.
        open(below, 0, false, true, true);
        // Recorded requests add up over the rounds, so the count before the tap is the base for
        // the check.
        const auto asked = adds().size();
        uitest::tap(*page->selsect);
        EXPECT_TRUE(overlayShown());
        EXPECT_FALSE(app->isfromsecondpage);
        ASSERT_TRUE(advanceUntil([&] { return nav().topViewController() == stack[static_cast<std::size_t>(shownAfter)].get(); }));
        EXPECT_FALSE(overlayShown());
        ASSERT_EQ(adds().size(), asked + 1);
        EXPECT_EQ(adds().back().queryValue("priority"), "0");
        EXPECT_EQ(adds().back().queryValue("userId"), "13");
        EXPECT_EQ(adds().back().queryValue("pitchId"), "12");
        uitest::popToIndex(nav(), 0);
        drain();
    }
}

TEST_F(ChooserPageTest, AFailedPickUpAddHidesTheOverlayAndStays) {
    signIn();
    // An error status and a dropped connection must both end in the failure callback.
    for (auto reply : {uitest::Reply::json("busy", 500), uitest::Reply::dropped()}) {
        server().route("GET", api(Page::kAddFavourite), reply);
        open(2, 0, false, false, true);
        uitest::tap(*page->selsect);
        ASSERT_TRUE(overlayShown());
        ASSERT_TRUE(advanceUntil([&] { return !overlayShown(); }));
        // Two seconds outlast the half-second delay of the return, so a return scheduled after a
        // failure would show here.
        advance(2);
        EXPECT_EQ(nav().topViewController(), page.get());
        uitest::popToIndex(nav(), 0);
        drain();
    }
}

TEST_F(ChooserPageTest, PickUpAnswerAfterTheUserWentBackPopsNothingMore) {
    signIn();
    auto reply = uitest::Reply::json(R"({"status":1})");
    // The answer is held back so that the page can be popped and released before it comes.
    reply.delay = std::chrono::milliseconds(100);
    server().route("GET", api(Page::kAddFavourite), reply);
    open(3, 0, false, false, true);
    uitest::tap(*page->selsect);
    uitest::pop(nav());
    std::weak_ptr<Page> gone = page;
    // The fixture's own pointer must go too, or the page would stay alive and the callbacks could
    // still reach it.
    page.reset();
    drain();
    ASSERT_TRUE(runUntil([&] { return !adds().empty(); }));
    advance(2);
    // This is the screen directly under the page; one more pop would uncover a lower one.
    EXPECT_EQ(nav().topViewController(), stack[3].get());
}

TEST_F(ChooserPageTest, TheDisplayViewsFavouriteWorksOnThePage) {
    signIn();
    pitch->isFavorite = false;
    open(2, 1, false, false, false);
    auto& button = *page->feildDetailView()->collectBtnImageView();
    const std::string path = api("apis/user/favoritePitches/12");
    // A refusal inside a delivered reply: its message is shown, and neither the image nor the
    // record changes.
    server().route("PUT", path, uitest::Reply::json(R"({"status":-1,"msg":"请先登录"})"));
    uitest::tap(button);
    ASSERT_TRUE(advanceUntil([&] { return !page->favourite().isRunning(); }));
    EXPECT_TRUE(uitest::find(*page->view(), "请先登录"));
    EXPECT_EQ(button.image()->name(), KivoraFeildDetailView::kFavoriteImage);
    EXPECT_FALSE(pitch->isFavorite);
    advance(3);

    server().route("PUT", path, uitest::Reply::json(R"({"status":1})"));
    uitest::tap(button);
    uitest::tap(button);  // ignored while the first runs
    ASSERT_TRUE(advanceUntil([&] { return !page->favourite().isRunning(); }));
    EXPECT_TRUE(uitest::find(*page->view(), PitchFavouriteToggle::kCollected));
    EXPECT_EQ(button.image()->name(), KivoraFeildDetailView::kFavoritedImage);
    EXPECT_TRUE(pitch->isFavorite);
    // Two requests in all, the refused one and the accepted one; the quick second tap added none.
    EXPECT_EQ(requestsTo("apis/user/favoritePitches/12").size(), 2u);
}

TEST_F(ChooserPageTest, CallModeDialsTheBookingNumberAndStays) {
    const auto schemes = base::DeviceSettings::installedSchemes();
    auto installed = schemes;
    // The test adds the tel scheme to the installed ones itself and puts the earlier list back at
    // the end.
    installed.push_back("tel");
    base::DeviceSettings::setInstalledSchemes(installed);
    // One number to dial and an empty one, for which the page must open nothing.
    for (const char* number : {"010 6501&4", ""}) {
        SCOPED_TRACE(number);
        pitch->contactTel = number;
        stack = {presenter};
        form = ui::make<Form>();
        push(form);
        page = ui::make<Page>();
        page->modelpitch = pitch;
        // With the form set as delegate, its empty answers prove that call mode hands nothing
        // over, not merely that nobody was listening.
        page->delegat = std::static_pointer_cast<pitchnameDelegate>(form);
        page->ishiden = true;
        app->isfromsecondpage = true;
        push(page);
        EXPECT_EQ(page->selsect->backgroundColor(), Page::kCallColor);
        EXPECT_TRUE(uitest::find(*page->selsect, Page::kCall));
        // A copy from before the tap: the list must grow by one for the number and stay equal for
        // the empty text.
        const auto opened = ui::Application::shared().openedURLs();
        uitest::tap(*page->selsect);
        advance(1);
        EXPECT_EQ(nav().topViewController(), page.get());
        EXPECT_TRUE(form->answers.empty());
        EXPECT_FALSE(app->isfromsecondpage);
        if (*number) {
            ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened.size() + 1);
            // The space becomes %20 and the & becomes %26; the digits stay as they are.
            EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel:010%206501%264");
            widget::writeShot(page->view(), "chooser-pitch-page-call");
        } else {
            EXPECT_EQ(ui::Application::shared().openedURLs(), opened);
        }
        uitest::popToIndex(nav(), 0);
        drain();
    }
    base::DeviceSettings::setInstalledSchemes(schemes);
}

}  // namespace
