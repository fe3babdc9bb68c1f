/*
 * Runs the team finance screen: it loads pages of the team's book through a shared manager and
 * shows them in a table grouped by section. Section 0 holds the balances header, or a notice row
 * while there is no summary to show, and the units follow from section 1. A load takes a ticket on
 * the main thread, fetches in the background, and applies its reply on the main thread before the
 * table reloads. The switch in the header swaps between all units and outstanding ones over the
 * same manager. viewDidLoad must run first, as it creates the manager the other methods use
 * without checking.
 */
#include "kivora/finance/KivoraTeamFinanceViewController.h"

#include "base/Dispatch.h"
#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KRView.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraCreateIncomeUnitPopUpView.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/finance/KivoraFinanceAlertPopUpView.h"
#include "kivora/finance/KivoraFinanceIncomDetailViewController.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraMyFinanceViewController.h"
#include "kivora/finance/KivoraTeamFinanceDetailModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/RecordLoader.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

using Screen = KivoraTeamFinanceViewController;
using Manager = KivoraFinanceManager;

namespace {

// The unit sections start at 1 behind this one, and their table section number goes to the manager
// unchanged.
constexpr std::int64_t kBookHeaderSection = 0;
constexpr double kPanelRowHeight = 40;
constexpr ui::Color kPanelColor = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kBandColor = ui::Color::rgb(60, 60, 60);
constexpr ui::Color kSwitchBar = ui::Color::rgb(253, 188, 7);

// The two groupings the table shows, both addressed from table section 1.
struct Grouping {
    // Pointers to the manager's methods let one set of table callbacks serve both groupings. A new
    // grouping has to supply all four.
    std::int64_t (Manager::*count)() const;
    std::int64_t (Manager::*rows)(std::int64_t) const;
    std::optional<std::string> (Manager::*title)(std::int64_t) const;
    Manager::Unit (Manager::*unit)(std::int64_t, std::int64_t) const;
};
// The order matters: groupingOf() takes index 0 for all units and index 1 for the outstanding
// ones.
constexpr Grouping kGroupings[] = {
    {&Manager::getTeamFinanceListSectionCount, &Manager::getTeamFinanceUnitNumberInSection,
     &Manager::getTitleForTeamFinanceType, &Manager::getTeamFinanceUnitAtSection},
    {&Manager::getUnpayedTypeFinanceScetionCount, &Manager::getUnpayedUnitNumberInSection,
     &Manager::getTitleForUnpayedType, &Manager::getUnpayedFinanceUnitAtSection},
};

// Any choice other than kOutstandingUnits falls back to the full list, so the index stays within
// the two entries.
const Grouping& groupingOf(std::int32_t choice) { return kGroupings[choice == Screen::kOutstandingUnits ? 1 : 0]; }

std::string textOr(const std::optional<std::string>& text) { return text.value_or(std::string()); }

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

}  // namespace

Screen::KivoraTeamFinanceViewController(bool isCaptainOrAdmin, std::int64_t teamId)
    : isCaptainOrAdmin(isCaptainOrAdmin), teamId(teamId) {}

Screen::~KivoraTeamFinanceViewController() = default;

void Screen::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    // shared_from_this() needs a shared_ptr to own the screen already, so this cannot move into
    // the constructor. The weak pointer keeps the button's closure from holding the screen alive.
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // The remind button asks the current user's role in the team, while the bottom bar goes by the
    // isCaptainOrAdmin flag passed to the constructor. A change to who may do what has to consider
    // both.
    if (ModelUser::shareUser()->isCaptainOrAdminOfTeam(teamId))
        setRightButtonWithString(
            kRemindTitle,
            [weak] {
                if (auto s = weak.lock()) s->remindClicked();
            },
            ui::Color::white());
    view()->setBackgroundColor(kBackgroundColor);
    requestController_ = std::make_shared<KivoraRequestController>();
    progerssHud_ = ui::make<KivoraProgressHud>(*view());
    setProgressHud(progerssHud_);
    finaceManager_ = std::make_shared<Manager>();
    choosedUnitType_ = kAllUnits;
}

