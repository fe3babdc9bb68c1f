/*
 * Runs a page that shows a match, offers to share it and leads back to editing or out of the flow.
 * viewDidLoad builds the scroll view, an optional header, the share view and the bottom button, in
 * that order. The share callbacks for WeChat friends and QQ go through share, which gets title,
 * text and image from the static shareContent. That function depends only on the match and the
 * target, so the wording can be checked without a page. The moments callback opens a group notice
 * panel instead.
 */
#include "kivora/match/KivoraAddGameConfirmViewController.h"

#include <algorithm>

#include "kivora/base/VexorUtil.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/match/KivoraGroupNoticePanel.h"
#include "kivora/match/KivoraShareApplicationView.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

using Page = KivoraAddGameConfirmViewController;
using Target = Page::Target;

constexpr ui::Color kEditColor = ui::Color::rgb(151, 151, 151);

enum class Kind { Game, League, Activity, Other };

// The bounds are inclusive: 30 and 127 are leagues, 128 is an activity, and 29 or 129 falls to
// Other.
Kind kindOf(std::int64_t matchType) {
    if (matchType == 7) return Kind::Game;
    if (matchType >= 30 && matchType <= 127) return Kind::League;
    if (matchType == 128) return Kind::Activity;
    return Kind::Other;
}

// Titles are the prefix then "A V.S. B" (sign-up) or "A a－b B" (report); an activity's title is
// its prefix and notes whatever the score fields hold.
struct Titles {
    Kind kind;
    const char* signUp;
    const char* report;
};
// Rows are found by their kind, so their order does not matter. Some prefixes end in a space and
// some do not; the titles are joined without adding one.
constexpr Titles kTitles[] = {
    {Kind::Game, "比赛报名：", "战报："},
    {Kind::League, "联赛报名： ", "联赛战报："},
    {Kind::Activity, "活动报名： ", "活动报名： "},
    {Kind::Other, "比赛报名： ", "比赛战报："},
};

struct Images {
    Kind kind;
    const char* wechat;
    const char* qq;
};
constexpr Images kImages[] = {
    {Kind::Game, "wechat_warmup", "wechat_warmup"},
    {Kind::League, "wechat_league", "wechat_warmup"},
    {Kind::Activity, "wechat_activity", "wechat_activity"},
    {Kind::Other, "", "wechat_warmup"},
};

// Content texts: an activity's time and place; a report's fixed line; a sign-up's time and place,
// with the kit when there is one.
constexpr const char* kReportText = "战报中有详细的进球，助攻，红黄牌等技术统计哦！";

template <class Row, std::size_t N>
const Row& rowFor(const Row (&table)[N], Kind kind) {
    // The result of find_if is dereferenced unchecked, so both tables need a row for every Kind. A
    // new Kind without one would read past the end of the table.
    return *std::find_if(std::begin(table), std::end(table), [kind](const Row& r) { return r.kind == kind; });
}

// A missing team gives an empty name, so a title can be built even with one side unknown.
std::string name(const std::shared_ptr<ModelTeam>& team) { return team ? team->teamName : std::string(); }

std::string shareTitle(const ModelMatch& m, Kind kind) {
    const Titles& t = rowFor(kTitles, kind);
    // Activities return before the teams and statuses are looked at, so those fields have no
    // effect on their title.
    if (kind == Kind::Activity) return t.signUp + m.matchDescription;
    const std::string a = name(m.teamTeamAInstance), b = name(m.teamTeamBInstance);
    // A status sum of zero means sign-up, anything else a report. For a league with teams 红 and 蓝,
    // zero gives "联赛报名： 红 V.S. 蓝", while a nonzero sum with scores 2 and 1 gives "联赛战报：红 2－1 蓝".
    if (m.teamAStatus + m.teamBStatus == 0) return t.signUp + a + " V.S. " + b;
    return t.report + a + " " + std::to_string(static_cast<int>(m.teamAScore)) + "－" +
           std::to_string(static_cast<int>(m.teamBScore)) + " " + b;
}

std::string shareText(const ModelMatch& m, Kind kind) {
    // A missing time or pitch leaves the part after its label blank; the label itself stays.
    const std::string date = m.matchTime ? getDateStringFromDate(*m.matchTime) : std::string();
    const std::string place = m.pitchMatchPitchInstance ? m.pitchMatchPitchInstance->pitchName : std::string();
    const std::string timeAndPlace = "时间：" + date + "\n地点：" + place;
    if (kind == Kind::Activity) return timeAndPlace;
    // This is the same status test as in shareTitle. The two must change together, or a report
    // title could go out with a sign-up text.
    if (m.teamAStatus + m.teamBStatus != 0) return kReportText;
    // Only team A's colour is looked at, and the kit line is left out when it is empty.
    if (!m.teamAColor.empty()) return timeAndPlace + "\n球衣：" + m.teamAColor;
    return timeAndPlace;
}

}  // namespace

Page::ShareContent Page::shareContent(const ModelMatch& m, Target target) {
    const Kind kind = kindOf(m.matchType);
    const Images& images = rowFor(kImages, kind);
    // The target affects only the image; title and text are the same for both. A league, for
    // example, uses wechat_league for a WeChat friend and wechat_warmup for QQ.
    return {shareTitle(m, kind), shareText(m, kind), target == Target::WechatFriend ? images.wechat : images.qq};
}

std::shared_ptr<Page> Page::initWithMatch(std::shared_ptr<ModelMatch> match) {
    // The page must be owned by a shared_ptr, because viewDidLoad and the set-up methods call
    // shared_from_this.
    auto page = std::make_shared<Page>();
    page->match = std::move(match);
    return page;
}

Page::KivoraAddGameConfirmViewController() = default;

