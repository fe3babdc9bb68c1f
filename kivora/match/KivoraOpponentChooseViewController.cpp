/*
 * Lets the user choose an opponent team from saved history, from a paged search or by naming a new
 * one. tableType_ says which of these is on screen: a change of search text sets it, then
 * setUpViews tears the old list down and builds the matching one. A search runs on a serial queue
 * and returns to answered, where the loader's ticket decides whether the reply still counts. A
 * reply that nothing was found switches the screen to the panel for a new team. A choice from a
 * row or from that panel ends in pick, which posts the team and leaves the screen.
 */
#include "kivora/match/KivoraOpponentChooseViewController.h"

#include <chrono>
#include <utility>

#include "base/Dispatch.h"
#include "base/Text.h"
#include "base/WallClock.h"
#include "kit/RefreshControl.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/KRTeam.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/team/KivoraTeamManager.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"

namespace {

using Results = std::vector<std::shared_ptr<ModelSearchTeamInfo>>;

// `text` in `base` with the given UTF-16 ranges in `highlight`.
ui::AttributedString colouredText(const std::string& text, const ui::Font& font, const ui::Color& base,
                                  const ui::Color& highlight, const std::vector<ui::TextRange>& ranges) {
    // The font and base colour cover the whole text; the ranges then add a colour alone, so the
    // font needs no repeating. With no ranges the text stays in the base colour.
    ui::AttributedString out(text, {.font = font, .color = base});
    for (const auto& range : ranges) out.addAttributes({.color = highlight}, range);
    return out;
}

// Builds a new cell on each call instead of reusing one, so nothing from another row can linger.
// The name label starts at x = 60, right of the logo, which ends at 45.
std::shared_ptr<ui::TableViewCell> historyCell(const KRTeam& team, double width) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default,
                                                    KivoraOpponentChooseViewController::kHistoryCellIdentifier);
    cell->setBackgroundColor(widget::colors::kBackground);
    cell->contentView().setBackgroundColor(widget::colors::kBackground);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto logo = ui::make<ui::ImageView>(ui::Rect{15, 12, 30, 30});
    // Half of the 30-point side, which turns the square picture into a circle.
    kr__makeRoundedWithRadius(*logo, 15);
    setImageWithURLString(*logo, team.teamURL, ui::Image::named(KivoraOpponentChooseViewController::kTeamPlaceholder));
    cell->contentView().addSubview(logo);
    auto name = ui::make<ui::Label>(ui::Rect{60, 0, width - 60, KivoraOpponentChooseViewController::kHistoryRowHeight});
    name->setFont(widget::helveticaNeue(16));
    name->setTextColor(ui::Color::white());
    name->setText(team.teamName);
    cell->contentView().addSubview(name);
    cell->contentView().layer().addSublayer(widget::ruleLayer({10, 54.5, width - 10, 0.5}, widget::colors::kSecondary));
    return cell;
}

}  // namespace

// What one search answered, with its page's teams, copied on the queue.
struct KivoraOpponentChooseViewController::Answer {
    // Compared with the manager's kFound, kNothingFound and kAllLoaded; a different value is
    // handled as a failure.
    std::string code;
    // Stays empty unless the code is kFound.
    Results teams;
};

KivoraOpponentChooseViewController::KivoraOpponentChooseViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

KivoraOpponentChooseViewController::~KivoraOpponentChooseViewController() = default;

// Needs the object to be owned by a shared_ptr already, so it cannot be called from the
// constructor; the set-up that uses it starts in viewDidLoad.
std::shared_ptr<KivoraOpponentChooseViewController> KivoraOpponentChooseViewController::self() {
    return std::static_pointer_cast<KivoraOpponentChooseViewController>(shared_from_this());
}

// The order matters: setUpViews comes last because its history branch reads tableType_, asks
// teamManager_ for the saved teams and adds noResultIntroLabel_ without checking that either
// object exists.
void KivoraOpponentChooseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tableType_ = kHistory;
    teamManager_ = std::make_shared<KivoraTeamManager>();
    progressHud_ = std::make_shared<KivoraProgressHud>();
    // Serial, so searches handed to it run one after another and a next page is not fetched while
    // an earlier search is still working on the manager's paging state.
    searchQueue_ = std::make_shared<base::dispatch::SerialQueue>("kivora.opponent-search");
    navigationItem().setHidesBackButton(true);
    setUpSearchBar();
    setUpNoResutlIntroLabel();
    setUpViews();
}

