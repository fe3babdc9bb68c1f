#pragma once
// A team's roster.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"

class ModelTeamPlayer;

class KivoraNewPlayerListViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "球员";
    explicit KivoraNewPlayerListViewController(std::int32_t tableType);

    // The kind of list; 0 is the roster.
    const std::int32_t tableType;
    // Leader first, then admins, then members.
    std::vector<std::shared_ptr<ModelTeamPlayer>> playerList;
    // The team.
    std::int64_t teamID = 0;
    // The title.
    std::string natitle;
    // The page it opens on: 2 attendance, 3 the record; 0 the list itself.
    std::int32_t place = 0;

    void viewDidLoad() override;
};
