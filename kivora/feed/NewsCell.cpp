#include "kivora/feed/NewsCell.h"

#include "kivora/feed/NewsFrame.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"

std::shared_ptr<NewsCell> NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle style,
                                                               const std::string& reuseIdentifier,
                                                               std::shared_ptr<NewsFrame> userModel,
                                                               std::int32_t memberType) {
    auto cell = ui::make<NewsCell>(style, reuseIdentifier, std::move(userModel), memberType);
    cell->build();
    return cell;
}

NewsCell::NewsCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<NewsFrame> frame,
                   std::int32_t memberType)
    : BaseTableViewCell(style, std::move(reuseIdentifier)), frame_(std::move(frame)), memberType_(memberType) {}

int NewsCell::thumbnailTagBase(int) { return 100; }

void NewsCell::build() {}
void NewsCell::updatePraise() {}
void NewsCell::iconTapped() {}
void NewsCell::teamATapped() {}
void NewsCell::teamBTapped() {}
void NewsCell::praiseTapped() {}
void NewsCell::thumbnailTapped(ui::View*) {}