void KivoraOpponentChooseViewController::setUpSearchBar() {
    const double w = ui::Screen::main().bounds().width();
    searchBar_ = ui::make<KivoraSearchBar>(ui::Rect{-5, 0, w, navigationBarHeight() + 20});
    searchBar_->setPlaceholder(kPlaceholder);
    // Weak, because this screen owns the bar: a strong reference back would keep both alive for
    // good.
    searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self()));
    navigationItem().setTitleView(searchBar_);
    searchBar_->becomeFirstResponder();
}

void KivoraOpponentChooseViewController::setUpNoResutlIntroLabel() {
    // The label is built once. clearList only takes it off the view, so the same object can be
    // shown again whenever the history is empty.
    if (noResultIntroLabel_) return;
    const double w = ui::Screen::main().bounds().width();
    const ui::Font font = widget::helveticaNeue(15);
    noResultIntroLabel_ = ui::make<ui::Label>(ui::Rect{0, 60, w, 30});
    noResultIntroLabel_->setFont(font);
    noResultIntroLabel_->setTextAlignment(ui::TextAlignment::Center);
    noResultIntroLabel_->setTextColor(kHintColor);
    // "搜索" and "新建" of 搜索或新建对手 stand out.
    ui::AttributedString hint;
    // Ranges count UTF-16 units, not bytes: "搜索" takes 6 bytes in UTF-8 but 2 units, so its range
    // is {0, 2}. Each piece is coloured by itself, so no offsets into the joined text are needed.
    for (const auto& [piece, lit] : {std::pair{"搜索", true}, {"或", false}, {"新建", true}, {"对手", false}})
        hint.append(colouredText(piece, font, kHintColor, kHighlight,
                                 lit ? std::vector<ui::TextRange>{{0, base::utf16Length(piece)}}
                                     : std::vector<ui::TextRange>{}));
    noResultIntroLabel_->setAttributedText(hint);
}

// Expects tableType_ to hold the state being entered, not the one being left, since that decides
// whether the new-team panel survives.
void KivoraOpponentChooseViewController::clearList() {
    // The rows and loads of the list that goes go with it.
    loader_.forget();
    results_.clear();
    // Both strips are attached to the table, so they are removed while it still exists.
    if (header_) header_->remove();
    if (footer_) footer_->remove();
    header_.reset();
    footer_.reset();
    if (tableView_) tableView_->removeFromSuperview();
    tableView_.reset();
    if (noResultIntroLabel_) noResultIntroLabel_->removeFromSuperview();
    // The panel outlives the clearing only on the way into kNothingFound, where it has just been
    // built. Typing one more letter moves to kSearchResults, and the panel goes together with the
    // name it held.
    if (tableType_ != kNothingFound && newTeamView_) {
        newTeamView_->removeFromSuperview();
        newTeamView_.reset();
        newTeamLabel_.reset();
        newTeamName_.clear();
    }
}

std::shared_ptr<ui::TableView> KivoraOpponentChooseViewController::makeTable(const ui::Rect& frame) {
    auto table = ui::make<ui::TableView>(frame, ui::TableViewStyle::Plain);
    table->setBackgroundColor(widget::colors::kBackground);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The screen owns the table, so data source and delegate are weak references to avoid an
    // ownership cycle.
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    return table;
}

// Callers set tableType_ first, and searchText_ too for a search. The old list is always dropped,
// so a call with the same state still gives a new table.
void KivoraOpponentChooseViewController::setUpViews() {
    clearList();
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width(), h = screen.height();
    switch (tableType_) {
        case kHistory:
            teamManager_->readHistroyTeam();
            // Without saved teams no table is made: tableView_ stays null and the hint label takes
            // its place.
            if (teamManager_->getHistoryTeamListCount() == 0) {
                view()->addSubview(noResultIntroLabel_);
                return;
            }
            tableView_ = makeTable({0, 0, w, h - kBottomInset});
            view()->addSubview(tableView_);
            return;
        case kSearchResults: {
            tableView_ = makeTable({0, 0, w, h - kBottomInset});
            // Has to happen before the table asks for rows, because cellForRow dequeues by this
            // cell's identifier.
            TweetFind2ViewCell::registerOn(*tableView_);
            view()->addSubview(tableView_);
            // The header's callback is held by an object this screen owns, so it takes a weak
            // pointer and does nothing once the screen is gone.
            const std::weak_ptr<KivoraOpponentChooseViewController> weak = self();
            header_ = kit::RefreshHeader::attach(*tableView_, [weak] {
                auto me = weak.lock();
                // A first page on its way answers the pull (the strip's own first action too).
                if (!me || me->loader_.loadingFirstPage()) return;
                me->refreshTable();
            });
            footer_ = kit::LoadMoreFooter::attach(*tableView_, weak, &KivoraOpponentChooseViewController::loadMoreFeilds);
            // The loader gets the new strips before refreshTable starts a load, as clearList has
            // dropped the previous pair.
            loader_.attach(header_, footer_);
            // Asked now rather than from the strip's deferred action, so that a text changed
            // again at once still sends its own search.
            refreshTable();
            header_->beginRefreshing();
            return;
        }
        case kNothingFound:
            // The table begins where the panel ends and is shorter by the same height. It has no
            // rows in this state.
            tableView_ = makeTable({0, kNewTeamPanelHeight, w, h - kNewTeamPanelHeight});
            // A panel already on the view stays in front of the new table.
            if (newTeamView_ && newTeamView_->superview())
                view()->insertSubviewBelow(tableView_, newTeamView_.get());
            else
                view()->addSubview(tableView_);
            return;
    }
}

