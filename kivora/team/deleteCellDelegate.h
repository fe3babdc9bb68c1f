#pragma once
// What a member row of the group editor reports: its "删除" was pressed on a current member of a
// group being edited, or on a member of a group not yet created.
#include <memory>

class PlayerListModel;

class deleteCellDelegate {
public:
    virtual ~deleteCellDelegate() = default;
    virtual void deleteEditMember(const std::shared_ptr<PlayerListModel>& member) = 0;
    virtual void deleteNewMember(const std::shared_ptr<PlayerListModel>& member) = 0;
};
