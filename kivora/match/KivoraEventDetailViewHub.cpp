// The hub's blocks: the header with its tab strip, the info block with the statistics row, the notes.
#include <cstdio>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRView.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr ui::Color kHubRuleColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kMidGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kLightGrey = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kHubSkyBlue = ui::Color::rgb(108, 204, 230);
// The middle and right cells of the statistics row use green and light grey before the 45 minute
// mark, then sky blue and red from it on.
constexpr ui::Color kGreen = ui::Color::rgb(175, 230, 108);
constexpr ui::Color kLeaveOrange = ui::Color::rgb(245, 166, 23);
constexpr ui::Color kAbsenceRed = ui::Color::rgb(225, 70, 89);
constexpr ui::Color kHubDeadlineGrey = ui::Color::rgb(151, 151, 151);

std::string hubTeamName(const std::shared_ptr<ModelTeam>& team) { return team ? team->teamName : std::string(); }

std::shared_ptr<ui::View> rule(const ui::Rect& frame) {
    auto line = ui::make<ui::View>(frame);
    line->setBackgroundColor(kHubRuleColor);
    return line;
}

// The shared row helper is given no position, so its result gets its frame here before being added
// to a box.
std::shared_ptr<ui::View> placedRow(std::shared_ptr<ui::View> row, const ui::Rect& frame) {
    row->setFrame(frame);
    return row;
}

std::string hubPitchName(const ModelMatch& m) {
    return m.pitchMatchPitchInstance ? m.pitchMatchPitchInstance->pitchName : std::string();
}

// A match without a start time gives empty text, and the time row is still drawn.
std::string startText(const ModelMatch& m) {
    return m.matchTime ? KivoraEventDetailView::getNormalTime(*m.matchTime) : std::string();
}

// The statuses decide this, not the scores, so a recorded 0 - 0 still counts as scored when the
// statuses add up to something other than 0.
bool isScored(const ModelMatch& m) { return m.teamAStatus + m.teamBStatus != 0; }

std::string counted(std::int64_t n, const char* suffix) { return std::to_string(n) + suffix; }

}  // namespace

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::self() {
    // Works only once a shared_ptr owns the view, so the builders that register targets run after
    // ui::make and must not be called from the constructor.
    return std::static_pointer_cast<KivoraEventDetailView>(shared_from_this());
}

bool KivoraEventDetailView::viewerMayEdit(const ModelMatch& m) {
    // A match without team A is looked up under id 0. The record's own flag can still grant the
    // right in that case.
    const std::int64_t teamA = m.teamTeamAInstance ? m.teamTeamAInstance->teamId : 0;
    auto user = CurrentUser::get();
    // The session user may be null, hence the check first. Either source is enough: with no user,
    // a record whose isTeamACaptainOrAdmin is set still passes this step.
    const bool manager = (user && user->isCaptainOrAdminOfTeam(teamA)) || m.isTeamACaptainOrAdmin;
    return manager && m.matchType == 7;
}

std::string KivoraEventDetailView::attendanceRateText(std::int64_t notArrived, std::int64_t present) {
    // Keeps the division below from running as 0 / 0.
    if (notArrived + present == 0) return kNoAttendance;
    // Both counts become double first, since an integer division would give 0 for any partial
    // attendance. With 2 not arrived and 1 present the rate is 1 / 3, the percentage 33.33 and the
    // text "出勤率33%".
    const float rate = static_cast<float>(static_cast<double>(present) / static_cast<double>(notArrived + present));
    const float percent = rate * 100.0f;
    char text[64];
    std::snprintf(text, sizeof text, "出勤率%.0f%%", static_cast<double>(percent));
    return text;
}

