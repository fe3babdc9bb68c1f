// The feed: posts with their praises, and the photo circle with its comments and likers.
#include "FixtureStore.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FixtureRecords.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using records::contains, records::withOrWithout, reply::idOf, reply::listEnvelope, reply::ok, reply::refused;

// A post's paging cursor: its creation time as the number yyyyMMddHHmmss.
std::int64_t tweetCursor(const json& tweet) {
    // Keeps the digits and skips the rest, so "2026-11-28 18:20:00" becomes 20261128182000.
    // Numbers built this way compare in time order as long as the fields run from year to second
    // with leading zeros. A post without a time gets 0.
    std::int64_t n = 0;
    for (char ch : tweet.value("createTime", std::string()))
        if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
    return n;
}

// The largest page a request can get, whatever count it asks for.
constexpr std::size_t kPhotoPageMax = 50;

// A count below 1 means the default of 20, and 120 is cut to 50. The test for small values comes
// first because a negative count cast to size_t would become huge and pass as the maximum.
std::size_t photoPageSize(std::int64_t count) {
    return count < 1 ? 20 : std::min<std::size_t>(static_cast<std::size_t>(count), kPhotoPageMax);
}

// Returns the list under key for changing in place. operator[] adds a missing key as null, so a
// missing list and a value of another type both end up as a new empty array.
json& listAt(json& record, const char* key) {
    if (!record[key].is_array()) record[key] = json::array();
    return record[key];
}

}  // namespace

// Builds the row a client sees from a copy of the stored post, adding names and pictures looked up
// by id, so a renamed user or team shows at once on old posts. A lookup that finds nothing leaves
// its fields as they were. It takes no lock itself; tweets() calls it with mutex_ held.
FixtureStore::json FixtureStore::tweetRecord(const json& tweet, std::int64_t viewer) const {
    json out = tweet;
    if (const json* u = find(users_, "usersId", idOf(tweet, "userId"))) {
        out["userName"] = u->value("userName", "");
        out["userImage"] = u->value("userImage", "");
        out["userAreaId"] = idOf(*u, "userAreaId");
        if (const json* area = find(locations_, "locationId", idOf(*u, "userAreaId")))
            out["userAreaName"] = area->value("area", "");
        if (const json* team = find(teams_, "teamId", idOf(*u, "userBelongToMainTeam")))
            out["userMainTeamName"] = team->value("teamName", "");
    }
    if (const json* team = find(teams_, "teamId", idOf(tweet, "teamId"))) out["teamName"] = team->value("teamName", "");
    if (const json* m = find(matches_, "matchId", idOf(tweet, "matchId"))) {
        // Runs once per side: side names the fields of the reply (teamAId, teamAName) and key the
        // fields of the match (teamA, teamAScore).
        for (const auto& [side, key] : {std::pair{"A", "teamA"}, std::pair{"B", "teamB"}}) {
            const json* team = find(teams_, "teamId", idOf(*m, key));
            out[std::string("team") + side + "Id"] = idOf(*m, key);
            // A side whose team is not found still gets its name and image as empty strings, so
            // the keys are there for both sides.
            out[std::string("team") + side + "Name"] = team ? team->value("teamName", "") : "";
            out[std::string("team") + side + "Image"] = team ? team->value("teamImage", "") : "";
            // The joined key is a temporary that lives until the end of this statement, long
            // enough for the pointer from c_str().
            out[std::string("team") + side + "Score"] = idOf(*m, (std::string(key) + "Score").c_str());
            // A post may name a side whose team has since been dissolved.
            const std::string state = std::string("isTeam") + side + "State";
            // The flag is read from the post, not from the match, and is brought down to 0 or 1; a
            // post without it gets 0.
            out[state] = idOf(tweet, state.c_str()) == 1 ? 1 : 0;
        }
        out["isScoreEntered"] = idOf(*m, "teamAStatus") + idOf(*m, "teamBStatus") != 0 ? 1 : 0;
    }
    const bool mine = praised_.count({viewer, idOf(tweet, "tId")}) > 0;
    out["praised"] = mine ? 1 : 0;
    // praise() records only who praised and leaves the stored count alone, so the viewer's own
    // praise is added here: a stored 12 is shown as 13 to a viewer who praised, and as 12 again
    // once it is taken back.
    out["praiseCount"] = idOf(tweet, "praiseCount") + (mine ? 1 : 0);
    out["status"] = 0;
    return out;
}

