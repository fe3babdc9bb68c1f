#include "kivora/player/PlayerAlbumViewController.h"

void PlayerAlbumViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
