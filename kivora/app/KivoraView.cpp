/*
 * Builds the home page once and decides at each appearance how much to load. viewDidLoad sets up
 * the table, the top bar and the location service, then starts the load chain for a logged-in user
 * or puts up the guest panel. For a logged-in user the first viewWillAppear loads nothing more,
 * and later ones pick a full or a shorter reload. Both re-read the stored user before testing the
 * login. The table asks for section headers on demand, so the team header is filled from whatever
 * state exists by then.
 */
#include "kivora/app/KivoraView.h"

#include "base/UserDefaults.h"
#include "kit/Analytics.h"
#include "kit/MapManager.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/app/KivoraLaunchImageWebVIewController.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/team/TeamView.h"
#include "ui/Make.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

}  // namespace

KivoraView::KivoraView() = default;
// locService is created in viewDidLoad and may be null here. Cancelling the download and clearing
// the delegate end the callbacks meant for this page.
KivoraView::~KivoraView() {
    if (launchDownload_) launchDownload_->cancel();
    if (locService) locService->setDelegate({});
}

// Needs the page to be owned by a shared_ptr already, so it cannot be used in the constructor or
// destructor. Callers here hand the result on as a weak_ptr, so that views and services do not
// keep the page alive.
std::shared_ptr<KivoraView> KivoraView::self() {
    return std::static_pointer_cast<KivoraView>(shared_from_this());
}

void KivoraView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    backTableView();
    view()->addSubview(tableView_);

    continueCoinDayNumber = "0天";
    coinTotalCollectNumber = 0;

    matchManager = std::make_shared<KivoraMatchManager>();
    ownProgressHud = std::make_shared<KivoraProgressHud>();
    requestController = std::make_shared<KivoraRequestController>();
    newsDataArray.clear();
    newsFrames.clear();

    // Comes after the table was added, so the bar and both buttons lie above it.
    buildTopBar();

    locService = kit::Services::maps().makeUserLocationService();
    locService->setDelegate(std::weak_ptr<kit::UserLocationDelegate>(self()));
    locService->start();

    refreshStoredUser();
    if (storedUserLoggedIn()) {
        netRequest();
    } else {
        showLoginWithMessage();
    }
    // Tells the coming viewWillAppear to skip its load; that call then sets the flag to true.
    needFreshData = false;
    requestForLuanchImage();
    needPushToWebPage();
}

// Creates the table on the first call only; scrolling is set again on each call from storedUser as
// it stands then, and pull-to-refresh is attached only for a logged-in user.
ui::TableView& KivoraView::backTableView() {
    const ui::Size screen = screenSize();
    if (!tableView_) {
        // Starts 20 points above the view and is 20 taller, so the bottom edge still meets the tab
        // bar: on a 667-point screen the height is 638, and -20 + 638 = 618 = 667 - 49.
        tableView_ = ui::make<ui::TableView>(
            ui::Rect{0, -20, screen.width, screen.height - kTabBarHeight + 20}, ui::TableViewStyle::Plain);
        tableView_->setShowsVerticalScrollIndicator(false);
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableView_->setBackgroundColor(kBackgroundColor);
        tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
        tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    }
    if (storedUser && storedUser->isLogined()) {
        tableView_->setScrollEnabled(true);
        refreshHeader_ = kit::RefreshHeader::attach(*tableView_, std::weak_ptr<KivoraView>(self()),
                                                    &KivoraView::loadTeamScheduleAndTweets);
    } else {
        tableView_->setScrollEnabled(false);
    }
    return *tableView_;
}