// Headers.

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initDressRoomHeaderViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match, std::int32_t index, base::Date now) {
    // Decided once: a header built at 120 minutes stays current until the owner builds another.
    const bool history = match && match->matchTime && KivoraMatchManager::isTwoHoursFromMatchBegin(*match->matchTime, now);
    // The start time is read above because match is moved from here and must not be used
    // afterwards. A missing match or start time counts as current.
    return makeHeader(frame, std::move(match), history ? 1 : 0, index);
}

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::makeHeader(const ui::Rect& frame,
                                                                         std::shared_ptr<ModelMatch> match,
                                                                         std::int64_t type, std::int32_t index) {
    auto view = ui::make<KivoraEventDetailView>(frame, std::move(match));
    view->indicatorIndex_ = index;
    // Index and type are set before any builder runs: the builders select the tab from
    // indicatorIndex_, and the history header's selection reaches indicatorButtonClicked, which
    // picks its table by this type.
    view->currentDressRoomType_ = type;
    view->buildHeaderFrame();
    // The activity test comes first, so an activity gets its title and team for either type and
    // never a tab strip; its dressRoomIndicator() stays null.
    if (isActivity(*view->modelMatch_))
        view->setUpActivityEventDressRoomTopView();
    else if (type == 1)
        view->setUpHistoryMatchDressRoomTopView();
    else
        view->setUpCurrentMatchDressRoomTopView();
    return view;
}

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initCurrentEventHeaderViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match) {
    // The type is fixed here whatever the start time says, and the first tab is selected.
    return makeHeader(frame, std::move(match), 0, 0);
}

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initHistoryEventHeaderViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match) {
    return makeHeader(frame, std::move(match), 1, 0);
}

void KivoraEventDetailView::buildHeaderFrame() {
    const double W = widget::screenWidth();
    // The height comes from the kind of match and not from the passed frame. Only backView_ is
    // resized, so the outer view keeps the frame its caller gave.
    const double h = isActivity(*modelMatch_) ? kActivityHeaderHeight : kHeaderHeight;
    backView_->setFrame({0, 0, W, h});
    backView_->setBackgroundColor(widget::colors::kBackground);
    backView_->addSubview(rule({0, 0.5, W, 0.5}));
    backView_->addSubview(rule({0, h - 0.5, W, 0.5}));
}

void KivoraEventDetailView::addTabBar(const char* const (&titles)[3]) {
    const double W = widget::screenWidth();
    // The strip fills y 80 to 120, the last 40 points of kHeaderHeight; moving it means changing
    // that constant too.
    auto bar = ui::make<ui::View>(ui::Rect{0, 80, W, 40});
    bar->setBackgroundColor(widget::colors::kRow);
    // Creates the indicator that the top builders then select on and listen to, so they call this
    // before touching dressRoomIndicator_.
    dressRoomIndicator_ = KivoraIndicator::initWithFrame({0, 0, W, 40}, 3, {titles[0], titles[1], titles[2]},
                                                         ui::Color::white(), widget::colors::kAccent);
    bar->addSubview(dressRoomIndicator_);
    // The dividers are 2 points wide and centred on the thirds: at W = 375 the first covers 124 to
    // 126. They are added after the indicator so that they lie over it.
    bar->layer().addSublayer(widget::ruleLayer({W / 3 - 1, 0, 2, 40}, widget::colors::kBackground));
    bar->layer().addSublayer(widget::ruleLayer({2 * W / 3 - 1, 0, 2, 40}, widget::colors::kBackground));
    backView_->addSubview(bar);
}

