/*
 * Shows the user's own fees in a table that is filled page by page through a
 * `KivoraFinanceManager`. Each appearance, pull-down or pull-up ends in `load`, which gets a
 * ticket on the main thread, fetches in the background, and applies the reply back on the main
 * thread. `loaded` then stops the refresh control and either shows the table or a message. The
 * table keeps no fees itself: its data source methods read the manager, so the manager has to be
 * updated before the table is reloaded.
 */
#include "kivora/finance/KivoraMyFinanceViewController.h"

#include "base/Dispatch.h"
#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraMyFundUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

// The first section has a header and no rows; the fees are the rows of the second. The last name
// is the number of sections, 2, and has to stay last.
enum FeeSection { kFeeHeaderSection = 0, kFeeSection = 1, kFeeSectionCount };

}  // namespace

KivoraMyFinanceViewController::KivoraMyFinanceViewController(std::string totalAmountString)
    : totalAmountString(std::move(totalAmountString)) {}

void KivoraMyFinanceViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    // The overlay and the manager are made here because the load in `viewWillAppear` uses both
    // without a null check.
    loadingHud_ = ui::make<KivoraProgressHud>(*view());
    setProgressHud(loadingHud_);
    myFinanceManager_ = std::make_shared<KivoraFinanceManager>();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void KivoraMyFinanceViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    refreshMyFinanceData();
}

void KivoraMyFinanceViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void KivoraMyFinanceViewController::refreshMyFinanceData() { load(false); }
void KivoraMyFinanceViewController::loadMoreMyFinanceData() { load(true); }

void KivoraMyFinanceViewController::load(bool more) {
    // The local copy is captured by both blocks, so the manager lives until the reply is applied
    // even if the screen is gone by then.
    auto manager = myFinanceManager_;
    const auto ticket = manager->beginMyFeesLoad(more);
    // Without a ticket nothing is fetched and no overlay appears, but `loaded` still runs so that
    // the control the user pulled stops spinning.
    if (!ticket) return loaded(more, KivoraFinanceManager::kNothingAsked);
    view()->addSubview(loadingHud_);
    loadingHud_->show(true);
    // Only a weak pointer goes into the blocks, so a slow request does not keep a closed screen
    // alive.
    std::weak_ptr<KivoraMyFinanceViewController> weak =
        std::static_pointer_cast<KivoraMyFinanceViewController>(shared_from_this());
    // The page applies, on the main thread, when its reply is read, not when the overlay has faded.
    base::dispatch::global([weak, manager, more, ticket = *ticket] {
        // The fetch blocks this background thread, not the main one. The reply sits behind a
        // shared pointer because a lambda's captured values are const: the inner block can still
        // move the reply out through the pointer.
        auto reply = std::make_shared<KivoraFinanceManager::MyFeesReply>(manager->fetchMyFeesPage(ticket));
        base::dispatch::main([weak, manager, more, ticket, reply] {
            // Comes before the check that the screen still exists, so the ticket is settled with
            // the manager in either case. It also runs in the same main-thread block as the
            // reload, so the table's row count and its rows come from the same state.
            const std::string result = manager->applyMyFeesPage(ticket, std::move(*reply));
            auto s = weak.lock();
            if (!s) return;
            s->loadingHud_->hide(true);
            s->loaded(more, result);
        });
    });
}

void KivoraMyFinanceViewController::loaded(bool more, const std::string& result) {
    resultString_ = result;
    // Both controls are attached together with the table, so they are null until a load has shown
    // it. `more` picks the one that belongs to this load.
    if (more && loadMoreFooter_) loadMoreFooter_->endRefreshing();
    if (!more && refreshHeader_) refreshHeader_->endRefreshing();
    // With nothing asked the list is unchanged, so there is neither a reload nor a message.
    if (result == KivoraFinanceManager::kNothingAsked) return;
    // A first page asked by a pull-up (nothing was shown yet) may be empty too.
    const bool shows = result == KivoraFinanceManager::kLoaded || result == KivoraFinanceManager::kEmptyFirstPage;
    if (shows) {
        setMyFinanceTableView();
    } else {
        // The result is itself the text shown to the user. A table already on screen stays as it
        // is, with the rows it had.
        KivoraProgressHud::showProgressPaneWithString(result, *view());
    }
}

