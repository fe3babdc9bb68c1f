/*
 * Draws one player's row in a score section. setSection stores the number and colours the score
 * label; setDressesPlayerModel stores the record and fills in name, avatar and score text, reading
 * the stored section for the unit. A section set after the record therefore recolours the label
 * but leaves the old text and unit standing. The two text helpers are static and keep no state, so
 * they work without a cell.
 */
#include "kivora/dressroom/DressesScoreTableViewCell.h"

#include <array>

#include "kivora/common/Clipping.h"
#include "kivora/common/ColorFun.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/usersMatchEventUserInstanceModel.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

// Indexed by section number, in the same order as the heads' titles: goals and own goals share a
// unit, as do assists and saves, and the two kinds of card.
constexpr std::array<const char*, 6> kUnits = {"球", "次", "次", "张", "张", "球"};

}  // namespace

DressesScoreTableViewCell::DressesScoreTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
DressesScoreTableViewCell::~DressesScoreTableViewCell() = default;

std::shared_ptr<DressesScoreTableViewCell> DressesScoreTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<DressesScoreTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<DressesScoreTableViewCell>(kInterfaceFile, InterfaceFileEnd::Last, [] {
        auto built = ui::make<DressesScoreTableViewCell>();
        built->buildInterfaceFileViews();
        return built;
    });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void DressesScoreTableViewCell::buildInterfaceFileViews() {
    const double w = widget::screenWidth();
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(widget::colors::kBackground);
    contentView().setBackgroundColor(widget::colors::kBackground);
    iconImageView_ = ui::make<ui::ImageView>(ui::Rect{15, 8, 34, 34});
    // Name and score meet at the middle of the row: on a 320 wide screen the name spans 60 to 160
    // and the score 160 to 305, its text set against the right end.
    playerNameLabel_ = ui::make<ui::Label>(ui::Rect{60, 15, w / 2 - 60, 20});
    playerNameLabel_->setFont(widget::helveticaNeue(14));
    playerNameLabel_->setTextColor(ui::Color::white());
    scoreBoxLabel_ = ui::make<ui::Label>(ui::Rect{w / 2, 15, w / 2 - 15, 20});
    scoreBoxLabel_->setFont(widget::helveticaNeue(13));
    scoreBoxLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(iconImageView_);
    contentView().addSubview(playerNameLabel_);
    contentView().addSubview(scoreBoxLabel_);
}

void DressesScoreTableViewCell::setSection(int section) {
    section_ = section;
    changeUI();
}

void DressesScoreTableViewCell::changeUI() {
    if (scoreBoxLabel_) scoreBoxLabel_->setTextColor(colorForNameIndex(section_));
}

void DressesScoreTableViewCell::setDressesPlayerModel(std::shared_ptr<DressesPlayerScoreModel> model) {
    dressesPlayerModel_ = std::move(model);
    setData();
}

std::string DressesScoreTableViewCell::unitOfSection(int section) {
    // The range is tested on the signed number before the cast, so -1 or 6 gives an empty unit and
    // scoreText then ends in the bare count.
    return section >= 0 && section < static_cast<int>(kUnits.size()) ? kUnits[static_cast<std::size_t>(section)] : "";
}

std::string DressesScoreTableViewCell::scoreText(const DressesPlayerScoreModel& model, int section) {
    // Minute 0 means the minute was not recorded.
    std::string minutes;
    // The separator is added only when some minute is already there, so a first event without a
    // minute leaves no leading comma.
    auto add = [&](const DressesPlayerScoreModel& event) {
        if (event.matchEventTime == 0) return;
        if (!minutes.empty()) minutes += "，";
        minutes += std::to_string(event.matchEventTime) + "‘";
    };
    add(model);
    const auto& further = model.personMarr();
    for (const auto& event : further)
        if (event) add(*event);
    // The model is itself the first event, hence the + 1. Minutes 12 and 30 in section 0 give
    // "(12‘，30‘) 2球"; if the second minute is 0, the result is "(12‘) 2球", as an event without a
    // minute still counts.
    const std::string count = std::to_string(further.size() + 1) + unitOfSection(section);
    return minutes.empty() ? count : "(" + minutes + ") " + count;
}

void DressesScoreTableViewCell::setData() {
    if (!dressesPlayerModel_) return;
    // A record without a user sets an empty name and passes no picture address, so a reused row
    // does not keep the previous player's name.
    const auto& user = dressesPlayerModel_->InstanceModel;
    if (playerNameLabel_) playerNameLabel_->setText(user ? user->userName : std::string());
    if (iconImageView_) {
        kr__makeRoundedWithRadius(*iconImageView_, 3);
        setImageWithURLString(*iconImageView_, user ? std::optional<std::string>(user->userImage) : std::nullopt,
                              ui::Image::named(kAvatarPlaceholder));
    }
    if (scoreBoxLabel_) scoreBoxLabel_->setText(scoreText(*dressesPlayerModel_, section_));
}
