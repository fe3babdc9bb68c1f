#include "kivora/app/PushMessageViewController.h"

void PushMessageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
