/*
 * Builds and fills a team row that comes in three variants: a search result, a membership in a
 * user's team list with a switch for the main team, and a row of the team drawer. The first two
 * share one set of views, created with the optional parts hidden, and each fill method then shows
 * what it needs. Drawer rows are built directly from a membership. teammodel_ and teamid_ hold the
 * membership and the main team's id; layoutSubviews places the switch from them, and a tap hands
 * the membership to the delegate.
 */
#include "kivora/team/TweetFind2ViewCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelUser.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kRowBackground = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kLine = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kSoftText = ui::Color::rgb(199, 199, 199);

// Frames are measured from the screen, not from the cell, so the row assumes a table as wide as
// the screen.
double screenWidth() { return ui::Screen::main().bounds().size.width; }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    return l;
}

std::string decimal(std::int64_t value) { return std::to_string(value); }

}  // namespace

TweetFind2ViewCell::TweetFind2ViewCell() : BaseTableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
TweetFind2ViewCell::~TweetFind2ViewCell() = default;

// The order inside the builder matters: awakeFromNib dereferences the views that
// buildInterfaceFileViews creates. It also calls shared_from_this, which needs an owning
// shared_ptr, so this work can't move into the constructor.
std::shared_ptr<TweetFind2ViewCell> TweetFind2ViewCell::loadFromInterfaceFile() {
    return objectOfInterfaceFile<TweetFind2ViewCell>(kInterfaceFile, InterfaceFileEnd::First, [] {
        auto cell = ui::make<TweetFind2ViewCell>();
        cell->buildInterfaceFileViews();
        cell->awakeFromNib();
        return cell;
    });
}

void TweetFind2ViewCell::registerOn(ui::TableView& table) {
    table.registerCellFactory(kReuseIdentifier, [] { return loadFromInterfaceFile(); });
}

// The interface file's views: the badge on the left, three text lines beside it, the member count
// on the pitch line, the marks on the name line.
void TweetFind2ViewCell::buildInterfaceFileViews() {
    const double w = screenWidth();
    setFrame({0, 0, w, kRowHeight});
    ui::View& content = contentView();
    iconimage_ = ui::make<ui::ImageView>(ui::Rect{15, 10, 60, 60});
    // The name ends at w - 125, exactly where the captain mark starts. At a width of 375 that is x
    // = 250, with the second mark at 280.
    name_ = label({85, 10, w - 210, 20}, 15, ui::Color::white());
    thecaptain_ = label({w - 125, 12, 28, 16}, 11, widget::colors::kAccent);
    thecaptain_->setText(kCaptainMark);
    Footballbaby_ = label({w - 95, 12, 28, 16}, 11, widget::colors::kAccent);
    Footballbaby_->setText(kSupporterMark);
    Thesignature_ = label({85, 32, w - 150, 16}, 12, kSoftText);
    teamhomefield_ = label({85, 52, w - 225, 16}, 12, widget::colors::kCaption);
    firstrenqun_ = ui::make<ui::ImageView>(ui::Rect{w - 135, 53, 14, 14});
    firstrenqun_->setImage(ui::Image::named(kMemberIcon));
    people_ = label({w - 118, 52, 30, 16}, 12, kSoftText);
    people_->setTextAlignment(ui::TextAlignment::Right);
    firstpreson_ = label({w - 86, 52, 16, 16}, 12, widget::colors::kCaption);
    firstpreson_->setText(kPeopleCaption);
    integral_ = label({w - 60, 10, 45, 16}, 12, kSoftText);
    firstimage_ = ui::make<ui::ImageView>(ui::Rect{w - 78, 10, 14, 14});
    seconmimage_ = ui::make<ui::ImageView>(ui::Rect{w - 78, 30, 14, 14});
    secondelabel_ = label({w - 60, 30, 45, 16}, 12, kSoftText);
    linewhite_ = ui::make<ui::View>(ui::Rect{0, kRowHeight - 0.5, w, 0.5});
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             iconimage_, name_, thecaptain_, Footballbaby_, Thesignature_, teamhomefield_, firstrenqun_, people_,
             firstpreson_, integral_, firstimage_, seconmimage_, secondelabel_, linewhite_})
        content.addSubview(v);
}

