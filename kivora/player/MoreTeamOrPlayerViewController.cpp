#include "kivora/player/MoreTeamOrPlayerViewController.h"

#include "kivora/team/FindPlayerTableViewCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "ui/Make.h"
#include "ui/Screen.h"

MoreTeamOrPlayerViewController::MoreTeamOrPlayerViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

void MoreTeamOrPlayerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(isTeam ? kTeamsTitle : kPlayersTitle);
    const ui::Rect screen = ui::Screen::main().bounds();
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)},
                                     ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setTableFooterView(ui::make<ui::View>());
    const auto self = std::static_pointer_cast<MoreTeamOrPlayerViewController>(shared_from_this());
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(table_);
}

int MoreTeamOrPlayerViewController::numberOfRows(ui::TableView&, int) {
    const std::size_t all = teamListModel ? teamListModel->RecommendMarr.size() : 0;
    return all > kShownElsewhere ? static_cast<int>(all - kShownElsewhere) : 0;
}

std::shared_ptr<ui::TableViewCell> MoreTeamOrPlayerViewController::cellForRow(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    const int index = indexPath.row + static_cast<int>(kShownElsewhere);
    const FindTeamListModel::Row& entry = teamListModel->RecommendMarr.at(index);
    const auto self = std::static_pointer_cast<MoreTeamOrPlayerViewController>(shared_from_this());
    if (const auto* team = std::get_if<FindTeamModel>(&entry)) {
        auto cell = FindTeamTableViewCell::cellWithTabelView(tableView);
        cell->setDelegate(std::weak_ptr<FindTeamTableViewCellDelegate>(self));
        cell->setSectionType(0);
        cell->setRowNum(index);
        cell->setTeamModel(std::make_shared<FindTeamModel>(*team));
        return cell;
    }
    auto cell = FindPlayerTableViewCell::cellWithTabelView(tableView);
    cell->setDelegate(std::weak_ptr<FindPlayerTableViewCellDelegate>(self));
    cell->setSectionType(0);
    cell->setRowNum(index);
    cell->setPlayerModel(std::make_shared<FindPlayerModel>(std::get<FindPlayerModel>(entry)));
    return cell;
}

std::optional<double> MoreTeamOrPlayerViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return FindTeamTableViewCell::kHeight;
}
