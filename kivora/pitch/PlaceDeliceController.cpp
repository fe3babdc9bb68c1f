#include "kivora/pitch/PlaceDeliceController.h"

#include <string>

#include "kivora/base/KivoraApplication.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

PlaceDeliceController::PlaceDeliceController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void PlaceDeliceController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Rect screen = ui::Screen::main().bounds();
    const double pageHeight = screen.height() - (navigationBarHeight() + 20);
    selsect = ui::make<ui::Button>(ui::ButtonType::Custom,
                                   ui::Rect{0, pageHeight - kButtonHeight, screen.width(), kButtonHeight});
    selsect->setBackgroundColor(widget::colors::kAccent);
    selsect->setTitle(kChoose, ui::ControlState::Normal);
    selsect->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    std::weak_ptr<PlaceDeliceController> weak = std::static_pointer_cast<PlaceDeliceController>(shared_from_this());
    selsect->addTarget(weak, &PlaceDeliceController::ToCreatview, ui::ControlEvents::TouchUpInside);
    view()->addSubview(selsect);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

std::ptrdiff_t PlaceDeliceController::formIndex(std::ptrdiff_t stackSize) const {
    if (!isfromgerenbianjiqiudui) return stackSize - 3;
    auto app = KivoraApplication::shared();
    return app && app->isfromsecondpage ? kEditFromTeamListIndex : kEditIndex;
}

void PlaceDeliceController::ToCreatview() {
    if (auto form = delegat.lock(); form && modelpitch) {
        form->GetPitchName({{pitchnameDelegate::kPitchName, modelpitch->pitchName},
                            {pitchnameDelegate::kHomeFieldId, std::to_string(modelpitch->pitchId)},
                            {pitchnameDelegate::kAreaId, std::to_string(modelpitch->pitchAreaId)},
                            {pitchnameDelegate::kClicked, pitchnameDelegate::kYes}});
    }
    if (auto* nav = navigationController()) {
        const auto size = static_cast<std::ptrdiff_t>(nav->viewControllers().size());
        const std::ptrdiff_t index = formIndex(size);
        // A stack shorter than the openers build goes back one screen rather than nowhere.
        if (index >= 0 && index < size - 1)
            nav->popToViewControllerAtIndex(index, true);
        else
            nav->popViewController(true);
    }
    if (auto app = KivoraApplication::shared()) app->isfromsecondpage = false;
}
