/*
 * Turns a kind index into a row of one constant table and, through that row's member pointer,
 * reaches the matching list in a player's record, so adding, reading and counting share one
 * lookup. Records enter through appendPlayersOf, which adds to what is already there, so a caller
 * wanting a fresh sheet clears the store first.
 */
#include "kivora/match/PlayerBoxScoreManager.h"

#include "kivora/model/MatchPlayerModel.h"
#include "kivora/model/ModelMatch.h"

namespace {

using P = PlayerBoxScoreModel;

// A row's position is its kind index, so reordering the rows changes what callers' numbers mean.
// The event type does not follow the position: kind 0 is sent as "3", kind 3 as "1".
constexpr BoxScoreKind kKinds[PlayerBoxScoreManager::kKindCount] = {
    {"本队进球", "icon_goal_players", &P::scoreArr, "3"},
    {"助攻", "icon_assist_players", &P::assistsArr, "4"},
    {"扑救", "saveBall", &P::saveArr, "5"},
    {"黄牌", "icon_yellowcard_players", &P::yellowCardArr, "1"},
    {"红牌", "icon_redcard_players", &P::redCardArr, "2"},
    {"乌龙球", "ownBall", &P::ownGoalArr, "6"},
};

}  // namespace

PlayerBoxScoreManager& PlayerBoxScoreManager::ShareTaskManager() {
    // A function's static is made once even when two threads ask at the same moment.
    static PlayerBoxScoreManager* store = new PlayerBoxScoreManager();
    return *store;
}

const BoxScoreKind& PlayerBoxScoreManager::kind(int index) {
    // Both bounds are tested, so -1 and 6 give row 5 instead of reading outside the table.
    return kKinds[index >= 0 && index < kOwnGoals ? index : kOwnGoals];
}

PlayerBoxScoreModel::Entries& PlayerBoxScoreManager::entries(PlayerBoxScoreModel& player, int kindIndex) {
    return player.*(kind(kindIndex).list);
}

int PlayerBoxScoreManager::count(int kindIndex) const {
    int total = 0;
    for (const auto& player : playerMarr_)
        if (player) total += static_cast<int>(entries(*player, kindIndex).size());
    return total;
}

void PlayerBoxScoreManager::appendPlayersOf(ModelMatch& match) {
    for (const auto& p : match.playerMarr()) {
        auto row = std::make_shared<PlayerBoxScoreModel>();
        // A null player still gets a blank record, which keeps the records in step with the
        // match's players.
        if (p) {
            row->playName = p->userName;
            row->playerId = std::to_string(p->usersId);
        }
        playerMarr_.push_back(std::move(row));
    }
}
