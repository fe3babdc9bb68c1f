#pragma once
// What a found-player row tells its list: a follow tap (the user id as decimal text), then the
// row's index in the recommended list.
#include <string>

class FindPlayerTableViewCellDelegate {
public:
    virtual ~FindPlayerTableViewCellDelegate() = default;
    virtual void attentionPlayerClick(const std::string& userId) = 0;
    virtual void returnRowNum(int rowNum) = 0;
};