// Serves the general, the team's and the user's lists: an id of 0 or less switches that filter
// off. Order comes from the position in tweets_, read from the back, and not from ids or times, so
// the posts must be stored oldest first.
FixtureStore::json FixtureStore::tweets(std::int64_t teamId, std::int64_t userId, std::int64_t viewer,
                                        const TweetPage& page) const {
    std::lock_guard lock(mutex_);
    json datas = json::array();
    std::int64_t skipped = 0;
    std::int64_t oldest = 0;
    // Newest first, as the feeds show them.
    for (auto it = tweets_.rbegin(); it != tweets_.rend(); ++it) {
        if (teamId > 0 && idOf(*it, "teamId") != teamId) continue;
        if (userId > 0 && idOf(*it, "userId") != userId) continue;
        // The post at the cursor itself is left out as well. The client sends back the
        // lastUpdateTime of its last row, and with a plain > that row would come again.
        if (page.olderThan > 0 && tweetCursor(*it) >= page.olderThan) continue;
        // Counts only posts that passed the filters above, so start is a position in the filtered
        // list: start 2 skips the first two matches.
        if (skipped++ < page.start) continue;
        // A count of 0 or less means no limit. The check stands before the push, so a full page
        // stops before oldest moves on to a post that is not in it.
        if (page.count > 0 && static_cast<std::int64_t>(datas.size()) >= page.count) break;
        datas.push_back(tweetRecord(*it, viewer));
        oldest = tweetCursor(*it);
    }
    json reply = listEnvelope(std::move(datas));
    // The cursor of the last row sent, which the next request passes as olderThan; 0 when the page
    // is empty.
    reply["lastUpdateTime"] = oldest;
    return reply;
}

// Sets the wanted state rather than toggling it. Praising twice keeps one entry in the set, and
// taking back a praise that was never given changes nothing yet still answers ok.
FixtureStore::json FixtureStore::praise(std::int64_t viewer, std::int64_t tweetId, bool praised) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (!find(tweets_, "tId", tweetId)) return refused("动态不存在");
    if (praised) praised_.insert({viewer, tweetId});
    else praised_.erase({viewer, tweetId});
    return ok();
}

// Needs a session and either text or a photo. The photos are taken over by the store, and the post
// goes to the back of tweets_, which tweets() reads first.
FixtureStore::json FixtureStore::publishTweet(std::int64_t viewer, const std::string& content, std::int64_t matchId,
                                              std::int64_t teamId, int visibleRange, std::vector<std::string> photos) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (content.empty() && photos.empty()) return refused("请输入文字或者选择照片");
    std::int64_t next = 700;
    // Takes the highest id in use, since the last post stored need not have it. The first id given
    // is 701 even with no posts.
    for (const auto& t : tweets_) next = std::max(next, idOf(t, "tId"));
    const std::int64_t tweetId = next + 1;
    std::string images;
    for (std::size_t i = 1; i <= photos.size(); ++i) {
        // The id and a number from 1 make each path unique. The same string is the picture's key
        // in uploadedPictures_ and its entry in the comma-separated imgUrl, so the two must stay
        // equal.
        const std::string path = "images/uploads/tweet-" + std::to_string(tweetId) + "-" + std::to_string(i) + ".png";
        images += (i > 1 ? "," : "") + path;
        uploadedPictures_[path] = std::move(photos[i - 1]);
    }
    // A match or team id below 0 means none and is stored as 0: a matchId of -1 becomes 0.
    tweets_.push_back({{"tId", tweetId}, {"userId", viewer}, {"teamId", std::max<std::int64_t>(teamId, 0)},
                       {"matchId", std::max<std::int64_t>(matchId, 0)}, {"createTime", recordNow()},
                       {"content", content}, {"imgUrl", images}, {"praiseCount", 0}, {"commentCount", 0},
                       {"visibleRange", visibleRange}});
    // Success is status 2 here, unlike the 1 of the other replies. The address already has a query
    // of its own, so whatever a caller adds must follow with '&'.
    return {{"status", 2}, {"msg", "发布成功"}, {"data", "pages/tweet/" + std::to_string(tweetId) + "?from=publish"}};
}

