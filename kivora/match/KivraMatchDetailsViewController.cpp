#include "kivora/match/KivraMatchDetailsViewController.h"

void KivraMatchDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
