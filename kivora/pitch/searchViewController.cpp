#include "kivora/pitch/searchViewController.h"

searchViewController::searchViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void searchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
