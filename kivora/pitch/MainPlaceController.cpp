/*
 * Drives a searchable pitch list that begins with one attempt to locate the device. The first
 * appearance starts the location service and a timer; an accepted fix, a failure or the timeout
 * leads to located(), which hands NearbySearchState the refresh and load-more callbacks. Searches
 * take their keyword from searchText_ and their position from state_, and the table callbacks read
 * the rows back from the field manager. An empty first page swaps the table for a prompt, which
 * tableHasRemoved_ records for putTableBack(). Callbacks hold the controller weakly, so a
 * shared_ptr must own it.
 */
#include "kivora/pitch/MainPlaceController.h"

#include "base/Timer.h"
#include "kit/MapManager.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

MainPlaceController::MainPlaceController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)), feildManager_(std::make_unique<KivoraFeildManager>()) {}

MainPlaceController::~MainPlaceController() {
    // locationService() hands out shared ownership, so the service can outlive this controller and
    // must not keep it as delegate. Both members are null if the view never loaded.
    if (locService_) locService_->setDelegate({});
    if (locateTimer_) locateTimer_->invalidate();
}

std::shared_ptr<MainPlaceController> MainPlaceController::self() {
    // shared_from_this() needs an owning shared_ptr, so nothing that calls self(), tableview()
    // included, can run from the constructor.
    return std::static_pointer_cast<MainPlaceController>(shared_from_this());
}

void MainPlaceController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    const double w = ui::Screen::main().bounds().width();
    topview_ = ui::make<ui::View>(ui::Rect{0, 0, w, kTopHeight});
    searchBar_ = ui::make<KivoraSearchBar>(ui::Rect{0, 0, w, kTopHeight});
    searchBar_->setPlaceholder(kPlaceholder);
    searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self()));
    searchBar_->searchField().setTextColor(ui::Color::white());
    searchBar_->searchField().setBackgroundColor(widget::colors::kSecondary);
    searchBar_->setBarTintColor(ui::Color::rgb(52, 52, 52));
    searchBar_->cancelButton().setTitle(kCancel, ui::ControlState::Normal);
    searchBar_->cancelButton().setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    topview_->addSubview(searchBar_);
    view()->addSubview(topview_);
    view()->addSubview(tableview());

    locService_ = kit::Services::maps().makeUserLocationService();
    locService_->setDelegate(std::weak_ptr<kit::UserLocationDelegate>(self()));
    progressHud();
    searchText_.clear();
    // Makes the next viewWillAppear() take the locating path instead of refreshing at once.
    isFirstTimeLoaded_ = true;
}

const std::shared_ptr<ui::TableView>& MainPlaceController::tableview() {
    if (!tableview_) {
        const ui::Rect screen = ui::Screen::main().bounds();
        // The table fills what is left under the search strip: on a 667-point screen with a
        // 44-point navigation bar, 667 - 44 - (44 + 20) gives 559. The fallback to kTopHeight
        // covers a call made before viewDidLoad() has built the strip.
        const double top = topview_ ? topview_->frame().height() : kTopHeight;
        tableview_ = ui::make<ui::TableView>(
            ui::Rect{0, top, screen.width(), screen.height() - top - (navigationBarHeight() + 20)},
            ui::TableViewStyle::Plain);
        tableview_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableview_->setBackgroundColor(widget::colors::kBackground);
        tableview_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
        tableview_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    }
    return tableview_;
}

void MainPlaceController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (isFirstTimeLoaded_) {
        isFirstTimeLoaded_ = false;
        if (auto& hud = progressHud()) hud->show(true);
        if (locService_) locService_->start();
        std::weak_ptr<MainPlaceController> weak = self();
        // One shot after 10 seconds. The fitted() test keeps a late firing from reporting failure
        // once the state has settled.
        locateTimer_ = base::Timer::scheduled(kLocateWait, false, [weak](base::Timer&) {
            if (auto me = weak.lock(); me && !me->state_.fitted()) me->locatingFailed();
        });
        return;
    }
    // Back from a pitch page without a choice.
    Headresh();
}

