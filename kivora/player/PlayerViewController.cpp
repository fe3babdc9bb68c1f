#include "kivora/player/PlayerViewController.h"

void PlayerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(isSub ? kSubTitle : kTitle);
}
