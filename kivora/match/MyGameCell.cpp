#include "kivora/match/MyGameCell.h"

#include <numbers>

#include "base/DateFormatter.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressBar.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Layer.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr std::int64_t kActivity = 128;
constexpr std::int64_t kGame = 7;
constexpr ui::Color kCard = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kName = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kGreyText = ui::Color::rgb(151, 151, 151);
constexpr ui::Color kFigureCaption = ui::Color::rgb(153, 153, 153);
constexpr const char* kLogoPlaceholder = "icon_team_nil";
constexpr const char* kUndecided = "待定";

std::string orUndecided(const std::string& text) { return text.empty() ? kUndecided : text; }

std::string formatted(const char* pattern, const std::optional<base::Date>& date) {
    return date ? base::DateFormatter(pattern).format(*date) : std::string();
}

std::string printed(const char* format, long long a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string printed(const char* format, long long a, long long b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

void rule(ui::View& parent, const ui::Rect& frame) {
    parent.layer().addSublayer(widget::ruleLayer(frame, widget::colors::kSecondary));
}

// What one sign-up area shows for the user's answer.
struct SignCaptions {
    std::string pend, sign, leave;
    bool pendOn = false, signOn = false, leaveOn = false;
};

bool answeredSignUp(std::int64_t state) { return state != 1 && state != 2 && state != 3 && state != 404; }

SignCaptions captionsFor(const ModelMatch& m, bool homeGameBuild, bool redraw) {
    SignCaptions c;
    const std::int64_t s = m.userState;
    // An unknown answer shows as undecided.
    c.pendOn = s == 1 || (s != 0 && s != 2 && s != 3 && s != 4 && s != 404);
    c.pend = c.pendOn ? "已待定" : "待定";
    c.leaveOn = s == 2 || s == 3;
    c.leave = c.leaveOn ? "已请假" : "请假";
    c.signOn = answeredSignUp(s);
    if (!c.signOn) {
        c.sign = "报名";
    } else if (redraw) {
        const auto limit = m.upperLimitOfMember;
        c.sign = limit >= 1 && m.signUpCount > limit ? printed("排队：前面%lld人", m.signUpCount - limit - 1) : "已报名";
    } else if (homeGameBuild && m.upperLimitOfMember >= 1) {
        if (m.lineBefore != 0)
            c.sign = printed("排队：前面%lld人", m.lineBefore);
        else
            c.sign = s == 0 ? "已报名" : printed("排队：前面%lld人", 0);
    } else {
        c.sign = "已报名";
    }
    return c;
}

std::string signUpCountText(const ModelMatch& m, bool withLimit) {
    if (withLimit && m.upperLimitOfMember >= 1) return printed("%lld／%lld", m.signUpCount, m.upperLimitOfMember);
    return printed("%lld", m.signUpCount);
}

}  // namespace

MyGameCell::MyGameCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<ModelMatch> match,
                       Layout layout)
    : BaseTableViewCell(style, std::move(reuseIdentifier)),
      layout_(layout),
      model_(match ? std::move(match) : std::make_shared<ModelMatch>()) {}

std::shared_ptr<MyGameCell> MyGameCell::initMainPageScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier,
                                                                          std::shared_ptr<ModelMatch> match) {
    auto cell = std::make_shared<MyGameCell>(style, reuseIdentifier, std::move(match), Layout::MainPageSchedule);
    cell->build();
    return cell;
}

std::shared_ptr<MyGameCell> MyGameCell::initMainPageHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier,
                                                                         std::shared_ptr<ModelMatch> match) {
    auto cell = std::make_shared<MyGameCell>(style, reuseIdentifier, std::move(match), Layout::MainPageHistory);
    cell->build();
    return cell;
}

bool MyGameCell::isActivity() const { return model_->matchType == kActivity; }

std::shared_ptr<MyGameCell> MyGameCell::self() { return std::static_pointer_cast<MyGameCell>(shared_from_this()); }