// Called before setUpViews when a search finds nothing; a panel from an earlier call is taken off
// the view first, so two never stack up.
void KivoraOpponentChooseViewController::setUpNewTeamCreateView() {
    if (newTeamView_) newTeamView_->removeFromSuperview();
    const double w = ui::Screen::main().bounds().width();
    newTeamView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kNewTeamPanelHeight});
    newTeamView_->setBackgroundColor(widget::colors::kBackground);
    // The name is fixed here, and createNewTeam reads this copy, so the team created is the one
    // the label shows.
    newTeamName_ = searchBar_ ? searchBar_->text() : std::string();
    const ui::Font font = widget::helveticaNeue(16);
    newTeamLabel_ = ui::make<ui::Label>(ui::Rect{15, 0, w - 15, kHistoryRowHeight});
    newTeamLabel_->setFont(font);
    newTeamLabel_->setTextColor(ui::Color::white());
    newTeamLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    newTeamLabel_->setAttributedText(colouredText(std::string(kNewTeamPrefix) + newTeamName_, font, ui::Color::white(),
                                                  kHighlight, {{0, base::utf16Length(kNewTeamPrefix)}}));
    // Lets the label take touches, which the tap recogniser added below depends on.
    newTeamLabel_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<KivoraOpponentChooseViewController>(self()),
                   &KivoraOpponentChooseViewController::createNewTeam);
    newTeamLabel_->addGestureRecognizer(tap);
    newTeamView_->addSubview(newTeamLabel_);
    newTeamView_->layer().addSublayer(widget::ruleLayer({10, 54.5, w - 10, 0.5}, widget::colors::kSecondary));
    view()->addSubview(newTeamView_);
}

void KivoraOpponentChooseViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    const std::weak_ptr<KivoraOpponentChooseViewController> weak = self();
    // Leaving the app does not make this screen disappear, so history is also saved when the app
    // is about to become inactive. The observation lasts from here until viewWillDisappear resets
    // it.
    resignObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::Application::kWillResignActiveNotification, [weak](const base::Notification&) {
            if (auto me = weak.lock()) me->saveHistoryFeildFile();
        });
}

void KivoraOpponentChooseViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
    // Picking a team pops the screen, so a team just added to the history is saved by this call.
    saveHistoryFeildFile();
    resignObservation_.reset();
}

void KivoraOpponentChooseViewController::saveHistoryFeildFile() {
    // The manager is only created in viewDidLoad, hence the check.
    if (teamManager_) teamManager_->saveHistoryTeamFile();
}

// --- Search ---------------------------------------------------------------------------------------

void KivoraOpponentChooseViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    if (text.empty()) {
        tableType_ = kHistory;
        setUpViews();
        return;
    }
    // Skips a repeat of the text already searched. Clearing the bar leaves searchText_ as it was,
    // so the history check is needed: after "abc", an empty bar and "abc" again, the texts match
    // but tableType_ is kHistory, and the search runs.
    if (text == searchText_ && tableType_ != kHistory) return;
    searchText_ = text;
    tableType_ = kSearchResults;
    setUpViews();
}

