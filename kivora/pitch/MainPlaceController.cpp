#include "kivora/pitch/MainPlaceController.h"

#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "ui/NavigationController.h"

MainPlaceController::MainPlaceController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void MainPlaceController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void MainPlaceController::openPitchPage(std::shared_ptr<ModelPitch> pitch) {
    auto* nav = navigationController();
    if (!nav || !pitch) return;
    auto page = std::make_shared<PlaceDeliceController>();
    page->delegat = controller;
    if (isfromallteam)
        page->isfoomallteam = true;
    else if (isfrombianjiqiudui)
        page->isfromgerenbianjiqiudui = true;
    page->modelpitch = std::move(pitch);
    nav->pushViewController(page, true);
}
