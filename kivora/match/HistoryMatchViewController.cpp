#include "kivora/match/HistoryMatchViewController.h"

#include "kit/RefreshControl.h"
#include "kivora/match/matchListTableViewCell.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void HistoryMatchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    count_ = 0;
    getDataStar();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    setExtendedLayoutIncludesOpaqueBars(true);

    tableView_ = ui::make<ui::TableView>(ui::Screen::main().bounds(), ui::TableViewStyle::Plain);
    auto self = std::static_pointer_cast<HistoryMatchViewController>(shared_from_this());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(ui::make<ui::View>());
    view()->addSubview(tableView_);
    footer_ = kit::LoadMoreFooter::attach(*tableView_, std::weak_ptr<HistoryMatchViewController>(self),
                                          &HistoryMatchViewController::loadMoreData);
}

void HistoryMatchViewController::getDataStar() {
    KivoraRequestController requestVC;
    if (auto page = requestVC.getHistoryMatchWithSatr(count_, count_ + kPageStep); page && !page->empty())
        dataMarr_.insert(dataMarr_.end(), page->begin(), page->end());
    if (footer_) footer_->endRefreshing();
    if (tableView_) tableView_->reloadData();
}

void HistoryMatchViewController::loadMoreData() {
    count_ += kPageStep;
    getDataStar();
}

int HistoryMatchViewController::numberOfRows(ui::TableView&, int) {
    return dataMarr_.empty() ? 1 : static_cast<int>(dataMarr_.size());
}

std::shared_ptr<ui::TableViewCell> HistoryMatchViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    if (dataMarr_.empty()) {
        auto cell = ui::make<ui::TableViewCell>();
        cell->setBackgroundColor(kEmptyRowColor);
        cell->contentView().setBackgroundColor(kEmptyRowColor);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setText(kNoMatch);
        cell->textLabel()->setTextColor(ui::Color::rgb(153, 153, 153));
        return cell;
    }
    auto cell = matchListTableViewCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataMarr_.size()) cell->setModel(dataMarr_[row]);
    return cell;
}

std::optional<double> HistoryMatchViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return matchListTableViewCell::kHeight;
}

void HistoryMatchViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= dataMarr_.size()) return;
    // A record without an id could tie the post to nothing.
    if (dataMarr_[row].matchId == 0) return;
    const historyMatchModel chosen = dataMarr_[row];
    if (auto d = delegate()) d->selectdMatchId(chosen);
    if (auto* nav = navigationController()) nav->popViewController(true);
}
