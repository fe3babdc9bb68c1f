// The team-page card: logo, name, area line, signature, the averages strip, the share area, the
// follow button and the join-state image.
#include <chrono>
#include <cstdio>

#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/team/TeamAverages.h"
#include "kivora/team/TeamView.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextLayout.h"

namespace {

// Builds the team card's view tree from one WrapperTeamAllInfo and turns taps on it into delegate
// calls. The factory stores the model before building, because the setup steps read their texts,
// ids and figures from it. The signature's height is measured first and pushes down whatever sits
// beneath it: the averages strip, the manager row and the container's bottom edge. The host's
// switches come after the build and may swap the share area for a single follow button. Tap
// targets hold the card weakly and the delegate is locked per tap, so a tap whose owner is gone
// sends nothing.
constexpr const char* kBackground = "user_backViewImage";
constexpr const char* kShareIcon = "icon_sharelineup_active";
constexpr const char* kFollowImage = "btn_follow";
constexpr const char* kFollowedImage = "btn_follow_negative";
constexpr double kShade = 0.45;
constexpr double kSignatureWidthInset = 130;
constexpr double kSignatureInset = 120;

// Pairs a caption with the TeamAverages getter that formats its figure, so the strip is laid out
// by one loop. The unit is kept apart from the figure because it is drawn in a smaller font; the
// age columns leave it empty.
struct AverageColumn {
    const char* title;
    std::string (TeamAverages::*value)() const;
    const char* unit;
};
// Array order is the order on screen, left to right. The spacing in setUpAverageUI is worked out
// for exactly four columns, so adding or removing an entry means changing the 280 and the 5 there
// too.
constexpr AverageColumn kAverageColumns[] = {
    {"平均年龄", &TeamAverages::averageAgeText, ""},
    {"年龄跨度", &TeamAverages::ageSpanText, ""},
    {"平均身高", &TeamAverages::averageHeightText, "m"},
    {"平均体重", &TeamAverages::averageWeightText, "kg"},
};

// The join-state picture by the viewer's state; nothing for 3, which is not tappable either.
const char* joinStateImage(std::int64_t myState) {
    // States outside 1 to 3, including 0 and negative values, fall through to the join picture, so
    // an unexpected state still offers joining.
    switch (myState) {
    case 1:
        return "btn_invite";
    case 2:
        return "btn_joinsent";
    case 3:
        return nullptr;
    default:
        return "btn_jointeam";
    }
}

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, double size) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(widget::helveticaNeue(size));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Left);
    return label;
}

// Puts the separator in only when both parts have text: "A" and "B" give "A | B", one alone stands
// by itself, and neither, or no team, gives an empty line.
std::string areaLine(const ModelTeam* team) {
    if (!team) return {};
    std::string area;
    if (const auto& location = team->locationTeamAreaInstance)
        area = location->areaName(LocationUtil::sharedParentLookup());
    const std::string pitch = team->pitchHomeFieldInstance ? team->pitchHomeFieldInstance->pitchName : "";
    if (!area.empty() && !pitch.empty()) return area + " | " + pitch;
    return area.empty() ? pitch : area;
}

}  // namespace

std::shared_ptr<TeamView> TeamView::initTeamDetailViewWithModel(std::shared_ptr<WrapperTeamAllInfo> model) {
    auto view = ui::make<TeamView>(ui::Rect{0, 0, widget::screenWidth(), kDetailBaseHeight});
    // The model has to be in place before the next call, which builds the whole tree from it and
    // would otherwise show a card without a team.
    view->model_ = std::move(model);
    view->setUpDetailPageTeamLogoView();
    return view;
}

std::string TeamView::teamIdText() const {
    // A missing model or team record reads as id 0, which gives the text "0". The 32 bytes hold
    // the longest 64-bit decimal, 20 characters, with its terminator.
    const auto* team = model_ ? model_->teamInfo.get() : nullptr;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(team ? team->teamId : 0));
    return text;
}

