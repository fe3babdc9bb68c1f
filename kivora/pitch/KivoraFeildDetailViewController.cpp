#include "kivora/pitch/KivoraFeildDetailViewController.h"

KivoraFeildDetailViewController::KivoraFeildDetailViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void KivoraFeildDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
