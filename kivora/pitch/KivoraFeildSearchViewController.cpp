/*
 * Lists the pitches around the device and searches them by name. A location answer, good or
 * failed, leads through located() to the first load; later loads of page 0 run through
 * headerReFreshing(), further pages through footerReFreshing(). The manager keeps the rows and the
 * table callbacks read them from it. The views and the location service are built in viewDidLoad,
 * which has to run before viewWillAppear starts the service. tableHasRemoved_ ties the loads, the
 * no-pitch prompt and the cancel button together.
 */
#include "kivora/pitch/KivoraFeildSearchViewController.h"

#include "kit/Analytics.h"
#include "kit/MapManager.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/KivoraFeildDetailViewController.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace {
constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);
}  // namespace

KivoraFeildSearchViewController::KivoraFeildSearchViewController()
    : feildManager_(std::make_unique<KivoraFeildManager>()) {}

KivoraFeildSearchViewController::~KivoraFeildSearchViewController() {
    if (locService_) locService_->setDelegate({});
}

// Needs a shared_ptr that already owns the screen, so it cannot be called from the constructor;
// the delegates are therefore set when the view loads or appears.
std::shared_ptr<KivoraFeildSearchViewController> KivoraFeildSearchViewController::self() {
    return std::static_pointer_cast<KivoraFeildSearchViewController>(shared_from_this());
}

void KivoraFeildSearchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setUpFeildSearchSubViews();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void KivoraFeildSearchViewController::setUpFeildSearchSubViews() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    view()->setBackgroundColor(widget::colors::kBar);

    searchBar_ = ui::make<KivoraSearchBar>(ui::Rect{-5, 5, w + 5, 30});
    searchBar_->setPlaceholder(kPlaceholder);
    searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self()));
    view()->addSubview(searchBar_);

    auto rule = ui::make<ui::View>(ui::Rect{0, 39.5, w, 0.5});
    rule->setBackgroundColor(kRuleColor);
    view()->addSubview(rule);

    tableView_ = ui::make<ui::TableView>(
        ui::Rect{0, 40, w, screen.height() - (navigationBarHeight() + 20) - 35}, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(widget::colors::kBar);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(tableView_);

    progressHud();
    locService_ = kit::Services::maps().makeUserLocationService();
    isFirstTimeLoaded_ = true;
    // Starts true although no prompt has been shown, so the first cancel clears the text and
    // reloads even after a search that found pitches.
    tableHasRemoved_ = true;
    searchText_.clear();
}

void KivoraFeildSearchViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    if (!isFirstTimeLoaded_) return headerReFreshing();
    isFirstTimeLoaded_ = false;
    if (auto& hud = progressHud()) hud->show(true);
    locService_->setDelegate(std::weak_ptr<kit::UserLocationDelegate>(self()));
    locService_->start();
}

void KivoraFeildSearchViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// A fix that take() ignores, such as 0/0, leaves the service running and the HUD up. A latitude of
// 91 is not ignored: it ends the wait, and the search goes out from 0/0.
void KivoraFeildSearchViewController::userLocationDidUpdate(const kit::Location& fix) {
    if (state_.take(fix) != NearbySearchState::Fix::Ignored) located();
}

void KivoraFeildSearchViewController::userLocationDidFail(kit::LocationError) { located(); }

// Hands settle() the two load callbacks; the first load comes out of that call. The callbacks hold
// the screen weakly because state_ belongs to it, and a strong pointer kept there would stop the
// screen from being freed.
void KivoraFeildSearchViewController::located() {
    std::weak_ptr<KivoraFeildSearchViewController> weak = self();
    state_.settle(
        locService_.get(), progressHud().get(), *tableView_,
        [weak] {
            if (auto me = weak.lock()) me->headerReFreshing();
        },
        [weak] {
            if (auto me = weak.lock()) me->footerReFreshing();
        });
}

