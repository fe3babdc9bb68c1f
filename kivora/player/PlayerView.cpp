/*
 * Turns one player record into the page's tree of views and composes the share picture from it.
 * The factory blanks the record for a guest, then derives the shown texts and ratios, and only
 * then lays out the parts, so the layout code reads finished values from figures_. Vertical
 * positions are fixed offsets that depend on one another, while widths follow the view's bounds.
 * Taps run through closures that hold the view weakly and look up the delegate at the moment of
 * the tap. The share picture is drawn later from the header and statistics containers that the
 * build leaves behind.
 */
#include "kivora/player/PlayerView.h"

#include <algorithm>
#include <cstdio>

#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPlayerData.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr ui::Color kValueColor = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kMenuText = ui::Color::rgb(213, 213, 213);
constexpr ui::Color kSeparator = ui::Color::rgb(83, 82, 85);

// The pattern must hold exactly one floating-point conversion, since one double is all it is
// given. A result longer than 63 characters would be cut at the buffer's end, not written past it.
std::string format(const char* fmt, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

// Both counts are printed as they come, so 5 and 4 give "5场/4场" even though rate() holds the
// matching bar at 1.
std::string games(std::int64_t a, std::int64_t b) { return std::to_string(a) + "场/" + std::to_string(b) + "场"; }

// Share of `part` in `whole`: 0 without a whole, never past 1.
float rate(std::int64_t part, std::int64_t whole) {
    // Catches a negative whole as well as zero, so the division below has a positive divisor.
    if (whole <= 0) return 0;
    // The casts come before the division because whole numbers would divide 3 by 4 to 0 instead of
    // 0.75. The clamp turns 5 of 4 from 1.25 into 1 and lifts a negative part to 0.
    return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size, ui::Color color,
                                 ui::TextAlignment align = ui::TextAlignment::Center) {
    auto l = ui::make<ui::Label>(frame);
    l->setText(text);
    l->setFont(widget::helveticaNeue(size));
    l->setTextColor(color);
    l->setTextAlignment(align);
    return l;
}

// A value with its unit in the small size.
ui::AttributedString withUnit(const std::string& value, const std::string& unit) {
    // The two runs differ in size alone: the value at 21 points, the unit at 12, in one colour, so
    // "1.78" and "m" can share one label.
    ui::TextAttributes big{.font = widget::helveticaNeue(21), .color = kValueColor};
    ui::TextAttributes small{.font = widget::helveticaNeue(12), .color = kValueColor};
    ui::AttributedString s(value, big);
    s.append(ui::AttributedString(unit, small));
    return s;
}

std::shared_ptr<ui::View> panel(const ui::Rect& frame) {
    auto v = ui::make<ui::View>(frame);
    v->setBackgroundColor(widget::colors::kRow);
    return v;
}

}  // namespace

// Adds no subviews here, because the tap closures need self(), and that needs a shared_ptr owner
// which does not exist while a constructor runs. The factory calls build() once the owner is
// there.
PlayerView::PlayerView(const ui::Rect& frame) : BaseViewFromXib(frame) {}

// Valid only while a shared_ptr owns the view. The closures turn the result into a weak_ptr, so
// keep it out of members and captures.
std::shared_ptr<PlayerView> PlayerView::self() { return std::static_pointer_cast<PlayerView>(shared_from_this()); }

