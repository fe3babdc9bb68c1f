#include "kivora/team/KivoraNewPlayerListViewController.h"

#include "kivora/model/ModelTeamPlayer.h"

KivoraNewPlayerListViewController::KivoraNewPlayerListViewController(std::int32_t tableType) : tableType(tableType) {}

void KivoraNewPlayerListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(natitle.empty() ? kTitle : natitle);
}
