#include "kivora/player/PlayerAlbumViewController.h"

#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraDefaultsKeys.h"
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
    loadData();
    buildTable();
    if (newsFrames.empty()) return showEmptyState();
    view()->addSubview(tableView_);
    std::weak_ptr<PlayerAlbumViewController> weak = self();
    auto call = [weak](void (PlayerAlbumViewController::*m)()) {
        return [weak, m] {
            if (auto s = weak.lock()) ((*s).*m)();
        };
    };
    // Attaching the pull-down starts one refresh: the first page is asked a second time.
    setupRefreshFortableView(*tableView_, call(&PlayerAlbumViewController::headRefreshing),
                             call(&PlayerAlbumViewController::footerRefreshing));
}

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

bool PlayerAlbumViewController::takeReply(const std::shared_ptr<nlohmann::json>& reply) {
    base::Value kept;
    const char* key = isTeam() ? kivora::defaults::kTeamLastUpdateTime : nullptr;
    if (!NewsRowActions::takeReply(reply, newsDataArray, key, &kept)) return false;
    if (!kept.isNull()) cursor_ = kept;
    return true;
}

void PlayerAlbumViewController::loadData() {
    auto& controller = requestController();
    takeReply(isTeam() ? controller.TeamTweetsList(createUserId, teamId)
                       : controller.PlayerTweets(createUserId, page, kPageSize));
    exchangeModel(0);
}

void PlayerAlbumViewController::headRefreshing() {
    newsDataArray.clear();
    newsFrames.clear();
    page = 0;
    loadData();
    tableView_->reloadData();
    endRefreshing();
}

void PlayerAlbumViewController::footerRefreshing() {
    page += kPageSize;
    auto& controller = requestController();
    if (isTeam()) {
        // The cursor of this album's own replies; the shared key only until one came.
        const std::string since = cursor_.isNull() ? FeedCursor::parameter(kivora::defaults::kTeamLastUpdateTime)
                                                   : FeedCursor::text(cursor_);
        takeReply(controller.TeamTweetsMore(createUserId, teamId, since));
    } else if (!takeReply(controller.PlayerTweets(createUserId, page, kPageSize))) {
        // A failed page is asked again by the next pull.
        page -= kPageSize;
    }
    exchangeModel(1);
    tableView_->reloadData();
    endRefreshing();
}

void PlayerAlbumViewController::exchangeModel(int more) {
    if (more == 0) newsFrames.clear();
    const double w = ui::Screen::main().bounds().width();
    for (std::size_t i = newsFrames.size(); i < newsDataArray.size(); ++i)
        newsFrames.push_back(NewsFrame::frameFor(newsDataArray[i], w));
}

void PlayerAlbumViewController::endRefreshing() {
    for (const auto& v : tableView_->subviews())
        if (auto* control = dynamic_cast<kit::RefreshControl*>(v.get())) control->endRefreshing();
}

// --- Table -------------------------------------------------------------------------------------

int PlayerAlbumViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(newsFrames.size()); }

std::optional<double> PlayerAlbumViewController::heightForRow(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(newsFrames.size())) return 0.0;
    return newsFrames[ip.row]->cellHeight;
}

std::shared_ptr<ui::TableViewCell> PlayerAlbumViewController::cellForRow(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(newsFrames.size())) return ui::make<ui::TableViewCell>();
    auto cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, kReuseIdentifier,
                                                     newsFrames[ip.row], 1);
    cell->setDelegate(std::weak_ptr<NewsListCellDelegate>(self()));
    return cell;
}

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

void PlayerAlbumViewController::praiseClicked(const std::shared_ptr<NewsModel>& post, std::int32_t praised) {
    if (!post) return;
    auto user = ModelUser::shareUser();
    NewsRowActions::showPraiseReply(*this, requestController().praise(user ? user->usersId : 0, praised, post->tId));
}

void PlayerAlbumViewController::pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                                            const std::vector<std::shared_ptr<ui::View>>& framArray) {
    if (frame && image) photoArray = NewsRowActions::showPhotos(*frame, *image, framArray);
}