// Works on the record alone and touches no view. The wrapper, its user data and its statistics may
// each be missing on their own, and the values read from the missing part then fall back to 0.
PlayerView::Figures PlayerView::figuresFor(const WrapperAdvanceUser* user, bool viewerLoggedIn, base::Date now) {
    Figures f;
    const ModelUser* data = user ? user->data.get() : nullptr;
    const ModelPlayerData* stats = user ? user->playerData.get() : nullptr;
    const std::int64_t height = data ? data->userHeight : 0;
    const std::int64_t weight = data ? data->userWeight : 0;
    // A guest gets "0" without the birthday being read. This check is needed because the blanking
    // in the factory leaves userBirthday in the record.
    f.age = viewerLoggedIn ? BaseViewFromXib::ageWithDateOfBirth(data ? data->userBirthday : std::nullopt, now) : "0";
    auto util = LocationUtil::shareInstance();
    f.position = util ? util->getPositionTitleByPositonId(data ? data->position : 0) : "";
    // The record keeps centimetres: 178 becomes 1.78, shown as "1.78", and also serves as the
    // metres in the BMI below.
    const float h = static_cast<float>(height) / 100.0f;
    f.height = format("%.2f", h);
    f.weight = std::to_string(weight);
    // The weight in kilograms over the square of the height: 70 / (1.78 * 1.78) is about 22.09,
    // shown as "22.1". Without a height the division would give infinity or no number at all, so
    // the text is "0".
    f.bmi = height != 0 ? format("%.1f", static_cast<float>(weight) / (h * h)) : "0";
    f.goals = std::to_string(stats ? stats->goalCount : 0);
    f.assists = std::to_string(stats ? stats->assists : 0);
    f.yellow = std::to_string(stats ? stats->yellowCard : 0);
    f.red = std::to_string(stats ? stats->redCard : 0);
    // One attendance count feeds both rates, against different wholes. With 6 attended, 10 matches
    // and 8 signups, activity is "6场/10场" with a bar at 0.6, and attendance is "6场/8场" with a bar
    // at 0.75.
    const std::int64_t attended = user ? user->mainTeamAttendCount : 0;
    const std::int64_t matches = user ? user->mainTeamMatchCount : 0;
    const std::int64_t signups = user ? user->mainTeamSignupCount : 0;
    f.activity = games(attended, matches);
    f.attendance = games(attended, signups);
    f.activityProgress = rate(attended, matches);
    f.attendanceProgress = rate(attended, signups);
    return f;
}

// The order matters here: the record is stored, blanked for a guest, turned into figures and then
// laid out. The built height of 602 is the bottom edge of the own rows, 516 + 86.
std::shared_ptr<PlayerView> PlayerView::initPersonalViewWithUserModel(std::shared_ptr<WrapperAdvanceUser> user) {
    auto view = ui::make<PlayerView>(ui::Rect{0, 0, widget::screenWidth(), kBuiltHeight});
    view->user_ = std::move(user);
    const auto viewer = ModelUser::shareUser();
    const bool loggedIn = viewer && viewer->isLogined();
    // A guest sees no personal details: blanked in the shared record itself.
    if (!loggedIn && view->user_ && view->user_->data) {
        // The reference reaches the record the caller also holds, and nothing here puts the old
        // values back. Height and weight of 0 later read as "0.00" and "0", and the BMI as "0".
        // The name becomes a space, not an empty text.
        auto& d = *view->user_->data;
        d.userName = " ";
        d.userSignature.clear();
        d.userHeight = d.userWeight = d.position = 0;
    }
    // Has to follow the blanking, since it reads the same height, weight and position, and has to
    // precede build(), which copies the texts into labels.
    view->figures_ = figuresFor(view->user_.get(), loggedIn);
    view->build(loggedIn, viewer ? viewer->usersId : 0);
    return view;
}

void PlayerView::build(bool viewerLoggedIn, std::int64_t viewerId) {
    const double w = bounds().width();
    setBackgroundColor(widget::colors::kBackground);
    const ModelUser* data = user_ ? user_->data.get() : nullptr;
    // A missing record and a missing viewer both count as id 0 and therefore match. Such a page
    // still gets the own rows, whose taps then lead to the login, but no share button, because
    // that also asks for a logged-in viewer.
    const bool own = (data ? data->usersId : 0) == viewerId;

    // Starts at 237 + 70 + 12 = 319 and ends at 319 + 197 = 516, where buildOwnRows() puts its
    // panel. It must exist before buildStatistics() adds the panels to it.
    shareBackView_ = ui::make<ui::View>(ui::Rect{0, kHeaderHeight + kMenuHeight + 12, w, kStatsHeight});
    shareBackView_->setBackgroundColor(widget::colors::kBackground);
    addSubview(shareBackView_);
    buildStatistics();
    buildHeaderArea(viewerLoggedIn, own && viewerLoggedIn);
    buildMenu(viewerLoggedIn);
    if (own) buildOwnRows(viewerLoggedIn);
}

