#include "kivora/dressroom/DressesViewController.h"

#include "ui/NavigationController.h"

void DressesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void DressesViewController::backClick() {
    auto* nav = navigationController();
    if (!nav) return;
    // After a score sheet the sheet and its pages lie below: back goes past them to the root.
    if (KivoraDressRoomJumpFromType != 0)
        nav->popToRootViewController(true);
    else
        nav->popViewController(true);
}
