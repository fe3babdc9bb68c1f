#pragma once
// What the team card tells its owner.
namespace ui {
class ImageView;
}

class TeamViewDelegate {
public:
    virtual ~TeamViewDelegate() = default;
    // A tap on the team logo.
    virtual void teamClick(ui::ImageView& /*logo*/) {}
};