void Page::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    // A page opened without a match gets a blank one, since the code from here on dereferences
    // match without checking.
    if (!match) match = std::make_shared<ModelMatch>();
    setNavigationBarWithTitle(match->title.empty() ? kDefaultTitle : match->title);
    requestController_ = std::make_shared<KivoraRequestController>();

    // The page leads to the button that holds this callback. A strong pointer in it would form a
    // cycle and keep the page alive, so it is weak and locked on each tap.
    std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
    setRightButtonWithString(
        kDoneTitle,
        [weak] {
            if (auto s = weak.lock()) s->finishButtonClicked();
        },
        kAccentColor);

    const ui::Rect screen = ui::Screen::main().bounds();
    // The scroll view ends where the bottom bar begins: the height subtracts the navigation bar, a
    // further 20 and the bar itself.
    scrollView_ = ui::make<KivoraScrollView>(
        ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20) - kBottomBarHeight});
    scrollView_->setBackgroundColor(kBackgroundColor);
    view()->addSubview(scrollView_);

    setUpHearderMatchView();
    setUpMiddleShareView();
    setupBottomButton();
    // This call comes after the header and the share view have been added, so the scroll view
    // already has its content.
    scrollView_->fitsToSizeForScroll();
}

void Page::setUpHearderMatchView() {
    const double W = ui::Screen::main().bounds().width();
    // Only games and activities have a header. For leagues and other matches headerView_ stays
    // unset, and the share view is the first section added.
    switch (kindOf(match->matchType)) {
        case Kind::Game:
            headerView_ = KivoraEventDetailView::initGameCreatedConfirmViewWithFrame({0, 0, W, kGameHeaderHeight}, match);
            break;
        case Kind::Activity:
            headerView_ =
                KivoraEventDetailView::initActivityCreatedConfirmViewWithFrame({0, 0, W, kActivityHeaderHeight}, match);
            break;
        default: return;
    }
    scrollView_->addKRSubView(headerView_, 0, 0);
}

void Page::setUpMiddleShareView() {
    shareView_ = KivoraShareApplicationView::initWithFrame({0, 0, ui::Screen::main().bounds().width(), kShareSheetHeight});
    shareView_->setDelegate(std::static_pointer_cast<Page>(shared_from_this()));
    scrollView_->addKRSubView(shareView_, 0, kShareSheetGap);
}

void Page::setupBottomButton() {
    const ui::Rect screen = ui::Screen::main().bounds();
    // Frames are relative to the page's view, while the height comes from the whole screen, so the
    // navigation bar and the further 20 are taken off here as in viewDidLoad.
    const double below = navigationBarHeight() + 20;
    bottomBar_ = ui::make<ui::View>(ui::Rect{0, screen.height() - kBottomBarHeight - below, screen.width(), kBottomBarHeight});
    bottomBar_->setBackgroundColor(ui::Color::black());
    view()->addSubview(bottomBar_);

    // The button is added to the page's view after the bar, not into the bar, so it is drawn on
    // top. Its top is 50 above the view's bottom and it is 40 high, which leaves 10 below it.
    editButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{25, screen.height() - 50 - below, screen.width() - 50, 40});
    editButton_->setBackgroundColor(kEditColor);
    editButton_->setTitle(kEditTitle, ui::ControlState::Normal);
    editButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    editButton_->titleLabel()->setFont(widget::helveticaNeue(15));
    editButton_->layer().setCornerRadius(3);
    std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
    editButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->editGameButtonClicked();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(editButton_);
}

void Page::share(Target target) {
    // The content is worked out on each tap, so it reflects the match as it is at that moment.
    const ShareContent c = shareContent(*match, target);
    const std::string id = std::to_string(static_cast<int>(match->matchId));
    // The page is the share's delegate only to have its report dropped.
    if (target == Target::WechatFriend)
        VexorUtil::shareMatchInfoToWeChatFriendListWithGameID(id, *this, shareDelegate(), c.title, c.text, c.image);
    else
        VexorUtil::shareMatchInfoToQQFriendsWithGameID(id, *this, shareDelegate(), c.title, c.text, c.image);
}

void Page::shareToWechatFiend() { share(Target::WechatFriend); }
void Page::shareToQQFriend() { share(Target::QQFriend); }
void Page::shareToWechatMoment() {
    // The rights follow the stored session and team A, not the form's captain flag.
    const std::int64_t teamA = match->teamTeamAInstance ? match->teamTeamAInstance->teamId : match->teamA;
    // The panel is made on the first tap and then kept, so the team and match ids it received stay
    // those of that first tap.
    if (!groupNotice_)
        groupNotice_ = KivoraGroupNoticePanel::make(std::static_pointer_cast<Page>(shared_from_this()), requestController_,
                                                    teamA, match->matchId, KivoraGroupNoticePanel::kConfirmPageTags);
    // The rights are asked for on every opening, so a change of role counts without making a new
    // panel.
    groupNotice_->open(ModelUser::shareUser()->isCaptainOrAdminOfTeam(match->teamA));
}

void Page::editGameButtonClicked() {
    // Goes back a single page; without a navigation controller the tap does nothing.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void Page::finishButtonClicked() {
    auto* nav = navigationController();
    if (!nav) return;
    // The count is made signed because n - 3 can be negative, and an unsigned value would wrap to
    // a huge index. With four pages the target is index 1, which removes this page and the one
    // below it. With one or two pages the result is clamped to 0, the root.
    const auto n = static_cast<std::ptrdiff_t>(nav->viewControllers().size());
    // Opened straight on a root (no form below) it still leaves, to the root.
    nav->popToViewControllerAtIndex(std::max<std::ptrdiff_t>(n - 3, 0), true);
}
