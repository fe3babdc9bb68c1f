/*
 * Runs the box score sheet of one match: it loads the match's players into a shared store, for an
 * edit adds the recorded events, and sends the scores and events together. The views are built
 * before the load, because loading an edit writes into the score fields. aScore_ and bScore_
 * mirror those fields and are what is sent and handed to the input page. The store outlives the
 * sheet, so it is emptied after an accepted send and when the sheet leaves its parent.
 */
#include "kivora/match/KivraMatchDetailsViewController.h"

#include <any>

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraMatchInputScoreViewController.h"
#include "kivora/match/MatchDetailTableViewCell.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/usersMatchEventUserInstanceModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace {

// A match reply that reads: an object, not refused, with the match record under "data", numbered
// by a whole number when it names its id (else the sheet would be sent as match 0).
bool readsAsMatch(const std::string& text) {
    // Parsing with exceptions off turns broken text into a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object()) return false;
    // Only a number below 0 refuses the reply; a missing status, or one that is not a number,
    // passes on to the data check.
    if (auto status = reply.find("status"); status != reply.end() && status->is_number() && status->get<double>() < 0)
        return false;
    auto data = reply.find("data");
    return data != reply.end() && ListReply::numbered(*data, "matchId");
}

using Store = PlayerBoxScoreManager;
using Input = KivoraMatchInputScoreViewController;

constexpr ui::Color kFieldBorder = ui::Color::rgb(97, 97, 97);
constexpr ui::Color kCommitColor = ui::Color::rgb(253, 188, 7);
constexpr double kRowHeight = 90;

// The order a row's lists are sent in: goals, assists, saves, red cards, own goals, yellow cards.
constexpr int kSendOrder[] = {0, 1, 2, 4, 5, 3};

// The kind a recorded event's type goes to; -1 for a type the sheet has no list for.
int kindOfEventType(std::int32_t eventType) {
    // Types and kinds are numbered differently: type 3 goes to kind 0, the goals, and type 1 to
    // kind 3, the yellow cards. eventRecords takes the way back through Store::kind, so the two
    // mappings have to agree, or an edited sheet would send its events under other types.
    switch (eventType) {
        case 1: return 3;
        case 2: return 4;
        case 3: return 0;
        case 4: return 1;
        case 5: return 2;
        case 6: return 5;
        default: return -1;
    }
}

// Analytics of a summary row tap, by row.
const char* tapEvent(int row) { return row == 5 ? "1101" : row == 2 ? "1102" : nullptr; }

}  // namespace

// Flattens the store into one record per entry, player by player, so a player with two goals and a
// yellow card gives three records with the goals first. An entry that is null is still sent, with
// the time "0".
nlohmann::json KivraMatchDetailsViewController::eventRecords(std::int64_t matchId, std::int64_t teamId) {
    // Made an array explicitly, since a default json value is null and a sheet without events
    // would then send null instead of an empty list.
    auto records = nlohmann::json::array();
    for (const auto& player : Store::ShareTaskManager().playerMarr()) {
        if (!player) continue;
        for (int kind : kSendOrder)
            for (const auto& entry : Store::entries(*player, kind))
                records.push_back({{"matchEventUserId", player->playerId},
                                   {"matchEventMatchId", std::to_string(matchId)},
                                   {"eventType", Store::kind(kind).eventType},
                                   {"matchEventDesc", ""},
                                   {"matchEventTime", entry ? entry->time : "0"},
                                   {"matchEventTeamId", std::to_string(teamId)}});
    }
    return records;
}

// The order of the setup calls matters: the table is placed below the header view, and
// clippingTextField needs the fields the header creates.
void KivraMatchDetailsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setHeadViewData();
    setUpTableView();
    clippingTextField();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    // One load of the sheet: the match, and for an edit its recorded events. A failure of either
    // says so; otherwise the sheet would read as one without events.
    const auto ticket = loader_.reload();
    std::string message;
    bool read = creatPlayerBoxScoreModel(message);
    // The events are asked for even when the match failed, because the call stands left of the &&.
    // The first failure's message survives, as getHistoryPlayersBox only fills an empty one.
    if (type == kEditType) read = getHistoryPlayersBox(message) && read;
    if (read) {
        loader_.succeed(ticket, Store::ShareTaskManager().playerMarr().size());
    } else {
        loader_.fail(ticket, message);
        // Once the sheet has its place on screen: the toast covers the view it is added to.
        std::weak_ptr<KivraMatchDetailsViewController> weak =
            std::static_pointer_cast<KivraMatchDetailsViewController>(shared_from_this());
        base::dispatch::main([weak] {
            if (auto s = weak.lock()) s->toast(s->loader_.failureText());
        });
    }
}

