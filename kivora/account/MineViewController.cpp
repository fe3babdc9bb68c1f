#include "kivora/account/MineViewController.h"

MineViewController::MineViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void MineViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