template <class Method>
void MyGameCell::onTap(ui::View& view, Method method) {
    view.setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<MyGameCell>(self()), method);
    view.addGestureRecognizer(tap);
}

std::shared_ptr<ui::Label> MyGameCell::addLabel(ui::View& parent, const ui::Rect& frame, double size,
                                                const std::string& text) {
    auto label = ui::make<ui::Label>(frame);
    label->setFont(widget::font("HelveticaNeue", size));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(text);
    parent.addSubview(label);
    return label;
}

void MyGameCell::build() {
    w_ = widget::screenWidth() - 10;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView().setBackgroundColor(widget::colors::kBackground);
    const bool activity = isActivity();
    card_ = ui::make<ui::View>(ui::Rect{0, 0, w_, activity ? 180.0 : 195.0});
    card_->setBackgroundColor(kCard);
    card_->layer().setCornerRadius(2.5);
    card_->setClipsToBounds(true);
    contentView().addSubview(card_);

    const bool past = layout_ == Layout::MainPageHistory;
    if (activity)
        buildActivityTop();
    else
        buildGameTop(past);
    if (!past) {
        buildSignArea(activity ? 80 : 95);
        onTap(*top_, &MyGameCell::topTapped);
    } else {
        if (activity)
            buildPastActivityMiddle();
        else
            buildPastGameMiddle();
        onTap(*top_, &MyGameCell::topTapped);
    }
}

void MyGameCell::buildGameTop(bool past) {
    const ModelMatch& m = *model_;
    top_ = ui::make<ui::View>(ui::Rect{0, 0, w_, 95});
    top_->setBackgroundColor(kCard);
    card_->addSubview(top_);
    const double nameHeight = past ? 20 : 25;
    const struct {
        double x;
        const std::string& image;
        const std::string& name;
    } teams[] = {{w_ / 6 - 20, m.teamAimage, m.teamAname}, {5 * w_ / 6 - 20, m.teamBimage, m.teamBname}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto logo = ui::make<ui::ImageView>(ui::Rect{teams[i].x, 15, 40, 40});
        logo->layer().setCornerRadius(6);
        logo->setClipsToBounds(true);
        setImageWithURLString(*logo, teams[i].image, ui::Image::named(kLogoPlaceholder));
        top_->addSubview(logo);
        auto name = addLabel(*top_, {i == 0 ? 0 : 2 * w_ / 3, 60, w_ / 3, nameHeight}, 13, orUndecided(teams[i].name));
        name->setTextColor(kName);
    }
    rule(*top_, {15, 94.5, w_ - 30, 0.5});
    if (past)
        buildPastCentre();
    else
        buildGameCentre();
}

void MyGameCell::buildGameCentre() {
    const ModelMatch& m = *model_;
    if (m.matchTime && KivoraMatchManager::isMatchInGame(*m.matchTime)) {
        auto mark = ui::make<ui::ImageView>(ui::Rect{w_ / 2 - 30, 17, 60, 60});
        mark->setImage(ui::Image::named("icon_quicksignin"));
        top_->addSubview(mark);
        return;
    }
    const bool today = m.matchTime && KivoraMatchManager::isToday(*m.matchTime);
    auto pitch = addLabel(*top_, {w_ / 3, 15, w_ / 3, 20}, 13, orUndecided(m.pitchName));
    auto time = addLabel(*top_, {w_ / 3, 22.5, w_ / 3, 53}, 20, formatted(today ? "今天 HH:mm" : "ccc HH:mm", m.matchTime));
    time->setTextColor(widget::colors::kAccent);
    auto date = addLabel(*top_, {w_ / 3, 65, w_ / 3, 13}, 13, formatted("MM月dd日", m.matchTime));
    if (today) {
        pitch->setTextColor(widget::colors::kAccent);
        date->setTextColor(widget::colors::kAccent);
    }
}