void KivraMatchDetailsViewController::setHeadViewData() {
    const double w = ui::Screen::main().bounds().width();
    headBackView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kHeaderHeight});
    headBackView_->setBackgroundColor(widget::colors::kRow);
    // The header's pieces meet edge to edge around the middle. On a 375-point screen the first
    // name spans 10 to 137.5, its field ends at 181.5, the colon at 193.5, the second field at
    // 237.5 and the second name at 365.
    const auto name = [&](double x, ui::TextAlignment alignment) {
        auto l = ui::make<ui::Label>(ui::Rect{x, 0, w / 2 - 60, kHeaderHeight});
        l->setFont(widget::helveticaNeue(15));
        l->setTextColor(ui::Color::white());
        l->setTextAlignment(alignment);
        headBackView_->addSubview(l);
        return l;
    };
    const auto field = [&](double x) {
        auto f = ui::make<ui::TextField>(ui::Rect{x, (kHeaderHeight - 36) / 2, 44, 36});
        f->setKeyboardType(ui::KeyboardType::NumberPad);
        f->setTextColor(ui::Color::white());
        f->setFont(widget::helveticaNeue(20));
        f->setTextAlignment(ui::TextAlignment::Center);
        headBackView_->addSubview(f);
        return f;
    };
    mainTeamNameLabel_ = name(10, ui::TextAlignment::Right);
    mainTeamScoreTextField_ = field(w / 2 - 50);
    secondTeamScoreTextField_ = field(w / 2 + 6);
    secondTeamNameLabel_ = name(w / 2 + 50, ui::TextAlignment::Left);
    auto colon = ui::make<ui::Label>(ui::Rect{w / 2 - 6, 0, 12, kHeaderHeight});
    colon->setText(":");
    colon->setTextColor(ui::Color::white());
    colon->setTextAlignment(ui::TextAlignment::Center);
    headBackView_->addSubview(colon);
    view()->addSubview(headBackView_);
    // A missing team gives an empty name, so the header can be built from an incomplete match.
    const auto teamName = [](const std::shared_ptr<ModelTeam>& t) { return t ? t->teamName : std::string(); };
    mainTeamNameLabel_->setText(matchModel ? teamName(matchModel->teamTeamAInstance) : "");
    secondTeamNameLabel_->setText(matchModel ? teamName(matchModel->teamTeamBInstance) : "");
}

