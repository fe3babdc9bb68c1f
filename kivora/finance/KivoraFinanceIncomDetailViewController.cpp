/*
 * Loads one fee item, splits its members by payment state and draws them in a three-section table.
 * Each appearance starts a load; the reply goes through itemLoaded, which refills the lists before
 * rebuildTable makes the table that reads them. Row cells call back through their delegate to
 * confirm or drop a member, and a change that succeeds runs the same load again, so the lists
 * change with a load and not with the tap. The request controller, the overlay and the loaded unit
 * are shared by all these steps.
 */
#include "kivora/finance/KivoraFinanceIncomDetailViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Button.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"

using Page = KivoraFinanceIncomDetailViewController;

namespace {

// The values are the table's section numbers, so their order is the order on screen, and the last
// one, 3, is what numberOfSections returns. membersOf and the header and footer methods rely on
// the same numbers.
enum IncomeSection { kSummarySection = 0, kUnpaidSection = 1, kPaidSection = 2, kIncomeSectionCount };
constexpr std::int64_t kIncomePaid = 0;
constexpr std::int64_t kIncomeUnpaid = 1;

std::string textOr(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace

// The page has to be owned by a shared_ptr, as here: loading, table building and cells use
// shared_from_this, which throws without such an owner.
std::shared_ptr<Page> Page::initWithIncomDetailViewControllerWithTeamId(std::int64_t teamId, std::int64_t fundId,
                                                                        bool isCaptainOrAdmin) {
    return ui::make<Page>(teamId, fundId, isCaptainOrAdmin);
}

Page::KivoraFinanceIncomDetailViewController(std::int64_t teamId, std::int64_t fundId, bool isCaptainOrAdmin)
    : teamId_(teamId), fundId_(fundId), isCaptainOrAdmin_(isCaptainOrAdmin) {}

Page::~KivoraFinanceIncomDetailViewController() = default;

void Page::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    // Has to exist before the first viewWillAppear, whose load calls through it. The overlay made
    // next is not put on the view; the first load replaces it.
    requestController_ = std::make_shared<KivoraRequestController>();
    progressHud_ = ui::make<KivoraProgressHud>(*view());
    setProgressHud(progressHud_);
    dIYbackBarButtonItem();
}

void Page::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    requestUnitDetail();
}

void Page::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// --- Loading ---------------------------------------------------------------------------------

void Page::requestUnitDetail() {
    // A fresh overlay each load, so a late hide of the last one cannot take this one down.
    if (progressHud_) progressHud_->removeFromSuperview();
    progressHud_ = ui::make<KivoraProgressHud>(*view());
    setProgressHud(progressHud_);
    view()->addSubview(progressHud_);
    struct Result {
        std::optional<nlohmann::json> item;
        std::string failure;
    };
    auto result = std::make_shared<Result>();
    // The work gets the controller and both ids by value and the completion a weak pointer, so a
    // page popped during the request can go away; its reply is then dropped.
    auto request = requestController_;
    const std::int64_t team = teamId_, fund = fundId_;
    std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
    progressHud_->showAnimated(
        true,
        [request, team, fund, result] {
            result->item = request->getCurretnFinanceUnitDetailWithTeamId(team, fund);
            // A reply that is JSON but no object, a list say, counts as a failed load. The text
            // may be empty; itemLoaded has a fallback for that.
            if (!result->item || !result->item->is_object()) {
                result->item.reset();
                result->failure = request->requestFailMsg();
            }
        },
        [weak, result] {
            if (auto s = weak.lock()) s->itemLoaded(result->item, result->failure);
        });
}

void Page::itemLoaded(const std::optional<nlohmann::json>& item, const std::string& failure) {
    // A failed load ends here with a toast: title, lists and table stay as the last good load left
    // them.
    if (!item) {
        KivoraProgressHud::showProgressPaneWithString(
            failure.empty() ? KivoraFinanceManager::kFallbackFailure : failure, *view());
        return;
    }
    financeUnitDetail_ = std::make_shared<KivoraFinanceUnitModel>(*item);
    const std::string description = textOr(financeUnitDetail_->financeUnitDescription);
    setNavigationBarWithTitle(description.empty() ? kUntitled : description);
    selectedMemberList_ = financeUnitDetail_->feeListMemberArray.value_or(std::vector<Member>());
    unPayedMemberList_.clear();
    payedMemberList_.clear();
    // The server's order is kept. States 1, 0, 2, 1 give two who owe and one who paid; the third
    // member is in neither list, though still in selectedMemberList_.
    for (const auto& m : selectedMemberList_) {
        if (m->state == kIncomeUnpaid) unPayedMemberList_.push_back(m);
        else if (m->state == kIncomePaid) payedMemberList_.push_back(m);
    }
    rebuildTable();
}

