/*
 * Runs a feed page that shows posts in a two-column grid or, for followed users, in a table, with
 * a segmented control to switch between them. Both views draw from samecityarray_, so a switch
 * empties it and starts a load for the view coming forward. The refresh controls lead to send with
 * a ticket from that view's own loader, and received applies the reply while the ticket is
 * current, then reloads the view. Cell taps and the camera sheet push further pages.
 */
#include "kivora/feed/TweetBase3.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "kit/ImageManager.h"
#include "kit/PhotoLibrary.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelUser.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/PlayerViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InterfaceFiles.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"

namespace {

// Gives "0" when there is no current user, so the request still carries a userId.
std::string currentUserId() {
    auto user = CurrentUser::get();
    return std::to_string(user ? user->usersId : 0);
}

// The frame under the bar view; the list and the grid share it.
ui::Rect listFrame(double navigationBarHeight) {
    // With a screen height of 568 and a navigation bar of 44, the height is 568 - 64 - 49 = 455,
    // less kBarHeight.
    const ui::Rect screen = ui::Screen::main().bounds();
    return {0, TweetBase3::kBarHeight, screen.width(),
            screen.height() - (navigationBarHeight + 20) - 49 - TweetBase3::kBarHeight};
}

}  // namespace

void TweetBase3::registerInterfaceFile() {
    // Builds the page's views in code under the interface file's name. The closure runs at load
    // time and receives the object whose outlets it is to fill.
    ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder* owner) {
        const ui::Rect screen = ui::Screen::main().bounds();
        auto root = ui::make<ui::View>(screen);
        auto bar = ui::make<ui::View>(ui::Rect{0, 0, screen.width(), kBarHeight});
        auto segments = ui::make<ui::SegmentedControl>(std::vector<std::string>{kSegmentAll, kSegmentFollowed});
        segments->setFrame({screen.width() / 2 - 80, 6, 160, 28});
        segments->setSelectedSegmentIndex(0);
        segments->setTintColor(widget::colors::kAccent);
        bar->addSubview(segments);
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        // The 44 is provisional, since the owner's bar is not asked here; viewDidLoad sets the
        // frame again from the real height.
        auto grid = ui::make<ui::CollectionView>(listFrame(44), layout);
        root->addSubview(grid);
        root->addSubview(bar);
        // An owner of another class gets the root view but no outlets.
        if (auto* page = dynamic_cast<TweetBase3*>(owner)) {
            page->collection = grid;
            page->segetcoller = segments;
            page->backgr = bar;
        }
        return ui::InterfaceFiles::Objects{root};
    });
}

TweetBase3::TweetBase3() : BaseViewController(kInterfaceFile) {
    static std::once_flag registered;
    // Runs once however many pages are made, and a file already registered under this name is
    // kept.
    std::call_once(registered, [] {
        if (!ui::InterfaceFiles::has(kInterfaceFile)) registerInterfaceFile();
    });
}

// For callbacks that may fire after the page is gone: a pending request or timer then does not
// keep it alive.
std::weak_ptr<TweetBase3> TweetBase3::weakSelf() {
    return std::static_pointer_cast<TweetBase3>(shared_from_this());
}

void TweetBase3::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TweetBase3>(shared_from_this());
    std::weak_ptr<TweetBase3> weak = self;
    if (backgr) backgr->setBackgroundColor(photocircle::kBarColor);
    setNavigationBarWithTitle(kTitle);
    setRightButtonWithImageNamed(kCameraImage, [weak] {
        if (auto s = weak.lock()) s->Tocamer();
    });
    // Comes before the early return and before the segment target is added, because segmentAction
    // uses tableview and listHeader_ without a null check.
    buildList();
    if (!collection || !segetcoller) return;
    collection->setFrame(listFrame(navigationBarHeight()));
    collection->setDataSource(self);
    collection->setDelegate(self);
    // The identifier must match the one cellForItem dequeues with.
    collection->registerCellFactory(TweetCell3::kInterfaceFile, [] { return TweetCell3::fromInterfaceFile(); });
    collection->setBackgroundColor(photocircle::kListColor);
    segetcoller->addTarget(weak, &TweetBase3::segmentAction, ui::ControlEvents::ValueChanged);
    gridHeader_ = kit::RefreshHeader::attach(*collection, weak, &TweetBase3::loadMoreData);
    gridFooter_ = kit::LoadMoreFooter::attach(*collection, weak, &TweetBase3::footresh);
    gridLoader_.attach(gridHeader_, gridFooter_);
    // Comes last, once the data source, the cell factory and the loader are in place for the load
    // it starts.
    gridHeader_->beginRefreshing();
}

