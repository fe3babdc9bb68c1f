#include "kivora/team/NewTeamController.h"

NewTeamController::NewTeamController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void NewTeamController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
