/*
 * Fills one reusable team row from either of two sources. cellWithTabelView supplies a row with
 * its views in place; setTeamModel keeps a discovered team and shows it through setdata, while
 * setUpCell shows a search result directly. Both go through showCommon for the shared views and
 * then differ in the from label and follow button. setdata reads the section type, and setting
 * that type redraws nothing, so it has to be set before the model. A tap on the follow button
 * marks it and reports the team id and the row number.
 */
#include "kivora/team/FindTeamTableViewCell.h"

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kFindRowBackground = ui::Color::rgb(31, 30, 32);
constexpr ui::Color kFindSoftText = ui::Color::rgb(153, 153, 153);

std::shared_ptr<ui::Label> findLabel(const ui::Rect& frame, double size, const ui::Color& color) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    return l;
}

}  // namespace

// Builds no views, so a row made directly, without cellWithTabelView, has null view pointers and
// cannot be filled.
FindTeamTableViewCell::FindTeamTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}
FindTeamTableViewCell::~FindTeamTableViewCell() = default;

std::shared_ptr<FindTeamTableViewCell> FindTeamTableViewCell::cellWithTabelView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<FindTeamTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    // The lambda makes the row first and builds its views second, because buildInterfaceFileViews
    // calls shared_from_this and needs a shared_ptr to own the row already.
    auto cell = objectOfInterfaceFile<FindTeamTableViewCell>(kInterfaceFile, InterfaceFileEnd::Last, [] {
        auto built = ui::make<FindTeamTableViewCell>();
        built->buildInterfaceFileViews();
        return built;
    });
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setUserInteractionEnabled(true);
    return cell;
}

std::string FindTeamTableViewCell::areaName(std::int64_t areaId) {
    // The name stays empty if the location service, the location or its name is missing, so a
    // single check below covers all three.
    std::string name;
    if (auto util = LocationUtil::shareInstance())
        if (auto location = util->locationWithLocationId(areaId))
            name = location->areaName(LocationUtil::sharedParentLookup());
    // The literal text (null) is treated as a missing name too, so it never reaches the screen.
    if (name.empty() || name == "(null)") name = kNoArea;
    return name;
}

std::string FindTeamTableViewCell::areaText(std::int64_t areaId) { return kAreaPrefix + areaName(areaId); }

// The interface file's views: the round logo on the left, name and area beside it, the member
// badge under the name, the from label and the follow button on the right.
void FindTeamTableViewCell::buildInterfaceFileViews() {
    const double w = widget::screenWidth();
    setFrame({0, 0, w, kHeight});
    setBackgroundColor(kFindRowBackground);
    contentView().setBackgroundColor(kFindRowBackground);
    teamIconImageView_ = ui::make<ui::ImageView>(ui::Rect{15, 10, 60, 60});
    teamNameLabel_ = findLabel({85, 10, w - 170, 20}, 15, ui::Color::white());
    teamHeadCountBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{85, 33, 90, 16});
    teamHeadCountBtn_->titleLabel()->setFont(widget::helveticaNeue(11));
    teamHeadCountBtn_->setTitleColor(widget::colors::kAccent, ui::ControlState::Normal);
    // This button serves only as a label with a title, so it takes no touches of its own.
    teamHeadCountBtn_->setUserInteractionEnabled(false);
    // Lined up with the name and the area above and below it.
    teamHeadCountBtn_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    teamArePlace_ = findLabel({85, 53, w - 170, 16}, 12, kFindSoftText);
    fromLabel_ = findLabel({w - 95, 12, 85, 16}, 11, kFindSoftText);
    fromLabel_->setTextAlignment(ui::TextAlignment::Right);
    attentionButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 70, 40, 55, 21});
    attentionButton_->setBackgroundImage(ui::Image::named(kFollowImage), ui::ControlState::Normal);
    attentionButton_->setBackgroundImage(ui::Image::named(kFollowedImage), ui::ControlState::Selected);
    // The row holds the button, so the button gets only a weak reference back; a strong one would
    // keep both alive for good.
    const std::weak_ptr<FindTeamTableViewCell> weak =
        std::static_pointer_cast<FindTeamTableViewCell>(shared_from_this());
    attentionButton_->addTarget(weak, &FindTeamTableViewCell::attentionBtnClick, ui::ControlEvents::TouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             teamIconImageView_, teamNameLabel_, teamHeadCountBtn_, teamArePlace_, fromLabel_, attentionButton_})
        contentView().addSubview(v);
}

void FindTeamTableViewCell::setTeamModel(std::shared_ptr<FindTeamModel> team) {
    teamModel_ = std::move(team);
    setdata();
}

// Sets the views that both kinds of team share. It writes each of them every time, so nothing from
// the row's previous team remains in them.
void FindTeamTableViewCell::showCommon(const std::string& name, std::int64_t members, const std::string& image,
                                       std::int64_t areaId) {
    teamNameLabel_->setText(name);
    teamHeadCountBtn_->setTitle(kMemberCountPrefix + std::to_string(members) + kMemberCountSuffix,
                                ui::ControlState::Normal);
    // Half the logo's height of 60 gives a radius of 30, which turns the square into a circle.
    kr__makeRoundedWithRadius(*teamIconImageView_, teamIconImageView_->frame().size.height / 2);
    setImageWithURLString(*teamIconImageView_, image, ui::Image::named(kLogoPlaceholder));
    teamArePlace_->setText(areaText(areaId));
}

void FindTeamTableViewCell::setdata() {
    // Stands in when no model is set, so the row shows default values instead of reading through
    // null. It must be declared before the reference that may bind to it.
    const FindTeamModel empty;
    const FindTeamModel& team = teamModel_ ? *teamModel_ : empty;
    showCommon(team.teamName, team.memberCount, team.teamImage, team.teamAreaId);
    const bool recommended = sectionType_ == 0;
    // Set both ways, not just hidden, because a reused row may come from a section of the other
    // kind.
    fromLabel_->setHidden(!recommended);
    attentionButton_->setHidden(!recommended);
    if (recommended) {
        fromLabel_->setText(kFromPrefix + team.fromWhere);
        attentionButton_->setSelected(team.isFollow != 0);
    }
}

// Hides the label and button whatever the section type is, and leaves teamModel_ as it was, so
// teamModel() does not describe the team shown here.
void FindTeamTableViewCell::setUpCell(const ModelSearchTeamInfo& team) {
    attentionButton_->setHidden(true);
    fromLabel_->setHidden(true);
    showCommon(team.teamName, team.memberCount, team.teamImage, team.teamAreaId);
}

// Works one way only: a team already marked as followed is ignored, so repeated taps report once.
// The mark is set before the delegate is looked up and stays even without one. The model's
// isFollow is not changed here, so the next setdata shows the model's value.
void FindTeamTableViewCell::attentionBtnClick() {
    if (attentionButton_->isSelected()) return;
    attentionButton_->setSelected(true);
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // The delegate hears the team id first and the row number second. Without a kept model the id
    // is the text 0.
    delegate->followTeam(std::to_string(teamModel_ ? teamModel_->teamId : 0));
    delegate->returnTeamRowNum(rowNum_);
}