void TweetBase3::buildList() {
    auto self = std::static_pointer_cast<TweetBase3>(shared_from_this());
    tableview = ui::make<ui::TableView>(listFrame(navigationBarHeight()), ui::TableViewStyle::Plain);
    TweetCell4::registerOn(*tableview);
    tableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableview->setBackgroundColor(photocircle::kListColor);
    tableview->setDelegate(self);
    tableview->setDataSource(self);
    // Matches the segment selected at the start, index 0, which shows the grid.
    tableview->setHidden(true);
    view()->addSubview(tableview);
    // Its first pull-down runs when the list is first shown.
    listHeader_ = kit::RefreshHeader::attach(*tableview, weakSelf(), &TweetBase3::tableviewheadresh);
    listFooter_ = kit::LoadMoreFooter::attach(*tableview, weakSelf(), &TweetBase3::tableviewfootresh);
    listLoader_.attach(listHeader_, listFooter_);
}

void TweetBase3::segmentAction() {
    // The posts are of the other list now: neither list's loads on the way apply.
    samecityarray_.clear();
    gridLoader_.forget();
    listLoader_.forget();
    // The grid has to drop its items now that the array behind them is empty.
    if (collection) collection->reloadData();
    // Without a control the index is -1, which matches neither branch, so no view is switched and
    // no load starts.
    const int index = segetcoller ? segetcoller->selectedSegmentIndex() : -1;
    if (index == 1) {
        view()->bringSubviewToFront(tableview.get());
        if (collection) collection->setHidden(true);
        tableview->setHidden(false);
        listHeader_->beginRefreshing();
    } else if (index == 0) {
        if (collection) collection->setHidden(false);
        tableview->setHidden(true);
        if (gridHeader_) gridHeader_->beginRefreshing();
    }
}

// --- Requests --------------------------------------------------------------------------------

// Each list has its own loader: a pull-down supersedes a pull-up of its list, whose reply is then
// dropped, and a reply that does not read keeps the posts shown.
void TweetBase3::loadMoreData() { SameCity(); }

void TweetBase3::footresh() {
    // When the loader gives no ticket for a next page, nothing is sent.
    if (auto ticket = gridLoader_.more()) send(*ticket, false);
}

void TweetBase3::SameCity() { send(gridLoader_.reload(), false); }

void TweetBase3::tableviewheadresh() { GuanZu(); }

void TweetBase3::tableviewfootresh() {
    if (auto ticket = listLoader_.more()) send(*ticket, true);
}

// The table's counterpart of SameCity; the true makes send add the user's id and routes the reply
// to listLoader_.
void TweetBase3::GuanZu() { send(listLoader_.reload(), true); }

// Requests one page and passes the outcome to received. The failures argument counts the failed
// tries already made for this ticket, and a delayed retry passes it on one higher. Retries belong
// to the grid: a failed request of the table goes straight to received.
void TweetBase3::send(const ListLoader::Ticket& ticket, bool followed, int failures) {
    // A first page starts from the newest post, a next one after the last shown; the grid asks
    // from 0 after an empty page.
    std::string start = std::to_string(kNewest);
    // With posts 130 and 120 shown, a next page sends start 120. If the array is empty or its last
    // entry is null, the table keeps kNewest and the grid sends 0.
    if (!ticket.replaces) {
        if (!samecityarray_.empty() && samecityarray_.back())
            start = std::to_string(samecityarray_.back()->tweetsId);
        else if (!followed)
            start = "0";
    }
    (ticket.replaces ? isxialashuxin : shanglajiazai) = true;
    iszan = false;
    // Keeps the user from switching lists while the shared array waits for this reply; received
    // enables it again.
    if (segetcoller) segetcoller->setEnabled(false);
    http::Pairs params{{"start", start}, {"count", kPageSize}};
    if (followed) params.push_back({"userId", currentUserId()});
    if (!followed) gridFailures_ = failures;
    auto weak = weakSelf();
    API::getPath(
        kPath, params,
        [weak, ticket, followed](const APIRequestOperation& op) {
            // The reply goes over as a pointer so that null can stand for a request that failed.
            if (auto self = weak.lock()) self->received(ticket, followed, &op.responseString());
        },
        [weak, ticket, followed, failures](const APIRequestOperation&, int) {
            auto self = weak.lock();
            if (!self) return;
            if (followed) return self->received(ticket, followed, nullptr);
            // A ticket overtaken by a newer load is neither retried nor counted as a failure.
            if (!self->gridLoader_.isCurrent(ticket)) return;
            self->gridFailures_ = failures + 1;
            // A server that is down is asked a few times, each after a longer wait, and then the
            // grid says it failed: a pull-down asks again.
            if (failures >= kRetries) return self->received(ticket, false, nullptr);
            // The wait doubles: failures of 0, 1 and 2 wait 1, 2 and 4 times kRetryDelay, as far
            // as kRetries allows. That makes at most kRetries + 1 requests for a ticket.
            base::dispatch::after(kRetryDelay * (1 << failures), [weak, ticket, failures] {
                // Checked again after the wait, since a pull-down or a switch of segment in the
                // meantime makes the ticket stale.
                if (auto again = weak.lock(); again && again->gridLoader_.isCurrent(ticket))
                    again->send(ticket, false, failures + 1);
            });
        });
}

