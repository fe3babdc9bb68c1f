#include "kivora/app/PushMessageViewController.h"

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/app/PushMessageTableViewCell.h"
#include "kivora/app/SecondaryPageViewController.h"
#include "kivora/app/dressesBookViewController.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/ModelMessage.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

constexpr std::int32_t PushMessageViewController::*kCounts[kPushMessageCategoryCount] = {
    &PushMessageViewController::joinNum, &PushMessageViewController::invitePlayerNum,
    &PushMessageViewController::aboutWeNum, &PushMessageViewController::kivoraNum,
    &PushMessageViewController::teamMessageNum};

}  // namespace

const std::shared_ptr<MessageList>& PushMessageViewController::bucket(int row) {
    static const std::shared_ptr<MessageList> none;
    if (row < 0 || row >= kPushMessageCategoryCount) return none;
    auto& list = buckets_[static_cast<std::size_t>(row)];
    if (!list) list = std::make_shared<MessageList>();
    return list;
}

std::int32_t* PushMessageViewController::countField(int row) {
    return row >= 0 && row < kPushMessageCategoryCount ? &(this->*kCounts[row]) : nullptr;
}

std::int32_t PushMessageViewController::count(int row) const {
    return row >= 0 && row < kPushMessageCategoryCount ? this->*kCounts[row] : 0;
}

void PushMessageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<PushMessageViewController>(shared_from_this());
    std::weak_ptr<PushMessageViewController> weakSelf = self;

    messageTableView = PushMessageTableViewCell::makeTable(navigationBarHeight(), self, self);
    refreshHeader_ = kit::RefreshHeader::attach(*messageTableView, weakSelf, &PushMessageViewController::reflish);
    view()->addSubview(messageTableView);

    kit::Services::analytics().event(kAnalyticsEvent);
    navigationItem().setRightBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kAddressBookImage), [weakSelf] {
        if (auto s = weakSelf.lock()) s->addressBook();
    }));
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

void PushMessageViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Back from a category list or anything opened there: show the server's state again.
    if (refreshHeader_) refreshHeader_->beginRefreshing();
}

void PushMessageViewController::reflish() { getData(); }

// The counts and buckets change only with a reply that reads: a failed load keeps what is shown
// and says why. The buckets are refilled in place, as a category list open on one holds it.
void PushMessageViewController::getData() {
    request = std::make_shared<KivoraRequestController>();
    const auto ticket = loader_.reload();
    auto text = request->receiveDataWithURL(KivoraRequestController::serverUrl(kListPath), "", kRequestGet);
    std::optional<MessageList> got;
    // A message without its id could be neither read nor deleted: it is no row.
    if (text)
        got = ListReply::models<ModelMessage>(*text, "datas", {},
                                              [](const nlohmann::json& e) { return ListReply::numbered(e, "messageId"); });
    auto shown = std::make_shared<MessageList>(*dataMarr);
    const bool applied = loader_.apply(ticket, *shown, std::move(got), text ? ListReply::message(*text) : std::string());
    if (refreshHeader_) refreshHeader_->endRefreshing();
    if (!applied) {
        if (loader_.failed()) KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
        return;
    }
    dataMarr = shown;
    for (int row = 0; row < kPushMessageCategoryCount; ++row) {
        *countField(row) = 0;
        bucket(row)->clear();
    }
    for (const auto& message : *dataMarr) {
        if (!message) continue;
        auto row = pushMessageCategoryOfType(message->messageType);
        if (!row) continue;
        if (message->messageState == 0) ++*countField(*row);
        bucket(*row)->push_back(message);
    }
    if (messageTableView) messageTableView->reloadData();
}

void PushMessageViewController::addressBook() {
    if (auto* nav = navigationController()) nav->pushViewController(ui::make<dressesBookViewController>(), true);
}

int PushMessageViewController::numberOfRows(ui::TableView&, int) { return kPushMessageCategoryCount; }

std::optional<double> PushMessageViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> PushMessageViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = PushMessageTableViewCell::cellWithTableView(tableView);
    const int row = indexPath.row;
    const auto& list = bucket(row);
    if (list && !list->empty()) {
        cell->setMessageNum(count(row));
        cell->setMessageModel(list->front());
    } else {
        cell->setMessageNum(0);
        cell->setMessageModel(nullptr);
    }
    cell->setHomePageIndex(row);
    return cell;
}

void PushMessageViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& list = bucket(indexPath.row);
    auto* nav = navigationController();
    if (!list || !nav) return;
    auto page = ui::make<SecondaryPageViewController>();
    page->secondaryIndex = indexPath.row;
    page->dataMarr = list;
    if (loader_.showsFailureFace()) page->failureText = loader_.failureText();
    nav->pushViewController(page, true);
}
