/*
 * Shows followed championships, teams and players as three tables side by side in a horizontally
 * paged scroll view, under a header of three buttons. Header and pager are kept in step both ways:
 * a button sets the offset, and scrolling moves the accent line and the selection. Each list is
 * loaded through a ListLoader, whose outcome helps decide between records, a notice row and a
 * toast. The table callbacks tell the lists apart by the table's tag, and tapping a record pushes
 * a page for it.
 */
#include "kivora/player/MyAttentionViewController.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipLists.h"
#include "kivora/player/ChampionshipTableViewCell.h"
#include "kivora/player/KivoraChamptionManager.h"
#include "kivora/player/MyAttentionPlayerCell.h"
#include "kivora/player/MyAttentionTeamCell.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/FindTeamViewController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {
constexpr ui::Color kBand = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kBandLine = ui::Color::rgb(47, 47, 47);
constexpr ui::Color kButtonTitle = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kPagerColor = ui::Color::rgb(31, 30, 32);
}  // namespace

MyAttentionViewController::MyAttentionViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}
MyAttentionViewController::~MyAttentionViewController() = default;

// shared_from_this needs the page to be owned by a shared_ptr already, so this cannot be used in
// the constructor; delegates and observers are wired up from viewDidLoad on.
std::shared_ptr<MyAttentionViewController> MyAttentionViewController::self() {
    return std::static_pointer_cast<MyAttentionViewController>(shared_from_this());
}

void MyAttentionViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    teams_.clear();
    players_.clear();
    // The tables exist before the loads that reload them.
    buildHeader();
    buildPager();
    loadData();
    // Weak, so that the observers do not keep the page alive; one that fires after the page is
    // gone does nothing.
    const std::weak_ptr<MyAttentionViewController> weak = self();
    auto& center = base::NotificationCenter::defaultCenter();
    playersChanged_ = center.addObserver(kivora::notification::kAttentionPlayerChange, [weak](const base::Notification&) {
        if (auto s = weak.lock()) s->reloadAttentionPlayer();
    });
    teamsChanged_ = center.addObserver(kivora::notification::kAttentionTeamChange, [weak](const base::Notification&) {
        if (auto s = weak.lock()) s->reloadAttentionTeam();
    });
}

void MyAttentionViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void MyAttentionViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// --- The header and the pager ---------------------------------------------------------------

void MyAttentionViewController::buildHeader() {
    const double w = widget::screenWidth();
    // Sizes are meant for a width of 375 and scaled from there: at 414, u is 1.104 and the header
    // is 44.16 high.
    const double u = w / 375;
    upView_ = ui::make<ui::View>(ui::Rect{0, 0, w, 40 * u});
    upView_->setBackgroundColor(kBand);
    auto line = ui::make<ui::View>(ui::Rect{0, 39 * u, w, u});
    line->setBackgroundColor(kBandLine);
    upView_->addSubview(line);
    const std::weak_ptr<MyAttentionViewController> weak = self();
    // The button's tag is also the page index that selectButton scrolls to. The division by 3 is
    // done in floating point; at a width of 375 the buttons start at 0, 125 and 250.
    for (int tag = 0; tag < 3; ++tag) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{tag * w / 3, 0, w / 3, 40 * u});
        button->setTag(tag);
        button->setTitle(std::string(kButtonTitles[static_cast<std::size_t>(tag)]), ui::ControlState::Normal);
        button->titleLabel()->setFont(widget::helveticaNeue(15));
        button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        button->setBackgroundColor(ui::Color::clear());
        button->setTitleColor(kButtonTitle, ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
        button->setSelected(tag == 0);
        button->addTarget([weak, tag](ui::Control&) {
            if (auto s = weak.lock()) s->selectButton(tag);
        }, ui::ControlEvents::TouchUpInside);
        upView_->addSubview(button);
        buttons_[static_cast<std::size_t>(tag)] = button;
    }
    // Starts under the first button, matching the selection set above, and ends flush with the
    // header at 40 * u. Being added last, it covers the band's line where the two overlap.
    xian_ = ui::make<ui::View>(ui::Rect{0, 38 * u, w / 3, 2 * u});
    xian_->setBackgroundColor(widget::colors::kAccent);
    upView_->addSubview(xian_);
    view()->addSubview(upView_);
}

