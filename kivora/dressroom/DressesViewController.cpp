#include "kivora/dressroom/DressesViewController.h"

void DressesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
