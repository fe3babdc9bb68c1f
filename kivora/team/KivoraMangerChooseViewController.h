#pragma once
// Picks the member the captain appoints as a manager: a tap on a member asks the server at once.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "ui/TableView.h"

class ModelTeamPlayer;

class KivoraMangerChooseViewController : public BaseViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "任命管理员";
    static constexpr const char* kReuseIdentifier = "KivoraPlayerTableCell";
    static constexpr double kRowHeight = 80;
    static constexpr const char* kWorking = "正在处理";
    static constexpr const char* kDone = "操作成功";
    static constexpr double kHideDelay = 0.5;

    // Entry:
    std::int64_t teamID = 0;
    std::vector<std::shared_ptr<ModelTeamPlayer>> playerList;

    ui::TableView* tableView() const { return table_.get(); }

    void viewDidLoad() override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<KivoraMangerChooseViewController> self();
    void hideHud(const std::string& text);

    std::shared_ptr<ui::TableView> table_;
};