void MyGameCell::buildPastCentre() {
    const ModelMatch& m = *model_;
    addLabel(*top_, {w_ / 3, 65, w_ / 3, 13}, 13, formatted("MM月dd日 ccc", m.matchTime));
    if (m.teamAStatus + m.teamBStatus != 0) {
        auto score = addLabel(*top_, {w_ / 3, 35, w_ / 3, 20}, 26, printed("%lld － %lld", m.teamAScore, m.teamBScore));
        score->setTextColor(widget::colors::kAccent);
        return;
    }
    const ui::Rect frame{w_ / 2 - 40, 22, 80, 30};
    const auto user = ModelUser::shareUser();
    const bool mayRecord = m.matchType == kGame && ((user && user->isCaptainOrAdminOfTeam(m.teamA)) || m.isTeamACaptainOrAdmin);
    if (mayRecord) {
        auto mark = ui::make<ui::ImageView>(frame);
        mark->setImage(ui::Image::named("icon_setscore"));
        top_->addSubview(mark);
        recordScore_ = mark;
        onTap(*mark, &MyGameCell::recordScoreTapped);
    } else {
        auto none = addLabel(*top_, frame, 15, "暂无比分");
        none->setTextColor(kName);
        kr__makeBorderWithBorderwidth(*none, 0.5, kName);
        none->layer().setCornerRadius(3);
    }
}

void MyGameCell::buildActivityTop() {
    const ModelMatch& m = *model_;
    top_ = ui::make<ui::View>(ui::Rect{0, 0, w_, 80});
    top_->setBackgroundColor(kCard);
    card_->addSubview(top_);
    if (layout_ == Layout::MainPageSchedule && m.matchTime && KivoraMatchManager::isMatchInGame(*m.matchTime)) {
        auto mark = ui::make<ui::ImageView>(ui::Rect{w_ / 2 - 65, 12.5, 55, 55});
        mark->setImage(ui::Image::named("icon_quicksignin"));
        top_->addSubview(mark);
    } else {
        auto logo = ui::make<ui::ImageView>(ui::Rect{w_ / 2 - 50, 15, 40, 40});
        logo->layer().setCornerRadius(6);
        logo->setClipsToBounds(true);
        setImageWithURLString(*logo, m.teamAimage, ui::Image::named(kLogoPlaceholder));
        top_->addSubview(logo);
        auto name = addLabel(*top_, {0, 45, w_ / 2 - 10, 35}, 10, m.teamAname);
        name->setTextColor(kName);
        name->setTextAlignment(ui::TextAlignment::Right);
    }
    const bool today = m.matchTime && KivoraMatchManager::isToday(*m.matchTime);
    const double x = w_ / 2 + 10;
    const double width = w_ / 2 - 20;
    auto title = addLabel(*top_, {x, 15, width, 16}, 15, m.matchDescription);
    title->setTextAlignment(ui::TextAlignment::Left);
    auto time = addLabel(*top_, {x, 31, width, 22}, 13,
                         today ? std::string("今天") : formatted("MM月dd日 ccc HH:mm", m.matchTime));
    time->setTextAlignment(ui::TextAlignment::Left);
    time->setTextColor(widget::colors::kAccent);
    auto pitch = addLabel(*top_, {x, 47, width, 26}, 13, orUndecided(m.pitchName));
    pitch->setTextAlignment(ui::TextAlignment::Left);
    if (today) pitch->setTextColor(widget::colors::kAccent);
    rule(*top_, {15, 79.5, w_ - 30, 0.5});
}

std::shared_ptr<ui::View> MyGameCell::makeColumn(double x, double y, double width, std::shared_ptr<ui::Label>& count,
                                                 std::shared_ptr<ui::Label>& caption) {
    auto column = ui::make<ui::View>(ui::Rect{x, y, width, 60});
    card_->addSubview(column);
    count = addLabel(*column, {0, 9, width, 22}, 21, "");
    caption = addLabel(*column, {0, 33, width, 20}, 13, "");
    return column;
}

