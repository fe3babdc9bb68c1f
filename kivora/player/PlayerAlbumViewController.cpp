/*
 * Shows the posts of one team or one player in a table and pages through them. The opening, a
 * pull-down and a pull-up each get a ticket from loader_; load() sends the request that fits it,
 * reads the reply and lets loader_.apply() decide whether newsDataArray changes. newsFrames holds
 * one laid-out frame for each post at the same index, and the table callbacks read only the
 * frames, so exchangeModel() must follow each applied reply. Taps inside rows come back through
 * the cell delegate and go on to NewsRowActions.
 */
#include "kivora/player/PlayerAlbumViewController.h"

#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/FeedCursor.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/feed/NewsRowActions.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

const ui::Color kPageColor = ui::Color::rgb(31, 30, 32);
const ui::Color kTableColor = ui::Color::rgb(20, 20, 20);
const ui::Color kEmptyTextColor = ui::Color::rgb(153, 153, 153);

}  // namespace

// Needs a shared_ptr that already owns the controller, so it can't be used in a constructor.
std::shared_ptr<PlayerAlbumViewController> PlayerAlbumViewController::self() {
    return std::static_pointer_cast<PlayerAlbumViewController>(shared_from_this());
}

KivoraRequestController& PlayerAlbumViewController::requestController() {
    if (!requestController_) requestController_ = std::make_shared<KivoraRequestController>();
    return *requestController_;
}

void PlayerAlbumViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    page = 0;
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(title());
    view()->setBackgroundColor(kPageColor);
    newsDataArray.clear();
    newsFrames.clear();
    // The table must exist before the load but is not in the view yet. load() toasts a failure
    // only when the table has a superview, so a failed opening stays quiet and shows as a row.
    buildTable();
    loadData();
    // Only an album that listed nothing shows its empty picture; a failed opening shows the
    // failure in the table, to be pulled again.
    if (loader_.showsEmptyFace()) return showEmptyState();
    // An empty album has returned above, so its table never enters the view and gets no pull
    // controls.
    view()->addSubview(tableView_);
    // The controls sit inside the table this controller owns; a strong pointer in their callbacks
    // would keep the controller alive through its own table.
    std::weak_ptr<PlayerAlbumViewController> weak = self();
    auto call = [weak](void (PlayerAlbumViewController::*m)()) {
        return [weak, m] {
            if (auto s = weak.lock()) ((*s).*m)();
        };
    };
    // Attaching the pull-down starts one refresh: the first page is asked a second time.
    auto controls = setupRefreshFortableView(*tableView_, call(&PlayerAlbumViewController::headRefreshing),
                                             call(&PlayerAlbumViewController::footerRefreshing));
    loader_.attach(controls.header, controls.footer);
}

// The page is opened and closed under title(), which follows PlayerOrTeam, so that field must not
// change while the album is on screen.
void PlayerAlbumViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(title());
}

void PlayerAlbumViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(title());
}

void PlayerAlbumViewController::buildTable() {
    const ui::Rect screen = ui::Screen::main().bounds();
    tableView_ = ui::make<ui::TableView>(
        ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)}, ui::TableViewStyle::Plain);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(kTableColor);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
}

void PlayerAlbumViewController::showEmptyState() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    // Positions are given for a 375-wide screen and scaled: at 750 wide s is 2, so the picture
    // starts at x 336 and is 100 wide.
    const double s = w / kDesignWidth;
    emptyImage_ = ui::make<ui::ImageView>(ui::Rect{168 * s, screen.height() / 2 - 170 * s, 50 * s, 53 * s});
    emptyImage_->setImage(ui::Image::named(kEmptyImage));
    view()->addSubview(emptyImage_);
    emptyLabel_ = ui::make<ui::Label>(ui::Rect{0, emptyImage_->frame().maxY() + 10 * s, w, 20 * s});
    emptyLabel_->setTextAlignment(ui::TextAlignment::Center);
    emptyLabel_->setFont(widget::helveticaNeue(15));
    emptyLabel_->setTextColor(kEmptyTextColor);
    emptyLabel_->setText(isTeam() ? kNoTeamPosts : kNoPersonalPosts);
    view()->addSubview(emptyLabel_);
}

// --- Pages -------------------------------------------------------------------------------------

void PlayerAlbumViewController::load(const ListLoader::Ticket& ticket) {
    auto& controller = requestController();
    std::shared_ptr<nlohmann::json> reply;
    // Three requests: a player's posts by start offset, a team's first page without a cursor, and
    // a team's later pages from a cursor.
    if (!isTeam()) {
        reply = controller.PlayerTweets(createUserId, static_cast<std::int32_t>(ticket.page), kPageSize);
    } else if (ticket.replaces) {
        reply = controller.TeamTweetsList(createUserId, teamId);
    } else {
        // The cursor of this album's own replies; the shared key only until one came.
        const std::string since = cursor_.isNull() ? FeedCursor::parameter(kivora::defaults::kTeamLastUpdateTime)
                                                   : FeedCursor::text(cursor_);
        reply = controller.TeamTweetsMore(createUserId, teamId, since);
    }
    base::Value kept;
    // The personal album passes no key, so its replies leave the shared cursor alone.
    auto posts = NewsRowActions::readReply(reply, isTeam() ? kivora::defaults::kTeamLastUpdateTime : nullptr, &kept);
    // A reply without a usable cursor keeps the earlier one, so the next pull-up sends that again
    // instead of going back to the shared key.
    if (!kept.isNull()) cursor_ = kept;
    // A refusal's own words, when it has them.
    std::string message;
    // The reply may be null or JSON of another shape, and get<std::string>() throws on a value
    // that is not a string, hence each check before it.
    if (!posts && reply && reply->is_object())
        if (auto msg = reply->find("msg"); msg != reply->end() && msg->is_string()) message = msg->get<std::string>();
    if (loader_.apply(ticket, newsDataArray, std::move(posts), message)) {
        // Moves only when the reply was applied: a failed request for start 10 leaves page at 0.
        page = static_cast<std::int32_t>(ticket.page);
        exchangeModel(ticket.replaces ? 0 : 1);
    } else if (loader_.failed() && !loader_.showsFailureFace() && tableView_ && tableView_->superview()) {
        // Over posts shown a toast says it; they stay.
        KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
    }
}