// The lists must be filled first, since the new table reads them. addButton_ is cleared so that it
// stays null if the user is no captain this time; the session is asked on each rebuild.
void Page::rebuildTable() {
    if (table_) table_->removeFromSuperview();
    for (auto& v : bar_) v->removeFromSuperview();
    bar_.clear();
    addButton_.reset();

    const ui::Size screen = ui::Screen::main().bounds().size;
    // With a 568-point screen and a 44-point navigation bar 504 points are left; a captain's table
    // gets 455 of them and the bottom bar starts at 455.
    const double below = screen.height - (navigationBarHeight() + 20);
    const auto viewer = ModelUser::shareUser();
    const bool captain = viewer && viewer->isCaptainOfTeam(teamId_);
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width, captain ? below - kBarHeight : below},
                                     ui::TableViewStyle::Plain);
    table_->setBackgroundColor(kBackgroundColor);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
    auto self = std::static_pointer_cast<Page>(shared_from_this());
    // The page owns the table and the table holds the page weakly, so the two do not keep each
    // other alive.
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // Index 0 puts the table beneath what the view already shows, such as the loading overlay.
    view()->insertSubview(table_, 0);
    if (captain) buildBottomBar(below - kBarHeight);
}

// The rule is added after the bar, so its thin line is drawn over the bar's top edge. Both go into
// bar_, where rebuildTable finds them to remove; a view left out of it would pile up with each
// load.
void Page::buildBottomBar(double top) {
    const double w = ui::Screen::main().bounds().size.width;
    auto rule = ui::make<ui::View>(ui::Rect{0, top, w, 0.5});
    rule->setBackgroundColor(kRuleColor);
    auto bar = ui::make<ui::View>(ui::Rect{0, top, w, 50});
    bar->setBackgroundColor(kBackgroundColor);
    addButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{15, 7, w - 30, 35});
    addButton_->setTitle(std::string(kAddTitle), ui::ControlState::Normal);
    addButton_->setTitleColor(kBackgroundColor, ui::ControlState::Normal);
    addButton_->titleLabel()->setFont(widget::helveticaNeue(15));
    addButton_->setBackgroundColor(kCollectedColor);
    addButton_->layer().setCornerRadius(3);
    addButton_->addTarget(std::weak_ptr<Page>(std::static_pointer_cast<Page>(shared_from_this())),
                          &Page::addUnPayedMemberClick, ui::ControlEvents::TouchUpInside);
    bar->addSubview(addButton_);
    view()->addSubview(bar);
    view()->addSubview(rule);
    bar_ = {bar, rule};
}

// Needs a loaded unit, which viewForHeader tests for. The labels share the same width and are kept
// apart by alignment: the collected amount is centred, the owed one ends 30 points from the right
// edge, at 290 on a 320-point screen.
std::shared_ptr<ui::View> Page::summaryHeader() const {
    const double w = ui::Screen::main().bounds().size.width;
    auto header = ui::make<ui::View>(ui::Rect{0, 0, w, kSummaryHeight});
    header->setBackgroundColor(kBackgroundColor);
    const auto& unit = *financeUnitDetail_;
    header->addSubview(setLabelWithFrame({0, 30, w, 35}, widget::helveticaNeue(32), "￥" + textOr(unit.financeAmount),
                                         kCollectedColor, ui::TextAlignment::Center));
    header->addSubview(setLabelWithFrame({0, 70, w, 15}, widget::helveticaNeue(12), kPaidTitle, kCaptionColor,
                                         ui::TextAlignment::Center));
    header->addSubview(setLabelWithFrame({0, 43, w - 30, 30}, widget::helveticaNeue(18), textOr(unit.financeDue),
                                         kOwedColor, ui::TextAlignment::Right));
    header->addSubview(setLabelWithFrame({0, 70, w - 30, 15}, widget::helveticaNeue(12), kUnpaidTitle, kCaptionColor,
                                         ui::TextAlignment::Right));
    return header;
}

// --- Actions ---------------------------------------------------------------------------------

