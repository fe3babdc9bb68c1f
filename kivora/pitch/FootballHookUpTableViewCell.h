#pragma once
// A day row of the pick-up grid: the hour labels t1 to t4 of the day ("15:00" to "18:00"; today
// they move up once a past hour from 15 on, hiding the last label and the next line label l1 to
// l3, and after 18:59 they stay as they were) over a sideways list of one column per favourite pitch, each half the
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
    // [t1, t2, t3, t4] and [l1, l2, l3].
    const std::vector<std::shared_ptr<ui::Label>>& tarr();
    const std::vector<std::shared_ptr<ui::View>>& larr();
    void setContr(std::weak_ptr<FootHookUpViewController> page) { contr_ = std::move(page); }
    // The page's grid and the day as text ("0" or "1").
    void updateUI(std::shared_ptr<FootballHookUpGrid> grid, const std::string& day);

    HorizontalTableView* list() const { return list_.get(); }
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
    std::vector<std::shared_ptr<ui::Label>> tarr_;
    std::vector<std::shared_ptr<ui::View>> larr_;
    base::NotificationCenter::Token offSetToken_;
};
