#include "kivora/team/KivoraBriefAllTeamListViewController.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/TableView.h"
#include "ui/View.h"

KivoraBriefAllTeamListViewController::KivoraBriefAllTeamListViewController() = default;
KivoraBriefAllTeamListViewController::~KivoraBriefAllTeamListViewController() = default;

void KivoraBriefAllTeamListViewController::loadView() { ui::ViewController::loadView(); }
void KivoraBriefAllTeamListViewController::viewDidLoad() {}
void KivoraBriefAllTeamListViewController::loadTeams() {}
void KivoraBriefAllTeamListViewController::teamSelectedAtIndex(std::size_t) {}
void KivoraBriefAllTeamListViewController::outsideTapped() {}
void KivoraBriefAllTeamListViewController::allTeamButtonClicked() {}
void KivoraBriefAllTeamListViewController::creatTeamButtonClicked() {}
void KivoraBriefAllTeamListViewController::slideOut(double, void (KivoraDrawerProtocol::*)()) {}
void KivoraBriefAllTeamListViewController::switchMainTeam(std::int64_t) {}
