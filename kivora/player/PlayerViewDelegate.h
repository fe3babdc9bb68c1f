#pragma once
// The owner of a player header: every tap of the header, after its login checks.
#include <memory>
#include <string>

namespace ui {
class Image;
}

class PlayerViewDelegate {
public:
    virtual ~PlayerViewDelegate() = default;
    virtual void iconClick(std::shared_ptr<ui::Image> /*image*/) {}
    virtual void gameClick() {}
    virtual void allTeamClick() {}
    virtual void showLogin() {}
    virtual void followPlayer(const std::string& /*userId*/) {}
    virtual void unFollowPlayer(const std::string& /*userId*/) {}
    virtual void userGuideClicked() {}
    virtual void inviteFriendClicked() {}
    virtual void playerAlbumClcik() {}
    virtual void sharePersonalInfoWithImage(std::shared_ptr<ui::Image> /*image*/) {}
};
