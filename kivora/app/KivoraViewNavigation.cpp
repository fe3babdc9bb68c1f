// The home page's ways out from its top bar and header: the team drawer, the message centre, the
// team page, and the one-time position fix.
#include <utility>

#include "base/Dispatch.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kit/ProgressOverlay.h"
#include "kivora/app/KivoraView.h"
#include "kivora/app/PushMessageViewController.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelUser.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/team/AllTeamViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/KivoraBriefAllTeamListViewController.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/team/TeamViewController.h"
#include "ui/Make.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Window.h"

// Handles taps on the top bar and header, plus the location callbacks. The drawer lives in
// briefTeamVC: mianTeamClick slides a new one in over the window with this page as its protocol
// object, and the drawer's handlers call closeDrawer first, then go on to a form, a list, a login
// or a fresh netRequest. Handlers that need an account call refreshStoredUser before
// storedUserLoggedIn, so the check and any id read afterwards follow the refresh. The location
// callbacks stand apart and share only locService and the progress overlay with the rest of the
// page.
void KivoraView::mianTeamClick() {
    const ui::Size screen = ui::Screen::main().bounds().size;
    // A drawer still on its way out goes at once.
    if (auto old = std::exchange(briefTeamVC, nullptr)) {
        old->view()->removeFromSuperview();
        old->endAppearanceTransition();
        old->removeFromParentViewController();
    }
    briefTeamVC = std::make_shared<KivoraBriefAllTeamListViewController>();
    briefTeamVC->setUserID(std::to_string(mUser ? mUser->usersId : 0));
    briefTeamVC->setDrawerProtocol(std::weak_ptr<KivoraDrawerProtocol>(self()));
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    // The last subview hosts the drawer; the window itself does when it has no subviews, as back()
    // on an empty list is undefined.
    ui::View* host = window->subviews().empty() ? window.get() : window->subviews().back().get();
    // This local copy is captured by the completion below, so the controller outlives the
    // animation even if briefTeamVC is replaced meanwhile.
    const auto drawerVC = briefTeamVC;
    const auto& drawer = drawerVC->view();
    // The centre moves by exactly one screen width: on a 320 point wide screen it starts at x =
    // -160 and ends at 160.
    drawer->setCenter({-screen.width / 2, screen.height / 2});
    addChildViewController(drawerVC);
    host->addSubview(drawer);
    drawerVC->beginAppearanceTransition(true, true);
    ui::View::animate(
        kDrawerDuration, [drawer, screen] { drawer->setCenter({screen.width / 2, screen.height / 2}); },
        [drawerVC](bool) { drawerVC->endAppearanceTransition(); });
}

void KivoraView::closeDrawer() {
    const auto drawerVC = briefTeamVC;
    // Handlers call this without checking for a drawer; one that is absent or not appearing is
    // left alone.
    if (!drawerVC || !drawerVC->isAppearing()) return;
    drawerVC->beginAppearanceTransition(false, true);
    const std::weak_ptr<KivoraView> weak = self();
    // The drawer's longest slide-out.
    base::dispatch::after(KivoraBriefAllTeamListViewController::kSlideDuration, [weak, drawerVC] {
        drawerVC->view()->removeFromSuperview();
        drawerVC->endAppearanceTransition();
        drawerVC->removeFromParentViewController();
        // The member is cleared only if it still holds the drawer that was closed, so one opened
        // during the delay is kept.
        if (auto home = weak.lock(); home && home->briefTeamVC == drawerVC) home->briefTeamVC.reset();
    });
}

void KivoraView::creatTeamBtnClicked() {
    closeDrawer();
    kit::Services::analytics().event("42");
    refreshStoredUser();
    if (!storedUserLoggedIn()) {
        showLogin();
        return;
    }
    auto form = std::make_shared<NewTeamController>();
    form->isfromcreat = true;
    pushHidingBottomBar(form);
}

void KivoraView::allTeamButtonClicked() {
    closeDrawer();
    refreshStoredUser();
    if (!storedUserLoggedIn()) {
        showLogin();
        return;
    }
    auto list = std::make_shared<AllTeamViewController>();
    // The list gets the stored user's id, whereas the drawer is given the id from mUser.
    list->userID = std::to_string(storedUser->usersId);
    pushHidingBottomBar(list);
}

void KivoraView::disMissDrawer() {
    closeDrawer();
    refreshStoredUser();
    if (storedUserLoggedIn()) {
        netRequest();
    } else {
        showLoginWithMessage();
    }
}

void KivoraView::teamClick(ui::ImageView&) {
    refreshStoredUser();
    if (!storedUserLoggedIn()) {
        showLogin();
        return;
    }
    // A known main team is tried first, so its page opens even after a failed load; only team 0 or
    // no user leads to the other two branches.
    if (mUser && mUser->userBelongToMainTeam != 0) {
        auto page = std::make_shared<TeamViewController>();
        page->teamID = std::to_string(mUser->userBelongToMainTeam);
        pushHidingBottomBar(page);
    } else if (chainFailedWithoutTeam()) {
        // Whether the user has a team is not known: the failure, not the join-or-create page.
        toast(unlessFailed(kNoTeamText));
    } else {
        pushHidingBottomBar(std::make_shared<CreatTeamController>());
    }
}

void KivoraView::messageClicked() {
    refreshStoredUser();
    if (!storedUserLoggedIn()) {
        showLogin();
        return;
    }
    pushHidingBottomBar(std::make_shared<PushMessageViewController>());
}

void KivoraView::userLocationDidUpdate(const kit::Location& fix) {
    // A fix at exactly 0, 0 counts as no position: nothing is stored and the service is left
    // running, so a later update can still deliver one.
    if (fix.coordinate.latitude == 0 && fix.coordinate.longitude == 0) return;
    currentLocation = fix;
    CLocationUtil& holder = CLocationUtil::sharedInstance();
    holder.setLatitude(fix.coordinate.latitude);
    holder.setLongtitude(fix.coordinate.longitude);
    holder.setMyCurrentLoc(kit::Location::at(fix.coordinate.latitude, fix.coordinate.longitude));
    // The first usable fix ends the updates, after both the page and the shared holder have it.
    if (locService) locService->stop();
}

void KivoraView::userLocationDidFail(kit::LocationError) {
    if (ownProgressHud) ownProgressHud->hide(true);
    if (locService) locService->stop();
}