void MainPlaceController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (locService_) {
        locService_->stop();
        // Later appearances do not start the service again; they search with the position state_
        // already holds.
        locService_->setDelegate({});
    }
}

void MainPlaceController::userLocationDidUpdate(const kit::Location& fix) {
    // An ignored fix changes nothing here, so the service and the timer go on until a usable fix,
    // a failure or the timeout.
    switch (state_.take(fix)) {
        case NearbySearchState::Fix::Ignored: return;
        case NearbySearchState::Fix::Accepted: return located();
        case NearbySearchState::Fix::Failed: return locatingFailed();
    }
}

void MainPlaceController::userLocationDidFail(kit::LocationError) { locatingFailed(); }

// Without a fix the list still comes, from 0, 0 and without distances; the user is told why.
void MainPlaceController::locatingFailed() {
    // Read before located(), which settles the state; asked afterwards, it could no longer tell a
    // first failure from a repeated one.
    const bool first = !state_.fitted();
    located();
    if (first) toast(kNoFix, *view());
}

void MainPlaceController::located() {
    if (locateTimer_) {
        locateTimer_->invalidate();
        locateTimer_.reset();
    }
    std::weak_ptr<MainPlaceController> weak = self();
    // Success and failure both end here, so the list gets its refresh and load-more actions with
    // or without a position. The lambdas are weak because state_ belongs to this controller, and a
    // strong capture kept there would form a cycle.
    state_.settle(
        locService_.get(), progressHud().get(), *tableview(),
        [weak] {
            if (auto me = weak.lock()) me->Headresh();
        },
        [weak] {
            if (auto me = weak.lock()) me->Footrush();
        });
}

void MainPlaceController::Headresh() { SearchNewShuJu(); }

void MainPlaceController::SearchNewShuJu() {
    tableview()->reloadData();
    // The result is status and message in one string: two known values are handled by branches,
    // and other text is toasted as it stands.
    serverResult_ = feildManager_->receiveFeildDataWithKeyWord(searchText_, state_.lon(), state_.lat());
    // Ended ahead of the branches, so the pull-down indicator closes on success, empty page and
    // failure alike.
    state_.endPullDown();
    if (serverResult_ == KivoraFeildManager::kSuccess) {
        tableview()->reloadData();
    } else if (serverResult_ == KivoraFeildManager::kEmptyFirstPage) {
        addField();
        tableview()->reloadData();
    } else {
        tableview()->reloadData();
        toast(serverResult_, *view());
    }
}

void MainPlaceController::Footrush() {
    // The next page of the search shown, asked again until it arrives.
    serverResult_ = feildManager_->loadMoreSearchResultFeild(state_.lon(), state_.lat());
    state_.endPullUp();
    tableview()->reloadData();
    // A superseded page is passed over silently, like a success; other results are toasted over
    // the rows already shown.
    if (serverResult_ == KivoraFeildManager::kSuccess || serverResult_ == KivoraFeildManager::kSuperseded) return;
    toast(serverResult_, *view());
}

void MainPlaceController::toast(const std::string& text, ui::View& on) {
    KivoraProgressHud::showProgressPaneWithString(text, on);
}

void MainPlaceController::putTableBack() {
    if (!tableHasRemoved_) return;
    tableHasRemoved_ = false;
    NearbySearchState::putBack(*view(), tableview(), noResultIntroBackView_.get());
}

void MainPlaceController::searchButtonClicked(ui::SearchBar& bar) {
    // Comes before the empty check because that toast is shown on the table, which has to be back
    // in the view first. An empty search returns with the previous searchText_ still in force.
    putTableBack();
    if (bar.text().empty()) return toast(kEmptySearch, *tableview());
    searchText_ = bar.text();
    bar.resignFirstResponder();
    Headresh();
}