// Ends a load of either view. A null reply means the request failed, and posts then stays empty,
// which the loader is told together with an empty message.
void TweetBase3::received(const ListLoader::Ticket& ticket, bool followed, const std::string* reply) {
    ListLoader& loader = followed ? listLoader_ : gridLoader_;
    // The flags, the array and the segment control now belong to a newer load, so a stale reply is
    // counted and changes none of them.
    if (!loader.isCurrent(ticket)) return loader.countReply();
    // A post that does not read, or has no id to page after, is left out.
    auto posts = reply ? ListReply::models<ModelAdvanceTweet>(
                             *reply, "datas", {},
                             [](const nlohmann::json& element) { return ListReply::numbered(element, "tweetsId"); })
                       : std::nullopt;
    // Replaced when the reply gave posts, so a failed load leaves the earlier wrapper in place.
    if (posts) wrapperAdvanceTweet = WrappersAdvanceTweet::objectFromJSON(*reply);
    isxialashuxin = shanglajiazai = false;
    // Works on samecityarray_ itself, so the reloads have to follow it: the views take their
    // counts and posts from that array.
    const bool applied =
        loader.apply(ticket, samecityarray_, std::move(posts), reply ? ListReply::message(*reply) : std::string());
    if (segetcoller) segetcoller->setEnabled(true);
    if (followed && tableview) tableview->reloadData();
    if (!followed && collection) collection->reloadData();
    // The message needs both a load that was not applied and a loader that reports failure, and a
    // view to show it on.
    if (!applied && loader.failed() && view())
        KivoraProgressHud::showProgressPaneWithString(loader.failureText(), *view());
}

void TweetBase3::shuaxinshuju() {
    // Goes through the header, so before viewDidLoad has attached one this does nothing.
    if (gridHeader_) gridHeader_->beginRefreshing();
}

void TweetBase3::SelectResh(bool selected) { iszan = selected; }

// --- Opening ---------------------------------------------------------------------------------

void TweetBase3::phontoClick(const std::shared_ptr<ModelAdvanceTweet>& tweet) {
    auto* nav = navigationController();
    // Without a navigation controller there is nowhere to push, so the tap is dropped before a
    // page is made.
    if (!nav || !tweet) return;
    auto page = ui::make<TweetDetailController>();
    page->delegte = weakSelf();
    page->setTweet(tweet);
    pushHidingBottomBar(page);
}

void TweetBase3::iconClick(const std::shared_ptr<ModelAdvanceTweet>& tweet) {
    auto* nav = navigationController();
    if (!nav || !tweet) return;
    auto page = ui::make<PlayerViewController>();
    page->isSub = true;
    const ModelUser* user = photocircle::author(*tweet);
    // A post without an author still opens the page, with user id "0".
    page->userID = std::to_string(user ? user->usersId : 0);
    pushHidingBottomBar(page);
}

void TweetBase3::share(const std::shared_ptr<ModelAdvanceTweet>& tweet) {
    if (!tweet) return;
    const std::string text = kShareFormat + tweet->tweetsContent;
    auto url = serverImageURL(tweet->tweetsImgUrl);
    // With no usable image address the text is shared at once. A failed download ends the same
    // way, since the callback then passes a null image.
    if (!url) return presentShare(text, nullptr);
    auto weak = weakSelf();
    shareLoad_ = kit::ImageManager::shared().load(
        *url, {}, {}, [weak, text](std::shared_ptr<ui::Image> image, kit::ImageError error, kit::ImageCacheType) {
            if (auto self = weak.lock()) self->presentShare(text, error ? nullptr : image);
        });
}

void TweetBase3::presentShare(const std::string& text, std::shared_ptr<ui::Image> image) {
    // The message type is set on the shared service and not passed with the sheet, so it has to be
    // in place before the sheet appears.
    kit::Services::share().setWeChatMessageType(kit::ShareMessageType::Image);
    VexorUtil::presentSnsIconSheetView(*this, text, std::move(image), {});
}