void Screen::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    // Loads on every appearance, not just the first, so a fee created or edited on a pushed screen
    // shows up on return.
    refreshTeamFinanceData();
}

void Screen::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// --- Loading ---------------------------------------------------------------------------------

void Screen::refreshTeamFinanceData() { load(false); }
void Screen::loadMoreTeamFinanceData() { load(true); }

// Serves both the refresh and the next page. Every path ends in loaded() unless the screen is gone
// by then, so the pull controls are stopped in one place.
void Screen::load(bool more) {
    // The closures hold the manager itself, so a reply can still be applied after the screen has
    // been released.
    auto manager = finaceManager_;
    const std::int64_t team = teamId;
    const auto ticket = manager->beginTeamLoad(team, more);
    // Without a ticket nothing is fetched, but loaded() still has to run to stop the control the
    // user pulled.
    if (!ticket) return loaded(more, Manager::kNothingAsked);
    // The first refresh makes the table before the reply is there, so that the loading notice has
    // somewhere to appear. It comes after beginTeamLoad() so that the table reads the state that
    // call left.
    if (!more && !table_) setUpTableView();
    view()->addSubview(progerssHud_);
    progerssHud_->show(true);
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // The page applies, on the main thread, when its reply is read, not when the overlay has faded.
    base::dispatch::global([weak, manager, team, more, ticket = *ticket] {
        // Only the fetch runs off the main thread. The reply sits behind a shared_ptr so that the
        // closure can hand it on and then move out of it.
        auto reply = std::make_shared<Manager::TeamReply>(manager->fetchTeamPage(team, ticket));
        base::dispatch::main([weak, manager, more, ticket, reply] {
            // Applied before the check for the screen, so the manager takes the reply even if the
            // user has left. The ticket tells it which load the reply belongs to.
            const std::string result = manager->applyTeamPage(ticket, std::move(*reply));
            auto s = weak.lock();
            if (!s) return;
            s->progerssHud_->hide(true);
            s->loaded(more, result);
        });
    });
}

void Screen::loaded(bool more, const std::string& result) {
    // Stored before the table reloads, because bookFaceText() reads it for the failure notice.
    resultString_ = result;
    // Ends only the control that belongs to this kind of load, and does so before the early
    // return; otherwise a pull that asked for nothing would spin on.
    if (more && loadMoreFooter_) loadMoreFooter_->endRefreshing();
    if (!more && refreshHeader_) refreshHeader_->endRefreshing();
    if (result == Manager::kNothingAsked) return;
    // A first page asked by a pull-up (nothing was shown yet) may be empty too. A failure keeps
    // the book shown, or puts its face in place of the balances.
    const bool shows = result == Manager::kLoaded || result == Manager::kEmptyFirstPage;
    // Reloads after a failure too, which is what replaces the loading notice with the failure
    // text.
    setUpTableView();
    if (!shows) KivoraProgressHud::showProgressPaneWithString(result, *view());
}

// Gives the notice for section 0, or an empty text when the balances header belongs there. A
// summary already held wins over a running or failed load, so a failed refresh does not hide the
// book. The row count, header height and header view of section 0 all ask this method, which keeps
// them in agreement.
std::string Screen::bookFaceText() const {
    if (finaceManager_->getTeamFinanceDetailModel()) return {};
    const Manager::Load load = finaceManager_->teamLoad();
    if (load.firstPageOut) return RecordLoader::kLoadingText;
    // The result of the last load is preferred, and the manager's own failure text stands in when
    // there is none.
    if (load.outcome == ListLoader::Outcome::Failed) return resultString_.empty() ? load.failureText : resultString_;
    return {};
}