void MainPlaceController::cancelButtonClicked(ui::SearchBar& bar) {
    putTableBack();
    bar.setText("");
    bar.resignFirstResponder();
    // Refreshes read searchText_, not the bar, so clearing the bar alone would leave the old
    // keyword narrowing the list.
    searchText_.clear();
    Headresh();
}

bool MainPlaceController::showsFailureRow() const {
    // Row count, height and cell all go by this one test. They must agree: the single failure row
    // has no pitch behind it, so cellForRow() must not look up index 0 for it.
    return feildManager_->getSearchFeildListCount() == 0 && feildManager_->loader().showsFailureFace();
}

int MainPlaceController::numberOfRows(ui::TableView&, int) {
    return showsFailureRow() ? 1 : feildManager_->getSearchFeildListCount();
}

std::optional<double> MainPlaceController::heightForRow(ui::TableView& table, const ui::IndexPath&) {
    // The failure row takes the table's whole visible height, so its notice fills the space of the
    // list.
    return showsFailureRow() ? table.bounds().height() : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> MainPlaceController::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    // A failed load with nothing shown stays told after its toast.
    if (showsFailureRow()) {
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        cell->setIsShowQQAndWechat(true);
        cell->setNoticeStr(feildManager_->loader().failureText());
        return cell;
    }
    return TweetFind1ViewCell::initFeildSearchDisplayCellWithStyle(
        ui::TableViewCellStyle::Default, "TweetFind1ViewCell",
        feildManager_->getSearchResultFeildAtIndex(indexPath.row), kCellHeight);
}

void MainPlaceController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    openPitchPage(feildManager_->getSearchResultFeildAtIndex(indexPath.row));
}

void MainPlaceController::openPitchPage(std::shared_ptr<ModelPitch> pitch) {
    auto* nav = navigationController();
    // Without a navigation controller or a pitch, the tap does nothing.
    if (!nav || !pitch) return;
    auto page = std::make_shared<PlaceDeliceController>();
    page->delegat = controller;
    // isfromallteam wins when both flags are set. The page gets its flags, delegate and pitch
    // before the push, so they are in place when it appears.
    if (isfromallteam)
        page->isfoomallteam = true;
    else if (isfrombianjiqiudui)
        page->isfromgerenbianjiqiudui = true;
    page->modelpitch = std::move(pitch);
    nav->pushViewController(page, true);
}

void MainPlaceController::addField() {
    tableHasRemoved_ = true;
    const double w = ui::Screen::main().bounds().width();
    // Scales the prompt from a 375-point design width: a 750-point screen gives 2, doubling its
    // height. The prompt is built once and reused by later empty searches.
    const double s = widget::screenWidth() / 375;
    const double y = searchBar_ && topview_ ? topview_->frame().y() + searchBar_->frame().maxY() : kTopHeight;
    if (!noResultIntroBackView_) {
        noResultIntroBackView_ = ui::make<NoPitchPromptView>(ui::Rect{0, y, w, NoPitchPromptView::kHeight * s});
        std::weak_ptr<MainPlaceController> weak = self();
        noResultIntroBackView_->onUpload = [weak] {
            if (auto me = weak.lock()) me->buttonClick();
        };
    }
    NearbySearchState::standIn(*view(), *tableview(), noResultIntroBackView_);
}

void MainPlaceController::buttonClick() {
    if (searchBar_) searchBar_->setHidden(true);
    // Takes away a form still open from an earlier tap, so two never stack up.
    if (alphaView_) alphaView_->removeFromSuperview();
    std::weak_ptr<MainPlaceController> weak = self();
    // The first callback undoes this method: it shows the search bar again and releases the form.
    alphaView_ = PitchUploadForm::create(0, {[weak] {
                                                 auto me = weak.lock();
                                                 if (!me) return;
                                                 if (me->searchBar_) me->searchBar_->setHidden(false);
                                                 me->alphaView_.reset();
                                             },
                                             {}});
    view()->addSubview(alphaView_);
    alphaView_->show();
}

void MainPlaceController::copyClick() { NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportQQ(), *view()); }

void MainPlaceController::weChatCopy() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportChatId(), *view());
}
