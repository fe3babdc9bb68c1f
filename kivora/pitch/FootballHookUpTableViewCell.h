#pragma once
// A day row of the pick-up grid: the hour labels of the day ("15:00" to "18:00", today without
// the hours already past) over a sideways list of one column per favourite pitch, each half the
// screen wide. Its list writes the application's shared offset when scrolled and follows it when
// another list moves, so the pitch strip and both days show the same pitches.
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class FootHookUpViewController;
class FootballHookUpGrid;
class HorizontalTableView;
namespace ui {
class Label;
}

class FootballHookUpTableViewCell : public ui::TableViewCell,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "FootballHookUpTableViewCell";
    static constexpr const char* kReuseIdentifier = "FootballHookUpCellID";
    static constexpr const char* kHourFormat = "%d:00";

    FootballHookUpTableViewCell();
    static std::shared_ptr<FootballHookUpTableViewCell> cellWithTableView(ui::TableView& table);

    void setSection(int section) { section_ = section; }
    // The hour labels, read against the clock now.
    void changeUI();
    void setContr(std::weak_ptr<FootHookUpViewController> page) { contr_ = std::move(page); }
    // The page's grid and the day as text ("0" or "1").
    void updateUI(std::shared_ptr<FootballHookUpGrid> grid, const std::string& day);

    HorizontalTableView* list() const { return list_.get(); }
    const std::vector<std::shared_ptr<ui::Label>>& hourLabels() const { return hourLabels_; }
    const std::vector<int>& hours() const { return hours_; }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void follow(const base::Notification& notification);

    int section_ = 0;
    int day_ = 0;
    std::vector<int> hours_;
    std::weak_ptr<FootHookUpViewController> contr_;
    std::shared_ptr<FootballHookUpGrid> grid_;
    std::shared_ptr<HorizontalTableView> list_;
    std::vector<std::shared_ptr<ui::Label>> hourLabels_;
    base::NotificationCenter::Token offSetToken_;
};