void PlayerView::buildHeaderArea(bool viewerLoggedIn, bool shareable) {
    const double w = bounds().width();
    const ModelUser* data = user_ ? user_->data.get() : nullptr;
    headerBackView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kHeaderHeight});
    headerBackView_->setBackgroundColor(ui::Color::clear());
    auto back = ui::make<ui::ImageView>(headerBackView_->bounds());
    back->setImage(ui::Image::named("user_backViewImage"));
    // One background serves headers of several heights: fill and crop, never stretch.
    back->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Filling lets the picture reach past the frame on one axis; without clipping it would spill
    // over the menu or the page's sides.
    back->setClipsToBounds(true);
    headerBackView_->addSubview(back);
    addSubview(headerBackView_);

    icon_ = ui::make<ui::ImageView>(ui::Rect{w / 2 - 37, 15, 75, 75});
    kr__makeRoundedWithRadius(*icon_, 37);
    setImageWithURLString(*icon_, data ? std::optional<std::string>(data->userImage) : std::nullopt,
                          ui::Image::named(kAvatarPlaceholder));
    icon_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The view owns the icon, and the icon's recognizer holds this closure. A strong pointer in it
    // would close the circle and keep the view alive for good.
    std::weak_ptr<PlayerView> weak = self();
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->tapAvatar();
    });
    icon_->addGestureRecognizer(tap);
    headerBackView_->addSubview(icon_);

    if (shareable) {
        // The tap area is 50 by 50 around a 16 point icon, centred across by 17 + 16 + 17. On a
        // width of 375 the icon spans 342 to 358, but touches count from 325.
        shareArea_ = ui::make<ui::View>(ui::Rect{w - 50, 15, 50, 50});
        shareIcon_ = ui::make<ui::ImageView>(ui::Rect{17, 0, 16, 16});
        shareIcon_->setImage(ui::Image::named("icon_sharelineup_active"));
        shareArea_->addSubview(shareIcon_);
        auto shareTap = ui::make<ui::TapGestureRecognizer>();
        shareTap->addTarget([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->composeSharePicture();
        });
        shareArea_->addGestureRecognizer(shareTap);
        headerBackView_->addSubview(shareArea_);
    }

    // Stays empty when the record, the location helper or the location itself is missing, so the
    // label below is built either way.
    std::string area;
    if (data) {
        if (auto util = LocationUtil::shareInstance())
            if (auto location = util->locationWithLocationId(data->userAreaId))
                area = location->areaName(LocationUtil::sharedParentLookup());
    }
    name_ = label({0, 105, w, 25}, data ? data->userName : "", 18, ui::Color::white());
    area_ = label({0, 130, w, 20}, area, 10, kValueColor);
    signature_ = label({0, 150, w, 20}, data ? data->userSignature : "", 10, kValueColor);
    headerBackView_->addSubview(name_);
    headerBackView_->addSubview(area_);
    headerBackView_->addSubview(signature_);

    const char* captions[] = {"年龄", "位置", "身高", "体重", "BMI"};
    const double col = w / 5;
    // Height and weight carry a unit and go in as attributed text; the other columns are plain. On
    // a width of 375 a column is 75 wide.
    for (int i = 0; i < 5; ++i) {
        headerBackView_->addSubview(label({col * i, 180, col, 15}, captions[i], 12, kCaptionColor));
        auto value = label({col * i, 203, col, 25}, "", 21, kValueColor);
        if (i == 0) value->setText(figures_.age);
        if (i == 1) value->setText(figures_.position);
        if (i == 2) value->setAttributedText(withUnit(figures_.height, "m"));
        if (i == 3) value->setAttributedText(withUnit(figures_.weight, "kg"));
        if (i == 4) value->setText(figures_.bmi);
        headerBackView_->addSubview(value);
    }
    (void)viewerLoggedIn;
}

