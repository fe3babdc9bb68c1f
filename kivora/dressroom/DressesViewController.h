#pragma once
// The match-day hub of one match.
#include <cstdint>
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelMatch;

class DressesViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "更衣室";

    // The match; only its id is needed, the hub reloads it.
    std::shared_ptr<ModelMatch> match;
    // 1 a coming or current match (with the sign-up bar), 0 a started or past one.
    std::int32_t dressRoomType = 0;
    // 1 when opened right after a score sheet was sent (back then goes to the stack's root).
    std::int32_t KivoraDressRoomJumpFromType = 0;

    void viewDidLoad() override;
    void backClick() override;
};