void MyAttentionViewController::buildPager() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    const double u = w / 375;
    // This is what remains below the bars and the header: on a 375 x 667 screen with a navigation
    // bar of 44, 667 - 64 - 40 = 563. The lower limit of 0 prevents a negative height.
    const double height = std::max(0.0, screen.height() - (navigationBarHeight() + 20) - 40 * u);
    sc_ = ui::make<ui::ScrollView>(ui::Rect{0, 40 * u, w, height});
    sc_->setTag(kPagerTag);
    sc_->setBackgroundColor(kPagerColor);
    // Three pages wide; the height of 0 gives the pager nothing to scroll vertically, which is
    // left to the tables.
    sc_->setContentSize({3 * w, 0});
    sc_->setPagingEnabled(true);
    sc_->setShowsHorizontalScrollIndicator(false);
    sc_->setShowsVerticalScrollIndicator(false);
    sc_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self()));
    for (int tag = Championships; tag <= Players; ++tag) {
        // A table with tag t lies at (t - 1) * w, while button b scrolls to b * w, so table tags
        // run one ahead of button tags.
        auto table = ui::make<ui::TableView>(ui::Rect{(tag - 1) * w, 0, w, height}, ui::TableViewStyle::Plain);
        table->setTag(tag);
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        table->setShowsVerticalScrollIndicator(false);
        table->setBackgroundColor(ui::Color::clear());
        // The page owns the tables, so they refer back to it weakly; strong pointers both ways
        // would keep all of them alive for good.
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
        sc_->addSubview(table);
        tables_[static_cast<std::size_t>(tag - 1)] = table;
    }
    view()->addSubview(sc_);
}

// Selects one button and clears the others; a tag outside 0 to 2 would clear all three. The
// buttons must exist, so buildHeader has to come first.
void MyAttentionViewController::highlight(int tag) {
    for (int i = 0; i < 3; ++i) buttons_[static_cast<std::size_t>(i)]->setSelected(i == tag);
}

int MyAttentionViewController::selectedButton() const {
    for (int i = 0; i < 3; ++i)
        if (buttons_[static_cast<std::size_t>(i)] && buttons_[static_cast<std::size_t>(i)]->isSelected()) return i;
    return -1;
}

void MyAttentionViewController::selectButton(int tag) {
    if (tag < 0 || tag > 2) return;
    highlight(tag);
    // The accent line is not moved here; scrollViewDidScroll places it from the offset.
    sc_->setContentOffset({tag * widget::screenWidth(), 0}, false);
}

void MyAttentionViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The tables share this delegate; only the pager moves the header.
    if (scrollView.tag() != kPagerTag) return;
    const double offset = scrollView.contentOffset().x;
    ui::Rect line = xian_->frame();
    // The content is three times as wide as the header, so a third of the offset gives the line's
    // place: on a screen 375 wide, offset 375 puts it at 125.
    line.origin.x = offset / 3;
    xian_->setFrame(line);
    // Rounding down lights the next button only once its page is fully reached: at a width of 375,
    // offset 374 is still page 0 and 375 is page 1. Pulling past the left edge gives -1, which the
    // check below drops, so the selection stays.
    const double page = std::floor(offset / widget::screenWidth());
    if (page >= 0 && page <= 2) highlight(static_cast<int>(page));
}

// --- Loading ----------------------------------------------------------------------------------

void MyAttentionViewController::loadData() {
    // The lists do not depend on each other: each load refreshes its own table and reports its own
    // failure, and the next one runs regardless.
    loadMatchData();
    loadTeamData();
    loadPlayerData();
}

KivoraRequestController& MyAttentionViewController::request() {
    if (!kivoraRequest_) kivoraRequest_ = std::make_unique<KivoraRequestController>();
    return *kivoraRequest_;
}

void MyAttentionViewController::loadMatchData() {
    // Replaces the manager and with it the list it held, whereas loadCollectionChamptionShip keeps
    // using the present one, so that its cards can outlast a failed reload.
    champtionManager_ = std::make_unique<KivoraChamptionManager>();
    loadCollectionChamptionShip();
}

void MyAttentionViewController::loadCollectionChamptionShip() {
    if (!champtionManager_) champtionManager_ = std::make_unique<KivoraChamptionManager>();
    // The manager's list is its loader's: a failure keeps the cards shown.
    serverResult_ = champtionManager_->receiveAttentionChamptionList();
    tableView(Championships)->reloadData();
    toastFailure(Championships);
}

