#include "kivora/account/RegisterInfoViewController.h"

void RegisterInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
