#include "kivora/account/RegisterViewController.h"

void RegisterViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(navTitle.empty() ? kTitle : navTitle);
}