// Builds the table on the first call and only reloads it on later ones, so callers use it for
// both.
void Screen::setUpTableView() {
    if (table_) {
        // The outstanding grouping is filtered again before each reload, so that units which
        // arrived since the last filtering are taken into account.
        if (choosedUnitType_ == kOutstandingUnits) finaceManager_->filterUnpayedUnit();
        table_->reloadData();
        return;
    }
    const ui::Size screen = screenSize();
    const double below = screen.height - (navigationBarHeight() + 20);
    // With the bottom bar present the table gives up kBarHeight, and the bar is placed at exactly
    // the height where the table ends.
    table_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width, isCaptainOrAdmin ? below - kBarHeight : below},
                                     ui::TableViewStyle::Plain);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
    table_->setBackgroundColor(kBackgroundColor);
    auto self = std::static_pointer_cast<Screen>(shared_from_this());
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    // Both controls get a weak reference, as do the data source and delegate above, so the table
    // the screen owns does not own the screen in turn.
    refreshHeader_ = kit::RefreshHeader::attach(*table_, std::weak_ptr(self), &Screen::refreshTeamFinanceData);
    loadMoreFooter_ = kit::LoadMoreFooter::attach(*table_, std::weak_ptr(self), &Screen::loadMoreTeamFinanceData);
    // Index 0 puts the table behind the views already there, such as the progress overlay.
    view()->insertSubview(table_, 0);
    if (isCaptainOrAdmin) setUpButtomBtnView(below - kBarHeight);
}

// --- Header ----------------------------------------------------------------------------------

void Screen::buildHeader() {
    // Builds the views once with empty texts; financeTableHeaderView() fills them in. The labels
    // whose text changes are kept in members for that.
    const double w = screenSize().width;
    auto self = std::static_pointer_cast<Screen>(shared_from_this());
    headScrollView_ = ui::make<KivoraScrollView>(ui::Rect{0, 0, w, kHeaderHeight});
    headScrollView_->setScrollEnabled(false);
    headScrollView_->setBackgroundColor(kBackgroundColor);

    totalRemainAmountLabel_ = setLabelWithFrame({0, 30, w, 32}, widget::helveticaNeue(32), "", kBalanceColor,
                                                ui::TextAlignment::Center);
    // Sits on the balance line, so the frame is the balance label's.
    myExpandLabel_ = setLabelWithFrame({w * 2 / 3 - 15, 10, w / 3, 20}, widget::helveticaNeue(18), "",
                                       ui::Color::white(), ui::TextAlignment::Right);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<Screen>(self), &Screen::myExpandClicked);
    myExpandLabel_->addGestureRecognizer(tap);
    totalRemainAmountLabel_->addSubview(myExpandLabel_);
    headScrollView_->addSubview(totalRemainAmountLabel_);

    auto caption = setLabelWithFrame({0, 65, w, 12}, widget::helveticaNeue(12), "总余额", kRuleColor,
                                     ui::TextAlignment::Center);
    caption->addSubview(setLabelWithFrame({w * 2 / 3 - 20, 0, w / 3, 12}, widget::helveticaNeue(12), "我的支出",
                                          kRuleColor, ui::TextAlignment::Right));
    headScrollView_->addSubview(caption);

    auto panel = ui::make<ui::View>(ui::Rect{15, 92, w - 30, 3 * kPanelRowHeight});
    panel->setBackgroundColor(kPanelColor);
    panel->layer().setCornerRadius(3);
    panel->setClipsToBounds(true);
    kr__addBottomShadow(*panel);
    // The last member is a pointer to the screen's field that will hold the row's value label, so
    // the loop can fill three different fields.
    struct PanelRow {
        const char* image;
        const char* title;
        bool rule;
        ui::Color colour;
        std::shared_ptr<ui::Label> Screen::*value;
    };
    // The last row goes without a dividing line, as it ends the panel. At 40 points each, the rows
    // start at 0, 40 and 80 and fill the panel's 120.
    const PanelRow rows[] = {
        {kIncomeImage, "总收入", true, ui::Color::white(), &Screen::incomeValue_},
        {kExpenseImage, "总支出", true, ui::Color::white(), &Screen::expenseValue_},
        {kOutstandingImage, kOutstandingTitle, false, kExpenseColor, &Screen::outstandingValue_},
    };
    double y = 0;
    for (const auto& r : rows) {
        auto row = r.rule ? getDressRoomInfoViewFrameWithImageSize({14, 14}, r.image, r.title)
                          : getDressRoomInfoNoBottomLineViewWithImageSize({14, 14}, r.image, r.title);
        row->setFrame({0, y, w - 30, kPanelRowHeight});
        auto value = setLabelWithFrame({w * 2 / 3 - 15, 0, w / 3 - 30, kPanelRowHeight}, widget::helveticaNeue(12), "",
                                       r.colour, ui::TextAlignment::Right);
        row->addSubview(value);
        this->*(r.value) = value;
        panel->addSubview(row);
        y += kPanelRowHeight;
    }
    headScrollView_->addSubview(panel);

    // The y of 222 leaves 10 points below the panel, which starts at 92 and is 120 high. Moving
    // the panel or adding a row means moving this as well.
    indicator_ = KivoraIndicator::initWithFrame({w / 2 - 50, 222, 120, 30}, 2, {kAllTitle, kOutstandingTitle},
                                                ui::Color::white(), kSwitchBar);
    indicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self));
    headScrollView_->addSubview(indicator_);
}

