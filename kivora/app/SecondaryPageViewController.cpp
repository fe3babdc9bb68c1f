/*
 * Shows the messages of one category as a table and turns taps, swipes and the bar button into
 * server calls and pushed screens. Loading the view makes the request object and the table; cells,
 * edits and taps then find their message through messageAt. A tap goes on to open, which looks up
 * category and type in the route table, marks an unread message if the route says so, and pushes
 * what the route builds. Deleting and reading all change the list only after the server answers
 * "1", while a tapped message is marked at once.
 */
#include "kivora/app/SecondaryPageViewController.h"

#include <algorithm>

#include "kivora/web/AboutViewContrller.h"
#include "kivora/app/PushMessageTableViewCell.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMessage.h"
#include "kivora/model/ModelMessageContent.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "kivora/team/FindTeamViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

using Screen = std::shared_ptr<ui::ViewController>;

// A message whose details are not readable has none: its texts read empty and its ids 0.
const ModelMessageContent& contentOf(ModelMessage& message) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const ModelMessageContent none;
    auto content = message.content();
    return content ? *content : none;
}

// The answer to a join request or an invitation: the sender's page with the request on it.
Screen joinAnswer(ModelMessage& message, std::int64_t stateBefore, bool isSub) {
    // stateBefore is the state from before the tap: 0 for a first opening, 1 for a repeat. The
    // message itself already reads 1 by now, so it can't be asked.
    auto page = ui::make<PlayerViewController>();
    page->userID = std::to_string(message.fromId);
    page->messsageTeamId = std::to_string(message.toId);
    page->isSub = isSub;
    page->additionStr = contentOf(message).addition;
    // Only a request opened for the first time shows the applicant's reason.
    page->isReadReason = static_cast<std::int32_t>(stateBefore);
    page->isfromeMessage = "addAgree";
    page->sourceVC = 2;
    return page;
}

Screen teamPage(std::int64_t teamId, std::int32_t sourceVC) {
    auto page = ui::make<FindTeamViewController>();
    page->teamID = std::to_string(teamId);
    page->sourceVC = sourceVC;
    return page;
}

Screen webPage(std::string address, const std::string& title) {
    auto page = ui::make<AboutViewContrller>();
    page->openUrl = std::move(address);
    page->navigationItem().setTitle(title);
    return page;
}

// The hub gets a fresh match with only its id filled in; a message without readable content gives
// match 0.
Screen matchHub(ModelMessage& message, std::int32_t dressRoomType) {
    auto match = std::make_shared<ModelMatch>();
    match->matchId = contentOf(message).matchId;
    auto hub = ui::make<DressesViewController>();
    hub->match = std::move(match);
    hub->dressRoomType = dressRoomType;
    hub->setHidesBottomBarWhenPushed(true);
    return hub;
}

// What a tap on a message of a category opens. `mark`: the message is marked read first.
// `open` gives the screen to push, or nothing to stay on the list.
struct Route {
    int category;
    std::vector<std::int64_t> types;
    bool mark;
    // A plain function pointer, so the entries can't capture and must return exactly Screen; that
    // is why those building a concrete page spell out the return type.
    Screen (*open)(ModelMessage& message, std::int64_t stateBefore);
};

