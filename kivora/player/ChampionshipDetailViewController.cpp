/*
 * Builds the page's fixed frame, a bottom bar of tabs, and switches what lies above it. Taps on
 * either indicator come back through the KRIndicatorProtocol callbacks, which pick a page by the
 * item's tag, make it if its member is still null and raise it. Depth order is the state they
 * share: the chosen page goes to the front, then the bar, then a showing overlay. The schedule tab
 * differs, as its tap starts a request and the table comes forward when a good reply arrives.
 * Sharing needs a logged-in user and otherwise leads to the login page.
 */
#include "kivora/player/ChampionshipDetailViewController.h"

#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/base/LinkBuilder.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrappersMatch.h"
#include "kivora/net/API.h"
#include "kivora/player/ChampionshipheaderView.h"
#include "kivora/player/PVPTimeCell.h"
#include "kivora/player/PVPdetailCell.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/WebView.h"

namespace {

// Both indicators number their items from this base, so the same tag means a tab in one callback
// and a sub-page in the other.
constexpr int kFirstTag = KivoraIndicator::kTagBase;
const KivoraIndicator::Titles kTabImages = {"icon_league_red", "icon_ranking_red", "icon_matches_red"};
const KivoraIndicator::Titles kTabNegativeImages = {"icon_league_negative", "icon_ranking_negative",
                                                    "icon_matches_negative"};

}  // namespace

std::shared_ptr<ChampionshipDetailViewController> ChampionshipDetailViewController::self() {
    return std::static_pointer_cast<ChampionshipDetailViewController>(shared_from_this());
}

// Pages end where the bar starts: a frame 500 high leaves 450 for a page, and the bar sits at y
// 450.
double ChampionshipDetailViewController::pageHeight() const { return webPageFrame(*this).height() - kBottomBarHeight; }

void ChampionshipDetailViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(navigationTitle);
    // The button's action holds the page weakly; a strong pointer would let the page's own button
    // keep it alive.
    const std::weak_ptr<ChampionshipDetailViewController> weak = self();
    setRightButtonWithImageNamed(kShareImage, [weak] {
        if (auto s = weak.lock()) s->shareClick();
    });
    // The bar has to exist first: showPage raises it and the ranking branch calls into tabBar_. A
    // title other than the two below, such as an empty one, opens with no page in front until a
    // tab is tapped.
    buildBottomBar();
    if (navigationTitle == kNewsTitle) {
        setNavigationBarWithTitle(kNewsTitle);
        showNews();
    } else if (navigationTitle == kRankingTitle) {
        // Acts as a tap on the tab: title and ranking view.
        tabBar_->highLightTabBarStyleIndicatorAtindex(1);
    }
}

void ChampionshipDetailViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void ChampionshipDetailViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Puts the navigation bar back for the next page if something hid it while this one was up.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void ChampionshipDetailViewController::buildBottomBar() {
    const double width = webPageFrame(*this).width();
    bottomBar_ = ui::make<ui::View>(ui::Rect{0, pageHeight(), width, kBottomBarHeight});
    bottomBar_->setBackgroundColor(kBarColor);
    tabBar_ = KivoraIndicator::initTabBarStyleIndicatorWithFrame({0, 0, width, kBottomBarHeight}, 3,
                                                                 {kNewsTitle, kRankingTitle, kScheduleTitle}, kTabImages,
                                                                 kTabNegativeImages, kAccentColor);
    tabBar_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
    bottomBar_->addSubview(tabBar_);
    view()->addSubview(bottomBar_);
}

// --- Tab pages ---------------------------------------------------------------------------------

void ChampionshipDetailViewController::showPage(ui::View& page) {
    if (!page.superview()) view()->addSubview(std::static_pointer_cast<ui::View>(page.shared_from_this()));
    view()->bringSubviewToFront(&page);
    view()->bringSubviewToFront(bottomBar_.get());
    keepOverlayInFront();
}

void ChampionshipDetailViewController::keepOverlayInFront() {
    const auto& hud = progressHud();
    if (hud->isShowing() && hud->superview() == view().get()) view()->bringSubviewToFront(hud.get());
}

std::shared_ptr<ui::WebView> ChampionshipDetailViewController::makeWebPage(const ui::Rect& frame,
                                                                           const std::string& url) {
    auto web = ui::make<ui::WebView>(frame);
    web->setBackgroundColor(kBackgroundColor);
    web->loadRequest(http::Request(http::Method::Get, url));
    return web;
}

void ChampionshipDetailViewController::showNews() {
    // The user id in the address is the one at first show, because the address is not built again
    // later.
    if (!ziXun_) ziXun_ = makeWebPage({0, 0, webPageFrame(*this).width(), pageHeight()}, newsUrl());
    showPage(*ziXun_);
}