// Turns a stored photo post into a list row: the likers and comments are replaced by their counts,
// and the author's record is added when there is one.
FixtureStore::json FixtureStore::photoRecord(const json& post) const {
    json out = post;
    out.erase("likers");
    out.erase("comments");
    // Reads from post and not from out, where both lists have just been erased. A missing list
    // counts as 0.
    const auto size = [&](const char* key) {
        const auto it = post.find(key);
        return it != post.end() && it->is_array() ? static_cast<std::int64_t>(it->size()) : 0;
    };
    out["likeCount"] = size("likers");
    out["commentCount"] = size("comments");
    for (const char* k : {"mediaUrl"})
        if (!out.contains(k)) out[k] = "";
    if (!out.contains("tweetsType")) out["tweetsType"] = 0;
    const json author = userRecord(idOf(post, "createUserId"));
    if (!author.is_null()) out["usersCreateUserInstance"] = author;
    return out;
}

// Pages by id: start is an upper bound that is itself left out, and the newest come first. With
// posts 801 to 806, start 805 and count 2 give 804 and 803. A follower above 0 narrows the list to
// that user and the people they follow.
FixtureStore::json FixtureStore::photoPosts(const PhotoPage& page, std::int64_t follower) const {
    std::lock_guard lock(mutex_);
    std::set<std::int64_t> authors;
    if (follower > 0) {
        // The follower's own posts belong to the list even though nobody follows themselves in the
        // data.
        authors.insert(follower);
        if (const json* u = find(users_, "usersId", follower))
            for (const auto& f : u->value("follows", json::array()))
                if (f.is_number_integer()) authors.insert(f.get<std::int64_t>());
    }
    // Pointers into photos_ avoid copying posts that the page then cuts off. They stay valid
    // because the lock is held and photos_ is not changed here.
    std::vector<const json*> picked;
    for (const auto& p : photos_)
        if (idOf(p, "tweetsId") < page.start && (follower <= 0 || authors.count(idOf(p, "createUserId")))) picked.push_back(&p);
    std::sort(picked.begin(), picked.end(), [](const json* a, const json* b) { return idOf(*a, "tweetsId") > idOf(*b, "tweetsId"); });
    if (picked.size() > photoPageSize(page.count)) picked.resize(photoPageSize(page.count));
    json datas = json::array();
    for (const json* p : picked) datas.push_back(photoRecord(*p));
    const auto n = static_cast<std::int64_t>(datas.size());
    // total counts all photo posts, without regard to start or follower, so it can be larger than
    // what this list will ever show.
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", page.start}, {"total", static_cast<std::int64_t>(photos_.size())}});
}