void PlayerAlbumViewController::loadData() { load(loader_.reload()); }

// load() returns with the outcome settled, so the reload can follow directly. It runs after a
// failure too, because the failure row may have to appear.
void PlayerAlbumViewController::headRefreshing() {
    load(loader_.reload());
    tableView_->reloadData();
    endRefreshing();
}

// The loader may give no ticket; the spinner must still be stopped, or the footer would go on
// turning.
void PlayerAlbumViewController::footerRefreshing() {
    if (auto ticket = loader_.more()) load(*ticket);
    tableView_->reloadData();
    endRefreshing();
}

// Starts at the number of frames held: with 10 frames and 20 posts it builds 10 to 19. Clearing
// first makes it start at 0, which a replaced list needs because old frames belong to old posts.
void PlayerAlbumViewController::exchangeModel(int more) {
    if (more == 0) newsFrames.clear();
    const double w = ui::Screen::main().bounds().width();
    for (std::size_t i = newsFrames.size(); i < newsDataArray.size(); ++i)
        newsFrames.push_back(NewsFrame::frameFor(newsDataArray[i], w));
}

// Stops header and footer alike, whichever of them started the load.
void PlayerAlbumViewController::endRefreshing() {
    for (const auto& v : tableView_->subviews())
        if (auto* control = dynamic_cast<kit::RefreshControl*>(v.get())) control->endRefreshing();
}

// --- Table -------------------------------------------------------------------------------------

bool PlayerAlbumViewController::showsFailureRow() const { return newsFrames.empty() && loader_.showsFailureFace(); }

// The failure takes the place of the posts as a single row. Height and cell must make the same
// test first, or row 0 would be looked up among no frames.
int PlayerAlbumViewController::numberOfRows(ui::TableView&, int) {
    return showsFailureRow() ? 1 : static_cast<int>(newsFrames.size());
}

std::optional<double> PlayerAlbumViewController::heightForRow(ui::TableView&, const ui::IndexPath& ip) {
    if (showsFailureRow()) return NodataTableViewCell::kHeight;
    if (ip.row < 0 || ip.row >= static_cast<int>(newsFrames.size())) return 0.0;
    return newsFrames[ip.row]->cellHeight;
}

std::shared_ptr<ui::TableViewCell> PlayerAlbumViewController::cellForRow(ui::TableView& table, const ui::IndexPath& ip) {
    if (showsFailureRow()) {
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        cell->setIsShowQQAndWechat(true);
        cell->setBackgroundColor(ui::Color::clear());
        cell->setNoticeStr(loader_.failureText());
        return cell;
    }
    // A row outside the frames gets a blank cell, matching the zero height given above.
    if (ip.row < 0 || ip.row >= static_cast<int>(newsFrames.size())) return ui::make<ui::TableViewCell>();
    auto cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier,
                                                     newsFrames[ip.row], 1);
    cell->setDelegate(std::weak_ptr<NewsListCellDelegate>(self()));
    return cell;
}

// Also covers a tap on the failure row: newsFrames is empty then, so row 0 is out of range and
// nothing opens.
void PlayerAlbumViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRow(ip, false);
    if (ip.row < 0 || ip.row >= static_cast<int>(newsFrames.size())) return;
    NewsRowActions::openDetail(*this, *newsFrames[ip.row]);
}

// --- Rows --------------------------------------------------------------------------------------

void PlayerAlbumViewController::iconClicked(const std::shared_ptr<NewsModel>& post) {
    if (post) NewsRowActions::openAuthor(*this, *post);
}

void PlayerAlbumViewController::teamAClicked(const std::shared_ptr<NewsModel>& post) {
    if (post) NewsRowActions::openTeam(*this, *post, false);
}

void PlayerAlbumViewController::teamBClicked(const std::shared_ptr<NewsModel>& post) {
    if (post) NewsRowActions::openTeam(*this, *post, true);
}

// Sends the praised value it is given, with user id 0 when there is no current user.
void PlayerAlbumViewController::praiseClicked(const std::shared_ptr<NewsModel>& post, std::int32_t praised) {
    if (!post) return;
    auto user = ModelUser::shareUser();
    NewsRowActions::showPraiseReply(*this, requestController().praise(user ? user->usersId : 0, praised, post->tId));
}

// Without a frame or a view, photoArray keeps the paths of the photo opened before.
void PlayerAlbumViewController::pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                                            const std::vector<std::shared_ptr<ui::View>>& framArray) {
    if (frame && image) photoArray = NewsRowActions::showPhotos(*frame, *image, framArray);
}