template <class Record>
std::optional<std::vector<Record>> MyAttentionViewController::readList(const std::shared_ptr<nlohmann::json>& reply, const char* idKey) {
    // Records are gathered while the reply is read and handed over only if the read as a whole
    // succeeds; otherwise they are discarded. Callers can thus tell a failure (nullopt) from a
    // reply without usable records (an empty vector).
    std::vector<Record> out;
    ListReply::Rules rules;
    rules.most = kMostInAReply;
    auto taken = ListReply::read(
        reply.get(), "datas",
        [&](const nlohmann::json& entry) {
            // An entry that fails the check on its id is turned down before a record is made of
            // it; rows later open their page by that id.
            if (!ListReply::numbered(entry, idKey)) return false;
            Record r;
            r.setValuesForKeysWithDictionary(entry);
            out.push_back(std::move(r));
            return true;
        },
        rules);
    if (!taken) return std::nullopt;
    return out;
}

void MyAttentionViewController::loadTeamData() {
    auto& loader = loaderOf(Teams);
    // The ticket is taken before the request and handed in with the reply, which ties the answer
    // to this load. The failure text comes from the same controller that sent the request. The
    // table is reloaded last because its rows are read from teams_.
    const auto ticket = loader.reload();
    auto reply = request().getFindMyAttentionTeam();
    loader.apply(ticket, teams_, readList<MyAttentionTeamModel>(reply, "teamId"), request().requestFailMsg());
    tableView(Teams)->reloadData();
    toastFailure(Teams);
}

void MyAttentionViewController::loadPlayerData() {
    auto& loader = loaderOf(Players);
    const auto ticket = loader.reload();
    auto reply = request().getFindMyAttentionPlayer();
    loader.apply(ticket, players_, readList<MyAttentionPlayerModel>(reply, "usersId"), request().requestFailMsg());
    tableView(Players)->reloadData();
    toastFailure(Players);
}

const ListLoader& MyAttentionViewController::loader(int tag) const {
    // Before the first load there is no manager: nothing has come back yet.
    static const ListLoader waiting;
    if (tag == Championships) return champtionManager_ ? champtionManager_->loader() : waiting;
    // Only teams and players have a slot here, as the championships' loader lives in the manager:
    // tag 2 maps to slot 0 and tag 3 to slot 1. For any other tag at() throws, since a negative
    // index turns into a huge unsigned one.
    return loaders_.at(static_cast<std::size_t>(tag - 2));
}

void MyAttentionViewController::toastFailure(int tag) {
    const auto& loader = this->loader(tag);
    // With the failure face on, emptyRow shows the text inside the table; the toast is for
    // failures that the table itself does not show.
    if (loader.failed() && !loader.showsFailureFace())
        KivoraProgressHud::showProgressPaneWithString(loader.failureText(), *view());
}

bool MyAttentionViewController::showsNoRecords(int tag) const {
    const auto& l = loader(tag);
    switch (tag) {
    // Waiting counts as having no records, so before the first load the manager, which may still
    // be null, is not asked for a count or a card.
    case Championships: return l.showsEmptyFace() || l.showsFailureFace() || l.outcome() == ListLoader::Outcome::Waiting;
    case Teams: return teams_.empty();
    default: return players_.empty();
    }
}

// --- The tables -------------------------------------------------------------------------------

int MyAttentionViewController::numberOfRows(ui::TableView& tableView, int) {
    // An empty list still reports one row, because the notice is itself a row: three teams give 3,
    // none gives 1. The height, cell and selection callbacks have to agree on when that row is
    // present, or it would be treated as a record.
    switch (tableView.tag()) {
    case Championships: return showsNoRecords(Championships) ? 1 : champtionManager_->getAttentionChamptionArrCount();
    case Teams: return std::max<int>(1, static_cast<int>(teams_.size()));
    case Players: return std::max<int>(1, static_cast<int>(players_.size()));
    default: return 0;
    }
}

