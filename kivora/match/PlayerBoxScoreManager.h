#pragma once
// The score sheet being entered: one record per player of the match, each with its six lists of
// entries. One store per process, shared by the sheet, its input page and their rows; it is never
// saved, and the sheet empties it when it is left. Main thread only, apart from the first creation.
#include <memory>
#include <string>
#include <vector>

#include "kivora/model/PlayerBoxScoreModel.h"

class ModelMatch;

// What a kind of entry is called, drawn with and sent as. Kinds: 0 goals, 1 assists, 2 saves,
// 3 yellow cards, 4 red cards, 5 own goals; any other index reads as own goals.
struct BoxScoreKind {
    const char* title;
    const char* icon;
    PlayerBoxScoreModel::Entries PlayerBoxScoreModel::*list;
    const char* eventType;  // the match event type sent for it
};

class PlayerBoxScoreManager {
public:
    static constexpr int kKindCount = 6;
    static constexpr int kOwnGoals = 5;

    // The one store; asking again never resets it.
    static PlayerBoxScoreManager& ShareTaskManager();

    static const BoxScoreKind& kind(int index);
    static PlayerBoxScoreModel::Entries& entries(PlayerBoxScoreModel& player, int kind);

    std::vector<std::shared_ptr<PlayerBoxScoreModel>>& playerMarr() { return playerMarr_; }
    // Entries of `kind` over all players.
    int count(int kind) const;
    // One empty record per player of the match, in its order: name and id in decimal.
    void appendPlayersOf(ModelMatch& match);
    void clear() { playerMarr_.clear(); }

    PlayerBoxScoreManager(const PlayerBoxScoreManager&) = delete;
    PlayerBoxScoreManager& operator=(const PlayerBoxScoreManager&) = delete;

private:
    PlayerBoxScoreManager() = default;

    std::vector<std::shared_ptr<PlayerBoxScoreModel>> playerMarr_;
};
