#include "kivora/player/PlayerAlbumViewController.h"

void PlayerAlbumViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
