/*
 * Draws the head row of a score section from a fixed table of titles and pictures. A cell comes
 * from the table view's queue or, failing that, from the interface file loader, which is handed a
 * builder for the views. setSection then looks up the face by number and sets picture, title and
 * colour; until it is called, a reused cell still shows its former section.
 */
#include "kivora/dressroom/DressesScoreSectionTableViewCell.h"

#include <array>

#include "kivora/common/ColorFun.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

struct SectionFace {
    const char* title;
    const char* picture;
};
// The index is the section number, so the order matters: 3 is the yellow cards. The score rows'
// unit table and colorForNameIndex take the same number, so a reorder has to cover them too.
constexpr std::array<SectionFace, 6> kFaces = {{{"射手榜", "icon_goal_players"},
                                                 {"助攻榜", "icon_assist_players"},
                                                 {"扑救", "saveBall"},
                                                 {"黄牌", "icon_yellowcard_players"},
                                                 {"红牌", "icon_redcard_players"},
                                                 {"乌龙球", "ownBall"}}};

}  // namespace

DressesScoreSectionTableViewCell::DressesScoreSectionTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
DressesScoreSectionTableViewCell::~DressesScoreSectionTableViewCell() = default;

std::shared_ptr<DressesScoreSectionTableViewCell> DressesScoreSectionTableViewCell::cellWithTabelView(
    ui::TableView& tableView) {
    // The cast gives null both for an empty queue and for a queued cell of another class; either
    // way a new cell is made.
    if (auto cell =
            std::dynamic_pointer_cast<DressesScoreSectionTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<DressesScoreSectionTableViewCell>(kInterfaceFile, InterfaceFileEnd::Last, [] {
        auto built = ui::make<DressesScoreSectionTableViewCell>();
        built->buildInterfaceFileViews();
        return built;
    });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void DressesScoreSectionTableViewCell::buildInterfaceFileViews() {
    const double w = widget::screenWidth();
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(widget::colors::kBackground);
    contentView().setBackgroundColor(widget::colors::kBackground);
    iconImageView_ = ui::make<ui::ImageView>(ui::Rect{15, 7, 16, 16});
    // Starts at 40 and ends 15 short of the right edge, the same margin as the picture has on the
    // left: on a 320 wide screen it spans 40 to 305.
    sectionNameLable_ = ui::make<ui::Label>(ui::Rect{40, 5, w - 55, 20});
    sectionNameLable_->setFont(widget::helveticaNeue(13));
    contentView().addSubview(iconImageView_);
    contentView().addSubview(sectionNameLable_);
}

void DressesScoreSectionTableViewCell::setSection(int section) {
    section_ = section;
    changeUI();
}

void DressesScoreSectionTableViewCell::changeUI() {
    // The hub makes heads only for its six sections.
    if (section_ < 0 || section_ >= static_cast<int>(kFaces.size())) return;
    // The range test above makes this cast valid. Section 6 or -1 never gets here: the face shown
    // before stays, though section_ already holds the new number.
    const SectionFace& face = kFaces[static_cast<std::size_t>(section_)];
    if (iconImageView_) iconImageView_->setImage(ui::Image::named(face.picture));
    if (sectionNameLable_) {
        sectionNameLable_->setText(face.title);
        sectionNameLable_->setTextColor(colorForNameIndex(section_));
    }
}