// Loads page 0 again. The result string doubles as the status: kSuccess, kEmptyFirstPage, or else
// the text to show the user.
void KivoraFeildSearchViewController::headerReFreshing() {
    putTableBack();
    serverResult_ = feildManager_->receiveFeildDataWithKeyWord(searchText_, state_.lon(), state_.lat());
    state_.endPullDown();
    if (serverResult_ == KivoraFeildManager::kSuccess) return tableView_->reloadData();
    if (serverResult_ == KivoraFeildManager::kEmptyFirstPage) {
        // Even with the prompt about to take its place the table is reloaded, or it would keep the
        // rows of the previous search.
        tableView_->reloadData();
        return addField();
    }
    tableView_->reloadData();
    toast(serverResult_);
}

void KivoraFeildSearchViewController::footerReFreshing() {
    // The next page of the search shown (not of a text typed since); the end notice or a failure
    // added nothing, so the next pull asks the same page.
    serverResult_ = feildManager_->loadMoreSearchResultFeild(state_.lon(), state_.lat());
    state_.endPullUp();
    if (serverResult_ == KivoraFeildManager::kSuccess) return tableView_->reloadData();
    if (serverResult_ != KivoraFeildManager::kSuperseded) toast(serverResult_);
}

// Leaves tableHasRemoved_ as it is, so a cancel after a later successful search still resets the
// keyword. On the first load the flag is true with no prompt made yet, so putBack() is given a
// null prompt.
void KivoraFeildSearchViewController::putTableBack() {
    if (tableHasRemoved_) NearbySearchState::putBack(*view(), tableView_, noResultIntroBackView_.get());
}

void KivoraFeildSearchViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// Stored without a search. The text counts for the next page 0 load, for example on return from
// the detail screen, while a pull-up keeps the keyword of the rows shown.
void KivoraFeildSearchViewController::textDidChange(ui::SearchBar&, const std::string& text) { searchText_ = text; }

void KivoraFeildSearchViewController::searchButtonClicked(ui::SearchBar& bar) {
    if (bar.text().empty()) return toast(kEmptySearch);
    putTableBack();
    bar.resignFirstResponder();
    searchText_ = bar.text();
    headerReFreshing();
}

// Resets to the unfiltered list only if the prompt has come up since the last reset, or no reset
// has happened yet; otherwise the keyboard goes and the typed text stays.
void KivoraFeildSearchViewController::cancelButtonClicked(ui::SearchBar& bar) {
    if (tableHasRemoved_) {
        putTableBack();
        // Must follow putTableBack(), which does nothing once the flag is false, and precede the
        // reload, which sets it again through addField() when nothing is found.
        tableHasRemoved_ = false;
        bar.setText("");
        searchText_.clear();
        headerReFreshing();
    }
    bar.resignFirstResponder();
}

// Rows from an earlier load win over the notice. The row count, the row height and the cell all
// ask this and must agree: with the notice up, index 0 has no pitch behind it.
bool KivoraFeildSearchViewController::showsFailureRow() const {
    return feildManager_->getSearchFeildListCount() == 0 && feildManager_->loader().showsFailureFace();
}

int KivoraFeildSearchViewController::numberOfRows(ui::TableView&, int) {
    return showsFailureRow() ? 1 : feildManager_->getSearchFeildListCount();
}

std::optional<double> KivoraFeildSearchViewController::heightForRow(ui::TableView& table, const ui::IndexPath&) {
    return showsFailureRow() ? table.bounds().height() : kRowHeight;
}

// A search-style row lays out once from its pitch, so every index path gets a row of its own.
std::shared_ptr<ui::TableViewCell> KivoraFeildSearchViewController::cellForRow(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    // A failed load with nothing shown stays told after its toast.
    if (showsFailureRow()) {
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        cell->setIsShowQQAndWechat(true);
        cell->setNoticeStr(feildManager_->loader().failureText());
        return cell;
    }
    auto cell = TweetFind1ViewCell::initFeildSearchCellWithStyle(
        ui::TableViewCellStyle::Default, kReuseIdentifier, feildManager_->getSearchResultFeildAtIndex(indexPath.row),
        kCellHeight);
    cell->setFeildCellDelegate(std::weak_ptr<KivoraFeildCellButtonDelegate>(self()));
    return cell;
}

void KivoraFeildSearchViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto pitch = feildManager_->getSearchResultFeildAtIndex(indexPath.row);
    auto* nav = navigationController();
    if (!nav || !pitch) return;
    auto detail = ui::make<KivoraFeildDetailViewController>();
    detail->pitchModel = std::move(pitch);
    nav->pushViewController(detail, true);
}

void KivoraFeildSearchViewController::jumpToMap(const std::shared_ptr<ModelPitch>& pitch) {
    if (!navigationController() || !pitch) return;
    auto map = ui::make<FindFieldMapViewController>();
    map->modelPitch = pitch;
    pushHidingBottomBar(map);
}

// The cell's own favourite flag is not used. favourites_ gains an entry at the first tap on an id;
// std::map does not move its entries, so a running change keeps its address while other ids are
// added.
void KivoraFeildSearchViewController::collectBtnClicked(TweetFind1ViewCell& cell, std::int64_t feildId, bool) {
    auto pitch = cell.modelpitch();
    auto& hud = progressHud();
    if (!pitch || !hud) return;
    // The row may be rebuilt by a reload before the answer; the pitch is flipped all the same.
    std::weak_ptr<TweetFind1ViewCell> row = std::static_pointer_cast<TweetFind1ViewCell>(cell.shared_from_this());
    favourites_[feildId].toggle(pitch, *hud, view(), [row, pitch] {
        // One flip per accepted change: updateCollectionButton() flips the pitch along with the
        // image, so the else branch flips by hand only when the row is gone or shows another
        // pitch.
        if (auto shown = row.lock(); shown && shown->modelpitch() == pitch)
            shown->updateCollectionButton();
        else
            pitch->isFavorite = !pitch->isFavorite;
    });
}

void KivoraFeildSearchViewController::addField() {
    tableHasRemoved_ = true;
    const double w = ui::Screen::main().bounds().width();
    const double s = widget::screenWidth() / 375;
    if (noResultIntroBackView_) noResultIntroBackView_->removeFromSuperview();
    noResultIntroBackView_ =
        ui::make<NoPitchPromptView>(ui::Rect{0, searchBar_->frame().maxY(), w, NoPitchPromptView::kHeight * s});
    noResultIntroBackView_->setBackgroundColor(widget::colors::kBar);
    std::weak_ptr<KivoraFeildSearchViewController> weak = self();
    noResultIntroBackView_->onUpload = [weak] {
        if (auto me = weak.lock()) me->buttonClick();
    };
    NearbySearchState::standIn(*view(), *tableView_, noResultIntroBackView_);
    noResultIntroBackView_->setAlpha(0);
    // The closure holds the prompt itself, so the fade stays with this one even if a later search
    // replaces the member.
    ui::View::animate(kFadeIn, 0, ui::AnimationOptions::CurveEaseOut,
                      [face = noResultIntroBackView_] { face->setAlpha(1); });
}

// The form lies where the search bar was: with the bar at y 5 and 30 high it starts at 5 + 30 / 4
// = 12.5. The bar stays hidden until the form's first callback shows it again and lets go of the
// form.
void KivoraFeildSearchViewController::buttonClick() {
    searchBar_->setHidden(true);
    if (alphaView_) alphaView_->removeFromSuperview();
    std::weak_ptr<KivoraFeildSearchViewController> weak = self();
    const ui::Rect bar = searchBar_->frame();
    alphaView_ = PitchUploadForm::create(bar.y() + bar.height() / 4, {[weak] {
                                                                          auto me = weak.lock();
                                                                          if (!me) return;
                                                                          me->searchBar_->setHidden(false);
                                                                          me->alphaView_.reset();
                                                                      },
                                                                      {}});
    view()->addSubview(alphaView_);
    alphaView_->show();
}

void KivoraFeildSearchViewController::copyClick() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportQQ(), *view());
}

void KivoraFeildSearchViewController::weChatCopy() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportChatId(), *view());
}
