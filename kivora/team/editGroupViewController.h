#pragma once
// The group editor: creates a member group of a team, or renames, changes the members of, or
// deletes an existing one. Only the group screen opens it. The member lists hold the very records
// the group screen handed over, marks (negative ids) included; ids leave the device as absolute
// values. Save and delete block the main thread; after a reply its msg shows as a toast and the
// editor closes once the toast has gone, whatever the server decided (the group screen reads the
// groups again). When no reply arrives the failure text shows and the editor stays with its input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/team/MemberPicker.h"
#include "kivora/team/deleteCellDelegate.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class KivoraRequestController;
struct groupModel;
namespace base {
class Timer;
}
namespace ui {
class Button;
class TextField;
}  // namespace ui

class editGroupViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public deleteCellDelegate,
                                public MemberPickerOwner,
                                public ui::AlertViewDelegate {
public:
    static constexpr const char* kSaveTitle = "保存";
    static constexpr const char* kNameCaption = "分组名称";
    static constexpr const char* kMembersCaption = "分组成员";
    static constexpr const char* kAddTitle = "新增";
    static constexpr const char* kDeleteGroupTitle = "删除分组";
    static constexpr const char* kDefaultGroupNotEditable = "默认分组不可修改";
    static constexpr const char* kNameMissing = "请输入分组名称";
    static constexpr const char* kNameHasEmoji = "分组名称不要带表情哦";
    static constexpr const char* kGroupNotCreated = "分组未建立，不可删除";
    static constexpr const char* kDefaultGroupNotDeletable = "默认分组不可删除";
    static constexpr const char* kDeleteQuestion = "确定删除分组？";
    static constexpr const char* kDeleteCancel = "取消";
    static constexpr const char* kDeleteConfirm = "删除";
    static constexpr const char* kMemberReuseIdentifier = "MemberID";
    static constexpr const char* kPickerReuseIdentifier = "addID";
    static constexpr int kPickerCellType = 1;
    static constexpr double kRowHeight = 50;

    using Members = MemberPicker::Members;

    // Entry: the title (when editing also the group's current name), the team, the group (0 for
    // a new one, negative for the team's default group) and the records to work on.
    std::string titleStr;
    bool isNew = false;
    std::int64_t teamID = 0;
    std::int64_t groupID = 0;
    std::shared_ptr<groupModel> model;  // editing: the group as listed
    Members editAllArray;               // editing: the team's members
    Members temCreateGroupArray;        // new group: the team's members, with the picker's marks

    // The members shown and saved; the members as loaded (editing); the candidates of "新增".
    const Members& temMemberDataArray() const { return members_; }
    const Members& temMemberDataArray2() const { return loaded_; }
    const Members& temEditAllArray() const { return candidates_; }

    struct Changes {
        std::vector<std::int64_t> removed;  // absolute ids, in loaded order
        std::vector<std::int64_t> added;    // absolute ids, in member-list order
    };
    // A loaded member is kept while its absolute id is in `members`; the others are removed, and
    // members whose absolute id is that of no kept loaded member are added.
    static Changes changesOf(const Members& loaded, const Members& members);

    void viewDidLoad() override;

    void save();
    void deleteGroupClicked();
    void addMembersClicked();

    ui::TextField& nameTextField() const { return *nameField_; }
    ui::TableView& memberTableView() const { return *table_; }
    ui::Button& addButton() const { return *addButton_; }
    ui::Button& deleteGroupButton() const { return *deleteButton_; }
    MemberPicker* picker() const { return picker_.get(); }

    void deleteEditMember(const std::shared_ptr<PlayerListModel>& member) override;
    void deleteNewMember(const std::shared_ptr<PlayerListModel>& member) override;
    void memberPickerConfirmed() override;
    void memberPickerCancelled() override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void loadMembers();
    void buildScreen();
    void removeMember(const std::shared_ptr<PlayerListModel>& member);
    void sendDelete();
    // The toast of a reply and the timed close; without a reply the failure text, and no close.
    void showReply(const std::optional<std::string>& reply);
    void toast(const std::string& text);
    KivoraRequestController& requestController();

    Members members_;
    Members loaded_;
    Members candidates_;
    std::shared_ptr<KivoraRequestController> request_;
    std::shared_ptr<ui::TextField> nameField_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<MemberPicker> picker_;
    std::shared_ptr<base::Timer> popTimer_;
};
