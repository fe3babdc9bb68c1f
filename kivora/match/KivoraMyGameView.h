#pragma once
// A schedule list: a team's, or the user's own.
#include <string>

#include "kivora/base/BaseViewController.h"

class KivoraMyGameView : public BaseViewController {
public:
    static constexpr const char* kTitle = "赛程";

    // The title.
    std::string mtitle;
    // The team (or user), as decimal text.
    std::string requetID;
    // "teamId" for a team's schedule.
    std::string requestType;
    // The user's own schedule; a team's lets captains and admins add.
    bool isPersonalSchedulePage = false;
    // Shows past matches.
    bool isHistoryGameStyle = false;

    void viewDidLoad() override;
};
