#pragma once
// A team's fee overview.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"

class ModelTeamPlayer;

class KivoraTeamFinanceViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "球队队费";
    KivoraTeamFinanceViewController(bool isCaptainOrAdmin, std::int64_t teamId);

    // The user leads or administers the team.
    const bool isCaptainOrAdmin;
    // The team.
    const std::int64_t teamId;
    // Leader first, then admins, then members.
    std::vector<std::shared_ptr<ModelTeamPlayer>> memberList;

    void viewDidLoad() override;
};