void KivraMatchDetailsViewController::setUpTableView() {
    const ui::Rect s = ui::Screen::main().bounds();
    const double top = headBackView_->frame().maxY() + 30;
    // The table ends 55 + 64 = 119 points above the bottom of the screen. The rule and the commit
    // button below it use the first 47 of these: 1 for the rule, 10 of space and 36 for the
    // button.
    tableView_ = ui::make<ui::TableView>(ui::Rect{0, top, s.width(), s.height() - headBackView_->frame().maxY() - 30 - 55 - 64},
                                         ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setTableFooterView(ui::make<ui::View>());
    // shared_from_this needs the controller to be owned by a shared_ptr before its view loads.
    auto self = std::static_pointer_cast<KivraMatchDetailsViewController>(shared_from_this());
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    const double ruleY = tableView_->frame().maxY();
    auto rule = ui::make<ui::View>(ui::Rect{0, ruleY, s.width(), 1});
    rule->setBackgroundColor(widget::colors::kSecondary);
    view()->addSubview(rule);
    commitButton_ = ui::make<ui::Button>(ui::ButtonType::Custom);
    commitButton_->setFrame({24, ruleY + 1 + 10, s.width() - 50, 36});
    commitButton_->setBackgroundColor(kCommitColor);
    commitButton_->setTitle(std::string(kCommitTitle), ui::ControlState::Normal);
    commitButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    // The controller owns the button, so the handler holds it weakly to avoid a cycle.
    std::weak_ptr<KivraMatchDetailsViewController> weak = self;
    commitButton_->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->commitBtnClick();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(commitButton_);
}

void KivraMatchDetailsViewController::clippingTextField() {
    auto self = std::static_pointer_cast<KivraMatchDetailsViewController>(shared_from_this());
    for (auto* f : {mainTeamScoreTextField_.get(), secondTeamScoreTextField_.get()}) {
        // This is what brings shouldReturn and didEndEditing to the sheet; without it typed scores
        // would never reach aScore_ and bScore_.
        f->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
        f->layer().setCornerRadius(3);
        f->layer().setBorderWidth(1);
        f->layer().setBorderColor(kFieldBorder);
    }
}

// Fetches the match and adds its players to the store. Without a match there is nothing to load
// and that counts as success; on failure message carries the text for the toast.
bool KivraMatchDetailsViewController::creatPlayerBoxScoreModel(std::string& message) {
    requestController_ = std::make_shared<KivoraRequestController>();
    if (!matchModel) return true;
    playerMatchModel_ = requestController_->getMatchesDetailes(matchModel->matchId);
    const std::string& reply = requestController_->receivedDataString();
    // Both the built record and the raw reply have to pass, since a record alone does not show
    // that the reply was accepted.
    if (!playerMatchModel_ || !readsAsMatch(reply)) {
        // Dropping the record makes a row tap show the no-players alert, and commitBtnClick falls
        // back on the id in matchModel.
        playerMatchModel_.reset();
        message = ListReply::message(reply);
        return false;
    }
    // Done only after the checks, so a failed load adds no rows to the shared store.
    Store::ShareTaskManager().appendPlayersOf(*playerMatchModel_);
    return true;
}

// Sorts the recorded events into the lists of the players already in the store, so it has to run
// after creatPlayerBoxScoreModel, which also makes the request controller. The score fields are
// filled even when the event list fails to read.
bool KivraMatchDetailsViewController::getHistoryPlayersBox(std::string& message) {
    if (!matchModel) return true;
    // A reply that never came leaves no text behind, rather than the match's.
    requestController_->setReceivedDataString({});
    editeMarr_ = requestController_->getDressesScorePlayers(matchModel->matchId);
    ListReply::Rules rules;
    rules.status = StatusTest::Positive;
    // A match the server has no events for may come without the list.
    rules.missingIsEmpty = true;
    const std::string& reply = requestController_->receivedDataString();
    // A list none of whose elements is an event is no edit without events: it fails.
    const bool read = ListReply::read(reply, "datas", DressesPlayerScoreModel::maps, rules).has_value();
    if (!read && message.empty()) message = ListReply::message(reply, StatusTest::Positive);
    for (const auto& player : Store::ShareTaskManager().playerMarr()) {
        if (!player) continue;
        // The events are walked in the server's order for each player, so the entries of one kind
        // keep that order.
        for (const auto& event : editeMarr_) {
            if (!event) continue;
            const int kind = kindOfEventType(event->eventType);
            // A negative kind has no list to go into, so the event is skipped before the store is
            // asked for one.
            if (kind < 0) continue;
            // The user id decides; the name only for an event recorded without one.
            const bool own = event->matchEventUserId != 0
                                 ? std::to_string(event->matchEventUserId) == player->playerId
                                 : event->InstanceModel && event->InstanceModel->userName == player->playName;
            if (!own) continue;
            auto entry = std::make_shared<scoreOrCardOrAssModel>();
            // Kept as text, the form in which eventRecords sends it back.
            entry->time = std::to_string(event->matchEventTime);
            Store::entries(*player, kind).push_back(std::move(entry));
        }
    }
    // A score below 0 is none recorded: its field stays empty for one to be typed, not "-1".
    const auto scoreText = [](std::int64_t score) { return score < 0 ? std::string() : std::to_string(score); };
    // Stored scores and fields are filled together, so an edit can be sent without touching either
    // field.
    aScore_ = scoreText(matchModel->teamAScore);
    bScore_ = scoreText(matchModel->teamBScore);
    mainTeamScoreTextField_->setText(aScore_);
    secondTeamScoreTextField_->setText(bScore_);
    return read;
}

void KivraMatchDetailsViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Runs on each appearance, so changes made to the store on the input page show when the sheet
    // comes back.
    tableView_->reloadData();
    // The token doubles as the mark that the observer exists, as this method runs again each time
    // the sheet reappears. The observer is not removed when another page covers the sheet, so a
    // score change posted from there still arrives.
    if (changeScoreObservation_) return;
    std::weak_ptr<KivraMatchDetailsViewController> weak =
        std::static_pointer_cast<KivraMatchDetailsViewController>(shared_from_this());
    changeScoreObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kChangeScore, [weak](const base::Notification& n) {
            auto s = weak.lock();
            if (!s) return;
            // A notification whose object is not a string is ignored.
            if (const auto* text = std::any_cast<std::string>(&n.object)) s->changeMianTeamScoer(*text);
        });
}

// The parent is null only on removal, so pushing the input page on top keeps the entries. A sheet
// whose view never loaded has put nothing into the store and leaves it alone.
void KivraMatchDetailsViewController::didMoveToParentViewController(ui::ViewController* parent) {
    BaseViewController::didMoveToParentViewController(parent);
    // However the sheet leaves its stack (back item, edge swipe, a pop from elsewhere), the store
    // must not carry its rows into the next sheet.
    if (!parent && isViewLoaded()) Store::ShareTaskManager().clear();
}