// One request serves two lists: type "1" gives the likes, written in the shape of comments, and
// other types give the comments, newest first and paged by id like photoPosts.
FixtureStore::json FixtureStore::photoComments(std::int64_t tweetId, const std::string& type, const PhotoPage& page,
                                               std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    const json* post = find(photos_, "tweetsId", tweetId);
    if (!post) return refused("动态不存在");
    json datas = json::array();
    const auto record = [&](std::int64_t commentId, std::int64_t writer, const std::string& content,
                            const std::string& time, std::int64_t commentType, std::int64_t good) {
        json c = {{"tweetCommentId", commentId}, {"tweetId", tweetId}, {"tweetCommentUserId", writer},
                  {"tweetCommentContent", content}, {"tweetCommentType", commentType}, {"good", good}};
        // Likes are stored without a time, so their rows leave the key out instead of sending an
        // empty one.
        if (!time.empty()) c["tweetCommentCreateTime"] = time;
        const json user = userRecord(writer);
        if (!user.is_null()) c["usersTweetCommentUserInstance"] = user;
        return c;
    };
    if (type == "1") {
        const json likers = post->value("likers", json::array());
        const bool mine = viewer > 0 && contains(likers, viewer);
        // The first row is the asker's own state, present even for a guest and for someone who has
        // not liked the post. It is not counted in n: four likers give five rows and a total of 4.
        // This list is not paged.
        datas.push_back(record(0, viewer, mine ? "1" : "0", "", 1, mine ? 1 : 0));
        std::int64_t n = 0;
        for (const auto& l : likers)
            if (l.is_number_integer()) {
                datas.push_back(record(0, l.get<std::int64_t>(), "1", "", 1, 1));
                ++n;
            }
        return ok({{"datas", std::move(datas)}, {"count", n}, {"start", 0}, {"total", n}});
    }
    std::vector<const json*> picked;
    const json& comments = (*post)["comments"];
    if (comments.is_array())
        for (const auto& c : comments)
            if (c.is_object() && idOf(c, "tweetCommentId") < page.start) picked.push_back(&c);
    std::sort(picked.begin(), picked.end(),
              [](const json* a, const json* b) { return idOf(*a, "tweetCommentId") > idOf(*b, "tweetCommentId"); });
    // Counts all comments of the post, not only those below start, so total stays the same from
    // page to page.
    const auto total = static_cast<std::int64_t>(comments.is_array() ? comments.size() : 0);
    if (picked.size() > photoPageSize(page.count)) picked.resize(photoPageSize(page.count));
    for (const json* c : picked)
        datas.push_back(record(idOf(*c, "tweetCommentId"), idOf(*c, "userId"), c->value("content", ""),
                               c->value("createTime", ""), 0, 0));
    const auto n = static_cast<std::int64_t>(datas.size());
    return ok({{"datas", std::move(datas)}, {"count", n}, {"start", page.start}, {"total", total}});
}

// Adds a comment, or with type "1" sets the writer's like. All checks come before the first
// change, so a refused request leaves the post as it was.
FixtureStore::json FixtureStore::addPhotoComment(std::int64_t viewer, std::int64_t tweetId, std::int64_t writer,
                                                 const std::string& content, const std::string& type) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    // The writer is sent by the client and must be the user of the session, so nobody can write in
    // another's name.
    if (writer != viewer) return refused("无权操作");
    json* post = nullptr;
    for (auto& p : photos_)
        if (p.is_object() && idOf(p, "tweetsId") == tweetId) post = &p;
    if (!post) return refused("动态不存在");
    if (type == "1") {
        // For a like the content is the wanted state, "1" for on and "0" for off, so a repeated
        // request does not flip it.
        if (content != "1" && content != "0") return refused("参数错误");
        json& likers = listAt(*post, "likers");
        likers = withOrWithout(likers, viewer, content == "1");
        return ok();
    }
    if (type != "0") return refused("参数错误");
    if (content.empty()) return refused("评论不能为空");
    // The search runs over the comments of all posts, not just this one, so an id is unique in the
    // whole circle; the first would be 9001.
    std::int64_t next = 9000;
    for (const auto& p : photos_)
        if (p.is_object() && p.contains("comments") && p["comments"].is_array())
            for (const auto& c : p["comments"]) next = std::max(next, idOf(c, "tweetCommentId"));
    listAt(*post, "comments").push_back(
        {{"tweetCommentId", next + 1}, {"userId", viewer}, {"content", content}, {"createTime", recordNow()}});
    return ok({{"data", {{"tweetCommentId", next + 1}}}});
}

// The text may be empty but the picture may not. imgUrl is only stored here; the picture itself
// must have been uploaded before.
FixtureStore::json FixtureStore::addPhotoPost(std::int64_t viewer, std::int64_t author, const std::string& content,
                                              const std::string& imgUrl) {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    if (author != viewer) return refused("无权操作");
    if (imgUrl.empty()) return refused("请选择照片");
    // The new id is one above the highest, so the post opens the list, which sorts by id: after
    // 806 comes 807.
    std::int64_t next = 800;
    for (const auto& p : photos_) next = std::max(next, idOf(p, "tweetsId"));
    photos_.push_back({{"tweetsId", next + 1}, {"createUserId", viewer}, {"tweetsCreateTime", recordNow()},
                       {"tweetsContent", content}, {"tweetsImgUrl", imgUrl}, {"likers", json::array()},
                       {"comments", json::array()}});
    return ok({{"data", {{"tweetsId", next + 1}}}});
}
