#include "kivora/feed/KivoraNewsViewController.h"

void KivoraNewsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
