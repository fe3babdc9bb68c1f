#include "kivora/account/RegisterInfoViewController.h"

RegisterInfoViewController::RegisterInfoViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void RegisterInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