// Returns the same view on each call and rewrites its texts, so the header follows the latest
// summary. With no summary the values are empty, leaving just "￥" and " >".
std::shared_ptr<ui::View> Screen::financeTableHeaderView() {
    if (!headScrollView_) buildHeader();
    const auto summary = finaceManager_->getTeamFinanceDetailModel();
    const auto text = [&](std::optional<std::string> KivoraTeamFinanceDetailModel::*field) {
        return summary ? textOr((*summary).*field) : std::string();
    };
    totalRemainAmountLabel_->setText("￥" + text(&KivoraTeamFinanceDetailModel::financeTeamBalance));
    myExpandLabel_->setText(text(&KivoraTeamFinanceDetailModel::financeMineBalance) + " >");
    incomeValue_->setText(text(&KivoraTeamFinanceDetailModel::financeTeamIncome));
    expenseValue_->setText(text(&KivoraTeamFinanceDetailModel::financeTeamOutPut));
    outstandingValue_->setText(text(&KivoraTeamFinanceDetailModel::financeTeamUnPayedIncome));
    return headScrollView_;
}

// Called only when the table is first built, and only for a captain or admin, so there is one bar
// at most.
void Screen::setUpButtomBtnView(double top) {
    const double w = screenSize().width;
    auto self = std::static_pointer_cast<Screen>(shared_from_this());
    bottomBar_ = ui::make<ui::View>(ui::Rect{0, top, w, 50});
    bottomBar_->setBackgroundColor(kBackgroundColor);
    bottomBar_->layer().addSublayer(widget::ruleLayer({0, 0, w, 0.5}, kRuleColor));
    const auto button = [&](const ui::Rect& frame, const char* title, const ui::Color& titleColour,
                            const ui::Color& background, void (Screen::*action)()) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(titleColour, ui::ControlState::Normal);
        b->titleLabel()->setFont(widget::helveticaNeue(15));
        b->setBackgroundColor(background);
        b->layer().setCornerRadius(3);
        b->addTarget(std::weak_ptr<Screen>(self), action, ui::ControlEvents::TouchUpInside);
        bottomBar_->addSubview(b);
        return b;
    };
    // The two widths leave 10 points at each edge and between the buttons: on a screen 375 wide
    // they run from 10 to 182.5 and from 192.5 to 365.
    expenseButton_ = button({10, 4, w / 2 - 15, 40}, kExpenseTitle, kExpenseColor, kBackgroundColor, &Screen::expenseClicked);
    expenseButton_->layer().setBorderWidth(0.5);
    expenseButton_->layer().setBorderColor(kExpenseColor);
    incomeButton_ = button({w / 2 + 5, 4, w / 2 - 15, 40}, kIncomeTitle, kBackgroundColor, kIncomeColor, &Screen::incomeClicked);
    view()->addSubview(bottomBar_);
}

