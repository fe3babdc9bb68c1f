#pragma once
// A player's page; the fourth tab shows the user's own.
#include <cstdint>
#include <string>

#include "kivora/base/BaseViewController.h"

class PlayerViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "个人";
    // The player shown, as decimal text ("0" for nobody logged in).
    std::string userID;
    // Opened from another screen (true) rather than as the tab's root.
    bool isSub = false;
    // Where it was opened from: 1 a list, 2 the message centre (then isfromeMessage decides).
    std::int32_t sourceVC = 0;
    // "addAgree": a join request to answer; "addChart": a bar that opens a chat under chartName.
    std::string isfromeMessage;
    // The team of the join request being answered, as decimal text.
    std::string messsageTeamId;
    // The applicant's reason.
    std::string additionStr;
    // Non-zero skips the reason pop-up.
    std::int32_t isReadReason = 0;
    std::string chartName;

    static constexpr const char* kSubTitle = "球员信息";
    void viewDidLoad() override;
};
