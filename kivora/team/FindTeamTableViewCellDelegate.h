#pragma once
// What a found-team row tells its list: a follow tap (the team id as decimal text), then the
// row's index in the recommended list.
#include <string>

class FindTeamTableViewCellDelegate {
public:
    virtual ~FindTeamTableViewCellDelegate() = default;
    virtual void followTeam(const std::string& teamId) = 0;
    virtual void returnTeamRowNum(int rowNum) = 0;
};
