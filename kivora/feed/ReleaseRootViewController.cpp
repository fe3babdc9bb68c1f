/*
 * Shows two visibility choices in a table and reports 0 or 1 to the delegate. The tick is held
 * twice, in flagMarr_ for drawing and in selectedRowNum_ for the back button, and
 * reloadRootStatues changes the two together before it reloads the table. A row tap takes the
 * other path: didSelectRow answers and leaves without touching either.
 */
#include "kivora/feed/ReleaseRootViewController.h"

#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void ReleaseRootViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Size screen = ui::Screen::main().bounds().size;
    tableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width, screen.height}, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(ui::make<ui::View>());
    const auto self = std::static_pointer_cast<ReleaseRootViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

int ReleaseRootViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(dataMarr_.size()); }

std::shared_ptr<ui::TableViewCell> ReleaseRootViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = ReleaseRootTableViewCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->setDelegate(std::static_pointer_cast<ReleaseRootViewController>(shared_from_this()));
    cell->setUpCell(dataMarr_[row], indexPath.row, flagMarr_[row] == "1" ? 1 : 0);
    return cell;
}

std::optional<double> ReleaseRootViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return ReleaseRootTableViewCell::kHeight;
}

void ReleaseRootViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    answer(indexPath.row);
    // The base version is called by name, because this class's own backClick would answer a second
    // time if a row were ticked.
    BaseViewController::backClick();
}

void ReleaseRootViewController::reloadRootStatues(int row) {
    if (row < 0 || row >= static_cast<int>(flagMarr_.size())) return;
    // Read before the loop clears the flags. From {"0", "1"}, a tap on row 1 gives {"0", "0"} and
    // -1, while a tap on row 0 gives {"1", "0"} and 0.
    const bool wasTicked = flagMarr_[static_cast<std::size_t>(row)] == "1";
    for (auto& flag : flagMarr_) flag = "0";
    if (!wasTicked) flagMarr_[static_cast<std::size_t>(row)] = "1";
    selectedRowNum_ = wasTicked ? -1 : row;
    if (tableView_) tableView_->reloadData();
}

void ReleaseRootViewController::backClick() {
    // At -1 there is no tick, so the page closes without calling the delegate.
    if (selectedRowNum_ >= 0) answer(selectedRowNum_);
    BaseViewController::backClick();
}

void ReleaseRootViewController::answer(int row) {
    if (auto d = delegate_.lock()) d->selectedRoot(row != 0 ? 1 : 0);
}
