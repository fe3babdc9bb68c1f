#include "kivora/match/KivoraMatchManager.h"

#include "kivora/model/ModelMatch.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"

KivoraMatchManager::KivoraMatchManager() : request_(std::make_unique<KivoraRequestController>()) {}
KivoraMatchManager::~KivoraMatchManager() = default;

std::string KivoraMatchManager::receiveMainPageTeamScheduleAndTweeets(const std::string&) { return "0"; }
std::string KivoraMatchManager::signUpForMatchWithMatchID(const std::string&, const std::string&) { return "0"; }
std::string KivoraMatchManager::pendingForMatchWithMatchID(const std::string&, const std::string&) { return "0"; }
std::string KivoraMatchManager::leaveForMatchWithMatchID(const std::string&, const std::string&, const std::string&) {
    return "0";
}
