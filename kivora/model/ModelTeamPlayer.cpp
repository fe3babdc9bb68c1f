/*
 * Builds a chain of property tables that follows the class inheritance: a statistics row links to
 * the roster entry, which links to the user record. A row of a statistics reply can thus fill user
 * fields, roster flags and counters from one flat dictionary. The list envelope has its own chain,
 * which goes to DatasWrapper instead.
 */
#include "kivora/model/ModelTeamPlayer.h"

#include "kivora/model/ModelProperties.h"

// Lists the four roster flags alone; the user's own keys come through the parent table and must
// not be repeated here.
const ModelPropertyTable& ModelTeamPlayer::properties() {
    // Asking for the user table first also creates it, so the kept address refers to a finished
    // static that lives until the program ends.
    static const ModelPropertyTable table(&ModelUser::properties(), {
        MODEL_PROPERTY(ModelTeamPlayer, isBaby),
        MODEL_PROPERTY(ModelTeamPlayer, isCaptain),
        MODEL_PROPERTY(ModelTeamPlayer, isMembers),
        MODEL_PROPERTY(ModelTeamPlayer, isAdmin),
    });
    return table;
}

// Adds the counters of one statistics row to the roster entry's keys.
const ModelPropertyTable& PlayerListModel::properties() {
    // The parent is ModelTeamPlayer, not ModelUser: linking straight to the user table would lose
    // isBaby, isCaptain, isMembers and isAdmin.
    static const ModelPropertyTable table(&ModelTeamPlayer::properties(), {
        MODEL_PROPERTY(PlayerListModel, attend),
        MODEL_PROPERTY(PlayerListModel, index),
        MODEL_PROPERTY(PlayerListModel, signUp),
        MODEL_PROPERTY(PlayerListModel, goalCount),
        MODEL_PROPERTY(PlayerListModel, assists),
        MODEL_PROPERTY(PlayerListModel, yellowCards),
        MODEL_PROPERTY(PlayerListModel, redCards),
        MODEL_PROPERTY(PlayerListModel, activityCount),
    });
    return table;
}

// The envelope's matchCount sits beside the list, not in each row, so it is mapped here.
const ModelPropertyTable& WrappersPlayerList::properties() {
    // The elements of datas are PlayerListModel records, which bring their own three-level chain.
    static const ModelPropertyTable table(&DatasWrapper::properties(), {
        MODEL_PROPERTY(WrappersPlayerList, datas),
        MODEL_PROPERTY(WrappersPlayerList, matchCount),
    });
    return table;
}