void PlayerView::buildMenu(bool viewerLoggedIn) {
    const double w = bounds().width();
    topMenuBackView_ = panel({0, kHeaderHeight, w, kMenuHeight});
    addSubview(topMenuBackView_);
    // One row of the menu table. The icon has its own width because the pictures differ, and the
    // action is a delegate method picked by pointer, so one loop can wire the buttons.
    struct Cell {
        const char* icon;
        double iconWidth;
        const char* title;
        void (PlayerViewDelegate::*action)();
        bool needsLogin;
    };
    static const Cell cells[] = {
        {"User_team", 20, "球队", &PlayerViewDelegate::allTeamClick, true},
        {"User_ schedule", 18, "日程", &PlayerViewDelegate::gameClick, true},
        {"User_calendar", 19, "相册", &PlayerViewDelegate::playerAlbumClcik, false},
    };
    const double cw = w / 3;
    std::weak_ptr<PlayerView> weak = self();
    for (int i = 0; i < 3; ++i) {
        const Cell& c = cells[i];
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{cw * i, 0, cw, kMenuHeight});
        auto icon = ui::make<ui::ImageView>(ui::Rect{cw / 2 - c.iconWidth / 2, 15, c.iconWidth, 18});
        icon->setImage(ui::Image::named(c.icon));
        // Icon and text lie on top of the button; if they took touches, a tap on them would not
        // reach it.
        icon->setUserInteractionEnabled(false);
        button->addSubview(icon);
        auto text = label({0, 35, cw, 28}, c.title, 12, kMenuText);
        text->setUserInteractionEnabled(false);
        button->addSubview(text);
        // The choice is made once, at build time. A viewer who logs in later keeps the login
        // action until a new view is built, which the controller does after its next profile
        // request.
        const auto action = (c.needsLogin && !viewerLoggedIn) ? &PlayerViewDelegate::showLogin : c.action;
        // Between build and tap both the view and its delegate may have gone, so each is locked
        // afresh and a tap without them does nothing.
        button->addTarget(
            [weak, action](ui::Control&) {
                auto s = weak.lock();
                if (!s) return;
                if (auto d = s->delegate_.lock()) ((*d).*action)();
            },
            ui::ControlEvents::TouchUpInside);
        topMenuBackView_->addSubview(button);
    }
    // 42 points high from 14 centres the line in the 70 point menu: 14 + 42 + 14.
    auto sep1 = ui::make<ui::View>(ui::Rect{cw - 0.5, 14, 0.5, 42});
    auto sep2 = ui::make<ui::View>(ui::Rect{2 * cw - 0.3, 14, 0.5, 42});
    sep1->setBackgroundColor(kSeparator);
    sep2->setBackgroundColor(kSeparator);
    topMenuBackView_->addSubview(sep1);
    topMenuBackView_->addSubview(sep2);
}

