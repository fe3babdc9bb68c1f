#include "kivora/feed/ReleaseDynamicViewController.h"

#include "ui/Image.h"

void ReleaseDynamicViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