// --- Opening other screens -------------------------------------------------------------------

void Screen::changeMemberListToFeeMemberList() {
    // Taken once before the loop, so all members of the pool carry the same time.
    const std::string now = getCurrentTimeTillSecond(base::now());
    std::vector<std::shared_ptr<KivoraFeeListMember>> pool;
    pool.reserve(memberList.size());
    for (const auto& player : memberList) {
        // Null players are skipped, so the pool can be shorter than memberList.
        if (!player) continue;
        // New members are made on each call with amount "0" and state 1, so nothing set in an
        // earlier pool carries over into the next form.
        auto m = std::make_shared<KivoraFeeListMember>();
        m->userId = player->usersId;
        m->name = player->userName;
        m->userImg = player->userImage;
        m->amount = "0";
        m->state = 1;
        m->date = now;
        pool.push_back(std::move(m));
    }
    feeMemberList_ = std::move(pool);
}

void Screen::push(std::shared_ptr<ui::ViewController> screen) { pushHidingBottomBar(std::move(screen)); }

void Screen::expenseClicked() {
    kit::Services::analytics().event(kExpenseEvent);
    auto form = KivoraCreateNewFinanceUnitViewController::initCreateNewOutComeUnitViewControllerWithTeamId(teamId);
    // Must come before setAllMemberList(), which passes on feeMemberList_; otherwise the form
    // would get the pool of an earlier call, or an empty one.
    changeMemberListToFeeMemberList();
    form->setAllMemberList(feeMemberList_);
    push(form);
}

void Screen::incomeClicked() {
    kit::Services::analytics().event(kIncomeEvent);
    // The chooser works on this screen's manager, not on one of its own, so what it loads also
    // changes the data behind this table.
    auto chooser = KivoraCreateIncomeUnitPopUpView::initCreateFinanceUnitViewWithTeamManager(finaceManager_, teamId);
    chooser->setCreateIncomViewProtocol(
        std::weak_ptr<KivoraFinanceCreateIncomeViewProtocol>(std::static_pointer_cast<Screen>(shared_from_this())));
    chooser_.show(*view(), chooser);
}

void Screen::remindClicked() {
    kit::Services::analytics().event(kRemindEvent);
    auto reminder = KivoraFinanceAlertPopUpView::initFinanceAlertPopViewWithTeamId(teamId);
    reminder->setFinaceAlertViewDelegate(
        std::weak_ptr<KivoraFinanceAlertProtocol>(std::static_pointer_cast<Screen>(shared_from_this())));
    reminder_.show(*view(), reminder);
}

// Passes on the balance as shown in the header, or an empty text while there is no summary.
void Screen::myExpandClicked() {
    kit::Services::analytics().event(kOwnFeesEvent);
    const auto summary = finaceManager_->getTeamFinanceDetailModel();
    push(ui::make<KivoraMyFinanceViewController>(summary ? textOr(summary->financeMineBalance) : std::string()));
}

// Takes the chooser away at once, for the paths that go on to push a form; dismissAreaClicked() is
// the one that waits for the dismissal to finish.
void Screen::removeChooser() {
    chooser_.remove();
    // The chooser may have reloaded the manager under this table.
    if (table_) setUpTableView();
}