// Category and type choose together: type 1 has a route in category 1 but none in category 0.
// Types 21 and 44 both stay on the list, yet 44 is marked read and 21 stays unread. Keep each pair
// in one entry only, as routeFor takes the first match.
const std::vector<Route>& routes() {
    static const std::vector<Route> table{
        {0, {64}, true, [](ModelMessage& m, std::int64_t s) { return joinAnswer(m, s, false); }},
        {0, {3, 4}, true, [](ModelMessage& m, std::int64_t) { return teamPage(contentOf(m).teamId, 0); }},
        {1, {1}, true, [](ModelMessage& m, std::int64_t) { return teamPage(contentOf(m).teamId, 2); }},
        {1, {5, 6}, true, [](ModelMessage& m, std::int64_t s) { return joinAnswer(m, s, true); }},
        {2, {33, 34}, true,
         [](ModelMessage& m, std::int64_t) -> Screen {
             auto page = ui::make<PlayerViewController>();
             page->userID = std::to_string(m.fromId);
             page->messsageTeamId = std::to_string(m.toId);
             page->isSub = true;
             page->chartName = contentOf(m).fromUserName;
             page->isfromeMessage = "addChart";
             page->sourceVC = 2;
             return page;
         }},
        {2, {32}, true,
         [](ModelMessage& m, std::int64_t) {
             return webPage(KivoraRequestController().getPushHtmlUrl(contentOf(m).redirectUrl), "动态");
         }},
        {2, {31}, true,
         [](ModelMessage& m, std::int64_t) -> Screen {
             auto chat = ui::make<ContactCapitainViewController>();
             chat->capitainID = m.fromId;
             chat->capitainName = contentOf(m).fromUserName;
             chat->isShowRightButton = true;
             return chat;
         }},
        {2, {21}, false, [](ModelMessage&, std::int64_t) { return Screen(); }},
        {3, {68}, true, [](ModelMessage&, std::int64_t) { return webPage(AppConfig::productSite(), "关于我们"); }},
        {4, {41, 43}, true, [](ModelMessage& m, std::int64_t) { return matchHub(m, 1); }},
        {4, {42}, true, [](ModelMessage& m, std::int64_t) { return matchHub(m, 0); }},
        {4, {44}, true, [](ModelMessage&, std::int64_t) { return Screen(); }},
        {4, {62}, true, [](ModelMessage& m, std::int64_t) { return teamPage(m.fromId, 4); }},
    };
    return table;
}

// The pointer leads into the static table, which is built once and never changed, so it stays
// valid. Null means the pair has no route.
const Route* routeFor(int category, std::int64_t messageType) {
    for (const auto& route : routes()) {
        if (route.category == category &&
            std::find(route.types.begin(), route.types.end(), messageType) != route.types.end())
            return &route;
    }
    return nullptr;
}

}  // namespace

void SecondaryPageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    request = std::make_shared<KivoraRequestController>();
    // shared_from_this needs a shared_ptr owner, so the screen must have one before its view
    // loads.
    auto self = std::static_pointer_cast<SecondaryPageViewController>(shared_from_this());
    std::weak_ptr<SecondaryPageViewController> weakSelf = self;

    messageTableView = PushMessageTableViewCell::makeTable(navigationBarHeight(), self, self);
    view()->addSubview(messageTableView);

    dIYbackBarButtonItem();
    navigationItem().setRightBarButtonItem(getBarbuttonItemWith(kReadAllTitle, [weakSelf] {
        // The bar item belongs to this screen and keeps the action, so a strong pointer here would
        // form a cycle and the screen would never be freed.
        if (auto s = weakSelf.lock()) s->readAllMessage();
    }));
    if (const PushMessageCategory* category = pushMessageCategoryAt(secondaryIndex))
        setNavigationBarWithTitle(std::string(category->name));
}

std::shared_ptr<ui::BarButtonItem> SecondaryPageViewController::getBarbuttonItemWith(const std::string& title,
                                                                                   Action action) {
    // Qualified on purpose: the unqualified name would call this method again without end.
    auto item = BaseViewController::getBarbuttonItemWith(title, std::move(action));
    // The font grows with the screen width: 320 gives 17, 640 gives 34. An item without a button
    // or label keeps its font.
    if (auto* button = dynamic_cast<ui::Button*>(item->customView().get()))
        if (auto* label = button->titleLabel())
            label->setFont(ui::Font::systemFont(ui::Screen::main().bounds().size.width * 17 / 320));
    return item;
}

