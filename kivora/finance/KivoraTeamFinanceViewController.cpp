#include "kivora/finance/KivoraTeamFinanceViewController.h"

#include "kivora/model/ModelTeamPlayer.h"

KivoraTeamFinanceViewController::KivoraTeamFinanceViewController(bool isCaptainOrAdmin, std::int64_t teamId) : isCaptainOrAdmin(isCaptainOrAdmin), teamId(teamId) {}

void KivoraTeamFinanceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}
