// The schedule tab: the request on every tap of the tab, and the table of stages and days.
#include "kit/ProgressOverlay.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipheaderView.h"
#include "kivora/player/PVPTimeCell.h"
#include "kivora/player/PVPdetailCell.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/Label.h"
#include "ui/Make.h"

ui::TableView& ChampionshipDetailViewController::scheduleTable() {
    // The table is made by the first good reply, not by the tap. It holds the page weakly, because
    // the page owns it.
    if (!saiChen_) {
        saiChen_ = ui::make<ui::TableView>(ui::Rect{0, 0, webPageFrame(*this).width(), pageHeight()},
                                           ui::TableViewStyle::Plain);
        saiChen_->setBackgroundColor(kBackgroundColor);
        saiChen_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        saiChen_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
        saiChen_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    }
    return *saiChen_;
}

// Runs on a tap of the tab. What was in front stays there under the overlay until scheduleArrived
// settles the request.
void ChampionshipDetailViewController::loadSchedule() {
    const auto& hud = progressHud();
    hud->setLabelText(kLoadingText);
    hud->show(true);
    view()->bringSubviewToFront(hud.get());
    // A new ticket makes earlier ones out of date, so of two quick taps the reply to the second is
    // the one shown, whichever arrives first.
    const auto ticket = scheduleLoader_.reload();
    const std::weak_ptr<ChampionshipDetailViewController> weak = self();
    API::getPath(
        kMatchesPath, {{"championshipId", championshipId}},
        [weak, ticket](const APIRequestOperation& operation) {
            // The text is read before this call returns, so a pointer to the operation's string is
            // enough; the failure path passes nullptr instead.
            if (auto s = weak.lock()) s->scheduleArrived(ticket, &operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->scheduleArrived(ticket, nullptr);
        });
}

void ChampionshipDetailViewController::scheduleLoaded(const std::string& text) {
    // Takes a fresh ticket, so a request still under way counts as outdated when it answers.
    scheduleArrived(scheduleLoader_.reload(), &text);
}

void ChampionshipDetailViewController::scheduleArrived(const ListLoader::Ticket& ticket, const std::string* text) {
    // An outdated reply changes neither the table nor the overlay, which belong to the newer
    // request, and is not counted in scheduleReplies_.
    if (!scheduleLoader_.isCurrent(ticket)) return scheduleLoader_.countReply();
    ++scheduleReplies_;
    // A reply that does not read, or a refusal, is a failure that keeps the schedule shown; a
    // reply without the list is a championship with no match yet.
    ListReply::Rules rules;
    // A schedule is read whole, however long.
    rules.most = 100000;
    auto matches = text ? ListReply::models<ModelMatch>(*text, "datas", rules) : std::nullopt;
    if (!matches) {
        scheduleLoader_.fail(ticket, text ? ListReply::message(*text) : std::string());
        return scheduleFailed();
    }
    scheduleLoader_.succeed(ticket, matches->size());
    // The rows must be in place before reloadData, as the table reads schedule_ through the data
    // source methods below.
    schedule_.dataChuLi(*matches);
    auto& table = scheduleTable();
    showPage(table);
    table.reloadData();
    progressHud()->setLabelText(kLoadedText);
    progressHud()->hide(true, kLoadedDelay);
}

void ChampionshipDetailViewController::scheduleFailed() {
    progressHud()->setLabelText(kLoadFailedText);
    progressHud()->hide(true, kLoadFailedDelay);
}

int ChampionshipDetailViewController::numberOfSections(ui::TableView&) { return schedule_.sections(); }

int ChampionshipDetailViewController::numberOfRows(ui::TableView&, int section) {
    // Day rows count too: two matches on one day make three rows.
    return static_cast<int>(schedule_.rows(section).size());
}

namespace {

const ChampionshipSchedule::Row* rowAt(const ChampionshipSchedule& schedule, const ui::IndexPath& indexPath) {
    const auto& rows = schedule.rows(indexPath.section);
    // Rows 0 to 2 are valid in a section of three; any other gives nullptr, which callers treat as
    // a blank day row. The pointer lasts until the schedule is filled again.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(indexPath.row)];
}

}  // namespace

std::shared_ptr<ui::TableViewCell> ChampionshipDetailViewController::cellForRow(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    const auto* row = rowAt(schedule_, indexPath);
    const auto* match = row ? std::get_if<std::shared_ptr<ModelMatch>>(row) : nullptr;
    // A missing row or an empty match pointer falls through to a day cell, so the table gets a
    // cell in any case.
    if (match && *match) {
        auto cell = PVPdetailCell::cellWithTableView(tableView);
        cell->initUI(**match);
        cell->updateCurrentGameUI(**match);
        return cell;
    }
    auto cell = PVPTimeCell::cellWithTableView(tableView);
    const auto* day = row ? std::get_if<std::string>(row) : nullptr;
    const std::string text = day ? *day : "";
    // The marker for an undecided day is swapped for its wording here; schedule_ keeps the marker.
    cell->time().setText(text == ChampionshipSchedule::kUndecidedDay ? ChampionshipSchedule::kUndecidedText : text);
    return cell;
}

std::optional<double> ChampionshipDetailViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto* row = rowAt(schedule_, indexPath);
    // The kinds must be told apart as in cellForRow, or a match cell would get the height of a day
    // row.
    return row && std::holds_alternative<std::shared_ptr<ModelMatch>>(*row) ? PVPdetailCell::kHeight
                                                                            : PVPTimeCell::kHeight;
}

std::optional<double> ChampionshipDetailViewController::heightForHeader(ui::TableView&, int) {
    return ChampionshipheaderView::kHeight;
}

std::shared_ptr<ui::View> ChampionshipDetailViewController::viewForHeader(ui::TableView&, int section) {
    auto header = ChampionshipheaderView::load();
    header->time().setText(schedule_.titleOfSection(section));
    return header;
}