void ChampionshipDetailViewController::showRanking() {
    // The first show builds the strip and opens the standings; later ones skip this block, so the
    // sub-page chosen last is still in front.
    if (!rankView_) {
        const double width = webPageFrame(*this).width();
        rankView_ = ui::make<ui::View>(ui::Rect{0, 0, width, pageHeight()});
        rankView_->setBackgroundColor(kBackgroundColor);
        auto strip = ui::make<ui::View>(ui::Rect{0, 0, width, kStripHeight});
        strip->setBackgroundColor(kStripColor);
        rankStrip_ = KivoraIndicator::initSecondaryIndicatorWithFrame(
            {0, 0, width, kStripHeight}, 3, {kStandingsTitle, kScorersTitle, kReportsTitle}, kAccentColor);
        rankStrip_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
        strip->addSubview(rankStrip_);
        rankView_->addSubview(strip);
        showRankPage(kFirstTag);
    }
    showPage(*rankView_);
}

void ChampionshipDetailViewController::showRankPage(int tag) {
    const double width = webPageFrame(*this).width();
    // Below the strip: of a page height of 450, 44 go to the strip and 406 to the web page.
    const ui::Rect frame{0, kStripHeight, width, pageHeight() - kStripHeight};
    // Holds the address of the member, not a copy, so that the view made below is stored in it and
    // found on the next tap. Tag 1001, for example, picks sheShou_ and the scorers' address.
    struct Page {
        std::shared_ptr<ui::WebView>* view;
        std::string url;
    };
    const Page page = tag == kFirstTag       ? Page{&jiFen_, standingsUrl()}
                      : tag == kFirstTag + 1 ? Page{&sheShou_, scorersUrl()}
                                             : Page{&saiBao_, reportsUrl()};
    auto& web = *page.view;
    if (!web) {
        web = makeWebPage(frame, page.url);
        rankView_->addSubview(web);
    }
    rankView_->bringSubviewToFront(web.get());
    rankPage_ = web.get();
}

void ChampionshipDetailViewController::tabBarButtonClicked(ui::View& item) {
    const int tag = item.tag();
    const char* title = tag == kFirstTag ? kNewsTitle : tag == kFirstTag + 1 ? kRankingTitle : kScheduleTitle;
    // The title changes at once, even for the schedule, whose table waits for the reply; if that
    // fails, the new title stands over the earlier page.
    setNavigationBarWithTitle(title);
    if (tag == kFirstTag)
        showNews();
    else if (tag == kFirstTag + 1)
        showRanking();
    else
        loadSchedule();
}

void ChampionshipDetailViewController::secondIndicatorClikcked(ui::Button& sender) {
    if (rankView_) showRankPage(sender.tag());
}

// --- Share -------------------------------------------------------------------------------------

std::string ChampionshipDetailViewController::newsUrl() const {
    const auto app = KivoraApplication::shared();
    // Without an application or a user the id is sent as 0.
    const auto user = app ? app->user() : nullptr;
    return AppConfig::apiBaseUrl() + "pages/news?championshipId=" + championshipId +
           "&userId=" + std::to_string(user ? user->usersId : 0);
}

std::string ChampionshipDetailViewController::standingsUrl() const {
    return AppConfig::apiBaseUrl() + "pages/jifen?matchChampionshipId=" + championshipId;
}

std::string ChampionshipDetailViewController::scorersUrl() const {
    return AppConfig::apiBaseUrl() + "pages/sheshou?matchChampionshipId=" + championshipId;
}

std::string ChampionshipDetailViewController::reportsUrl() const {
    return AppConfig::apiBaseUrl() + "pages/match_report?matchChampionshipId=" + championshipId;
}

std::string ChampionshipDetailViewController::shareUrl() const {
    // join takes the host with or without a closing slash and puts a single one between the parts.
    return LinkBuilder::join(AppConfig::shareHost(), kSharePath + championshipId);
}

void ChampionshipDetailViewController::shareClick() {
    ModelUser_ = ModelUser::shareUser();
    if (!ModelUser_ || !ModelUser_->isLogined()) return showLogin();
    // The name falls back to empty without a model, while the link rests on championshipId alone.
    // For 城市联赛 the text is that name followed by kShareText.
    const std::string name = model ? model->championshipName : "";
    VexorUtil::shareChampionShipInfoWithViewController(*this, {}, name, name + kShareText, shareUrl(),
                                                       kShareImageName);
}

void ChampionshipDetailViewController::showLogin() { LoginViewController::presentOver(*this); }