void KivraMatchDetailsViewController::changeMianTeamScoer(const std::string& score) {
    // The field may not exist before the view has loaded, but the score is stored either way.
    if (mainTeamScoreTextField_) mainTeamScoreTextField_->setText(score);
    aScore_ = score;
}

// One row per kind the store knows, whether or not it has entries.
int KivraMatchDetailsViewController::numberOfRows(ui::TableView&, int) { return Store::kKindCount; }

std::shared_ptr<ui::TableViewCell> KivraMatchDetailsViewController::cellForRow(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    auto cell = MatchDetailTableViewCell::cellWithTabelView(tableView);
    cell->setIndex(indexPath.row);
    // After a failed load "no data" would not be known: the row says the load failed.
    if (loader_.failed() && cell->playerCount() == 0) cell->detailsLabel().setText(loader_.failureText());
    return cell;
}

std::optional<double> KivraMatchDetailsViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void KivraMatchDetailsViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Logged before the player check, so taps that end in the alert are counted too. Only rows 2
    // and 5 have an event.
    if (const char* event = tapEvent(indexPath.row)) kit::Services::analytics().event(event);
    // The record is also null after a failed load, so that case gets the same alert.
    if (!playerMatchModel_ || playerMatchModel_->playerMarr().empty()) {
        ui::make<CustomAlertView>(kNoPlayersTitle, kNoPlayers, std::weak_ptr<ui::AlertViewDelegate>(), kAlertButton)
            ->show();
        return;
    }
    auto* nav = navigationController();
    if (!nav) return;
    auto page = std::make_shared<Input>();
    page->index = indexPath.row;
    // The input page gets the fetched record, the one checked for players above, and not the match
    // the sheet was opened with.
    page->matchModel = playerMatchModel_;
    page->mainTeamScore = aScore_;
    page->secondTeamScore = bScore_;
    nav->pushViewController(page, true);
}

bool KivraMatchDetailsViewController::shouldReturn(ui::TextField& field) {
    // Giving up focus ends the editing, and didEndEditing then stores the text.
    field.resignFirstResponder();
    return true;
}

void KivraMatchDetailsViewController::didEndEditing(ui::TextField& field) {
    const bool main = &field == mainTeamScoreTextField_.get();
    std::string& stored = main ? aScore_ : bScore_;
    // A score equal to kHighestScore is still accepted.
    if (Input::scoreValue(field.text()) > kHighestScore) {
        // The stored score goes with the field, so nothing is sent that the field does not show.
        field.setText("");
        stored.clear();
        toast(kTooManyGoals);
        return;
    }
    // An emptied field empties the stored score as well, and commitBtnClick then asks for it.
    stored = field.text();
}

void KivraMatchDetailsViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// Sends the sheet after its checks, then clears the store and opens the next page. Each early
// return leaves scores and entries as they are, so the user can correct them and try again.
void KivraMatchDetailsViewController::commitBtnClick() {
    if (aScore_.empty() || bScore_.empty()) {
        ui::make<CustomAlertView>(kScoreMissing, "", std::weak_ptr<ui::AlertViewDelegate>(), kAlertButton)->show();
        return;
    }
    if (!matchModel) return;
    const std::int64_t matchId = playerMatchModel_ ? playerMatchModel_->matchId : matchModel->matchId;
    const nlohmann::json records = eventRecords(matchId, matchModel->teamA);
    // Only the main team's score is compared, with the entries of kind 0, the goals; own goals are
    // another kind. With a score of 2, three goals are refused, while a score of 3 with two goals
    // passes.
    if (Input::scoreValue(aScore_) < Store::ShareTaskManager().count(0)) {
        toast(kGoalsAboveScore);
        return;
    }
    auto controller = std::make_shared<KivoraRequestController>();
    resultStr_ = controller->recordMatchBoxScoreWithMatchId(matchId, Input::scoreValue(aScore_),
                                                            Input::scoreValue(bScore_), records);
    // "0" is the success value; other results are shown to the user as they are.
    if (resultStr_ != "0") {
        toast(resultStr_);
        return;
    }
    toast(kSuccess);
    // Cleared only after the send was accepted, so a refused one keeps its entries. The rows must
    // not be sent again or turn up in the next sheet.
    Store::ShareTaskManager().clear();
    auto* nav = navigationController();
    if (!nav) return;
    auto hub = std::make_shared<DressesViewController>();
    hub->match = matchModel;
    hub->dressRoomType = 0;
    hub->KivoraDressRoomJumpFromType = 1;
    pushHidingBottomBar(hub);
}