void TeamView::setUpDetailPageTeamLogoView() {
    const double w = bounds().width();
    const auto* team = model_ ? model_->teamInfo.get() : nullptr;
    const std::int64_t teamId = team ? team->teamId : 0;
    const std::string signature = team ? team->signature : std::string();
    // This height drives the layout below the signature: the averages start at s + 100, the
    // managers at s + 170, and the container ends at s + kDetailBaseHeight. The offsets must move
    // together if a row changes height.
    const double s = signatureHeight(signature, w - kSignatureInset);

    topTeamLogoTopView_ = ui::make<ui::View>(ui::Rect{0, 0, w, s + kDetailBaseHeight});
    addSubview(topTeamLogoTopView_);

    // Added first so that it lies behind everything else. It starts 20 points off the left edge,
    // ends at the right edge and reaches 35 points into the manager row, which begins at s + 170.
    bg_ = ui::make<ui::ImageView>(ui::Rect{-20, 0, w + 20, s + 205});
    bg_->setImage(ui::Image::named(kBackground));
    bg_->setContentMode(ui::ContentMode::ScaleAspectFill);
    bg_->setClipsToBounds(true);
    bg_->setTransform(ui::AffineTransform::scale(-1, 1));
    auto shade = ui::make<ui::Layer>();
    // Uses bounds, not frame: the shade lives in the image layer's own coordinates, and the
    // frame's -20 origin would shift it sideways.
    shade->setFrame(bg_->bounds());
    shade->setBackgroundColor(ui::Color::black());
    shade->setOpacity(kShade);
    bg_->layer().addSublayer(shade);
    topTeamLogoTopView_->addSubview(bg_);

    teamIcon_ = ui::make<ui::ImageView>(ui::Rect{20, 20, 70, 70});
    // 35 is half of the 70-point side, which makes the logo a circle.
    kr__makeRoundedWithRadius(*teamIcon_, 35);
    // A missing team was mapped to id 0 above, so inside this branch team is known to be non-null.
    // Id 0 also leaves the logo without a recognizer, so it cannot be tapped.
    if (teamId != 0) {
        setImageWithURLString(*teamIcon_, team->teamImage, ui::Image::named(kLogoPlaceholder));
        teamIcon_->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // The card owns the logo and the logo owns the recognizer; a strong target would close
        // that ring and keep the card alive.
        tap->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::teamClick);
        teamIcon_->addGestureRecognizer(tap);
    } else {
        teamIcon_->setImage(ui::Image::named(kLogoPlaceholder));
    }
    topTeamLogoTopView_->addSubview(teamIcon_);

    // Ends at w - 70, exactly where the follow button starts, so a long name does not run under
    // it.
    nameLabel_ = whiteLabel({110, 20, w - 180, 30}, 18);
    nameLabel_->setText(teamId != 0 ? team->teamName : std::string(kNoTeamName));
    topTeamLogoTopView_->addSubview(nameLabel_);

    areaLabel_ = whiteLabel({110, 50, w - 120, 20}, 13);
    areaLabel_->setText(areaLine(team));
    topTeamLogoTopView_->addSubview(areaLabel_);

    // Measured narrower than the card's height allows for, so the text keeps clear of the edge.
    ui::TextStyle style;
    style.font = ui::Font::systemFont(13);
    // An empty signature skips measuring and gets a zero-sized label. With both measurements
    // equal, 30 points remain between the label's bottom at 70 + s and the strip at s + 100.
    const ui::Size size = signature.empty()
                              ? ui::Size{0, 0}
                              : ui::TextLayout::measure(signature, style, {w - kSignatureWidthInset, 1000});
    signatureLabel_ = whiteLabel({110, 70, size.width, size.height}, 13);
    signatureLabel_->setNumberOfLines(0);
    signatureLabel_->setBackgroundColor(ui::Color::clear());
    signatureLabel_->setText(signature);
    topTeamLogoTopView_->addSubview(signatureLabel_);

    setUpAverageUI(s + 100);
    setUpMiddleTeamManagerView(s + 170);
    // Sharing is offered just for the viewer's main team. addFollowButton may take this area away
    // again later.
    if (teamId == ModelUser::shareUser()->teamUserBelongToMainTeamInstance()->teamId) setUpShareArea();
    // Has to follow the signature label's creation, since the image is placed from that label's
    // bottom edge.
    setUpJoinStateImage(signatureLabel_->frame().maxY());
}

void TeamView::setUpAverageUI(double top) {
    const double w = bounds().width();
    averageBackView_ = ui::make<ui::View>(ui::Rect{0, top, w, 70});
    averageBackView_->setBackgroundColor(ui::Color::clear());
    topTeamLogoTopView_->addSubview(averageBackView_);

    // Ages are worked out against the clock at build time and are not refreshed afterwards.
    // Without a model the default figures are shown.
    const TeamAverages figures =
        model_ ? TeamAverages::of(*model_, base::now()) : TeamAverages{};
    // Four columns of 70 leave five equal gaps. At a width of 320 the gap is 8 and the columns
    // start at 8, 86, 164 and 242, the last ending 8 points before the edge.
    const double gap = (w - 280) / 5;
    int i = 0;
    for (const auto& column : kAverageColumns) {
        const double x = 70 * i + gap * (i + 1);
        ++i;
        auto title = ui::make<ui::Label>(ui::Rect{x, 10, 70, 12});
        title->setFont(ui::Font::systemFont(12));
        title->setTextColor(ui::Color::rgb(199, 199, 199));
        title->setTextAlignment(ui::TextAlignment::Center);
        title->setText(column.title);
        averageBackView_->addSubview(title);

        ui::TextAttributes number;
        number.font = widget::helveticaNeue(21);
        number.color = ui::Color::white();
        ui::TextAttributes unit;
        unit.font = widget::helveticaNeue(9);
        unit.color = ui::Color::white();
        // The parentheses around the member access are required, because a call binds tighter than
        // the .* operator.
        ui::AttributedString text((figures.*column.value)(), number);
        text.append(ui::AttributedString(column.unit, unit));
        auto value = ui::make<ui::Label>(ui::Rect{x, title->frame().maxY() + 15, 70, 22});
        value->setTextAlignment(ui::TextAlignment::Center);
        value->setAttributedText(text);
        averageBackView_->addSubview(value);
    }
}