void KivoraEventDetailView::setUpCurrentMatchDressRoomTopView() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    // The width of each team's column, with 108 points between the two. At W = 375 it is 133.5, so
    // team A's logo starts at 48.75 and team B's at 290.25.
    const float a = static_cast<float>((W - 108) / 2);
    backView_->addSubview(teamLogo({a / 2 - 18, 15, 36, 36}, m.teamTeamAInstance));
    backView_->addSubview(teamLogo({a + 108 + a / 2 - 18, 15, 36, 36}, m.teamTeamBInstance));
    backView_->addSubview(setLabelWithFrame({0, 51, a, 24}, widget::helveticaNeue(15), hubTeamName(m.teamTeamAInstance),
                                            kMidGrey, ui::TextAlignment::Center));
    backView_->addSubview(setLabelWithFrame({a + 108, 51, a, 24}, widget::helveticaNeue(15),
                                            hubTeamName(m.teamTeamBInstance), kMidGrey, ui::TextAlignment::Center));
    if (isScored(m)) {
        // The score lies between x = W / 4 + 18 and 3W / 4 - 18, which is 111.75 to 263.25 at W =
        // 375.
        backView_->addSubview(setLabelWithFrame({W / 4 + 18, 0, W / 2 - 36, 75}, widget::helveticaNeue(22),
                                                std::to_string(m.teamAScore) + " - " + std::to_string(m.teamBScore),
                                                widget::colors::kAccent, ui::TextAlignment::Center));
    } else {
        // The 54 point button has 27 points on either side within the gap of 108, which centres it
        // on the screen: 160.5 + 27 = 187.5 at W = 375.
        auto vs = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{a + 27, 15, 54, 54});
        vs->setBackgroundImage(ui::Image::named(kVsMessageImage), ui::ControlState::Normal);
        // The target is weak because the view holds the button through backView_; a strong one
        // would form a cycle and keep the view alive.
        vs->addTarget(std::weak_ptr(self()), &KivoraEventDetailView::sendMessageButtonClick,
                      ui::ControlEvents::TouchUpInside);
        backView_->addSubview(vs);
    }
    addTabBar(kCurrentTabs);
    // Selected before the block listens: building a current header reports nothing.
    dressRoomIndicator_->highLightIndicatorAtIndex(indicatorIndex_);
    // From here on taps on the strip arrive at indicatorButtonClicked.
    dressRoomIndicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
}

void KivoraEventDetailView::setUpHistoryMatchDressRoomTopView() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    backView_->addSubview(teamLogo({W / 4 - 18, 15, 36, 36}, m.teamTeamAInstance));
    backView_->addSubview(teamLogo({3 * W / 4 - 18, 15, 36, 36}, m.teamTeamBInstance));
    backView_->addSubview(setLabelWithFrame({0, 51, W / 2, 24}, widget::helveticaNeue(15),
                                            hubTeamName(m.teamTeamAInstance), kMidGrey, ui::TextAlignment::Center));
    backView_->addSubview(setLabelWithFrame({W / 2, 51, W / 2, 24}, widget::helveticaNeue(15),
                                            hubTeamName(m.teamTeamBInstance), kMidGrey, ui::TextAlignment::Center));
    // Worked out once while building, so a later change in the viewer's rights shows only in a
    // newly built header.
    const bool mayEdit = viewerMayEdit(m);
    if (isScored(m)) {
        auto score = ui::make<ui::Label>(ui::Rect{W / 4, 30, W / 2, 30});
        score->setFont(widget::helveticaNeue(26));
        score->setTextColor(widget::colors::kAccent);
        score->setTextAlignment(ui::TextAlignment::Center);
        score->setText(std::to_string(m.teamAScore) + " － " + std::to_string(m.teamBScore));
        backView_->addSubview(score);
        // A viewer without the right sees the score alone. The edit line sits right below it, from
        // y 60 to 75, just above the tab strip.
        if (mayEdit) {
            auto edit = setLabelWithFrame({W / 4, 60, W / 2, 15}, widget::helveticaNeue(12), kEditData,
                                          widget::colors::kAccent, ui::TextAlignment::Center);
            auto tap = ui::make<ui::TapGestureRecognizer>();
            tap->addTarget(std::weak_ptr(self()), &KivoraEventDetailView::editLabelCiick);
            edit->addGestureRecognizer(tap);
            backView_->addSubview(edit);
        }
    } else {
        // Made only for a history header without a score; in the other blocks recordScoreLabel()
        // returns null.
        recordScoreLabel_ = ui::make<ui::Label>(ui::Rect{W / 2 - 40, 22.5, 80, 30});
        recordScoreLabel_->setTextAlignment(ui::TextAlignment::Center);
        recordScoreLabel_->setFont(widget::helveticaNeue(13));
        recordScoreLabel_->layer().setCornerRadius(3);
        recordScoreLabel_->layer().setBorderWidth(0.5);
        // One label serves both cases: an accented action for those who may record the score, a
        // grey notice for the rest. Text and border share the colour.
        const ui::Color colour = mayEdit ? widget::colors::kAccent : kLightGrey;
        recordScoreLabel_->setText(mayEdit ? kRecordScore : kNoScore);
        recordScoreLabel_->setTextColor(colour);
        recordScoreLabel_->layer().setBorderColor(colour);
        recordScoreLabel_->setUserInteractionEnabled(mayEdit);
        // The recogniser goes with the right as well, so the grey notice has nothing that could
        // call dressRoomRecordScoreClicked.
        if (mayEdit) {
            auto tap = ui::make<ui::TapGestureRecognizer>();
            tap->addTarget(std::weak_ptr(self()), &KivoraEventDetailView::dressRoomRecordScoreClicked);
            recordScoreLabel_->addGestureRecognizer(tap);
        }
        backView_->addSubview(recordScoreLabel_);
    }
    addTabBar(kHistoryTabs);
    // Listening first: building a history header logs its initial tab's event once.
    dressRoomIndicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
    dressRoomIndicator_->highLightIndicatorAtIndex(indicatorIndex_);
}

