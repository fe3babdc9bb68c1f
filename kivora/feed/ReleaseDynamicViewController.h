#pragma once
// The form that posts text and photos.
#include <cstdint>
#include <memory>

#include "kivora/base/BaseViewController.h"

namespace ui {
class Image;
}

class ModelMatch;

class ReleaseDynamicViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "发布动态";

    // The team the post belongs to.
    std::int64_t userBelongToMainTeam = 0;
    // 0: post for that team.
    std::int32_t source = 0;
    // The match the post is about, if any.
    std::shared_ptr<ModelMatch> matchModel;
    // A ready picture as the first photo.
    std::shared_ptr<ui::Image> image;

    void viewDidLoad() override;
};