// The two panels take up kStatsHeight exactly: 70, a gap of 12, then 103 and 12 left below, 197 in
// all. composeSharePicture() relies on that height.
void PlayerView::buildStatistics() {
    const double w = bounds().width();
    auto info = panel({6, 0, w - 12, 70});
    kr__addBottomShadow(*info);
    const std::string values[] = {figures_.goals, figures_.assists, figures_.yellow, figures_.red};
    const char* captions[] = {"进球", "助攻", "黄牌", "红牌"};
    const double col = (w - 12) / 4;
    for (int i = 0; i < 4; ++i) {
        info->addSubview(label({col * i, 15, col, 25}, values[i], 18, ui::Color::white()));
        info->addSubview(label({col * i, 45, col, 15}, captions[i], 12, widget::colors::kCaption));
    }
    shareBackView_->addSubview(info);

    auto rates = panel({6, 82, w - 12, 103});
    kr__addBottomShadow(*rates);
    // The panel is w - 12 wide and keeps 20 points free on either side, which leaves w - 52 for
    // the bars.
    const double e = w - 52;
    rates->addSubview(label({20, 15, e / 2, 15}, "活跃度", 13, kCaptionColor, ui::TextAlignment::Left));
    rates->addSubview(label({e / 2 + 20, 15, e / 2, 15}, figures_.activity, 13, ui::Color::white(),
                            ui::TextAlignment::Right));
    activityBar_ = KivoraProgressBar::initProgressBarWithFrame({20, 42, e, 3.5}, widget::colors::kAccent,
                                                               figures_.activityProgress);
    rates->addSubview(activityBar_);
    // Gives 57.5. The second bar then lies at 84.5 and ends at 88, leaving 15 points to the
    // panel's edge at 103, as much as above the first caption.
    const double y2 = 42 + 3.5 + 12;
    rates->addSubview(label({20, y2, e / 2, 15}, "赴约率", 13, kCaptionColor, ui::TextAlignment::Left));
    rates->addSubview(label({e / 2 + 20, y2, e / 2, 15}, figures_.attendance, 13, ui::Color::white(),
                            ui::TextAlignment::Right));
    attendanceBar_ = KivoraProgressBar::initProgressBarWithFrame({20, y2 + 15 + 12, e, 3.5}, widget::colors::kAccent,
                                                                 figures_.attendanceProgress);
    rates->addSubview(attendanceBar_);
    shareBackView_->addSubview(rates);
}

void PlayerView::buildOwnRows(bool viewerLoggedIn) {
    const double w = bounds().width();
    // 516 is the end of the statistics, written out here, so a change to the header, menu or
    // statistics height must be carried over to it. Two rows of 43 make the 86.
    bottomButtonView_ = panel({6, 516, w - 12, 86});
    kr__addBottomShadow(*bottomButtonView_);
    const double rw = w - 12;
    struct Row {
        const char* icon;
        const char* title;
        void (PlayerViewDelegate::*action)();
    };
    static const Row rows[] = {{"User_share", "推荐给球友", &PlayerViewDelegate::inviteFriendClicked},
                               {"UserSet_guide", "新手教程", &PlayerViewDelegate::userGuideClicked}};
    std::weak_ptr<PlayerView> weak = self();
    for (int i = 0; i < 2; ++i) {
        auto row = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 43.0 * i, rw, 43});
        auto icon = ui::make<ui::ImageView>(ui::Rect{15, 11, 20, 20});
        icon->setImage(ui::Image::named(rows[i].icon));
        auto text = label({45, 11, rw - 70, 20}, rows[i].title, 13, ui::Color::white(), ui::TextAlignment::Left);
        auto arrow = ui::make<ui::ImageView>(ui::Rect{rw - 22, 15, 7, 12});
        arrow->setImage(ui::Image::named("icon_more"));
        // The casts give the braced list one element type; icon, text and arrow are pointers to
        // different classes and could not be deduced together.
        for (auto v : {std::static_pointer_cast<ui::View>(icon), std::static_pointer_cast<ui::View>(text),
                       std::static_pointer_cast<ui::View>(arrow)}) {
            v->setUserInteractionEnabled(false);
            row->addSubview(v);
        }
        const auto action = viewerLoggedIn ? rows[i].action : &PlayerViewDelegate::showLogin;
        row->addTarget(
            [weak, action](ui::Control&) {
                auto s = weak.lock();
                if (!s) return;
                if (auto d = s->delegate_.lock()) ((*d).*action)();
            },
            ui::ControlEvents::TouchUpInside);
        bottomButtonView_->addSubview(row);
    }
    auto line = ui::make<ui::View>(ui::Rect{45, 43, rw - 57, 0.5});
    line->setBackgroundColor(widget::colors::kSecondary);
    bottomButtonView_->addSubview(line);
    addSubview(bottomButtonView_);
}