void KivoraMyFinanceViewController::setMyFinanceTableView() {
    if (myFinanceTableView_) {
        myFinanceTableView_->reloadData();
        return;
    }
    const ui::Size screen = ui::Screen::main().bounds().size;
    myFinanceTableView_ = ui::make<ui::TableView>(
        ui::Rect{0, 0, screen.width, screen.height - (navigationBarHeight() + 20)}, ui::TableViewStyle::Plain);
    myFinanceTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    myFinanceTableView_->setBackgroundColor(kBackgroundColor);
    auto self = std::static_pointer_cast<KivoraMyFinanceViewController>(shared_from_this());
    // The screen owns the table, so the table gets weak pointers back; strong ones could form a
    // cycle that keeps both alive.
    myFinanceTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    myFinanceTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    refreshHeader_ = kit::RefreshHeader::attach(*myFinanceTableView_, std::weak_ptr(self),
                                                &KivoraMyFinanceViewController::refreshMyFinanceData);
    loadMoreFooter_ = kit::LoadMoreFooter::attach(*myFinanceTableView_, std::weak_ptr(self),
                                                  &KivoraMyFinanceViewController::loadMoreMyFinanceData);
    // Index 0 puts the table beneath the views already there, so the loading overlay stays visible
    // above it.
    view()->insertSubview(myFinanceTableView_, 0);
}

std::shared_ptr<ui::View> KivoraMyFinanceViewController::financeIncomDetailHeaderView() {
    // Built once and kept: the total is const, so a reload has nothing to update in it. The two
    // labels span 30 to 65 and 70 to 85, within the height of 110.
    if (headerView_) return headerView_;
    const double w = widget::screenWidth();
    headerView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kHeaderHeight});
    headerView_->setBackgroundColor(kBackgroundColor);
    headerView_->addSubview(setLabelWithFrame({0, 30, w, 35}, widget::helveticaNeue(32), "￥" + totalAmountString,
                                              kTotalColor, ui::TextAlignment::Center));
    headerView_->addSubview(setLabelWithFrame({0, 70, w, 15}, widget::helveticaNeue(12), kCaption, kCaptionColor,
                                              ui::TextAlignment::Center));
    return headerView_;
}

int KivoraMyFinanceViewController::numberOfSections(ui::TableView&) { return kFeeSectionCount; }

int KivoraMyFinanceViewController::numberOfRows(ui::TableView&, int section) {
    // Asked of the manager on each call, never cached, so a reload picks up pages that were added
    // or dropped.
    return section == kFeeSection ? static_cast<int>(myFinanceManager_->getMyFinanceUnitCount()) : 0;
}

std::shared_ptr<ui::TableViewCell> KivoraMyFinanceViewController::cellForRow(ui::TableView&,
                                                                             const ui::IndexPath& indexPath) {
    // A fresh row for every position: it reads its fee once. A fee gone meanwhile gives an empty row.
    return ui::make<KivoraTeamFinanceDetailTableCell>(ui::TableViewCellStyle::Default,
                                                      KivoraTeamFinanceDetailTableCell::kReuseIdentifier,
                                                      myFinanceManager_->getMyFianceUnitAtIndex(indexPath.row));
}

std::optional<double> KivoraMyFinanceViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return KivoraTeamFinanceDetailTableCell::kRowHeight;
}

std::optional<double> KivoraMyFinanceViewController::heightForHeader(ui::TableView&, int section) {
    return section == kFeeHeaderSection ? kHeaderHeight : 0;
}

std::shared_ptr<ui::View> KivoraMyFinanceViewController::viewForHeader(ui::TableView&, int section) {
    return section == kFeeHeaderSection ? financeIncomDetailHeaderView() : nullptr;
}
