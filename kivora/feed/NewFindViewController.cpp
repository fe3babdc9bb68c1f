#include "kivora/feed/NewFindViewController.h"

void NewFindViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