// Opens the form for an existing fee, with fundId naming it, whereas createNewIncomUnitClicked()
// opens an empty one.
void Screen::currentFinanceUnitClickedWithFundId(std::int64_t fundId) {
    removeChooser();
    auto form = KivoraCreateNewFinanceUnitViewController::initEditCurrentInComeUnitViewControllerWithTeamId(teamId, fundId);
    changeMemberListToFeeMemberList();
    form->setAllMemberList(feeMemberList_);
    push(form);
}

void Screen::createNewIncomUnitClicked() {
    removeChooser();
    auto form = KivoraCreateNewFinanceUnitViewController::initCreateNewInComeUnitViewControllerWithTeamId(teamId);
    changeMemberListToFeeMemberList();
    form->setAllMemberList(feeMemberList_);
    push(form);
}

void Screen::dismissAreaClicked() {
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    // The reload waits for the dismissal to end. The screen may be gone by then, hence the weak
    // pointer.
    chooser_.dismiss([weak] {
        auto s = weak.lock();
        if (s && s->table_) s->setUpTableView();
    });
}

void Screen::financeAlertViewDismiss() { reminder_.dismiss(); }

void Screen::indicatorButtonClicked(ui::Button& sender) {
    std::int32_t choice = kAllUnits;
    // Any tag other than kAllTag selects the outstanding units. The event is logged even when they
    // are already selected, since the check for a change comes later.
    if (sender.tag() != kAllTag) {
        kit::Services::analytics().event(kOutstandingEvent);
        choice = kOutstandingUnits;
    }
    if (choice == choosedUnitType_) return;
    // Set before setUpTableView(), which filters only when the outstanding units are chosen.
    choosedUnitType_ = choice;
    setUpTableView();
}

// --- Table -----------------------------------------------------------------------------------

std::shared_ptr<KivoraFinanceUnitModel> Screen::unitAt(const ui::IndexPath& indexPath) const {
    // Section 0 has no units, so it must not reach the manager. Callers have to handle the null.
    if (indexPath.section == kBookHeaderSection) return nullptr;
    return ((*finaceManager_).*groupingOf(choosedUnitType_).unit)(indexPath.section, indexPath.row);
}

int Screen::numberOfSections(ui::TableView&) {
    // The extra one is section 0, so a manager with no units still gives a table with its header
    // or notice.
    return static_cast<int>(((*finaceManager_).*groupingOf(choosedUnitType_).count)()) + 1;
}

int Screen::numberOfRows(ui::TableView&, int section) {
    // The notice is a single row; once the balances header can be shown, section 0 has no rows.
    if (section == kBookHeaderSection) return bookFaceText().empty() ? 0 : 1;
    return static_cast<int>(((*finaceManager_).*groupingOf(choosedUnitType_).rows)(section));
}

std::shared_ptr<ui::TableViewCell> Screen::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == kBookHeaderSection) {
        // The notice text is set again on each request, because it changes from loading to failure
        // without any change in the number of rows.
        auto face = NodataTableViewCell::cellWithTabelView(table);
        face->setNoticeStr(bookFaceText());
        face->setIsShowQQAndWechat(true);
        return face;
    }
    // A new cell is made for each row rather than a reused one, because a cell takes its layout
    // and texts from its record at construction and cannot be given another.
    return ui::make<KivoraTeamFinanceDetailTableCell>(ui::TableViewCellStyle::Default,
                                                      KivoraTeamFinanceDetailTableCell::kReuseIdentifier,
                                                      unitAt(indexPath));
}

std::optional<double> Screen::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == kBookHeaderSection) return NodataTableViewCell::kHeight;
    const auto unit = unitAt(indexPath);
    // Has to agree with the height the cell picks for itself. A missing unit takes kRowHeight in
    // both places.
    return unit && unit->financeType == KivoraFinanceUnitModel::kFeeItem ? KivoraTeamFinanceDetailTableCell::kFeeItemHeight
                                                                        : KivoraTeamFinanceDetailTableCell::kRowHeight;
}