// Hides the parts that depend on the kind of row, so a fill method has to show the ones it wants.
void TweetFind2ViewCell::awakeFromNib() {
    for (ui::View* v : std::initializer_list<ui::View*>{firstrenqun_.get(), people_.get(), firstpreson_.get(),
                                                       firstimage_.get(), integral_.get(), seconmimage_.get(),
                                                       secondelabel_.get(), thecaptain_.get(), Footballbaby_.get()})
        v->setHidden(true);
    kr__makeRounded(*iconimage_);
    setBackgroundColor(kRowBackground);
    contentView().setBackgroundColor(kRowBackground);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    linewhite_->setBackgroundColor(kLine);

    // The switch starts with an empty frame and no superview. getmodelfromallteam adds it to the
    // row, and layoutSubviews gives it its size.
    butten_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{});
    butten_->setBackgroundImage(ui::Image::named(kSwitchOff), ui::ControlState::Normal);
    butten_->setBackgroundImage(ui::Image::named(kSwitchOn), ui::ControlState::Selected);
    // Another user's list disables the switch; his main team still shows its disc.
    butten_->setBackgroundImage(ui::Image::named(kSwitchOn), ui::ControlState::Selected | ui::ControlState::Disabled);
    butten_->setClipsToBounds(true);
    butten_->setHidden(true);
    const std::weak_ptr<TweetFind2ViewCell> weak = std::static_pointer_cast<TweetFind2ViewCell>(shared_from_this());
    butten_->addTarget(weak, &TweetFind2ViewCell::qiehuanqiuduidedongxi, ui::ControlEvents::TouchUpInside);
}

void TweetFind2ViewCell::showBadge(const std::string& path) {
    setImageWithURLString(*iconimage_, path, ui::Image::named(kBadgePlaceholder));
}

// Dropping the stored membership and changing the variant makes layoutSubviews leave the switch
// alone on a reused row. A cell whose interface views were never built is left untouched.
void TweetFind2ViewCell::GetModelFindTeam(const ModelSearchTeamInfo& team) {
    if (!name_) return;
    variant_ = Variant::SearchResult;
    teammodel_.reset();
    teamid_ = 0;
    firstrenqun_->setHidden(false);
    people_->setHidden(false);
    firstpreson_->setHidden(false);
    firstimage_->setHidden(true);
    integral_->setHidden(true);
    // A reused membership row leaves nothing behind.
    thecaptain_->setHidden(true);
    Footballbaby_->setHidden(true);
    butten_->setHidden(true);
    name_->setText(team.teamName);
    showBadge(team.teamImage);
    Thesignature_->setText(team.signature);
    teamhomefield_->setText(team.pitchName);
    people_->setText(decimal(team.memberCount));
    people_->setTextColor(kSoftText);
    Thesignature_->setTextColor(kSoftText);
    setNeedsLayout();
}

// A null membership leaves the row as it was. A membership without a team instance still fills it,
// with an empty name and signature and a count of 0; the pitch name comes from the membership
// record itself.
void TweetFind2ViewCell::getmodelfromallteam(std::shared_ptr<ModelTeamMembers> membership, std::int64_t mainTeamId) {
    if (!name_ || !membership) return;
    variant_ = Variant::Membership;
    // Stays valid after the move further down, because teammodel_ then holds the same object;
    // membership itself is null from there on.
    const ModelTeamMembers& record = *membership;
    const ModelTeam* team = record.teamTeamMembersTeamInstance.get();
    thecaptain_->setHidden(record.teamMembersType != 1);
    Footballbaby_->setHidden(record.isBaby != 1);
    seconmimage_->setHidden(true);
    secondelabel_->setHidden(true);
    firstrenqun_->setHidden(false);
    people_->setHidden(false);
    firstpreson_->setHidden(false);
    people_->setText(decimal(team ? team->memberCount : 0));

    butten_->setHidden(false);
    if (butten_->superview() != &contentView()) contentView().addSubview(butten_);
    teammodel_ = std::move(membership);
    teamid_ = mainTeamId;

    const auto user = CurrentUser::get();
    // The owner's id is compared as text, so userid has to be set before the row is filled. The
    // switch is enabled only in the current user's own list.
    const bool ownList = user && userid == decimal(user->usersId);
    butten_->setEnabled(ownList);
    // In another user's list this clears the selection even for the main team; layoutSubviews then
    // sets it again, and the image for selected and disabled applies.
    butten_->setSelected(ownList && mainTeamId == record.teamMembersTeamId);

    name_->setText(team ? team->teamName : std::string());
    showBadge(team ? team->teamImage : std::string());
    Thesignature_->setText(team ? team->signature : std::string());
    teamhomefield_->setText(record.pitchName);
    people_->setTextColor(kSoftText);
    Thesignature_->setTextColor(kSoftText);
    setNeedsLayout();
}

