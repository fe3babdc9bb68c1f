#include "kivora/account/ZhaoMimaViewController.h"

ZhaoMimaViewController::ZhaoMimaViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void ZhaoMimaViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
