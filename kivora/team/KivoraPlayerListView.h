#pragma once
// A list of one team's members. Type 1 picks the member who receives the captain's armband; type 0
// shows the members as roster rows, where the captain removes a member through the row's option
// mark. Rows act only for the user's main team. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/player/KivoraPlayerListCellDelegate.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class ModelTeamPlayer;
class ModelUser;
namespace kit {
class PopupMenu;
}

class KivoraPlayerListView : public BaseViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate,
                             public KivoraPlayerListCellDelegate {
public:
    static constexpr const char* kAnalyticsPage = "球队名单页面";
    static constexpr const char* kReuseIdentifier = "KivoraPlayerTableCell";
    static constexpr double kRowHeight = 80;
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kHandOverMessage = "是否移交袖标给 %@ ?";
    static constexpr const char* kRemoveItem = "踢出球队";
    static constexpr const char* kRemoveMessage = "确定将 %@ 移出球队?";
    static constexpr const char* kTitleFormat = "大名单(%ld)";
    static constexpr const char* kWorking = "正在处理";
    static constexpr const char* kDone = "操作成功";
    static constexpr double kHideDelay = 0.5;
    // Alert tags.
    static constexpr int kHandOverTag = 1;
    static constexpr int kRemoveTag = 2;

    // Type 0 without a list.
    KivoraPlayerListView();
    // initWithTableType: 0 a given roster, 1 the armband picker; the list starts empty.
    explicit KivoraPlayerListView(std::int64_t tableType);

    // Entry:
    std::vector<std::shared_ptr<ModelTeamPlayer>> playerList;
    std::string natitle;
    std::int64_t teamID = 0;

    std::int64_t playerListTableType() const { return playerListTableType_; }
    // The position whose option menu opened last, and the member picked for the armband.
    std::int32_t index() const { return index_; }
    const std::shared_ptr<ModelUser>& memberuser() const { return memberuser_; }
    ui::TableView* tableView() const { return table_.get(); }
    kit::PopupMenu* optionMenu() const { return menu_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void optionClicked(const std::shared_ptr<ModelTeamPlayer>& member) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    std::shared_ptr<KivoraPlayerListView> self();
    static std::int64_t mainTeamId();
    void askRemoval();
    void handOver();
    void remove(std::int64_t memberId);
    void hideHud(const std::string& text);

    std::int64_t playerListTableType_ = 0;
    std::int32_t index_ = 0;
    std::shared_ptr<ModelUser> memberuser_;
    // The member whose removal awaits its confirmation.
    std::shared_ptr<ModelTeamPlayer> removing_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<kit::PopupMenu> menu_;
};