// The switch is a disc in one of two sizes, its radius half its side. Its left edge is at 85% of
// the screen, 318.75 at a width of 375, plus an inset for teams other than the main one. The frame
// is set here and not during the fill, which is why the fill ends with setNeedsLayout.
void TweetFind2ViewCell::layoutSubviews() {
    BaseTableViewCell::layoutSubviews();
    if (variant_ != Variant::Membership || !butten_ || !teammodel_) return;
    const double x = screenWidth() * 17 / 20;
    if (teamid_ == teammodel_->teamMembersTeamId) {
        butten_->setFrame({x, kMainDiscTop, kMainDisc, kMainDisc});
        butten_->layer().setCornerRadius(kMainDisc / 2);
        butten_->setSelected(true);
    } else {
        butten_->setFrame({x + kOtherDiscInset, kOtherDiscTop, kOtherDisc, kOtherDisc});
        butten_->layer().setCornerRadius(kOtherDisc / 2);
    }
}

// The row doesn't change its own selection here; that follows from the main team id passed with
// the next fill.
void TweetFind2ViewCell::qiehuanqiuduidedongxi() {
    if (auto owner = delegate_.lock()) owner->gaibianzhuqiudui(teammodel_);
}

// The membership and main team id must be stored before setUpTeamChooseTableCell, which reads
// both. This path skips the interface file views, so the row has no switch, captain mark or member
// count.
std::shared_ptr<TweetFind2ViewCell> TweetFind2ViewCell::initChooseMainTeamViewTabelCellWithModelTeam(
    std::shared_ptr<ModelTeamMembers> membership, std::int64_t currentMainTeamId) {
    auto cell = ui::make<TweetFind2ViewCell>();
    cell->variant_ = Variant::Drawer;
    cell->teammodel_ = std::move(membership);
    cell->teamid_ = currentMainTeamId;
    cell->setUpTeamChooseTableCell();
    return cell;
}

void TweetFind2ViewCell::setUpTeamChooseTableCell() {
    setFrame({0, 0, 250, kDrawerRowHeight});
    setBackgroundColor(ui::Color::clear());
    contentView().setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const ModelTeam* team = teammodel_ ? teammodel_->teamTeamMembersTeamInstance.get() : nullptr;

    iconimage_ = ui::make<ui::ImageView>(ui::Rect{15, 10, 40, 40});
    kr__makeRoundedWithRadius(*iconimage_, 20);
    showBadge(team ? team->teamImage : std::string());
    contentView().addSubview(iconimage_);

    name_ = setLabelWithFrame({70, 0, 135, 60}, widget::helveticaNeue(15), team ? team->teamName : std::string(),
                              ui::Color::black(), ui::TextAlignment::Left);
    contentView().addSubview(name_);

    // The mark goes on the main team's row alone. The name ends at x = 205, which leaves the space
    // from 218 to 236 free for it.
    if (teammodel_ && teamid_ == teammodel_->teamMembersTeamId) {
        drawerMark_ = ui::make<ui::ImageView>(ui::Rect{218, 21, 18, 18});
        drawerMark_->setImage(ui::Image::named(kDrawerMark));
        drawerMark_->setTag(kDrawerMarkTag);
        contentView().addSubview(drawerMark_);
    }
    contentView().layer().addSublayer(widget::ruleLayer({15, 59.5, 235, 0.5}, kLine));
}