// Turns a tap on the strip into an analytics event and a call to the owner. While a history header
// is being built no delegate has been set yet, so its initial selection can only log.
void KivoraEventDetailView::indicatorButtonClicked(ui::Button& sender) {
    struct Tab {
        const char* event;
        void (KivoraEventDetailViewProtocol::*call)();
    };
    // Each row pairs a tab with its event and the owner's method, in the order of kCurrentTabs;
    // kHistory follows kHistoryTabs. Reordering the titles means reordering these rows.
    static constexpr Tab kCurrent[3] = {{kSignUpTabEvent, &KivoraEventDetailViewProtocol::signUpInfoTabClicked},
                                        {kFormationTabEvent, &KivoraEventDetailViewProtocol::formationInfoTabClicked},
                                        {nullptr, &KivoraEventDetailViewProtocol::matchReportTabClicked}};
    static constexpr Tab kHistory[3] = {{kSignUpTabEvent, &KivoraEventDetailViewProtocol::signUpInfoTabClicked},
                                        {kScoreTabEvent, &KivoraEventDetailViewProtocol::scoreInfoTabClicked},
                                        {nullptr, &KivoraEventDetailViewProtocol::matchReportTabClicked}};
    // The buttons' tags count up from kTagBase, so the difference is the tab's position; a tag of
    // kTagBase + 1 gives 1.
    const int i = sender.tag() - KivoraIndicator::kTagBase;
    // Guards the table lookup below, which has just three entries for each of types 0 and 1.
    if (i < 0 || i > 2 || currentDressRoomType_ > 1) return;
    const Tab& tab = (currentDressRoomType_ == 0 ? kCurrent : kHistory)[i];
    // The third tab has no event in either table, so it informs the owner without logging.
    if (tab.event) kit::Services::analytics().event(tab.event);
    // The event above is logged even when the owner is gone; tellOwner then skips the call.
    tellOwner([&](KivoraEventDetailViewProtocol& d) { (d.*tab.call)(); });
}

// This and the next three handlers only pass the tap on, and do nothing once the delegate has
// expired.
void KivoraEventDetailView::sendMessageButtonClick() {
    tellOwner([](KivoraEventDetailViewProtocol& d) { d.sendMessage(); });
}
// Rights are not checked again here: the label that leads here is added only when viewerMayEdit
// was true.
void KivoraEventDetailView::editLabelCiick() {
    tellOwner([](KivoraEventDetailViewProtocol& d) { d.editGamePlyersBox(); });
}
void KivoraEventDetailView::dressRoomRecordScoreClicked() {
    tellOwner([](KivoraEventDetailViewProtocol& d) { d.recordScoreClicked(); });
}
// Reached only from a pitch row whose pitchAreaId was at least 1 when the block was built.
void KivoraEventDetailView::jumpToMapVC() {
    tellOwner([](KivoraEventDetailViewProtocol& d) { d.jumpToMap(); });
}