void KivoraView::buildTopBar() {
    const double w = screenSize().width;
    topNavigationView = ui::make<ui::View>(ui::Rect{0, 0, w, 64});
    topNavigationView->setBackgroundColor(kBarColor);
    // The bar starts invisible and scrollViewDidScroll fades it in. The two buttons are added to
    // the page's view, not to the bar, because a view's alpha also applies to its subviews.
    topNavigationView->setAlpha(0);
    auto title = ui::make<ui::Label>(ui::Rect{0, 24, w, 40});
    title->setText(kTitle);
    title->setFont(widget::helveticaNeue(18));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    topNavigationView->addSubview(title);
    view()->addSubview(topNavigationView);

    // The page owns the views, and through them the recognizers and their closures; a strong
    // pointer captured there would close a cycle and keep the page from being freed.
    std::weak_ptr<KivoraView> weak = self();
    allTeamBtnBackView = ui::make<ui::View>(ui::Rect{10, 20, 40, 50});
    allTeamsBtnImageView = ui::make<ui::ImageView>(ui::Rect{10, 15, 20, 20});
    allTeamsBtnImageView->setImage(ui::Image::named("icon_teamlist"));
    allTeamBtnBackView->addSubview(allTeamsBtnImageView);
    allTeamBtnBackView->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->mianTeamClick();
    }));
    view()->addSubview(allTeamBtnBackView);

    messageBtnBackView = ui::make<ui::View>(ui::Rect{w - 40, 20, 40, 50});
    messageBtnImageView = ui::make<ui::ImageView>(ui::Rect{0, 15, 22, 22});
    messageBtnImageView->setImage(ui::Image::named("icon_main_notice"));
    messageBtnBackView->addSubview(messageBtnImageView);
    messageBtnBackView->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->messageClicked();
    }));
    view()->addSubview(messageBtnBackView);
}

void KivoraView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(true, false);
    kit::Services::analytics().beginPage(kPageName);
    refreshStoredUser();
    if (storedUserLoggedIn()) {
        if (!needFreshData) {
            // viewDidLoad has just asked for everything.
            needFreshData = true;
        } else if (base::UserDefaults::standard().boolForKey(kivora::defaults::kTeamChanged)) {
            netRequest();
            // The flag is stored as text but read with boolForKey, for which "0" is false; left
            // set, each return to the page would repeat the full load.
            base::UserDefaults::standard().setString(kivora::defaults::kTeamChanged, "0");
        } else if (chainFailedWithoutTeam()) {
            // After a failed load neither the user nor the team is known: asking from the unread
            // count would ask for the team of no user and show "no team" for the failure.
            netRequest();
        } else {
            messageRequest();
        }
    } else {
        if (cardButton) cardButton->setSelected(true);
        showLoginWithMessage();
    }
}

void KivoraView::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    kit::Services::analytics().endPage(kPageName);
    // The position is fixed at most once in the page's life.
    if (locService) {
        locService->stop();
        locService->setDelegate({});
    }
}

void KivoraView::showLoginWithMessage() {
    // The pointer doubles as the sign that the panel was built, so a guest's viewDidLoad and the
    // viewWillAppear after it add just one.
    if (noLoginView) return;
    const ui::Size screen = screenSize();
    const double w = screen.width;
    // Scale against a 375-point-wide layout: at 320 points s is about 0.853 and the picture
    // measures about 102.4 by 79.4.
    const double s = w / 375;
    noLoginView = ui::make<ui::View>(ui::Rect{0, kHeaderHeight, w, screen.height - kHeaderHeight - kTabBarHeight});
    noLoginView->setBackgroundColor(kBackgroundColor);
    auto picture = ui::make<ui::ImageView>(ui::Rect{(w - 120 * s) / 2, 30 * s, 120 * s, 93 * s});
    picture->setImage(ui::Image::named("nologin"));
    noLoginView->addSubview(picture);
    const ui::Rect p = picture->frame();
    auto label = ui::make<ui::Label>(ui::Rect{(w - 250) / 2, p.maxY() + 10, 250, 40});
    label->setNumberOfLines(2);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(widget::helveticaNeue(16));
    label->setTextColor(ui::Color::rgb(87, 87, 87));
    label->setText(kGuestText);
    noLoginView->addSubview(label);
    auto login = ui::make<ui::Button>(ui::ButtonType::Custom);
    login->setFrame({(w - 100) / 2, label->frame().maxY() + 10 * s, 100 * s, 40 * s});
    login->setBackgroundColor(kAccentColor);
    login->layer().setCornerRadius(5);
    login->setTitle(kLoginButtonTitle, ui::ControlState::Normal);
    login->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    login->addTarget(std::weak_ptr<KivoraView>(self()), &KivoraView::showLogin, ui::ControlEvents::TouchUpInside);
    noLoginView->addSubview(login);
    view()->addSubview(noLoginView);
}

