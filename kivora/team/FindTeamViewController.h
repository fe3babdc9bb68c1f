#pragma once
// The detail page of a team, loaded by its id.
#include <cstdint>
#include <string>

#include "kivora/base/BaseViewController.h"

class FindTeamViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "球队详情";

    // The team, as decimal text.
    std::string teamID;
    // Where it was opened from: 2 an invitation in the message centre, 4 a message, push or list.
    std::int32_t sourceVC = 0;

    void viewDidLoad() override;
};
