/*
 * Holds what the feed's screens do around a row: reading a page of posts, and acting on the row's
 * reports by opening a post, author, team or photo browser or showing a toast. The functions keep
 * no state here; each works from the post or layout record it is given and pushes onto the host
 * that is passed in.
 */
#include "kivora/feed/NewsRowActions.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "kit/PhotoBrowser.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/feed/DetailNewsViewController.h"
#include "kivora/feed/FeedCursor.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamViewController.h"
#include "ui/View.h"
#include "ui/Window.h"

std::optional<NewsRowActions::Posts> NewsRowActions::readReply(const std::shared_ptr<nlohmann::json>& reply,
                                                               const char* cursorKey, base::Value* kept) {
    // Filled by the callback below, in the order the elements are handed over; the result of the
    // read only tells whether the page could be read.
    Posts posts;
    ListReply::Rules rules;
    // A feed page is shown whole, however long.
    rules.most = 100000;
    const auto taken = ListReply::read(
        reply.get(), "datas",
        [&](const nlohmann::json& element) {
            // A post numbered by anything but a number would open post 0.
            if (!ListReply::numbered(element, "tId")) return false;
            auto post = std::make_shared<NewsModel>();
            post->setValuesForKeysWithDictionary(element);
            posts.push_back(std::move(post));
            return true;
        },
        rules);
    if (!taken || !reply->is_object()) return std::nullopt;
    // Only a page that reads moves the cursor.
    if (const auto cursor = reply->find("lastUpdateTime"); cursorKey && cursor != reply->end()) {
        // `kept` may be null and is written only when the store succeeds. A null cursorKey leaves
        // both it and the stored cursor alone.
        if (FeedCursor::store(cursorKey, *cursor) && kept) *kept = FeedCursor::kept(*cursor);
    }
    return posts;
}

void NewsRowActions::openDetail(BaseViewController& host, const NewsFrame& frame) {
    if (!frame.newmodel) return;
    const NewsModel& post = *frame.newmodel;
    auto detail = std::make_shared<DetailNewsViewController>();
    detail->tweetsId = post.tId;
    // Only the first path goes along, as the post holds it; showPhotos() turns paths into server
    // URLs itself.
    if (frame.imageCount > 0) {
        const auto paths = NewsFrame::photoPaths(post);
        if (!paths.empty()) detail->imageUrl = paths.front();
    }
    detail->content = post.content;
    detail->contentUrl = post.contentUrl;
    detail->userName = post.userName;
    detail->authorId = post.userId;
    host.pushHidingBottomBar(detail);
}

void NewsRowActions::openAuthor(BaseViewController& host, const NewsModel& post) {
    auto player = std::make_shared<PlayerViewController>();
    player->isSub = true;
    player->sourceVC = 1;
    player->chartName = post.userName;
    player->userID = std::to_string(post.userId);
    host.pushHidingBottomBar(player);
}

// `teamB` picks the side for both the dissolved flag and the id. The id is not checked here: the
// row reports a team only when its id is above 0.
void NewsRowActions::openTeam(BaseViewController& host, const NewsModel& post, bool teamB) {
    if ((teamB ? post.isTeamBState : post.isTeamAState) == 1) {
        if (host.view()) KivoraProgressHud::showProgressPaneWithString(kDissolved, *host.view());
        return;
    }
    auto team = std::make_shared<TeamViewController>();
    team->teamID = std::to_string(teamB ? post.teamBId : post.teamAId);
    team->sourceVC = 1;
    host.pushHidingBottomBar(team);
}

void NewsRowActions::showPraiseReply(BaseViewController& host, const std::optional<std::string>& reply) {
    // A reply that yields no wrapper ends like a missing one, with an empty message.
    const auto wrapper = reply ? DataWrapper::objectFromJSON(*reply) : nullptr;
    // Without a reply the toast is empty; the row has flipped all the same.
    if (host.view()) KivoraProgressHud::showProgressPaneWithString(wrapper ? wrapper->msg : std::string(), *host.view());
}

// Returns all the post's paths, even when the count in the layout record lets fewer into the
// browser.
std::vector<std::string> NewsRowActions::showPhotos(const NewsFrame& frame, ui::View& image,
                                                    const std::vector<std::shared_ptr<ui::View>>& thumbnails) {
    if (!frame.newmodel) return {};
    auto paths = NewsFrame::photoPaths(*frame.newmodel);
    std::vector<kit::BrowserPhoto> photos;
    // The negative case is removed before the cast, since a negative int would become a huge size.
    const std::size_t count = std::min(paths.size(), static_cast<std::size_t>(std::max(0, frame.imageCount)));
    for (std::size_t i = 0; i < count; ++i) {
        kit::BrowserPhoto photo;
        // A path that gives no URL still takes its place, with an empty one, so photo indexes stay
        // in step with thumbnail tags.
        photo.url = serverImageURL(paths[i]).value_or(std::string());
        // With twelve photos the first nine have a thumbnail as source view and the last three
        // have none.
        if (i < thumbnails.size()) photo.sourceView = thumbnails[i];
        photos.push_back(std::move(photo));
    }
    // A tag out of range opens the first photo rather than none.
    const int index = NewsCell::photoIndexForTag(image.tag());
    // Tag 203 opens photo 3; tag 42 gives -258, which becomes 0 before the cast.
    kit::PhotoBrowser::show(std::move(photos), static_cast<std::size_t>(std::max(0, index)), image.window());
    return paths;
}
