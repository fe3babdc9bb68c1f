#pragma once
// The member picker pop-up shared by the group screen and the group editor: a dim layer over the
// whole window and a panel listing member records, each with a tick. A record is marked while its
// usersId is negative (its id is the absolute value), so a mark lives on the record itself and
// every list holding that record sees it; the picker changes nothing else. The owner decides what
// "确定" does; "取消" and a tap on the dim layer ask the owner to cancel. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/TableView.h"

class PlayerListModel;
namespace ui {
class Button;
class View;
class Window;
}  // namespace ui

class MemberPickerOwner {
public:
    virtual ~MemberPickerOwner() = default;
    virtual void memberPickerConfirmed() = 0;
    virtual void memberPickerCancelled() = 0;
};

class MemberPicker : public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public std::enable_shared_from_this<MemberPicker> {
public:
    using Members = std::vector<std::shared_ptr<PlayerListModel>>;

    static constexpr const char* kTitle = "选择球员";
    static constexpr const char* kSelectAllTitle = "全选";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr double kRowHeight = 50;

    // Rows of `cellType` queued under `reuseIdentifier`; `barHeight` is the owner's navigation bar.
    static std::shared_ptr<MemberPicker> make(int cellType, std::string reuseIdentifier, double barHeight,
                                              std::weak_ptr<MemberPickerOwner> owner);
    MemberPicker(int cellType, std::string reuseIdentifier);

    // The same records as the owner's list; redraws the rows.
    void setMembers(Members members);
    const Members& members() const { return members_; }

    // Adds the dim layer, then the panel, to `window`.
    void showInWindow(ui::Window& window);
    // Removes both; the marks stay on the records.
    void dismiss();
    bool isShown() const;

    ui::View& memberBackView() const { return *panel_; }
    ui::View& backDisolveView() const { return *dim_; }
    ui::TableView& selectTableView() const { return *table_; }
    ui::Button& selectAllButton() const { return *selectAll_; }
    ui::Button& cancelButton() const { return *cancel_; }
    ui::Button& confirmButton() const { return *confirm_; }

    // The marking rules. A tap flips the record's sign and gives every record of the list with the
    // same absolute id the new value; select-all only marks.
    static void toggleMark(Members& members, std::size_t index);
    static void markAll(Members& members);
    static bool anyMarked(const Members& members);

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void build(double barHeight);
    void selectAll();
    void confirm();
    void cancel();

    int cellType_;
    std::string reuseIdentifier_;
    std::weak_ptr<MemberPickerOwner> owner_;
    Members members_;
    std::shared_ptr<ui::View> dim_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Button> selectAll_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::Button> confirm_;
};
