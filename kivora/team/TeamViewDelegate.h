#pragma once
// What the team card tells its owner. Every callback is optional: one the owner does not
// override makes its tap do nothing.
#include <string>

namespace ui {
class ImageView;
}

class TeamViewDelegate {
public:
    virtual ~TeamViewDelegate() = default;
    // A tap on the team logo; the logo shows the team's current picture.
    virtual void teamClick(ui::ImageView& /*logo*/) {}
    // A tap on the captain's photo or a filled manager slot: that person's user id.
    virtual void capTainImageViewClick(const std::string& /*userId*/) {}
    // In edit mode: 0 for a vacant slot (add a manager), 1 to 3 for the filled slot to clear.
    virtual void managerDeleteBtnClicked(int /*slot*/) {}
    // The follow button, with the team id as decimal text.
    virtual void followTeam(const std::string& /*teamId*/) {}
    virtual void unFollowTeam(const std::string& /*teamId*/) {}
    virtual void teamShareClicked() {}
    virtual void applyButtonClicked() {}

    // Declared for the hosts' other views; the card never sends them.
    virtual void babyOrTeamClick(const std::string& /*userId*/) {}
    virtual void mianTeamClick() {}
    virtual void jumpToMyGameView() {}
    virtual void jumpToPlayers() {}
    virtual void jumpToGalleryClick() {}
};
