#pragma once
// Lets the captain appoint one more manager from the team's plain members: a tap on a member asks
// for confirmation, then the appointment goes to the server; once it is done the screen closes
// itself half a second later. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class ModelTeamPlayer;
namespace ui {
class Label;
}

class KivoraMangerChooseViewController : public BaseViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "选择管理员";
    static constexpr const char* kFirstLine = "管理员有比赛的创建,编辑和球员签到权限,可在球";
    static constexpr const char* kSecondLine = "队日常管理中为队长分担不少工作哦。";
    static constexpr const char* kConfirmTitle = "提示";
    static constexpr const char* kConfirmFormat = "是否将 %s 任命为管理员？";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kReuseIdentifier = "KivoraPlayerTableCell";
    static constexpr double kRowHeight = 70;
    static constexpr double kTableTop = 70;
    static constexpr const char* kWorking = "正在处理";
    static constexpr const char* kDone = "操作成功";
    static constexpr double kHideDelay = 0.5;
    static constexpr double kCloseDelay = 0.5;

    // Entry:
    std::int64_t teamID = 0;
    std::vector<std::shared_ptr<ModelTeamPlayer>> playerList;

    ui::TableView* tableView() const { return table_.get(); }
    const std::shared_ptr<ModelTeamPlayer>& selectedUser() const { return selectedUser_; }
    ui::Label* firstLine() const { return lines_[0].get(); }
    ui::Label* secondLine() const { return lines_[1].get(); }
    // The confirmation's message for a member's name.
    static std::string confirmationFor(const std::string& userName);

    void viewDidLoad() override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Sends the appointment of the selected member.
    void applyForManager();

private:
    std::shared_ptr<KivoraMangerChooseViewController> self();
    void hideHud(const std::string& text);

    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Label> lines_[2];
    std::shared_ptr<ModelTeamPlayer> selectedUser_;
};