void KivoraOpponentChooseViewController::searchButtonClicked(ui::SearchBar& bar) {
    if (bar.text().empty()) {
        KivoraProgressHud::showProgressPaneWithString(kEmptyName, listView());
        return;
    }
    // Unlike textDidChange, the button does not compare with the previous text, so pressing it
    // again repeats the same search.
    searchText_ = bar.text();
    tableType_ = kSearchResults;
    setUpViews();
}

void KivoraOpponentChooseViewController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    bar.setText("");
    // Leaves without going through pick, so no team is announced.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void KivoraOpponentChooseViewController::search(const ListLoader::Ticket& ticket) {
    // Shared by the two blocks below: the work fills it in, and the completion reads it
    // afterwards.
    auto answer = std::make_shared<Answer>();
    // The work keeps the manager and the queue: the screen may be gone before it runs.
    auto manager = teamManager_;
    auto queue = searchQueue_;
    const std::weak_ptr<KivoraOpponentChooseViewController> weak = self();
    // Counted down in the completion before the ticket is examined, so replies to outdated
    // searches are counted down as well.
    ++pendingSearches_;
    // The last argument sends the work to searchQueue_ instead of a queue of the HUD's choosing.
    // The block it enqueues also holds the queue, which therefore lives until the block has run.
    progressHud_->showWhileExecuting(
        [manager, answer, ticket] {
            // The manager keeps its own page of the search: a new keyword is its first page, a
            // next page its next one; this page's teams are what it adds.
            const int before = ticket.replaces ? 0 : manager->getSearchTeamListCount();
            answer->code = ticket.replaces ? manager->receiveTeamDataWithKeyWord(ticket.query)
                                           : manager->loadMoreSearchResultTeam();
            if (answer->code != KivoraTeamManager::kFound) return;
            // If the manager held 20 teams before a next page and holds 35 after it, indexes 20 to
            // 34 are copied, since results_ already has the earlier ones. For a new keyword the
            // count starts at 0 and the whole list is taken. Null entries are skipped.
            for (int i = before; i < manager->getSearchTeamListCount(); ++i)
                if (auto team = manager->getSearchResultTeamAtIndex(i)) answer->teams.push_back(std::move(team));
        },
        [weak, answer, ticket] {
            auto me = weak.lock();
            if (!me) return;
            --me->pendingSearches_;
            me->answered(ticket, *answer);
        },
        true, [queue](std::function<void()> block) { queue->async([queue, block = std::move(block)] { block(); }); });
}

void KivoraOpponentChooseViewController::answered(const ListLoader::Ticket& ticket, Answer& answer) {
    // An answer for a list or keyword no longer on screen changes nothing.
    if (!loader_.isCurrent(ticket)) return loader_.countReply();
    serverResult_ = answer.code;
    if (answer.code == KivoraTeamManager::kFound) {
        // The teams are moved out of the answer, and the table reloads only afterwards because its
        // rows are read from results_. tableView_ is used unchecked: clearList makes the loader
        // forget its loads before it drops the table.
        loader_.apply(ticket, results_, std::optional(std::move(answer.teams)));
        tableView_->reloadData();
    } else if (answer.code == KivoraTeamManager::kNothingFound) {
        loader_.apply(ticket, results_, std::optional<Teams>(Teams{}));
        // These three steps depend on their order: setUpViews calls clearList, which would discard
        // the new panel if tableType_ were not kNothingFound by then, and the table is then placed
        // beneath that panel.
        tableType_ = kNothingFound;
        setUpNewTeamCreateView();
        setUpViews();
    } else if (answer.code == KivoraTeamManager::kAllLoaded) {
        // No rows were added, so the load succeeds with the count unchanged. The footer goes so
        // that another pull-up cannot ask for a further page, and the code itself serves as the
        // message.
        loader_.succeed(ticket, results_.size());
        tableView_->reloadData();
        if (footer_) footer_->remove();
        footer_.reset();
        KivoraProgressHud::showProgressPaneWithString(answer.code, *view());
    } else {
        // A failure keeps the rows and the footer: the next pull-up asks the same page again.
        loader_.fail(ticket, answer.code);
        tableView_->reloadData();
        KivoraProgressHud::showProgressPaneWithString(loader_.failureText(KivoraTeamManager::kSearchFailed), *view());
    }
}

void KivoraOpponentChooseViewController::refreshTable() {
    if (tableType_ != kSearchResults) return;
    // The ticket carries the keyword, so work still waiting in the queue searches for the text it
    // was issued for, even if searchText_ has changed since.
    search(loader_.reload(searchText_));
}