// The tappable area is 35 by 50 points around a 16-point icon, and the recognizer sits on the
// area, so a near miss of the icon still counts.
void TeamView::setUpShareArea() {
    const double w = bounds().width();
    shareArea_ = ui::make<ui::View>(ui::Rect{w - 50, 0, 35, 50});
    shareArea_->setUserInteractionEnabled(true);
    teamShareBtnImageView_ = ui::make<ui::ImageView>(ui::Rect{15, 15, 16, 16});
    teamShareBtnImageView_->setImage(ui::Image::named(kShareIcon));
    shareArea_->addSubview(teamShareBtnImageView_);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::teamShareBtnClicked);
    shareArea_->addGestureRecognizer(tap);
    topTeamLogoTopView_->addSubview(shareArea_);
}

// Prepares the image and keeps it in its field without adding it to a parent view; a host that
// wants it has to place it itself.
void TeamView::setUpJoinStateImage(double signatureBottom) {
    const double w = bounds().width();
    applyToJoinButtonImageView_ = ui::make<ui::ImageView>(ui::Rect{90, signatureBottom + 10, (w - 192) / 2, 25});
    kr__makeRoundedWithRadius(*applyToJoinButtonImageView_, 2);
    const char* picture = joinStateImage(model_ ? model_->myState : 0);
    // State 3 leaves a view with no picture and no recognizer, so the field is set but a tap does
    // nothing.
    if (!picture) return;
    applyToJoinButtonImageView_->setImage(ui::Image::named(picture));
    applyToJoinButtonImageView_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<TeamView>(self()), &TeamView::teamStateImageClicked);
    applyToJoinButtonImageView_->addGestureRecognizer(tap);
}

// Call this before setIsFollow: the button is created unselected here and does not look at an
// earlier isFollow_ value. Passing false records the flag and leaves an existing button in place.
void TeamView::setIsFromFind(bool isFromFind) {
    isFromFind_ = isFromFind;
    if (isFromFind) addFollowButton(false, &TeamView::attentionTeam);
}

// False leaves the button alone, so a card from the follows list, whose button is created
// selected, stays selected even if the record says not followed.
void TeamView::setIsFollow(bool isFollow) {
    isFollow_ = isFollow;
    if (isFollow && followBtn_) followBtn_->setSelected(true);
}

// Cards from the follows list start selected, so the first tap unfollows.
void TeamView::setFromAttention(bool fromAttention) {
    fromAttention_ = fromAttention;
    if (fromAttention) addFollowButton(true, &TeamView::attentionTeam1);
}

void TeamView::addFollowButton(bool selected, void (TeamView::*action)()) {
    // One follow button per card, whichever switch came first.
    if (followBtn_ || !topTeamLogoTopView_) return;
    // The button spans w - 70 to w - 15 and the share area w - 50 to w - 15, so they cannot share
    // the corner. Clearing both fields also makes the share icon's accessor report none.
    if (shareArea_) shareArea_->removeFromSuperview();
    shareArea_.reset();
    teamShareBtnImageView_.reset();
    const double w = bounds().width();
    followBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 70, 21, 55, 21});
    followBtn_->setBackgroundImage(ui::Image::named(kFollowImage), ui::ControlState::Normal);
    followBtn_->setBackgroundImage(ui::Image::named(kFollowedImage), ui::ControlState::Selected);
    followBtn_->setSelected(selected);
    followBtn_->addTarget(std::weak_ptr<TeamView>(self()), action, ui::ControlEvents::TouchUpInside);
    topTeamLogoTopView_->addSubview(followBtn_);
}

// Flips the button first and then tells the owner, so during the callback it already shows the new
// state. Without an owner the flip stays.
void TeamView::attentionTeam() {
    if (!followBtn_) return;
    const bool follow = !followBtn_->isSelected();
    followBtn_->setSelected(follow);
    auto d = delegate_.lock();
    if (!d) return;
    if (follow)
        d->followTeam(teamIdText());
    else
        d->unFollowTeam(teamIdText());
}

// Chooses the call from the state before the tap and flips last, so during the callback the button
// still shows the old state, unlike in attentionTeam.
void TeamView::attentionTeam1() {
    if (!followBtn_) return;
    const bool followed = followBtn_->isSelected();
    if (auto d = delegate_.lock()) {
        if (followed)
            d->unFollowTeam(teamIdText());
        else
            d->followTeam(teamIdText());
    }
    followBtn_->setSelected(!followed);
}

void TeamView::teamShareBtnClicked() {
    if (auto d = delegate_.lock()) d->teamShareClicked();
}

void TeamView::teamStateImageClicked() {
    // Logged before the delegate is looked up, so the tap is counted even when the owner is gone.
    kit::Services::analytics().event(kJoinAnalyticsEvent);
    if (auto d = delegate_.lock()) d->applyButtonClicked();
}