void KivoraView::showLogin() { LoginViewController::presentOver(*this); }

void KivoraView::needPushToWebPage() {
    auto app = OSAppDelegate::shared();
    if (!app || !app->needRedirectToWebPage) return;
    // Cleared before the push, so one request leads to one redirect.
    app->needRedirectToWebPage = false;
    pushHidingBottomBar(std::make_shared<KivoraLaunchImageWebVIewController>());
}

void KivoraView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The table has its delegate before buildTopBar runs, so a scroll event may come while there
    // is no bar.
    if (!topNavigationView) return;
    const double y = scrollView.contentOffset().y;
    // At rest or pulled down, the bar is hidden and the header gets the offset, zero or negative,
    // to adjust its picture. Above zero the alpha grows linearly: 40 points give 0.4, and from 100
    // on it stays 1.
    if (y <= 0) {
        topNavigationView->setAlpha(0);
        if (header) header->topViewImageSizeAdjustWithOffset(static_cast<float>(y));
    } else if (y < 100) {
        topNavigationView->setAlpha(y / 100);
    } else {
        topNavigationView->setAlpha(1);
    }
}

// --- Shared helpers ------------------------------------------------------------------------

void KivoraView::refreshStoredUser() { storedUser = ModelUser::shareUser(); }

bool KivoraView::storedUserLoggedIn() const { return storedUser && storedUser->isLogined(); }

// 0 stands for no team, whether no reply has come, the reply has no teamInfo, or its id is 0.
std::int64_t KivoraView::mainTeamId() const {
    return teamDate && teamDate->teamInfo ? teamDate->teamInfo->teamId : 0;
}

bool KivoraView::teamPresent() const { return mainTeamId() != 0; }

std::vector<std::shared_ptr<ModelTeamPlayer>> KivoraView::memberList() const {
    std::vector<std::shared_ptr<ModelTeamPlayer>> list;
    if (!teamDate) return list;
    if (teamDate->leader) list.push_back(teamDate->leader);
    // Admins come before members, each group in its own order. Null entries are dropped, but a
    // player listed in two groups appears twice.
    for (const auto* group : {&teamDate->admins, &teamDate->members})
        for (const auto& player : *group)
            if (player) list.push_back(player);
    return list;
}

void KivoraView::toast(const std::string& text) { KivoraProgressHud::showProgressPaneWithString(text, *view()); }

// --- Section headers -----------------------------------------------------------------------

std::optional<double> KivoraView::heightForHeader(ui::TableView&, int section) {
    // Indexed by section, so the order must match the switch in viewForHeader: 214 for the team
    // header, 62 for the clock-in bar, 260 for the slider and 0 for the last section, which has no
    // header view.
    static constexpr double kHeights[] = {kHeaderHeight, kCoinBarHeight, kSliderHeight, 0};
    return section >= 0 && section < 4 ? kHeights[section] : 0;
}

std::optional<double> KivoraView::heightForFooter(ui::TableView&, int) { return 0; }

std::shared_ptr<ui::View> KivoraView::viewForHeader(ui::TableView&, int section) {
    switch (section) {
    case 0:
        // Built once and kept, so a table reload gets the same view back with its state.
        if (!header) {
            header = TeamView::initMainPageTeamViewWithFrame({0, 0, screenSize().width, kHeaderHeight});
            header->setDelegate(std::weak_ptr<TeamViewDelegate>(self()));
            if (const auto& strip = header->titleIndicator())
                strip->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
            // A team reply may have come before the table first asked for its header.
            if (teamDate) header->updateUI(teamDate);
            else showHeaderState();
        }
        return header;
    case 1:
        return coinInfoView();
    case 2:
        return scheduleSlidesView();
    default:
        return nullptr;
    }
}
