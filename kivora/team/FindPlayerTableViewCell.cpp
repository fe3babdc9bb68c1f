/*
 * Builds and fills the row of one found player. A discovered player goes through setPlayerModel
 * and setdata, a searched one through setSearchModel, and both end in showCommon, which sets the
 * views the two kinds share. The discovered path reads the section type to decide whether the from
 * label and follow button show, so the type has to be set before the player. A follow tap later
 * reads the kept player and row number, so both must match what the row shows at that moment.
 */
#include "kivora/team/FindPlayerTableViewCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/KRString.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelUser.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kRowBackground = ui::Color::rgb(31, 30, 32);
constexpr ui::Color kSoftText = ui::Color::rgb(153, 153, 153);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    return l;
}

}  // namespace

FindPlayerTableViewCell::FindPlayerTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
FindPlayerTableViewCell::~FindPlayerTableViewCell() = default;

std::shared_ptr<FindPlayerTableViewCell> FindPlayerTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    // A reused row still holds its last player, so the caller has to fill it again. The settings
    // below were made when the row was created and are not repeated here.
    if (auto cell = std::dynamic_pointer_cast<FindPlayerTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<FindPlayerTableViewCell>(kInterfaceFile, InterfaceFileEnd::Last, [] {
        // The views are built after make returns, not in the constructor, because
        // buildInterfaceFileViews calls shared_from_this, which needs an owning shared pointer to
        // exist already.
        auto built = ui::make<FindPlayerTableViewCell>();
        built->buildInterfaceFileViews();
        return built;
    });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setUserInteractionEnabled(true);
    return cell;
}

// The interface file's views: the avatar on the left; name, then the age badge and the position
// icon, then the area beside it; the from label and the follow button on the right.
void FindPlayerTableViewCell::buildInterfaceFileViews() {
    // Widths follow the screen: at 320 points the name is 320 - 170 = 150 wide and ends at 235,
    // and the follow button runs from 250 to 305, leaving 15 at the right edge.
    const double w = widget::screenWidth();
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(kRowBackground);
    contentView().setBackgroundColor(kRowBackground);
    playerIocnImageView_ = ui::make<ui::ImageView>(ui::Rect{15, 10, 60, 60});
    plyaerNameLabel_ = label({85, 10, w - 170, 20}, 15, ui::Color::white());
    playerSexBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{85, 35, 30, 12});
    playerSexBtn_->titleLabel()->setFont(widget::helveticaNeue(10));
    playerSexBtn_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    playerSexBtn_->setUserInteractionEnabled(false);
    // The badge's gender sign fills the square at its left end; the age is centred on the rest.
    playerSexBtn_->setContentEdgeInsets({0, playerSexBtn_->frame().height(), 0, 0});
    playerPositionImageView_ = ui::make<ui::ImageView>(ui::Rect{120, 35, 30, 12});
    playerPlaceLabel_ = label({85, 53, w - 170, 16}, 12, kSoftText);
    fromLabel_ = label({w - 95, 12, 85, 16}, 11, kSoftText);
    fromLabel_->setTextAlignment(ui::TextAlignment::Right);
    attentionBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 70, 40, 55, 21});
    attentionBtn_->setBackgroundImage(ui::Image::named(FindTeamTableViewCell::kFollowImage), ui::ControlState::Normal);
    attentionBtn_->setBackgroundImage(ui::Image::named(FindTeamTableViewCell::kFollowedImage),
                                      ui::ControlState::Selected);
    // The row owns the button, so the target is handed over as a weak pointer; a strong one would
    // let the two keep each other alive.
    const std::weak_ptr<FindPlayerTableViewCell> weak =
        std::static_pointer_cast<FindPlayerTableViewCell>(shared_from_this());
    attentionBtn_->addTarget(weak, &FindPlayerTableViewCell::attentionBtnClick, ui::ControlEvents::TouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             playerIocnImageView_, plyaerNameLabel_, playerSexBtn_, playerPositionImageView_, playerPlaceLabel_,
             fromLabel_, attentionBtn_})
        contentView().addSubview(v);
}

void FindPlayerTableViewCell::showCommon(const std::string& image, const std::string& name,
                                         const std::optional<base::Date>& birthday, std::int64_t gender,
                                         std::int64_t areaId, std::int64_t position, base::Date now) {
    setImageWithURLString(*playerIocnImageView_, image, ui::Image::named(kAvatarPlaceholder));
    kr__makeRoundedWithRadius(*playerIocnImageView_, kAvatarRadius);
    plyaerNameLabel_->setText(name);
    playerSexBtn_->setTitle(std::to_string(KivoraPlayerTableCell::ageInYears(birthday, now)),
                            ui::ControlState::Normal);
    // Gender 0 takes the female badge and every other value the male one.
    playerSexBtn_->setBackgroundImage(ui::Image::named(gender != 0 ? kMaleBadge : kFemaleBadge),
                                      ui::ControlState::Normal);
    playerPlaceLabel_->setText(FindTeamTableViewCell::areaText(areaId));
    const auto positions = LocationUtil::shareInstance();
    // Without a location instance the icon is set to null, so a reused row does not keep the
    // previous player's position.
    playerPositionImageView_->setImage(positions ? positions->getPositionIconById(position) : nullptr);
}

void FindPlayerTableViewCell::setPlayerModel(std::shared_ptr<FindPlayerModel> player, base::Date now) {
    playerModel_ = std::move(player);
    setdata(now);
}

void FindPlayerTableViewCell::setdata(base::Date now) {
    // A null player is shown as a default record, which overwrites the old contents. The reference
    // below is valid until this method returns.
    const FindPlayerModel empty;
    const FindPlayerModel& p = playerModel_ ? *playerModel_ : empty;
    // An empty birthday skips the parser and counts as no date.
    const std::optional<base::Date> birthday =
        p.userBirthday.empty() ? std::nullopt : getNormalDateFromString(p.userBirthday);
    showCommon(p.userImage, p.userName, birthday, p.userGender, p.userAreaId, p.position, now);
    const bool recommended = sectionType_ == 0;
    fromLabel_->setHidden(!recommended);
    attentionBtn_->setHidden(!recommended);
    // In other sections the text and selection may stay stale, as both views are hidden.
    if (recommended) {
        fromLabel_->setText(FindTeamTableViewCell::kFromPrefix + p.fromWhere);
        attentionBtn_->setSelected(p.isFollow != 0);
    }
}

void FindPlayerTableViewCell::setSearchModel(std::shared_ptr<ModelUser> user, base::Date now) {
    searchModel_ = std::move(user);
    // Hidden whatever the section type is; a later setdata sets both flags again, so a row can
    // change between the two uses.
    attentionBtn_->setHidden(true);
    fromLabel_->setHidden(true);
    const ModelUser empty;
    const ModelUser& u = searchModel_ ? *searchModel_ : empty;
    showCommon(u.userImage, u.userName, u.userBirthday, u.userGender, u.userAreaId, u.position, now);
}

// Follows but does not unfollow: a tap on a selected button ends at once, so a double tap sends
// one request to the delegate. The button is marked before the delegate is looked up and therefore
// changes even if that is gone. The model's isFollow is not touched, so the next setdata shows the
// model's value again. With no player kept, the id sent is "0".
void FindPlayerTableViewCell::attentionBtnClick() {
    if (attentionBtn_->isSelected()) return;
    attentionBtn_->setSelected(true);
    auto delegate = delegate_.lock();
    if (!delegate) return;
    delegate->attentionPlayerClick(std::to_string(playerModel_ ? playerModel_->usersId : 0));
    delegate->returnRowNum(rowNum_);
}
