/*
 * Fills a table with past matches page by page and hands the tapped record to the delegate.
 * getDataStar() and loadMoreData() each get a ticket from the list loader and pass it to load(),
 * which fetches, parses, lets the loader merge the page into dataMarr_ and reloads the table. The
 * table callbacks read dataMarr_ directly and show one notice row while it is empty, so a change
 * to it has to be followed by a reload.
 */
#include "kivora/match/HistoryMatchViewController.h"

#include <nlohmann/json.hpp>

#include "kit/RefreshControl.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/match/matchListTableViewCell.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

void HistoryMatchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Blocks until the first page is in, before the table and footer exist. The table then finds
    // its rows, or the failure notice, ready when it first asks.
    getDataStar();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    setExtendedLayoutIncludesOpaqueBars(true);

    tableView_ = ui::make<ui::TableView>(ui::Screen::main().bounds(), ui::TableViewStyle::Plain);
    // Needs the controller to be owned by a shared_ptr already. The table and footer get weak
    // references, since the controller owns both and strong ones would form a cycle.
    auto self = std::static_pointer_cast<HistoryMatchViewController>(shared_from_this());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(ui::make<ui::View>());
    view()->addSubview(tableView_);
    footer_ = kit::LoadMoreFooter::attach(*tableView_, std::weak_ptr<HistoryMatchViewController>(self),
                                          &HistoryMatchViewController::loadMoreData);
    loader_.attach(nullptr, footer_);
}

void HistoryMatchViewController::getDataStar() { load(loader_.reload()); }

void HistoryMatchViewController::loadMoreData() {
    // Without a ticket from the loader no request is sent.
    if (auto ticket = loader_.more()) load(*ticket);
}

void HistoryMatchViewController::load(const ListLoader::Ticket& ticket) {
    const int start = static_cast<int>(ticket.page);
    KivoraRequestController requestVC;
    // Stays empty when the request fails or the reply does not read; an empty vector inside it
    // means instead that the server has no matches.
    std::optional<std::vector<historyMatchModel>> page;
    // The second argument is the end of the page, not its length: start 0 sends 0 and 10, start 10
    // sends 10 and 20.
    if (requestVC.getHistoryMatchWithSatr(start, start + kPageStep)) {
        ListReply::Rules rules;
        rules.status = StatusTest::Positive;
        std::vector<historyMatchModel> rows;
        if (ListReply::read(requestVC.receivedDataString(), "datas",
                            [&](const nlohmann::json& element) {
                                // Returning false leaves the element out, so the rows kept have a
                                // usable id.
                                if (!ListReply::numbered(element, "matchId")) return false;
                                rows.emplace_back().setValuesForKeys(element);
                                return true;
                            },
                            rules))
            page = std::move(rows);
    }
    // Taken before apply(), which may change dataMarr_.
    const bool shown = !dataMarr_.empty();
    const std::string why = ListReply::message(requestVC.receivedDataString(), StatusTest::Positive);
    if (!loader_.apply(ticket, dataMarr_, std::move(page), why)) {
        // Over rows a failure is a toast; with none it takes the list's place.
        if (loader_.failed() && shown && view()) KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
    }
    // There is no table yet during the first load from viewDidLoad().
    if (tableView_) tableView_->reloadData();
}

int HistoryMatchViewController::numberOfRows(ui::TableView&, int) {
    // The extra row for an empty list carries the notice, so numbers of rows and of records differ
    // there.
    return dataMarr_.empty() ? 1 : static_cast<int>(dataMarr_.size());
}

std::string HistoryMatchViewController::noticeText() const {
    return loader_.showsFailureFace() ? loader_.failureText() : kNoMatch;
}

std::shared_ptr<ui::TableViewCell> HistoryMatchViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    if (dataMarr_.empty()) {
        auto cell = ui::make<ui::TableViewCell>();
        cell->setBackgroundColor(kEmptyRowColor);
        cell->contentView().setBackgroundColor(kEmptyRowColor);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setText(noticeText());
        cell->textLabel()->setTextColor(ui::Color::rgb(153, 153, 153));
        return cell;
    }
    auto cell = matchListTableViewCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row becomes a huge unsigned value and fails this test as well, leaving the cell
    // without a model.
    if (row < dataMarr_.size()) cell->setModel(dataMarr_[row]);
    return cell;
}

std::optional<double> HistoryMatchViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return matchListTableViewCell::kHeight;
}

void HistoryMatchViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Also catches a tap on the notice row: with no records, row 0 is already past the end.
    if (indexPath.row < 0 || row >= dataMarr_.size()) return;
    // A record without an id could tie the post to nothing.
    if (dataMarr_[row].matchId == 0) return;
    // A copy, so the record stays valid whatever the delegate does to the list during the call.
    // The picker pops even when the delegate is gone.
    const historyMatchModel chosen = dataMarr_[row];
    if (auto d = delegate()) d->selectdMatchId(chosen);
    if (auto* nav = navigationController()) nav->popViewController(true);
}
