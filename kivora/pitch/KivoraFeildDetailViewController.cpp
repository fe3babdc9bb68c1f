/*
 * Shows the detail view for one pitch and acts on its three buttons as the view's delegate. The
 * view is built from pitchModel when the page loads, and the handlers then read the pitch back
 * from the view. A new game opens a form filled in with this pitch, a call goes through a
 * confirming alert first, and the favourite button is passed to a helper.
 */
#include "kivora/pitch/KivoraFeildDetailViewController.h"

#include <string>
#include <vector>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/pitch/KivoraFeildDetailView.h"
#include "ui/Application.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

KivoraFeildDetailViewController::KivoraFeildDetailViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

std::shared_ptr<KivoraFeildDetailViewController> KivoraFeildDetailViewController::self() {
    return std::static_pointer_cast<KivoraFeildDetailViewController>(shared_from_this());
}

void KivoraFeildDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    const ui::Rect screen = ui::Screen::main().bounds();
    // Set pitchModel before the page loads, as later assignments do not rebuild the view. A screen
    // 568 high with a bar of 44 leaves 504.
    feildDetailView_ = KivoraFeildDetailView::initWithFrame(
        {0, 0, screen.width(), screen.height() - navigationBarHeight() - 20}, pitchModel);
    // The controller owns the view, so the link back is weak to avoid a cycle.
    feildDetailView_->feildDetailDelegate = std::weak_ptr<KivoraFeildDetailViewDelegate>(self());
    view()->addSubview(feildDetailView_);
}

void KivoraFeildDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void KivoraFeildDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Must use the same page name as beginPage so that the two calls pair up.
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void KivoraFeildDetailViewController::calendarBtnClicked() {
    const auto user = ModelUser::shareUser();
    // A missing user is treated like one without the role: the notice appears and no form is
    // opened.
    if (!user || !user->isCaptainOrAdmin())
        return KivoraProgressHud::showProgressPaneWithString(kNotCaptain, *view());
    auto* nav = navigationController();
    if (!nav) return;
    // Read from the view because its pitch is never null, while pitchModel may be.
    const ModelPitch& pitch = *feildDetailView_->modelPitch();
    auto form = ui::make<KivoraAddGameViewController>();
    form->choosedFeildID = std::to_string(pitch.pitchId);
    form->choosedFeildName = pitch.pitchName;
    nav->pushViewController(form, true);
}

// Nothing is dialled here; the answer arrives in clickedButtonAtIndex.
void KivoraFeildDetailViewController::phoneBtnClicked() {
    ui::make<ui::AlertView>(kConfirmCallTitle, "", std::weak_ptr<ui::AlertViewDelegate>(self()), std::string(kConfirm),
                            std::vector<std::string>{kCancel})
        ->show();
}

void KivoraFeildDetailViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    const auto& pitch = feildDetailView_->modelPitch();
    // Only index 0 goes on to the call, and an empty contact is checked again before the URL is
    // built.
    if (index == 0 && !pitch->contacts.empty())
        ui::Application::shared().openURL(FindFieldTableViewCell::telURL(pitch->contacts));
}

void KivoraFeildDetailViewController::collectBtnClicked() { favourite_.toggle(feildDetailView_, view()); }
