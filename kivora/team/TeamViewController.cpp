#include "kivora/team/TeamViewController.h"

TeamViewController::TeamViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void TeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