std::optional<double> MyAttentionViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath&) {
    // The notice row is as high as the pager and so fills the whole table.
    if (showsNoRecords(tableView.tag())) return sc_->bounds().height();
    return tableView.tag() == Championships ? kCardHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> MyAttentionViewController::emptyRow(ui::TableView& tableView,
                                                                       const std::string& notice) {
    auto cell = NodataTableViewCell::cellWithTabelView(tableView);
    cell->setIsShowQQAndWechat(true);
    // A failed load never reads as "nothing followed".
    const auto& l = loader(tableView.tag());
    cell->setNoticeStr(l.showsFailureFace() ? l.failureText() : notice);
    cell->setBackgroundColor(ui::Color::clear());
    return cell;
}

std::shared_ptr<ui::TableViewCell> MyAttentionViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (tableView.tag()) {
    case Championships: {
        auto championship = showsNoRecords(Championships)
                                ? nullptr
                                : champtionManager_->getAttentionChamptionArrWithIndex(indexPath.row);
        // A null championship, whether because there are no records or because the manager
        // returned none for this index, ends in the notice row.
        if (!championship) return emptyRow(tableView, kNoChampionships);
        auto card = ChampionshipTableViewCell::initChampionShipListCelllWithStyle(
            ui::TableViewCellStyle::Default, ChampionshipTableViewCell::kReuseIdentifier, championship);
        card->setChampionShipCellDelegate(std::weak_ptr<KivoraChanpionShipCellDelegate>(self()));
        return card;
    }
    case Teams: {
        // With no teams, row 0 is already past the end and becomes the notice; the same check
        // keeps the index below in range.
        if (row >= teams_.size()) return emptyRow(tableView, kNoTeams);
        auto cell = MyAttentionTeamCell::cellWithTableView(tableView);
        cell->configModel(teams_[row]);
        cell->setBackgroundColor(MyAttentionTeamCell::kRowColor);
        // Set at each fill, since a newly made row has no delegate and its contact button would do
        // nothing.
        cell->delegate = std::weak_ptr<AttentionTeamCellDelegate>(self());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    default: {
        if (row >= players_.size()) return emptyRow(tableView, kNoPlayers);
        auto cell = MyAttentionPlayerCell::cellWithTableView(tableView);
        cell->configModel(players_[row]);
        cell->setBackgroundColor(MyAttentionTeamCell::kRowColor);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    }
}

void MyAttentionViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (tableView.tag() == Championships) {
        // The notice row can be selected too, but it has no record to open. The size checks
        // further down do the same for teams and players.
        if (showsNoRecords(Championships)) return;
        championship_lists::openDetail(*this, champtionManager_->getAttentionChamptionArrWithIndex(indexPath.row),
                                       ChampionshipDetailViewController::kRankingTitle);
        return;
    }
    if (tableView.tag() == Teams) {
        if (row >= teams_.size()) return;
        auto page = ui::make<FindTeamViewController>();
        page->sourceVC = kTeamPageSource;
        page->teamID = std::to_string(teams_[row].teamId);
        pushHidingBottomBar(page);
        return;
    }
    if (row >= players_.size()) return;
    auto page = ui::make<PlayerViewController>();
    // The fields are filled in before the push, so the page already knows its player and where it
    // was opened from.
    page->isSub = true;
    page->isFromFind = true;
    page->sourceVC = kPlayerPageSource;
    page->isFromAttention = true;
    page->userID = std::to_string(players_[row].usersId);
    page->chartName = players_[row].userName;
    pushHidingBottomBar(page);
}

// --- Cards and rows ---------------------------------------------------------------------------

void MyAttentionViewController::championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    // Leads to the same kind of page as tapping the card or its ranking label, but under the news
    // title.
    championship_lists::openDetail(*this, model, ChampionshipDetailViewController::kNewsTitle);
}

void MyAttentionViewController::rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    championship_lists::openDetail(*this, model, ChampionshipDetailViewController::kRankingTitle);
}

void MyAttentionViewController::attentionChampion(ChampionshipTableViewCell&,
                                                  const std::shared_ptr<ModelChampionship>& model, int) {
    if (!model) return;
    // Cards listed here are followed ones, so their button means unfollowing. On "ok" the list is
    // fetched again rather than the card being removed locally; any other result is shown as a
    // message and the list stays as it is.
    const std::string result = request().cancleAttentionChamption(model->championshipId);
    if (result == "ok") return loadCollectionChamptionShip();
    KivoraProgressHud::showProgressPaneWithString(result, *view());
}

void MyAttentionViewController::contactCapitain(const MyAttentionTeamModel& team) {
    // The record comes from the row that was tapped, not from an index into teams_, so a reload in
    // the meantime cannot turn it into another team.
    auto chat = ui::make<ContactCapitainViewController>();
    chat->capitainID = team.captainId;
    chat->capitainName = team.captainName;
    chat->isShowRightButton = true;
    pushHidingBottomBar(chat);
}
