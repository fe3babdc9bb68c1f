#pragma once
// What the team detail page hears from its header row; every operation may be left alone.
#include <string>

class FindTeamHeadTableViewCellDelegate {
public:
    virtual ~FindTeamHeadTableViewCellDelegate() = default;
    virtual void FindJumpToMyGameView() {}
    virtual void FindJumpToPlayers() {}
    virtual void FindJumpToGalleryClick() {}
    // The team id as decimal text; the button has already turned on / off.
    virtual void FindFollowTeam(const std::string& /*teamId*/) {}
    virtual void FindCancleFollowTeam(const std::string& /*teamId*/) {}
};
