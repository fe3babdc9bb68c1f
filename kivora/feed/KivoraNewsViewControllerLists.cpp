// The feed tab's two lists: first pages, pull-down and load-more with their cursors, the frames
// of the rows, the tables and the rows' callbacks.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/feed/FeedCursor.h"
#include "kivora/feed/KivoraNewsViewController.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/feed/NewsRowActions.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

KivoraRequestController& KivoraNewsViewController::requestController() {
    if (!requestController_) requestController_ = std::make_shared<KivoraRequestController>();
    return *requestController_;
}

const char* KivoraNewsViewController::cursorKey(int which) const {
    if (which == 1) return kivora::defaults::kLastUpdateTimeFollowing;
    return AllOrLocal == 1 ? kivora::defaults::kLastUpdateTimeNearby : kivora::defaults::kLastUpdateTimeAll;
}

void KivoraNewsViewController::loadFirstPage(int which) {
    auto& controller = requestController();
    std::shared_ptr<nlohmann::json> reply;
    if (which == 1) {
        reply = controller.getFollowList();
    } else {
        reply = AllOrLocal == 1 ? controller.getTweetListLocal() : controller.getTweetList();
    }
    NewsRowActions::takeReply(reply, posts(which), cursorKey(which));
    exchangeModel(which, 0);
}

void KivoraNewsViewController::loadMyFollowData() { loadFirstPage(1); }
void KivoraNewsViewController::loadSquareData() { loadFirstPage(2); }

void KivoraNewsViewController::headRefreshing1() {
    newsDataArray1.clear();
    newsFrames1.clear();
    loadMyFollowData();
    myFollowTableView_->reloadData();
    endRefreshing(*myFollowTableView_);
}

void KivoraNewsViewController::headRefreshing2() {
    closeChooser();
    newsDataArray2.clear();
    newsFrames2.clear();
    loadSquareData();
    squareTableView_->reloadData();
    endRefreshing(*squareTableView_);
}

void KivoraNewsViewController::loadMore(int which) {
    const char* key = cursorKey(which);
    const std::string since = FeedCursor::parameter(key);
    auto& controller = requestController();
    std::shared_ptr<nlohmann::json> reply;
    if (which == 1) {
        reply = controller.getFollowListMore(since);
    } else {
        reply = AllOrLocal == 1 ? controller.getTweetMoreLocal(since) : controller.getTweetMore(since);
    }
    NewsRowActions::takeReply(reply, posts(which), key);
    exchangeModel(which, 1);
    table(which)->reloadData();
    endRefreshing(*table(which));
}

void KivoraNewsViewController::footerRefreshing1() { loadMore(1); }

void KivoraNewsViewController::footerRefreshing2() {
    closeChooser();
    loadMore(2);
}

void KivoraNewsViewController::exchangeModel1(int more) { exchangeModel(1, more); }
void KivoraNewsViewController::exchangeModel2(int more) { exchangeModel(2, more); }

void KivoraNewsViewController::exchangeModel(int which, int more) {
    auto& models = posts(which);
    auto& built = frames(which);
    if (more == 0) built.clear();
    const double w = ui::Screen::main().bounds().width();
    for (std::size_t i = built.size(); i < models.size(); ++i) built.push_back(NewsFrame::frameFor(models[i], w));
}

void KivoraNewsViewController::endRefreshing(ui::TableView& t) {
    for (const auto& v : t.subviews())
        if (auto* control = dynamic_cast<kit::RefreshControl*>(v.get())) control->endRefreshing();
}

// --- Tables ------------------------------------------------------------------------------------

int KivoraNewsViewController::numberOfRows(ui::TableView& tableView, int) {
    const auto& f = frames(tableView.tag() == kFollowTableTag ? 1 : 2);
    return f.empty() ? 1 : static_cast<int>(f.size());
}

std::optional<double> KivoraNewsViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& ip) {
    const auto& f = frames(tableView.tag() == kFollowTableTag ? 1 : 2);
    if (ip.row < 0 || ip.row >= static_cast<int>(f.size())) return kEmptyRowHeight;
    return f[ip.row]->cellHeight;
}

std::shared_ptr<ui::TableViewCell> KivoraNewsViewController::cellForRow(ui::TableView& tableView,
                                                                       const ui::IndexPath& ip) {
    const bool followed = tableView.tag() == kFollowTableTag;
    const auto& f = frames(followed ? 1 : 2);
    if (ip.row < 0 || ip.row >= static_cast<int>(f.size())) {
        auto empty = NodataTableViewCell::cellWithTabelView(tableView);
        empty->setIsShowQQAndWechat(true);
        empty->setBackgroundColor(ui::Color::clear());
        empty->setNoticeStr(followed ? kNoFollowed : kNoPosts);
        return empty;
    }
    auto cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, followed ? "NEWS1" : "NEWS2",
                                                     f[ip.row], 1);
    cell->setDelegate(std::weak_ptr<NewsListCellDelegate>(self()));
    return cell;
}

void KivoraNewsViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& ip) {
    tableView.deselectRow(ip, false);
    const auto& f = frames(tableView.tag() == kFollowTableTag ? 1 : 2);
    if (ip.row < 0 || ip.row >= static_cast<int>(f.size()) || !f[ip.row]->newmodel) return;
    closeChooser();
    NewsRowActions::openDetail(*this, *f[ip.row]);
}

// --- Rows --------------------------------------------------------------------------------------

void KivoraNewsViewController::iconClicked(const std::shared_ptr<NewsModel>& post) {
    closeChooser();
    if (post) NewsRowActions::openAuthor(*this, *post);
}

void KivoraNewsViewController::teamAClicked(const std::shared_ptr<NewsModel>& post) {
    closeChooser();
    if (post) NewsRowActions::openTeam(*this, *post, false);
}

void KivoraNewsViewController::teamBClicked(const std::shared_ptr<NewsModel>& post) {
    closeChooser();
    if (post) NewsRowActions::openTeam(*this, *post, true);
}

void KivoraNewsViewController::praiseClicked(const std::shared_ptr<NewsModel>& post, std::int32_t praised) {
    closeChooser();
    if (!post) return;
    kit::Services::analytics().event(kPraiseEvent);
    auto user = ModelUser::shareUser();
    NewsRowActions::showPraiseReply(*this, requestController().praise(user ? user->usersId : 0, praised, post->tId));
}

void KivoraNewsViewController::pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                                           const std::vector<std::shared_ptr<ui::View>>& framArray) {
    closeChooser();
    if (frame && image) NewsRowActions::showPhotos(*frame, *image, framArray);
}
