#include "kivora/match/KivoraAddGameViewController.h"

void KivoraAddGameViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