void MyGameCell::buildSignArea(double bandY) {
    const double third = w_ / 3;
    pendingView_ = makeColumn(0, bandY, third, pendingCount_, pendCaption_);
    baomingView_ = makeColumn(third, bandY, third, signedCount_, signUpCaption_);
    leaveView_ = makeColumn(2 * third, bandY, third, leavedCount_, leaveCaption_);
    rule(*card_, {third, bandY + 10, 0.5, 40});
    rule(*card_, {2 * third, bandY + 10, 0.5, 40});
    onTap(*pendingView_, &MyGameCell::pendingTapped);
    onTap(*baomingView_, &MyGameCell::baomingTapped);
    onTap(*leaveView_, &MyGameCell::leaveTapped);
    applySignArea(false);
    buildInviteBand(bandY + 60);
}

void MyGameCell::buildInviteBand(double y) {
    rule(*card_, {0, y - 0.5, w_, 0.5});
    auto band = ui::make<ui::View>(ui::Rect{0, y, w_, 42});
    card_->addSubview(band);
    auto invite = addLabel(*band, {15, 0, 80, 42}, 13, "邀请队友");
    invite->setTextAlignment(ui::TextAlignment::Left);
    // Lies over the whole band, the label included, so a tap anywhere invites.
    shareView_ = ui::make<ui::View>(ui::Rect{0, 0, w_, 42});
    band->addSubview(shareView_);
    auto channels = addLabel(*shareView_, {w_ - 90, 0, 60, 42}, 13, "微信／QQ");
    channels->setTextColor(kGreyText);
    channels->setTextAlignment(ui::TextAlignment::Left);
    auto arrow = ui::make<ui::ImageView>(ui::Rect{w_ - 28, 15, 7, 12});
    arrow->setImage(ui::Image::named("arrow-left7"));
    arrow->setTransform(ui::AffineTransform::rotation(std::numbers::pi));
    shareView_->addSubview(arrow);
    onTap(*shareView_, &MyGameCell::shareTapped);
}

void MyGameCell::buildPastGameMiddle() {
    const ModelMatch& m = *model_;
    auto band = ui::make<ui::View>(ui::Rect{0, 95, w_, 55});
    card_->addSubview(band);
    auto caption = addLabel(*band, {15, 15, 100, 15}, 13, "出勤／报名");
    caption->setTextAlignment(ui::TextAlignment::Left);
    auto figures = addLabel(*band, {w_ - 85, 15, 70, 15}, 13, printed("%lld/%lld", m.attendCount, m.signUpCount));
    figures->setTextAlignment(ui::TextAlignment::Right);
    float progress = m.attendCount > 0 ? 1.f : 0.f;
    if (m.signUpCount > 0) progress = std::min(1.f, static_cast<float>(m.attendCount) / static_cast<float>(m.signUpCount));
    band->addSubview(KivoraProgressBar::initProgressBarWithFrame({15, 30, w_ - 30, 25}, widget::colors::kAccent, progress));
    rule(*band, {0, 54.5, w_, 0.5});

    const double half = w_ / 2;
    postTweetView_ = ui::make<ui::View>(ui::Rect{0, 150, half, 45});
    commentView_ = ui::make<ui::View>(ui::Rect{half, 150, half, 45});
    const struct {
        std::shared_ptr<ui::View>& view;
        const char* caption;
        std::int64_t count;
        double rightGap;
    } halves[] = {{postTweetView_, "发动态", m.newsRelativeCount, 10}, {commentView_, "写球评", m.matchCommentCount, 15}};
    for (const auto& h : halves) {
        card_->addSubview(h.view);
        auto name = addLabel(*h.view, {15, 0, 60, 45}, 13, h.caption);
        name->setTextAlignment(ui::TextAlignment::Left);
        auto count = addLabel(*h.view, {half - h.rightGap - 60, 0, 60, 45}, 13, printed("%lld", h.count));
        count->setTextAlignment(ui::TextAlignment::Right);
    }
    rule(*card_, {half, 160, 0.5, 25});
    onTap(*postTweetView_, &MyGameCell::postTweetTapped);
    onTap(*commentView_, &MyGameCell::writeCommentTapped);
}