void TweetBase3::Tocamer() {
    auto sheet = ui::make<ui::ActionSheet>(kSheetTitle, weakSelf(), std::string(kCancel), std::nullopt,
                                           std::vector<std::string>{kCamera, kAlbum});
    // The tab bar is the anchor when the page sits in a tab controller; otherwise its own view
    // serves.
    if (auto* tabs = tabBarController())
        sheet->showFromTabBar(tabs->tabBar());
    else
        sheet->showInView(*view());
}

void TweetBase3::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // The choice is matched by title and not by index, so the order of the buttons does not matter
    // here. Cancel matches neither title and ends at the check below.
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (title != kCamera && title != kAlbum) return;
    // Held in a member because the picker answers later, through the delegate calls below.
    picker_ = kit::ImagePicker::create();
    picker_->setSourceType(title == kCamera ? kit::ImagePickerSource::Camera : kit::ImagePickerSource::PhotoLibrary);
    picker_->setAllowsEditing(true);
    picker_->setDelegate(weakSelf());
    picker_->present(*this, true);
}

void TweetBase3::imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                             const kit::PickedMedia&) {
    // Dismissed before the image is checked, so a pick that brings no image still closes the
    // picker.
    picker.dismiss(true);
    if (!image) return;
    auto weak = weakSelf();
    // The form opens when the save reports back, whatever its result: the photo argument is
    // ignored, and the form gets the picked image itself.
    kit::PhotoLibrary::saveImage(image, [weak, image](std::optional<kit::Photo>) {
        if (auto self = weak.lock()) self->openForm(image);
    });
}

void TweetBase3::imagePickerDidCancel(kit::ImagePicker& picker) { picker.dismiss(true); }

void TweetBase3::openForm(std::shared_ptr<ui::Image> image) {
    auto* nav = navigationController();
    // The page may have left its navigation stack while the image was being saved; the form is
    // then not opened.
    if (!nav) return;
    auto form = ui::make<TweetPhotoController>();
    form->delegete = weakSelf();
    form->image = std::move(image);
    pushHidingBottomBar(form);
}

// --- Grid and list ---------------------------------------------------------------------------

int TweetBase3::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(samecityarray_.size()); }

std::shared_ptr<ui::CollectionViewCell> TweetBase3::cellForItem(ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<TweetCell3>(view.dequeueReusableCell(TweetCell3::kInterfaceFile, path));
    // A cell of another class is handed back unfilled, because the grid still needs a cell for
    // this path.
    if (!cell) return view.dequeueReusableCell(TweetCell3::kInterfaceFile, path);
    // Set on each fill, as a reused cell keeps the tag of its former item.
    if (cell->pictureclic) cell->pictureclic->setTag(path.row);
    cell->delegate = weakSelf();
    // An index past the posts leaves the cell without new content instead of reading outside the
    // array.
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < samecityarray_.size())
        cell->GiveMessage(samecityarray_[static_cast<std::size_t>(path.row)]);
    return cell;
}

std::optional<ui::Size> TweetBase3::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                const ui::IndexPath&) {
    // At a width of 320 an item is (320 - 16) / 2 = 152 wide. Two take 304 and the side insets 6,
    // which leaves 10 for the gap between them.
    return ui::Size{(widget::screenWidth() - 16) / 2, kItemHeight};
}

std::optional<ui::EdgeInsets> TweetBase3::insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) {
    // The left and right 3 are part of the 16 that sizeForItem takes off the width, so the two
    // must change together.
    return ui::EdgeInsets{3, 3, 3, 3};
}

// Counts the same array as the grid, whichever of the two is on screen.
int TweetBase3::numberOfRows(ui::TableView&, int) { return static_cast<int>(samecityarray_.size()); }

std::shared_ptr<ui::TableViewCell> TweetBase3::cellForRow(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<TweetCell4>(table.dequeueReusableCell(TweetCell4::kInterfaceFile, path));
    if (!cell) return table.dequeueReusableCell(TweetCell4::kInterfaceFile, path);
    cell->deleget = weakSelf();
    // The list is not reloaded when its posts are emptied: rows past them stay unfilled.
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < samecityarray_.size())
        cell->getmessagefromtableview(samecityarray_[static_cast<std::size_t>(path.row)]);
    return cell;
}

// A constant that needs no post, so rows past the end of the array have a height too.
std::optional<double> TweetBase3::heightForRow(ui::TableView&, const ui::IndexPath&) { return TweetCell4::kHeight; }
