#pragma once
// The form that creates a game or an activity of the main team.
#include <cstdint>

#include "kivora/base/BaseViewController.h"

class KivoraAddGameViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "创建比赛";

    // 0 the game form, 1 the activity form.
    std::int32_t currentViewType = 0;
    // Handed on to the confirmation page.
    bool isCaptian = false;

    void viewDidLoad() override;
};