void MyGameCell::buildPastActivityMiddle() {
    const ModelMatch& m = *model_;
    // Shorter than the coming-activity card; kept flush with the page so the slider's cards line up.
    card_->setFrame({0, 0, w_, 130});
    const double half = w_ / 2;
    rule(*card_, {half, 85, 0.5, 40});
    const struct {
        double x;
        const char* icon;
        const char* caption;
        std::string figure;
        const char* unit;
        double unitRight;
    } sides[] = {
        {0, "icon_signupNumber", "报名人数", printed("%lld", m.playerCount), "人", half - 5},
        {half, "icon_attendance", "出勤率", m.attendRate.empty() ? std::string("0") : m.attendRate, "%", w_ - 10},
    };
    for (const auto& s : sides) {
        auto icon = ui::make<ui::ImageView>(ui::Rect{s.x + 10, 92, 10, 10});
        icon->setImage(ui::Image::named(s.icon));
        card_->addSubview(icon);
        auto caption = addLabel(*card_, {s.x + 25, 90, half - 30, 14}, 12, s.caption);
        caption->setTextColor(kFigureCaption);
        caption->setTextAlignment(ui::TextAlignment::Left);
        auto figure = addLabel(*card_, {s.x, 95, half, 35}, 22, s.figure);
        figure->setFont(widget::font("HelveticaNeue-Thin", 22));
        auto unit = addLabel(*card_, {s.unitRight - 20, 110, 20, 14}, 12, s.unit);
        unit->setTextColor(kFigureCaption);
        unit->setTextAlignment(ui::TextAlignment::Right);
    }
}

void MyGameCell::applySignArea(bool redraw) {
    if (!signUpCaption_) return;
    const ModelMatch& m = *model_;
    const SignCaptions c = captionsFor(m, !isActivity() && !redraw, redraw);
    const auto paint = [](ui::Label& count, ui::Label& caption, const std::string& countText,
                          const std::string& captionText, bool on) {
        const ui::Color colour = on ? widget::colors::kAccent : ui::Color::white();
        count.setText(countText);
        count.setTextColor(colour);
        caption.setText(captionText);
        caption.setTextColor(colour);
    };
    paint(*pendingCount_, *pendCaption_, printed("%lld", m.pendingCount), c.pend, c.pendOn);
    paint(*signedCount_, *signUpCaption_, signUpCountText(m, redraw || !isActivity()), c.sign, c.signOn);
    paint(*leavedCount_, *leaveCaption_, printed("%lld", m.leaveCount), c.leave, c.leaveOn);
}

void MyGameCell::updateMainPageSignButton() { applySignArea(true); }

void MyGameCell::topTapped() {
    auto d = delegate_.lock();
    if (!d) return;
    if (layout_ == Layout::MainPageSchedule)
        d->currentGameGengYiClick(model_);
    else
        d->historyGameGengYiClick(model_);
}

void MyGameCell::baomingTapped() {
    if (auto d = delegate_.lock()) d->baoMingClick(self());
}
void MyGameCell::shareTapped() {
    if (auto d = delegate_.lock()) d->shareClick(self());
}
void MyGameCell::leaveTapped() {
    if (auto d = delegate_.lock()) d->leaveClick(self());
}
void MyGameCell::pendingTapped() {
    if (auto d = delegate_.lock()) d->pendingClick(self());
}
void MyGameCell::recordScoreTapped() {
    if (auto d = delegate_.lock()) d->recordScoreClick(model_);
}
void MyGameCell::postTweetTapped() {
    if (auto d = delegate_.lock()) d->postTweetClicked(model_);
}
void MyGameCell::writeCommentTapped() {
    if (auto d = delegate_.lock()) d->writeCommentClicked(model_);
}
