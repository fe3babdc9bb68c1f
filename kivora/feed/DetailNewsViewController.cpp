#include "kivora/feed/DetailNewsViewController.h"

void DetailNewsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