void Page::addUnPayedMemberClick() {
    auto form = KivoraCreateNewFinanceUnitViewController::initEditCurrentInComeUnitViewControllerWithTeamId(teamId_,
                                                                                                         fundId_);
    // The form edits the pool it is given; a cancelled form must not shrink the next one's.
    std::vector<Member> pool;
    // Copying the vector alone would still share the members with the form, so each one is copied
    // as an object. Empty entries are left out.
    pool.reserve(allMemberList_.size());
    for (const auto& m : allMemberList_)
        if (m) pool.push_back(std::make_shared<KivoraFeeListMember>(*m));
    form->setAllMemberList(std::move(pool));
    pushHidingBottomBar(form);
}

void Page::confirmMemberPaymentWithMember(const Member& member) { changeFee(member, true); }
void Page::deleteMemberFromPaymentTable(const Member& member) { changeFee(member, false); }

// One path for both row actions. The fee entry's id, not the user's, tells the server what to
// change; a null member does nothing.
void Page::changeFee(const Member& member, bool confirm) {
    if (!member) return;
    view()->addSubview(progressHud_);
    auto request = requestController_;
    auto result = std::make_shared<std::string>();
    const std::int64_t team = teamId_, fund = fundId_, fee = member->feeListId;
    std::weak_ptr<Page> weak = std::static_pointer_cast<Page>(shared_from_this());
    progressHud_->showAnimated(
        true,
        [request, team, fund, fee, confirm, result] {
            *result = confirm ? request->confirmUserPaymentWith(team, fund, fee)
                              : request->deleteFinanceDetailUnpayedMemberWith(team, fund, fee);
        },
        [weak, result] {
            auto s = weak.lock();
            if (!s) return;
            // The text is kept whatever the outcome. On kLoaded the reload brings the changed
            // lists; any other text is toasted as it is and the lists stay.
            s->serverResult_ = *result;
            if (*result == KivoraFinanceManager::kLoaded) s->requestUnitDetail();
            else KivoraProgressHud::showProgressPaneWithString(*result, *s->view());
        });
}

// --- Table -----------------------------------------------------------------------------------

const std::vector<Page::Member>* Page::membersOf(int section) const {
    // Null stands for a section without rows, which makes the summary section count 0.
    if (section == kUnpaidSection) return &unPayedMemberList_;
    if (section == kPaidSection) return &payedMemberList_;
    return nullptr;
}

int Page::numberOfSections(ui::TableView&) { return kIncomeSectionCount; }

int Page::numberOfRows(ui::TableView&, int section) {
    const auto* members = membersOf(section);
    return members ? static_cast<int>(members->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> Page::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto* members = membersOf(indexPath.section);
    Member member;
    // The sign is tested before the cast to an unsigned size. With two members, row 2 leaves
    // member empty, and the cell is still built with it.
    if (members && indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < members->size())
        member = (*members)[static_cast<std::size_t>(indexPath.row)];
    auto cell = KivoraPlayerTableCell::initTeamFinanceIncomeDetailCellWithStyle(ui::TableViewCellStyle::Default,
                                                                               kCellIdentifier, member, teamId_);
    cell->setDelegate(std::weak_ptr<KivoraPlayerListCellDelegate>(std::static_pointer_cast<Page>(shared_from_this())));
    return cell;
}

std::optional<double> Page::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::optional<double> Page::heightForHeader(ui::TableView&, int section) {
    return section == kSummarySection ? kSummaryHeight : kHeaderHeight;
}

std::optional<double> Page::heightForFooter(ui::TableView&, int section) {
    return section == kSummarySection ? 0 : kFooterHeight;
}

std::shared_ptr<ui::View> Page::viewForHeader(ui::TableView&, int section) {
    if (section == kSummarySection) return financeUnitDetail_ ? summaryHeader() : nullptr;
    const double w = ui::Screen::main().bounds().size.width;
    // On a 320-point screen the header is 300 wide and its label runs from 15 to 300, flush with
    // the header's right end.
    auto header = ui::make<ui::View>(ui::Rect{10, 0, w - 20, kHeaderHeight});
    header->setBackgroundColor(kBackgroundColor);
    header->addSubview(setLabelWithFrame({15, 0, w - 35, kHeaderHeight}, widget::helveticaNeue(13),
                                         section == kUnpaidSection ? kUnpaidTitle : kPaidTitle, kCaptionColor,
                                         ui::TextAlignment::Left));
    return header;
}

std::shared_ptr<ui::View> Page::viewForFooter(ui::TableView&, int section) {
    if (section == kSummarySection) return nullptr;
    auto spacer = ui::make<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().size.width, kFooterHeight});
    spacer->setBackgroundColor(ui::Color::clear());
    return spacer;
}