void KivoraOpponentChooseViewController::loadMoreFeilds() {
    if (tableType_ == kHistory) {
        if (tableView_) tableView_->reloadData();
        if (header_) header_->endRefreshing();
        return;
    }
    if (tableType_ != kSearchResults) return;
    // When the loader gives no ticket, no search is sent.
    if (auto ticket = loader_.more()) search(*ticket);
}

// --- Rows and picks -------------------------------------------------------------------------------

int KivoraOpponentChooseViewController::numberOfRows(ui::TableView&, int) {
    // kNothingFound falls to the default and has no rows; its content is the panel above the
    // table.
    switch (tableType_) {
        case kHistory: return teamManager_->getHistoryTeamListCount();
        case kSearchResults: return static_cast<int>(results_.size());
        default: return 0;
    }
}

std::optional<double> KivoraOpponentChooseViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return tableType_ == kSearchResults ? kSearchRowHeight : kHistoryRowHeight;
}

std::shared_ptr<ui::TableViewCell> KivoraOpponentChooseViewController::cellForRow(ui::TableView& tableView,
                                                                                  const ui::IndexPath& indexPath) {
    const double w = ui::Screen::main().bounds().width();
    if (tableType_ == kSearchResults) {
        auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(
            tableView.dequeueReusableCell(TweetFind2ViewCell::kReuseIdentifier, indexPath));
        if (!cell) cell = TweetFind2ViewCell::loadFromInterfaceFile();
        const auto row = static_cast<std::size_t>(indexPath.row);
        // The row is checked against results_ again here, so an index past its end or a null entry
        // is never dereferenced.
        if (indexPath.row >= 0 && row < results_.size() && results_[row]) cell->GetModelFindTeam(*results_[row]);
        return cell;
    }
    // Asked only below the count: the manager does not check the index.
    if (tableType_ == kHistory && indexPath.row >= 0 && indexPath.row < teamManager_->getHistoryTeamListCount())
        if (auto team = teamManager_->getHistoryTeamAtIndex(indexPath.row)) return historyCell(*team, w);
    // The table must get a cell for whatever row it asks about, so one without a team is built
    // from an empty KRTeam.
    return historyCell(KRTeam{}, w);
}

void KivoraOpponentChooseViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0) return;
    if (tableType_ == kHistory) {
        if (indexPath.row >= teamManager_->getHistoryTeamListCount()) return;
        auto team = teamManager_->getHistoryTeamAtIndex(indexPath.row);
        if (!team) return;
        if (searchBar_) searchBar_->resignFirstResponder();
        // A team from history is stamped through the manager's pointer and not added again; only
        // search results and new names go through addNewTeamToList.
        team->lastGameTime = pickTime();
        pick(*team);
    } else if (tableType_ == kSearchResults) {
        const auto row = static_cast<std::size_t>(indexPath.row);
        if (row >= results_.size() || !results_[row]) return;
        if (searchBar_) searchBar_->resignFirstResponder();
        const ModelSearchTeamInfo& found = *results_[row];
        // Turns the search model into the type that history and the notification use, with the
        // numeric id as text: 42 becomes "42".
        const KRTeam team{std::to_string(found.teamId), found.teamName, found.teamImage, pickTime()};
        teamManager_->addNewTeamToList(team);
        pick(team);
    }
}

void KivoraOpponentChooseViewController::createNewTeam() {
    if (searchBar_) searchBar_->resignFirstResponder();
    if (newTeamName_.empty()) {
        KivoraProgressHud::showProgressPaneWithString(kEmptyName, listView());
        return;
    }
    // Only the name and the time are known for a typed team, so its id and picture address stay
    // empty.
    const KRTeam team{"", newTeamName_, "", pickTime()};
    teamManager_->addNewTeamToList(team);
    pick(team);
}

// The last step of all three ways to choose. Callers update the history first, because popping the
// screen is what triggers its save.
void KivoraOpponentChooseViewController::pick(const KRTeam& team) {
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChoosedTeamNameChanged, team);
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void KivoraOpponentChooseViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (searchBar_) searchBar_->resignFirstResponder();
}

// With an empty history there is no table, so messages go on the screen's own view. The reference
// is for immediate use: the next clearList drops the table.
ui::View& KivoraOpponentChooseViewController::listView() { return tableView_ ? *tableView_ : *view(); }

// Shared by the three ways to choose, so their times have the same format.
std::string KivoraOpponentChooseViewController::pickTime() const {
    return getCurrentTimeTillSecond(base::now());
}