std::optional<double> Screen::heightForHeader(ui::TableView&, int section) {
    if (section != kBookHeaderSection) return kMonthHeaderHeight;
    // The header collapses to nothing while the notice shows, so the notice row takes its place at
    // the top.
    return bookFaceText().empty() ? kHeaderHeight : 0.0;
}

std::shared_ptr<ui::View> Screen::viewForHeader(ui::TableView&, int section) {
    if (section == kBookHeaderSection) return bookFaceText().empty() ? financeTableHeaderView() : nullptr;
    const double w = screenSize().width;
    auto header = ui::make<ui::View>(ui::Rect{0, 0, w, kMonthHeaderHeight});
    header->setBackgroundColor(kBackgroundColor);
    // Inset by 15 on both sides to line up with the panels of the rows below, which have the same
    // margins.
    auto band = ui::make<ui::View>(ui::Rect{15, 0, w - 30, kMonthHeaderHeight});
    band->setBackgroundColor(kBandColor);
    band->addSubview(setLabelWithFrame({15, 0, w - 60, kMonthHeaderHeight}, widget::helveticaNeue(13),
                                       textOr(((*finaceManager_).*groupingOf(choosedUnitType_).title)(section)),
                                       ui::Color::white(), ui::TextAlignment::Left));
    header->addSubview(band);
    return header;
}

void Screen::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == kBookHeaderSection) {
        // Tapping the notice tries the load again, unless the first page is still on its way.
        if (!finaceManager_->teamLoad().firstPageOut) refreshTeamFinanceData();
        return;
    }
    const auto unit = unitAt(indexPath);
    // Only fee items have a detail screen. Taps on other units do nothing, which matches their
    // rows having no arrow.
    if (!unit || unit->financeType != KivoraFinanceUnitModel::kFeeItem) return;
    const auto id = unit->unitId();
    // A unit without a usable id cannot be asked for, so the tap is ignored.
    if (!id) return;
    auto detail = KivoraFinanceIncomDetailViewController::initWithIncomDetailViewControllerWithTeamId(teamId, *id,
                                                                                                    isCaptainOrAdmin);
    changeMemberListToFeeMemberList();
    detail->setAllMemberList(feeMemberList_);
    push(detail);
}

bool Screen::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Goes by the current user's role in the team, as the remind button does, and not by the
    // isCaptainOrAdmin flag.
    return indexPath.section != kBookHeaderSection && ModelUser::shareUser()->isCaptainOrAdminOfTeam(teamId);
}

// The row is not taken out here. It stays until the server has confirmed and the list has been
// loaded again.
void Screen::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) {
    if (style != ui::TableViewCellEditingStyle::Delete) return;
    const auto unit = unitAt(indexPath);
    const auto id = unit ? unit->unitId() : std::nullopt;
    if (id) deleteUnit(*id);
}

// Runs the request under the progress overlay and then reports the outcome. The request closure
// holds the controller, not the screen, so leaving the page does not cut it short.
void Screen::deleteUnit(std::int64_t unitId) {
    auto request = requestController_;
    const std::int64_t team = teamId;
    // Shared by the two closures: the first writes the outcome and the second reads it, after this
    // method has returned.
    auto result = std::make_shared<std::string>();
    view()->addSubview(progerssHud_);
    std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(shared_from_this());
    progerssHud_->showAnimated(
        true, [request, unitId, team, result] { *result = request->deleteFinanceUnitWithID(unitId, team); },
        [weak, result] {
            auto s = weak.lock();
            if (!s) return;
            if (*result == Manager::kLoaded) {
                // Goes through the pull control rather than removing the unit locally, so that the
                // balances are fetched again along with the list.
                if (s->refreshHeader_) s->refreshHeader_->beginRefreshing();
                KivoraProgressHud::showProgressPaneWithString(kDeleted, *s->view());
            } else {
                // On failure the result is itself the message to show, and the list stays as it
                // was.
                KivoraProgressHud::showProgressPaneWithString(*result, *s->view());
            }
        });
}
