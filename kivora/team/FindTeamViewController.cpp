#include "kivora/team/FindTeamViewController.h"

void FindTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
