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

// Made at the first request, then shared by both lists and the praise call.
KivoraRequestController& KivoraNewsViewController::requestController() {
    if (!requestController_) requestController_ = std::make_shared<KivoraRequestController>();
    return *requestController_;
}

// 全部 and 本地 have cursors of their own, so paging one doesn't move the other's place.
const char* KivoraNewsViewController::cursorKey(int which) const {
    if (which == 1) return kivora::defaults::kLastUpdateTimeFollowing;
    return AllOrLocal == 1 ? kivora::defaults::kLastUpdateTimeNearby : kivora::defaults::kLastUpdateTimeAll;
}

// Each list's pages, refreshes and faces are its loader's: rows are replaced or extended only by a
// reply that reads, so a failed pull-down keeps what was shown and a failed first page is asked
// again by the next pull-up.
void KivoraNewsViewController::load(int which, const ListLoader::Ticket& ticket) {
    // Runs one request for a ticket from reload or more. The ticket says whether rows are replaced
    // or added, and so which call is made: a first page sends no cursor, a further page sends the
    // stored one.
    auto& controller = requestController();
    // Taken once, so the cursor sent and the key handed to readReply belong to the same list and
    // filter.
    const char* key = cursorKey(which);
    std::shared_ptr<nlohmann::json> reply;
    if (ticket.replaces) {
        if (which == 1)
            reply = controller.getFollowList();
        else
            reply = AllOrLocal == 1 ? controller.getTweetListLocal() : controller.getTweetList();
    } else {
        const std::string since = FeedCursor::parameter(key);
        if (which == 1)
            reply = controller.getFollowListMore(since);
        else
            reply = AllOrLocal == 1 ? controller.getTweetMoreLocal(since) : controller.getTweetMore(since);
    }
    auto got = NewsRowActions::readReply(reply, key);
    // A refusal's own words, when it has them.
    std::string message;
    // The type is tested first because get<std::string> throws on a value that isn't text. With no
    // reply, or no text in it, the message stays empty.
    if (!got && reply && reply->is_object())
        if (auto msg = reply->find("msg"); msg != reply->end() && msg->is_string()) message = msg->get<std::string>();
    ListLoader& loader = loaders_[which == 1 ? 0 : 1];
    // The tables count and draw frames, not posts, so accepted posts show up only after
    // exchangeModel has run. When nothing was applied the frames stay as they were, and a failure
    // is toasted unless the list shows it in its own row.
    if (loader.apply(ticket, posts(which), std::move(got), message))
        exchangeModel(which, ticket.replaces ? 0 : 1);
    else if (loader.failed() && !loader.showsFailureFace())
        toast(loader.failureText());
}

void KivoraNewsViewController::loadFirstPage(int which) {
    // List 2 passes its filter as the text "0" or "1"; list 1 has no filter and passes an empty
    // text. The table isn't reloaded here; the pull-down handlers do that.
    load(which, loaders_[which == 1 ? 0 : 1].reload(which == 1 ? "" : std::to_string(AllOrLocal)));
}

void KivoraNewsViewController::loadMyFollowData() { loadFirstPage(1); }
void KivoraNewsViewController::loadSquareData() { loadFirstPage(2); }

// The request has finished when loadMyFollowData returns, so the table can be reloaded at once.
// The spinner is ended after a failure too.
void KivoraNewsViewController::headRefreshing1() {
    loadMyFollowData();
    myFollowTableView_->reloadData();
    endRefreshing(*myFollowTableView_);
}

void KivoraNewsViewController::headRefreshing2() {
    closeChooser();
    loadSquareData();
    squareTableView_->reloadData();
    endRefreshing(*squareTableView_);
}

void KivoraNewsViewController::loadMore(int which) {
    // Without a ticket no request is made, but the steps below still run, so the pull-up control
    // doesn't stay busy.
    if (auto ticket = loaders_[which == 1 ? 0 : 1].more()) load(which, *ticket);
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

// Keeps frame i matched to post i. With 20 frames and 30 posts, more = 1 builds 20 to 29 and
// leaves the rest; that is right only while the first 20 posts are unchanged, so a replaced list
// must pass 0, which rebuilds them all.
void KivoraNewsViewController::exchangeModel(int which, int more) {
    auto& models = posts(which);
    auto& built = frames(which);
    if (more == 0) built.clear();
    const double w = ui::Screen::main().bounds().width();
    for (std::size_t i = built.size(); i < models.size(); ++i) built.push_back(NewsFrame::frameFor(models[i], w));
}

// Ends each refresh control found among the table's direct subviews, whichever one began the load.
void KivoraNewsViewController::endRefreshing(ui::TableView& t) {
    for (const auto& v : t.subviews())
        if (auto* control = dynamic_cast<kit::RefreshControl*>(v.get())) control->endRefreshing();
}

// --- Tables ------------------------------------------------------------------------------------

int KivoraNewsViewController::numberOfRows(ui::TableView& tableView, int) {
    const auto& f = frames(tableView.tag() == kFollowTableTag ? 1 : 2);
    // An empty list still has one row, for the notice. heightForRow and cellForRow know it by its
    // index: row 0 isn't below a size of 0.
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
        // "Nothing here" only after a reply that listed nothing; a failure says so.
        const ListLoader& l = loader(followed ? 1 : 2);
        empty->setNoticeStr(l.showsFailureFace() ? l.failureText() : followed ? kNoFollowed : kNoPosts);
        return empty;
    }
    auto cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, followed ? "NEWS1" : "NEWS2",
                                                     f[ip.row], 1);
    cell->setDelegate(std::weak_ptr<NewsListCellDelegate>(self()));
    return cell;
}

void KivoraNewsViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& ip) {
    // Done before the checks, so a tap on the notice row doesn't leave it highlighted either.
    tableView.deselectRow(ip, false);
    const auto& f = frames(tableView.tag() == kFollowTableTag ? 1 : 2);
    // The notice row and a frame without a post open nothing, and leave the chooser as it is.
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
    // The last argument tells the two teams apart: false here, true in teamBClicked.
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
    // Without a user the id sent is 0. The reply goes straight to showPraiseReply; neither the
    // posts nor the frames are touched here.
    NewsRowActions::showPraiseReply(*this, requestController().praise(user ? user->usersId : 0, praised, post->tId));
}

void KivoraNewsViewController::pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                                           const std::vector<std::shared_ptr<ui::View>>& framArray) {
    closeChooser();
    // The photos open only when both the row's frame and the tapped view are given; the chooser
    // has been closed either way.
    if (frame && image) NewsRowActions::showPhotos(*frame, *image, framArray);
}
