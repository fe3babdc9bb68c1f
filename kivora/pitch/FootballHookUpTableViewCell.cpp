#include "kivora/pitch/FootballHookUpTableViewCell.h"

#include <cstdio>

#include "base/WallClock.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/HorizontalTableView.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/FootHookUpViewController.h"
#include "kivora/pitch/FootballHookUpCell.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

double band() {
    return widget::screenWidth() * FootHookUpViewController::kBandHeight / FootHookUpViewController::kDesignWidth;
}

}  // namespace

FootballHookUpTableViewCell::FootballHookUpTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The token goes with the row, so no notice reaches a row that is gone.
    offSetToken_ = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kOffSetKey, [this](const base::Notification& n) { follow(n); });
}

std::shared_ptr<FootballHookUpTableViewCell> FootballHookUpTableViewCell::cellWithTableView(ui::TableView& table) {
    if (auto queued =
            std::dynamic_pointer_cast<FootballHookUpTableViewCell>(table.dequeueReusableCell(kReuseIdentifier)))
        return queued;
    return objectOfInterfaceFile<FootballHookUpTableViewCell>(
        kInterfaceFile, InterfaceFileEnd::First, [] { return ui::make<FootballHookUpTableViewCell>(); });
}

const std::vector<std::shared_ptr<ui::Label>>& FootballHookUpTableViewCell::tarr() {
    if (tarr_.empty())
        for (int i = 0; i < FootballHookUpGrid::kHours; ++i) {
            // At the top right of the first column, clear of the friends line; the texts start
            // as the whole afternoon, which is what a row made after 18:59 keeps.
            auto label = ui::make<ui::Label>(ui::Rect{widget::screenWidth() / 2 - 50, band() * i + 8, 44, 16});
            char text[16];
            std::snprintf(text, sizeof text, kHourFormat, FootballHookUpGrid::kFirstHour + i);
            label->setText(text);
            label->setFont(widget::helveticaNeue(12));
            label->setTextColor(widget::colors::kAccent);
            label->setBackgroundColor(widget::colors::kPanel);
            label->setTextAlignment(ui::TextAlignment::Center);
            contentView().addSubview(label);
            tarr_.push_back(std::move(label));
        }
    return tarr_;
}

const std::vector<std::shared_ptr<ui::View>>& FootballHookUpTableViewCell::larr() {
    if (larr_.empty())
        for (int i = 1; i < FootballHookUpGrid::kHours; ++i) {
            auto line = ui::make<ui::View>(ui::Rect{0, band() * i, widget::screenWidth(), 1});
            line->setBackgroundColor(widget::colors::kRow);
            contentView().addSubview(line);
            larr_.push_back(std::move(line));
        }
    return larr_;
}

void FootballHookUpTableViewCell::changeUI() {
    const int hour = FootballHookUpGrid::currentHour(base::now());
    hours_ = FootballHookUpGrid::hoursOf(section_, hour);
    if (hour > FootballHookUpGrid::kLastHour) return;
    const auto& times = tarr();
    const auto& lines = larr();
    for (std::size_t i = 0; i < times.size(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, kHourFormat, FootballHookUpGrid::kFirstHour + static_cast<int>(i));
        times[i]->setText(text);
        times[i]->setHidden(false);
    }
    for (auto& line : lines) line->setHidden(false);
    if (section_ != 0) return;
    // One shift for each hour already past: the texts move up, the last shown label and the next
    // line go.
    std::size_t shown = times.size();
    for (int h = FootballHookUpGrid::kFirstHour; h < hour && shown > 1; ++h) {
        for (std::size_t i = 0; i + 1 < shown; ++i) times[i]->setText(times[i + 1]->text());
        times[--shown]->setHidden(true);
        lines[times.size() - 1 - shown]->setHidden(true);
    }
}

void FootballHookUpTableViewCell::updateUI(std::shared_ptr<FootballHookUpGrid> grid, const std::string& day) {
    grid_ = std::move(grid);
    day_ = day == "1" ? 1 : 0;
    const ui::Rect frame{0, 0, widget::screenWidth(), band() * hours_.size()};
    if (list_) list_->removeFromSuperview();
    list_ = ui::make<HorizontalTableView>(frame, ui::TableViewStyle::Plain);
    list_->setBackgroundColor(ui::Color::clear());
    list_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = std::static_pointer_cast<FootballHookUpTableViewCell>(shared_from_this());
    list_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    list_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    contentView().addSubview(list_);
    // The labels over the list.
    for (auto& label : tarr()) contentView().bringSubviewToFront(label.get());
    for (auto& line : larr()) contentView().bringSubviewToFront(line.get());
    list_->reloadData();
    // A new list starts where the others stand.
    if (auto app = KivoraApplication::shared()) list_->setContentOffset(app->offSet());
}

int FootballHookUpTableViewCell::numberOfRows(ui::TableView&, int) {
    return grid_ ? static_cast<int>(grid_->dataArr.size()) : 0;
}

std::optional<double> FootballHookUpTableViewCell::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return widget::screenWidth() / 2;
}

std::optional<double> FootballHookUpTableViewCell::heightForHeader(ui::TableView&, int) {
    return FootHookUpViewController::kEmptyHeader;
}

std::shared_ptr<ui::TableViewCell> FootballHookUpTableViewCell::cellForRow(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = FootballHookUpCell::cellWithTableView(tableView);
    const auto& pitch = grid_->dataArr[static_cast<std::size_t>(indexPath.row)];
    cell->updateUI(contr_, *grid_, pitch ? pitch->pitchId : 0, day_, hours_);
    return cell;
}

void FootballHookUpTableViewCell::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != list_.get()) return;
    if (auto app = KivoraApplication::shared()) app->setOffSet(scrollView.contentOffset());
}

void FootballHookUpTableViewCell::follow(const base::Notification& notification) {
    auto app = KivoraApplication::shared();
    const auto* object = std::any_cast<const KivoraApplication*>(&notification.object);
    if (!app || !object || *object != app.get() || !list_) return;
    if (list_->contentOffset() != app->offSet()) list_->setContentOffset(app->offSet());
}
