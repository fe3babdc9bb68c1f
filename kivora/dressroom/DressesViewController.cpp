// The hub's entry: building the screen, appearance, back, swipes, the map jump, the score tab's
// share button and the report page.
#include "kivora/dressroom/DressesViewController.h"

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SwipeGestureRecognizer.h"

// shared_from_this needs a shared_ptr that already owns the hub, so this cannot be used in the
// constructor.
std::shared_ptr<DressesViewController> DressesViewController::self() {
    return std::static_pointer_cast<DressesViewController>(shared_from_this());
}

double DressesViewController::tableHeight() const {
    // The height left below the navigation bar: with a 568 high screen and a 44 high bar it is
    // 504. creatShareBtn and reportWebViewMadeOnDemand work from the same sum, so a change here
    // concerns them too. Type 1 gives up a further kSignUpBarHeight for the sign-up bar.
    const double full = ui::Screen::main().bounds().height() - (navigationBarHeight() + 20);
    return dressRoomType == 1 ? full - kSignUpBarHeight : full;
}

void DressesViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);
    // jumpToMap and the report page read match without testing it, so a hub opened without a
    // record gets an empty one.
    if (!match) match = std::make_shared<ModelMatch>();

    // Tells the first viewWillAppear not to load, because beginRefreshing below already does;
    // otherwise opening the hub would ask the server twice.
    isFristTimeLoad_ = true;
    // Opened from a score sheet, the hub starts its swipe position at 1 instead of 0.
    SwipeIndex_ = KivoraDressRoomJumpFromType != 0 ? 1 : 0;

    // The hub owns its view, and the view its recognizers and table. Targets that held the hub
    // strongly would close a ring and keep it alive after it is popped.
    const std::weak_ptr<DressesViewController> weak = self();
    // One recognizer for each direction, since the handler tells left from right by the direction
    // of the recognizer that calls it.
    auto swipe = [&](ui::SwipeDirection direction) {
        auto recognizer = ui::make<ui::SwipeGestureRecognizer>();
        recognizer->setDirection(direction);
        recognizer->addTarget(weak, &DressesViewController::SwipeGestureRecognizer);
        view()->addGestureRecognizer(recognizer);
        return recognizer;
    };
    leftSwipeGestureRecognizer_ = swipe(ui::SwipeDirection::Left);
    rightSwipeGestureRecognizer_ = swipe(ui::SwipeDirection::Right);

    currentChoosedTab_ = kSignUpTab;
    backTableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, widget::screenWidth(), tableHeight()}, ui::TableViewStyle::Plain);
    backTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    backTableView_->setBackgroundColor(widget::colors::kBackground);
    backTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    backTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(backTableView_);

    progressHud_ = ui::make<KivoraProgressHud>();
    requestController_ = std::make_shared<KivoraRequestController>();

    refreshHeader_ = kit::RefreshHeader::attach(*backTableView_, weak, &DressesViewController::receiveMatchDetail);
    // Comes last because it sets off receiveMatchDetail, by which time the table, the progress
    // view and the request controller exist.
    refreshHeader_->beginRefreshing();
}

void DressesViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPageBegin);
    // Keeps the holder's fix fresh while the hub shows; the check-in reads it after each load.
    CLocationUtil::sharedInstance().locationManager().startMonitoringSignificantLocationChanges();
    // Each later appearance, such as the return from the map, loads the match again.
    if (isFristTimeLoad_)
        isFristTimeLoad_ = false;
    else
        receiveMatchDetail();
}

void DressesViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPageEnd);
    // Balances the start in viewWillAppear; without it the location updates would go on behind
    // other screens.
    CLocationUtil::sharedInstance().locationManager().stopMonitoringSignificantLocationChanges();
}

void DressesViewController::backClick() {
    // A hub that leaves takes no later edit or score notice.
    observations_.clear();
    auto* nav = navigationController();
    if (!nav) return;
    // After a score sheet the sheet and its pages lie below: back goes past them to the root.
    if (KivoraDressRoomJumpFromType != 0)
        nav->popToRootViewController(true);
    else
        nav->popViewController(true);
}

void DressesViewController::SwipeGestureRecognizer(ui::SwipeGestureRecognizer& recognizer) {
    const bool left = recognizer.direction() == ui::SwipeDirection::Left;
    // The position stays within 0 to 2: from 1 a left swipe gives 2, and another left one changes
    // nothing and returns before the indicator is touched.
    if (left && SwipeIndex_ <= 1)
        ++SwipeIndex_;
    else if (!left && SwipeIndex_ > 0)
        --SwipeIndex_;
    else
        return;
    // The header may not have been made yet; the swipe then moves only the stored position.
    if (eventHeaderView_ && eventHeaderView_->dressRoomIndicator())
        eventHeaderView_->dressRoomIndicator()->highLightIndicatorAtIndex(SwipeIndex_);
}

void DressesViewController::jumpToMap() {
    auto map = std::make_shared<FindFieldMapViewController>();
    // Handed over before the push, so the map has its pitch by the time its view loads. Without a
    // navigation controller the new map is simply released.
    map->modelPitch = match->pitchMatchPitchInstance;
    if (auto* nav = navigationController()) nav->pushViewController(map, true);
}

void DressesViewController::creatShareBtn() {
    // The member keeps only the newest button, so on a repeated call the former one has to leave
    // the view here or it would stay underneath, out of reach.
    if (shareBtn_) shareBtn_->removeFromSuperview();
    const double W = widget::screenWidth();
    // Placed 45 above the bottom of the area below the bar; at 40 high it leaves a gap of 5. In an
    // area of 504 it spans 459 to 499.
    const double top = ui::Screen::main().bounds().height() - (navigationBarHeight() + 20) - 45;
    shareBtn_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{15, top, W - 30, 40});
    shareBtn_->setBackgroundColor(widget::colors::kAccent);
    shareBtn_->setTitle(std::string(kShareTitle), ui::ControlState::Normal);
    shareBtn_->setTitleColor(widget::colors::kBackground, ui::ControlState::Normal);
    shareBtn_->layer().setCornerRadius(3);
    shareBtn_->setClipsToBounds(true);
    shareBtn_->addTarget(std::weak_ptr(self()), &DressesViewController::shareMatchButtonClicked,
                         ui::ControlEvents::TouchUpInside);
    view()->addSubview(shareBtn_);
}

// The view is made and its page requested on the first call only. Later calls return the same
// view, so the page belongs to the match id held at that first call, and match must be filled in
// by then.
ui::WebView& DressesViewController::reportWebViewMadeOnDemand() {
    if (!reportWebView_) {
        const double W = widget::screenWidth();
        const double h = ui::Screen::main().bounds().height() - (navigationBarHeight() + 20) - 120;
        reportWebView_ = ui::make<ui::WebView>(ui::Rect{0, 0, W, h});
        reportWebView_->setBackgroundColor(widget::colors::kBackground);
        // Set before loadRequest, so that the hub hears of the load from its beginning.
        reportWebView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self()));
        reportWebView_->loadRequest(
            http::Request(http::Method::Get, KivoraMatchReportWebViewController::pageUrl(match->matchId)));
    }
    return *reportWebView_;
}