// The info block.

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initDressRoomInfoViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match) {
    auto view = ui::make<KivoraEventDetailView>(frame, std::move(match));
    const double W = widget::screenWidth();
    const double h = isActivity(*view->modelMatch_) ? kActivityInfoHeight : kInfoHeight;
    // Replaces the constructor's size and card colour with the hub's. Only backView_ is changed,
    // so callers have to pass a frame of the matching height.
    view->backView_->setFrame({0, 0, W, h});
    view->backView_->setBackgroundColor(widget::colors::kBackground);
    view->addBottomRule(h);
    // Both branches put the details on top and the statistics row 15 points below. A game uses 120
    // + 15 + 50 = 185 of its 200 points, an activity 80 + 15 + 50 = 145 of its 165.
    if (isActivity(*view->modelMatch_)) {
        view->setUpActivtiEventInfoView();
        view->setUpActivitySignUpView();
    } else {
        view->setUpMatchEventInfoView();
        view->setUpMatchSignUpInfoView();
    }
    return view;
}

void KivoraEventDetailView::addBottomRule(double height) {
    backView_->addSubview(rule({0, height - 0.5, widget::screenWidth(), 0.5}));
}

void KivoraEventDetailView::setUpMatchEventInfoView() {
    // A second call would stack another copy of the details on the first, so an existing box ends
    // it.
    if (infoBackView_) return;
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    infoBackView_ = ui::make<ui::View>(ui::Rect{15, 0, W - 30, 120});
    infoBackView_->setBackgroundColor(widget::colors::kRow);
    infoBackView_->layer().setCornerRadius(3);
    infoBackView_->setClipsToBounds(true);

    auto time = placedRow(getDressRoomInfoViewFrameWithImageSize({12, 13}, kTimeIcon, startText(m)), {0, 0, W - 30, 40});
    // The label is 15 points narrower than the row, so the right-aligned deadline stops 15 points
    // before the box's edge.
    if (m.deadline)
        time->addSubview(setLabelWithFrame({0, 0, W - 45, 40}, widget::helveticaNeue(11),
                                           "报名截止：" + getSubNormalTime(*m.deadline), kHubDeadlineGrey,
                                           ui::TextAlignment::Right));
    infoBackView_->addSubview(time);

    auto pitch = placedRow(getDressRoomInfoViewFrameWithImageSize({10, 13}, kPlaceIcon, hubPitchName(m)), {0, 40, W - 30, 40});
    pitch->setUserInteractionEnabled(true);
    // Without a pitch, or with an area id below 1, the row shows the name alone: no jump text, no
    // arrow and no tap.
    if (m.pitchMatchPitchInstance && m.pitchMatchPitchInstance->pitchAreaId >= 1) {
        const double rowWidth = W - 30;
        // Text and arrow are placed from the right edge. In a row 345 wide the text covers 289 to
        // 313 and the arrow 323 to 329, a gap of 10 with 16 left at the end.
        pitch->addSubview(setLabelWithFrame({rowWidth - 56, 13, 24, 13}, 12, kMapJumpText, kHubRuleColor,
                                            ui::TextAlignment::Right));
        auto arrow = ui::make<ui::ImageView>(ui::Rect{rowWidth - 22, 13, 6, 13});
        arrow->setImage(ui::Image::named(kMapArrowImage));
        pitch->addSubview(arrow);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // The recogniser sits on the whole row, so a tap on the pitch's name opens the map too.
        tap->addTarget(std::weak_ptr(self()), &KivoraEventDetailView::jumpToMapVC);
        pitch->addGestureRecognizer(tap);
    }
    infoBackView_->addSubview(pitch);

    auto kit = ui::make<ui::View>(ui::Rect{0, 80, W - 30, 40});
    auto jersey = ui::make<ui::ImageView>(ui::Rect{12, 13.5, 13, 13});
    jersey->setImage(ui::Image::named(kKitIcon));
    kit->addSubview(jersey);
    // Starts at 39 like the text of the other rows, and ends at W - 35, 5 points inside the row.
    kit->addSubview(setLabelWithFrame({39, 0, W - 74, 40}, widget::helveticaNeue(12), kitText(m.teamAColor),
                                      ui::Color::white(), ui::TextAlignment::Left));
    infoBackView_->addSubview(kit);
    backView_->addSubview(infoBackView_);
}

