/*
 * Lays one button at the bottom edge and a pitch's detail view over it, and decides from the entry
 * flags what a tap does. ToCreatview dials in call mode; otherwise it hands the pitch to the form,
 * if there is one, then either pops back at once or sends the pick-up request and returns after
 * the answer. The entry fields must be set before the view loads, since viewDidLoad reads the
 * pitch and the mode. Returning goes by stack index, with a fallback where the stack is too short.
 */
#include "kivora/pitch/PlaceDeliceController.h"

#include <string>

#include "base/Dispatch.h"
#include "kit/ProgressOverlay.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "kivora/pitch/KivoraFeildDetailView.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

PlaceDeliceController::PlaceDeliceController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

std::shared_ptr<PlaceDeliceController> PlaceDeliceController::self() {
    return std::static_pointer_cast<PlaceDeliceController>(shared_from_this());
}

void PlaceDeliceController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::main().bounds();
    const double pageHeight = screen.height() - (navigationBarHeight() + 20);
    // The button as the interface file lays it out on its 320-point design.
    selsect = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, kDesignWidth, kButtonHeight});
    selsect->addTarget(std::weak_ptr<PlaceDeliceController>(self()), &PlaceDeliceController::ToCreatview,
                       ui::ControlEvents::TouchUpInside);
    view()->addSubview(selsect);
    autolayout = {selsect};
    // On a 375-point screen the factor is 375 / 320 = 1.171875, so the button becomes 375 by
    // 51.5625. The size is read back after this step to set the button flush with the bottom of
    // the page.
    autoLayoutWith(autolayout, screen.width() / kDesignWidth);
    const ui::Size size = selsect->frame().size;
    selsect->setFrame({0, pageHeight - size.height, size.width, size.height});
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);

    feildDetailView_ = KivoraFeildDetailView::initDisPlayViewWithFrame({0, 0, screen.width(), pageHeight - kButtonHeight},
                                                                       modelpitch);
    feildDetailView_->feildDetailDelegate = std::weak_ptr<KivoraFeildDetailViewDelegate>(self());
    view()->addSubview(feildDetailView_);
    hidenbutten();
}

// Styles the button for its mode. In call mode the icon and the text are added as subviews, so a
// second call would add a second pair.
void PlaceDeliceController::hidenbutten() {
    if (!ishiden) {
        selsect->setBackgroundColor(widget::colors::kAccent);
        selsect->setTitle(kChoose, ui::ControlState::Normal);
        // Dark on the yellow, as the house's other yellow buttons.
        selsect->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
        return;
    }
    selsect->setBackgroundColor(kCallColor);
    auto icon = ui::make<ui::ImageView>(ui::Rect{122, 14, 15, 14});
    icon->setImage(ui::Image::named(kCallIcon));
    selsect->addSubview(icon);
    selsect->addSubview(
        setLabelWithFrame({142, 0, 80, 43}, widget::helveticaNeue(15), kCall, ui::Color::white(), ui::TextAlignment::Left));
}

std::ptrdiff_t PlaceDeliceController::formIndex(std::ptrdiff_t stackSize) const {
    // The stack size counts this page: with 5 screens the page is at 4, the chooser at 3 and the
    // form at 2. Signed arithmetic lets a short stack give a negative index, which popToForm
    // rejects.
    if (!isfromgerenbianjiqiudui) return stackSize - 3;
    auto app = KivoraApplication::shared();
    return app && app->isfromsecondpage ? kEditFromTeamListIndex : kEditIndex;
}

void PlaceDeliceController::ToCreatview() {
    if (ishiden) {
        dial();
    } else {
        if (auto form = delegat.lock(); form && modelpitch) {
            form->GetPitchName({{pitchnameDelegate::kPitchName, modelpitch->pitchName},
                                {pitchnameDelegate::kHomeFieldId, std::to_string(modelpitch->pitchId)},
                                {pitchnameDelegate::kAreaId, std::to_string(modelpitch->pitchAreaId)},
                                {pitchnameDelegate::kClicked, pitchnameDelegate::kYes}});
        }
        if (isfromyeqiu) {
            Selsctpitch();
            progressHud()->show(true);
        } else {
            popToForm();
        }
    }
    // Cleared after popToForm, because formIndex reads it to choose between index 3 and index 2.
    if (auto app = KivoraApplication::shared()) app->isfromsecondpage = false;
}

void PlaceDeliceController::popToForm() {
    auto* nav = navigationController();
    if (!nav) return;
    const auto size = static_cast<std::ptrdiff_t>(nav->viewControllers().size());
    const std::ptrdiff_t index = formIndex(size);
    // The target must lie below this page, which is at size - 1. With 4 screens and index 3 the
    // target would be the page itself, so the fallback runs.
    if (index >= 0 && index < size - 1) {
        nav->popToViewControllerAtIndex(index, true);
        return;
    }
    // A stack shorter than the openers build: back to the form that took the pitch, when it is
    // there, rather than leaving the user on the chooser.
    auto form = delegat.lock();
    // A delegate that is no view controller makes the cast null, and an empty result means the pop
    // removed nothing. Both cases fall through to a single step back.
    if (auto* screen = dynamic_cast<const ui::ViewController*>(form.get());
        screen && screen != this && !nav->popToViewController(screen, true).empty())
        return;
    nav->popViewController(true);
}

void PlaceDeliceController::dial() {
    if (!modelpitch || modelpitch->contactTel.empty()) return;
    // Encoded, so a server text reaches the dialler as one value.
    ui::Application::shared().openURL("tel:" + encodeString(modelpitch->contactTel));
}

void PlaceDeliceController::Selsctpitch() {
    auto app = KivoraApplication::shared();
    auto user = app ? app->user() : nullptr;
    const std::int64_t userId = user ? user->usersId : 0;
    const std::int64_t pitchId = modelpitch ? modelpitch->pitchId : 0;
    // The callbacks and the delayed steps hold the page weakly, so an answer that comes after the
    // page is gone does nothing.
    const std::weak_ptr<PlaceDeliceController> weak = self();
    API::getPath(
        kAddFavourite, {{"priority", "0"}, {"userId", std::to_string(userId)}, {"pitchId", std::to_string(pitchId)}},
        [weak](const APIRequestOperation&) {
            // The pick-up page reloads from the server when it shows again: the reply is not read.
            base::dispatch::after(kPickUpDelay, [weak] {
                if (auto s = weak.lock()) s->progressHud()->hide(true);
            });
            base::dispatch::after(kPickUpDelay, [weak] {
                if (auto s = weak.lock()) s->fanhui();
            });
        },
        [weak](const APIRequestOperation&, int) {
            // A failed request leaves the page open without the overlay, so the button can be
            // tapped again.
            if (auto s = weak.lock()) s->progressHud()->hide(true);
        });
}

void PlaceDeliceController::fanhui() {
    auto* nav = navigationController();
    if (!nav) return;
    const auto size = static_cast<std::ptrdiff_t>(nav->viewControllers().size());
    // With 4 screens this pops to index 1. With 2 the page itself is at index 1, so one step back
    // leads to the root.
    if (kPickUpIndex < size - 1)
        nav->popToViewControllerAtIndex(kPickUpIndex, true);
    else
        nav->popViewController(true);
}

void PlaceDeliceController::collectBtnClicked() { favourite_.toggle(feildDetailView_, view()); }
