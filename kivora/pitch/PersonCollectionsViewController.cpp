#include "kivora/pitch/PersonCollectionsViewController.h"

PersonCollectionsViewController::PersonCollectionsViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void PersonCollectionsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(showtype == kShowPitches ? kPitchesTitle : kChampionshipsTitle);
}
