#pragma once
// The score sheet of a match.
#include <cstdint>
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelMatch;

class KivraMatchDetailsViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "比赛详情";

    // The match.
    std::shared_ptr<ModelMatch> matchModel;
    // 1 for an empty sheet.
    std::int32_t type = 0;

    void viewDidLoad() override;
};