// The activity's version has two rows and leaves out the deadline, the map jump and the kit. Its
// box is not kept, so infoBackView() stays null for an activity.
void KivoraEventDetailView::setUpActivtiEventInfoView() {
    const double W = widget::screenWidth();
    const ModelMatch& m = *modelMatch_;
    auto box = ui::make<ui::View>(ui::Rect{15, 0, W - 30, 80});
    box->setBackgroundColor(widget::colors::kRow);
    box->layer().setCornerRadius(3);
    box->setClipsToBounds(true);
    box->addSubview(placedRow(getDressRoomInfoViewFrameWithImageSize({12, 13}, kTimeIcon, startText(m)), {0, 0, W - 30, 40}));
    auto pitch = ui::make<ui::View>(ui::Rect{0, 40, W - 30, 40});
    auto icon = ui::make<ui::ImageView>(ui::Rect{12, 13.5, 10, 13});
    icon->setImage(ui::Image::named(kPlaceIcon));
    pitch->addSubview(icon);
    pitch->addSubview(setLabelWithFrame({39, 0, W - 74, 40}, widget::helveticaNeue(12), hubPitchName(m),
                                        ui::Color::white(), ui::TextAlignment::Left));
    box->addSubview(pitch);
    backView_->addSubview(box);
}

void KivoraEventDetailView::setUpMatchSignUpInfoView() {
    // Starts 15 points below the 120 point details box, and is the variant with the limit cell.
    addSignUpRow({20, 135, widget::screenWidth() - 40, 50}, widget::colors::kRow, true);
}

void KivoraEventDetailView::setUpActivitySignUpView() {
    addSignUpRow({20, 95, widget::screenWidth() - 40, 50}, widget::colors::kPanel, false);
}

// Builds three columns: leave over cancelled, signed up over the limit, and undecided. The labels
// stay empty until updateSignUpInfoWithSignUpNumber fills them through the members set here.
void KivoraEventDetailView::addSignUpRow(const ui::Rect& frame, const ui::Color& background, bool withLimit) {
    auto box = ui::make<ui::View>(frame);
    box->setBackgroundColor(background);
    box->layer().setBorderWidth(0.5);
    box->layer().setBorderColor(kHubRuleColor);
    // A third of the row's width, which is the screen less 20 points on each side. At W = 375 it
    // is about 111.67, so the columns start at 0, 111.67 and 223.33.
    const float c = static_cast<float>((widget::screenWidth() - 40) / 3);
    // The lambda adds the label to the box and also returns it, so the view tree and the member
    // share one object.
    auto cell = [&](double x, double y, double height, double size, const ui::Color& colour) {
        auto label = setLabelWithFrame({x, y, c, height}, widget::helveticaNeue(size), "", colour,
                                       ui::TextAlignment::Center);
        box->addSubview(label);
        return label;
    };
    leaveNumberLabel_ = cell(0, 5, 25, 13, kLeaveOrange);
    canceledNumberLabel_ = cell(0, 25, 25, 10, kLightGrey);
    signUpNumberLabel_ = cell(c, 5, 25, 13, kGreen);
    // Without a limit the member stays null, which the update tests before writing to it.
    if (withLimit) upperLimitLabel_ = cell(c, 25, 25, 10, kLightGrey);
    pendingNumberLabel_ = cell(2 * c, 5, 25, 13, kLightGrey);
    // Shifted by half its own width, so the half-point rule is centred on the border between two
    // columns.
    box->addSubview(rule({c - 0.25, 0, 0.5, 50}));
    box->addSubview(rule({2 * c - 0.25, 0, 0.5, 50}));
    backView_->addSubview(box);
}

