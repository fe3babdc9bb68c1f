#pragma once
// The photo album of a player or a team.
#include <cstdint>

#include "kivora/base/BaseViewController.h"

class PlayerAlbumViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "相册";

    // The player whose album is shown.
    std::int64_t createUserId = 0;
    // The team whose album is shown.
    std::int64_t teamId = 0;
    // 1 for a team's album.
    std::int32_t PlayerOrTeam = 0;

    void viewDidLoad() override;
};
