#include "kivora/account/LoginViewController.h"

void LoginViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