void KivoraEventDetailView::updateSignUpInfoWithSignUpNumber(std::int64_t s, std::int64_t l, std::int64_t p,
                                                             std::int64_t x, base::Date now) {
    // addSignUpRow sets the labels together, so this one stands for the row: a header, notes block
    // or card ignores the call.
    if (!signUpNumberLabel_) return;
    // Without a start time the row stays in its form from before the mark, whatever `now` is.
    const bool fromMark = modelMatch_->matchTime && KivoraMatchManager::isFortyFiveMinutesTillMatch(*modelMatch_->matchTime, now);
    leaveNumberLabel_->setText(counted(l, "人请假"));
    canceledNumberLabel_->setText(counted(x, "人取消报名"));
    if (!fromMark) {
        // Each branch sets colours as well as texts, so repeated calls show the right pair
        // whichever form the row had before.
        signUpNumberLabel_->setText(counted(s, "人报名"));
        signUpNumberLabel_->setTextColor(kGreen);
        pendingNumberLabel_->setText(counted(p, "人待定"));
        pendingNumberLabel_->setTextColor(kLightGrey);
        if (upperLimitLabel_) upperLimitLabel_->setText("限额" + std::to_string(modelMatch_->upperLimitOfMember) + "人");
    } else {
        // The two counts swap cells here: `p` moves to the middle and `s` to the right. With s = 3
        // and p = 9 the row reads "9人出勤" and "3人未到", with "出勤率75%" in place of the limit.
        signUpNumberLabel_->setText(counted(p, "人出勤"));
        signUpNumberLabel_->setTextColor(kHubSkyBlue);
        pendingNumberLabel_->setText(counted(s, "人未到"));
        pendingNumberLabel_->setTextColor(kAbsenceRed);
        if (upperLimitLabel_) upperLimitLabel_->setText(attendanceRateText(s, p));
    }
}

// The notes.

namespace {

// The notes label, multi-line in its font and spacing, and its text's measured height.
std::pair<std::shared_ptr<ui::Label>, double> notesLabel(const std::string& text) {
    auto label = ui::make<ui::Label>(ui::Rect{0, 0, widget::screenWidth(), 0});
    label->setText(text);
    label->setTextColor(kLightGrey);
    // The text has to be on the label before this call, since the height is measured from the
    // label itself.
    const double h = getAdaptedStringRectWithFont(*label, widget::helveticaNeue(12), 12).height;
    return {label, h};
}

}  // namespace

float KivoraEventDetailView::descriptionHeight(const std::string& text) {
    if (text.empty()) return 0;
    // The same sum and narrowing to float as in setUpDescriptionView, so an owner that reserves
    // this height gets exactly the block's own. A measured 29 gives 49. The label made for
    // measuring is dropped.
    return static_cast<float>(notesLabel(text).second + 20);
}

std::shared_ptr<KivoraEventDetailView> KivoraEventDetailView::initDressRoomEventDescripTionViewWithFrame(
    const ui::Rect& frame, std::shared_ptr<ModelMatch> match) {
    auto view = ui::make<KivoraEventDetailView>(frame, std::move(match));
    view->setUpDescriptionView();
    return view;
}

void KivoraEventDetailView::setUpDescriptionView() {
    const std::string& text = modelMatch_->matchDescription;
    backView_->setBackgroundColor(widget::colors::kBackground);
    // Without notes neither label nor rule is added, and both frames stay as the constructor set
    // them.
    if (text.empty()) return;
    const double W = widget::screenWidth();
    auto [label, h] = notesLabel(text);
    // Starts 10 points down; the other 10 of the added 20 remain below the text.
    label->setFrame({15, 10, W - 30, h});
    // Goes through float on purpose, since a plain double could differ slightly from what
    // descriptionHeight returned for the same text.
    const double total = static_cast<float>(h + 20);
    backView_->setFrame({0, 0, W, total});
    backView_->addSubview(label);
    // The outer view is resized along with backView_; otherwise the block would keep the caller's
    // height while its content had another.
    setFrame({0, 0, W, total});
    // Comes last because the rule's position depends on the final height.
    addBottomRule(total);
}
