#include "kivora/match/MyGameCell.h"

#include "kivora/model/ModelMatch.h"
#include "ui/Button.h"
#include "ui/Label.h"

MyGameCell::MyGameCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<ModelMatch> match,
                       Layout layout)
    : BaseTableViewCell(style, std::move(reuseIdentifier)), layout_(layout), model_(std::move(match)) {}

std::shared_ptr<MyGameCell> MyGameCell::initMainPageScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier,
                                                                          std::shared_ptr<ModelMatch> match) {
    return std::make_shared<MyGameCell>(style, reuseIdentifier, std::move(match), Layout::MainPageSchedule);
}

std::shared_ptr<MyGameCell> MyGameCell::initMainPageHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier,
                                                                         std::shared_ptr<ModelMatch> match) {
    return std::make_shared<MyGameCell>(style, reuseIdentifier, std::move(match), Layout::MainPageHistory);
}

void MyGameCell::updateMainPageSignButton() {}
void MyGameCell::layoutSubviews() { BaseTableViewCell::layoutSubviews(); }
void MyGameCell::buildSchedule() {}
void MyGameCell::buildHistory() {}
void MyGameCell::topTapped() {}
std::shared_ptr<MyGameCell> MyGameCell::self() { return std::static_pointer_cast<MyGameCell>(shared_from_this()); }
