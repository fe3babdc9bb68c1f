#include "kivora/team/AllTeamViewController.h"

AllTeamViewController::AllTeamViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void AllTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
