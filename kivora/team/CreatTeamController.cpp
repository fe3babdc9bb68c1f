#include "kivora/team/CreatTeamController.h"

CreatTeamController::CreatTeamController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void CreatTeamController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