// May be called again: the earlier follow button is taken off before a new one is made, and the
// share area is already gone. Call setFromAttention() first, because the button's state reads that
// flag here.
void PlayerView::changeSubViews(const std::string& userId, std::int32_t follow) {
    userId_ = userId;
    if (shareArea_) shareArea_->removeFromSuperview();
    shareArea_.reset();
    shareIcon_.reset();
    if (followBtn_) followBtn_->removeFromSuperview();
    const double w = bounds().width();
    followBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 70, 21, 55, 21});
    followBtn_->setBackgroundImage(ui::Image::named("btn_follow"), ui::ControlState::Normal);
    followBtn_->setBackgroundImage(ui::Image::named("btn_follow_negative"), ui::ControlState::Selected);
    // A follow value of 1 selects the button, and so does a page opened from the attention list,
    // whatever the value says.
    followBtn_->setSelected(follow == 1 || fromAttention_);
    std::weak_ptr<PlayerView> weak = self();
    followBtn_->addTarget([weak](ui::Control&) {
        if (auto s = weak.lock()) s->tapFollow();
    }, ui::ControlEvents::TouchUpInside);
    if (headerBackView_) headerBackView_->addSubview(followBtn_);
}

// Flips the button before the delegate is told, so the tap shows at once. The controller sets it
// back when the server refuses.
void PlayerView::tapFollow() {
    if (!followBtn_) return;
    auto d = delegate_.lock();
    const std::string id = userId_;
    if (followBtn_->isSelected()) {
        followBtn_->setSelected(false);
        if (d) d->unFollowPlayer(id);
    } else {
        followBtn_->setSelected(true);
        if (d) d->followPlayer(id);
    }
}

void PlayerView::tapAvatar() {
    if (auto d = delegate_.lock(); d && icon_) d->iconClick(icon_->image());
}

void PlayerView::composeSharePicture() {
    if (!headerBackView_ || !shareBackView_) return;
    // The icon lies inside the header that is about to be drawn and would otherwise appear in the
    // picture. It returns before the delegate gets the image.
    if (shareIcon_) shareIcon_->setHidden(true);
    const double w = bounds().width();
    // Head and tail pictures keep their proportion to a width of 750: a view 375 wide gets 40 and
    // 100 points.
    const double head = w * 80 / 750;
    const double tail = w * 200 / 750;
    // The menu is left out of the picture. Its 70 points plus 103 and 24 add up to the 197 of the
    // statistics, so on a width of 375 the height is 40 + 237 + 197 + 100 = 574. The tail starts
    // at head + 434, right below the statistics.
    const double height = head + kHeaderHeight + kMenuHeight + 103 + 24 + tail;
    double scale = widget::screenScale();
    if (scale <= 0) scale = 1;
    shareContainer_ = ui::make<ui::View>(ui::Rect{0, 0, w, height});
    shareContainer_->setBackgroundColor(widget::colors::kBackground);
    auto headImage = ui::make<ui::ImageView>(ui::Rect{0, 0, w, head});
    headImage->setImage(ui::Image::named(kShareHead));
    shareContainer_->addSubview(headImage);
    auto tailImage = ui::make<ui::ImageView>(ui::Rect{0, head + 434, w, tail});
    tailImage->setImage(ui::Image::named(kShareTail));
    shareContainer_->addSubview(tailImage);
    auto header = ui::make<ui::ImageView>(ui::Rect{0, head, w, kHeaderHeight});
    // The header is drawn into an image and not moved into the container, because a view has one
    // superview and the page would lose its header.
    header->setImage(ui::Renderer::render(headerBackView_->layer(), {w, kHeaderHeight}, scale, ui::Color::black()));
    shareContainer_->addSubview(header);
    auto stats = ui::make<ui::ImageView>(ui::Rect{0, head + kHeaderHeight, w, kStatsHeight});
    stats->setImage(ui::Renderer::render(shareBackView_->layer(), {w, kStatsHeight}, scale, ui::Color::black()));
    shareContainer_->addSubview(stats);
    auto picture = ui::Renderer::render(shareContainer_->layer(), {w, height}, scale, ui::Color::black());
    if (shareIcon_) shareIcon_->setHidden(false);
    if (auto d = delegate_.lock()) d->sharePersonalInfoWithImage(picture);
}
