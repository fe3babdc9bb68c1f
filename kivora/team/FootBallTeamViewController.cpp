#include "kivora/team/FootBallTeamViewController.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/team/TeamSectionHeadTableViewCell.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

void FootBallTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(isTEAM ? kTeamsTitle : kPlayersTitle);
    const ui::Size screen = ui::Screen::main().bounds().size;
    const auto self = std::static_pointer_cast<FootBallTeamViewController>(shared_from_this());
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width, screen.height - (navigationBarHeight() + 20)},
                                     ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(table_);
}

void FootBallTeamViewController::setSearching(bool searching) {
    searching_ = searching;
    if (table_) table_->reloadData();
}

void FootBallTeamViewController::moreClick() {
    if (recommended_ < kMoreThreshold)
        KivoraProgressHud::showProgressPaneWithString(isTEAM ? kNoMoreTeams : kNoMorePlayers, *view());
}

void FootBallTeamViewController::nearByClick() {}

int FootBallTeamViewController::numberOfSections(ui::TableView&) { return 2; }
int FootBallTeamViewController::numberOfRows(ui::TableView&, int) { return 0; }

std::shared_ptr<ui::TableViewCell> FootBallTeamViewController::cellForRow(ui::TableView&, const ui::IndexPath&) {
    return ui::make<ui::TableViewCell>();
}

std::optional<double> FootBallTeamViewController::heightForHeader(ui::TableView&, int section) {
    return searching_ && section == 0 ? kSearchFirstHeaderHeight : kHeaderHeight;
}

std::shared_ptr<ui::View> FootBallTeamViewController::viewForHeader(ui::TableView&, int section) {
    auto header = TeamSectionHeadTableViewCell::loadFromInterfaceFile();
    header->setIsTEAM(isTEAM);
    header->setDelegate(std::weak_ptr<TeamSectionHeadTableViewCellDelegate>(
        std::static_pointer_cast<FootBallTeamViewController>(shared_from_this())));
    if (!searching_)
        header->setSectionType(section);
    else if (section == 1)
        header->setSectionType(2);
    return header;
}