std::shared_ptr<ModelMessage> SecondaryPageViewController::messageAt(int row) const {
    if (!dataMarr || row < 0 || static_cast<std::size_t>(row) >= dataMarr->size()) return nullptr;
    return (*dataMarr)[static_cast<std::size_t>(row)];
}

int SecondaryPageViewController::numberOfRows(ui::TableView&, int) {
    const std::size_t n = dataMarr ? dataMarr->size() : 0;
    // An empty list still has one row, which holds the notice. The cap applies to the unsigned
    // count, before it is narrowed to int.
    return n == 0 ? 1 : static_cast<int>(std::min<std::size_t>(n, ui::TableView::kMaximumRows));
}

std::optional<double> SecondaryPageViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return dataMarr && !dataMarr->empty() ? kRowHeight : kEmptyRowHeight;
}

std::shared_ptr<ui::TableViewCell> SecondaryPageViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    auto message = messageAt(indexPath.row);
    // No message means the notice row of an empty list; a null entry in a filled list would look
    // the same.
    if (!message) {
        auto empty = NodataTableViewCell::cellWithTabelView(tableView);
        empty->setNoticeStr(failureText.empty() ? kEmptyNotice : failureText);
        empty->setIsShowQQAndWechat(true);
        return empty;
    }
    auto cell = PushMessageTableViewCell::cellWithTableView(tableView);
    cell->setMessageModel(message);
    cell->setSecondaryIndex(secondaryIndex);
    return cell;
}

bool SecondaryPageViewController::canEditRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return messageAt(indexPath.row) != nullptr;
}

void SecondaryPageViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                     const ui::IndexPath& indexPath) {
    if (style == ui::TableViewCellEditingStyle::Delete) deleteMessageAt(indexPath.row);
}

void SecondaryPageViewController::deleteMessageAt(int row) {
    auto message = messageAt(row);
    if (!message || !request) return;
    if (request->deleteMessage(std::to_string(message->messageId)) != "1") return;
    // The list may have changed while the call blocked; remove this message, wherever it is now.
    auto it = std::find(dataMarr->begin(), dataMarr->end(), message);
    if (it != dataMarr->end()) dataMarr->erase(it);
    messageTableView->reloadData();
}

void SecondaryPageViewController::readAllMessage() {
    if (!dataMarr || dataMarr->empty() || !request) return;
    std::string ids;
    for (const auto& message : *dataMarr) {
        if (!ids.empty()) ids += ',';
        // Ids join as 12,15,20 with no trailing comma; a null entry keeps its place as 0.
        ids += std::to_string(message ? message->messageId : 0);
    }
    if (request->readAllMessage(ids) != "1") return;
    for (const auto& message : *dataMarr)
        if (message) message->messageState = 1;
    messageTableView->reloadData();
}

void SecondaryPageViewController::markMessage(std::int64_t messageId, const ui::IndexPath&) {
    if (request) request->markMessageRead(std::to_string(messageId));
    if (messageTableView) messageTableView->reloadData();
}

void SecondaryPageViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // The local shared pointer keeps the message alive while open works on the reference, even if
    // the list drops it during a call.
    if (auto message = messageAt(indexPath.row)) open(*message, indexPath);
}

void SecondaryPageViewController::open(ModelMessage& message, const ui::IndexPath& indexPath) {
    const Route* route = routeFor(secondaryIndex, message.messageType);
    if (!route) return;
    // Saved before the state changes below, because the join pages need to know whether this was
    // the first opening.
    const std::int64_t stateBefore = message.messageState;
    // A message already read sends no second request. An unread one turns to 1 before the call, so
    // the redraw in markMessage shows it as read.
    if (route->mark && message.messageState == 0) {
        message.messageState = 1;
        markMessage(message.messageId, indexPath);
    }
    auto screen = route->open(message, stateBefore);
    // Types such as 44 end here: marked read, with nothing to push.
    if (!screen) return;
    if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}
