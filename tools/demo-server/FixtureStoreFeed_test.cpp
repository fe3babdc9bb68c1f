/*
 * Checks the feed and the photo circle from outside: requests go to a running demo server, and the
 * replies are read as JSON, through the client's model classes, or, for pictures and post pages,
 * as pixels. The expected ids, counts and times are those of the fixtures, so new posts there
 * change the lists here. Tests that publish, like or comment read the result back with a further
 * request, and one of them starts a second server to show that such changes are not written to the
 * fixtures.
 */
#include "DemoServerTest.h"

#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/WebPageRenderer.h"

namespace {

using namespace demotest;

// The feed's rows the screens draw differently: nine photos (the most a post takes) and eight, a
// score, no text; and the thumbnail address of a photo.
TEST_F(DemoServerTest, FeedHoldsTheRowsTheScreensDrawDifferently) {
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    // Indexed by id so that the checks below do not depend on where a post stands in the feed.
    std::map<std::int64_t, json> byId;
    for (const auto& t : feed["datas"]) byId[t["tId"].get<std::int64_t>()] = t;
    // The addresses are joined by commas, so n photos have n - 1 commas. An empty string has none
    // either and must be told apart first, or it would count as one photo.
    const auto photos = [&](std::int64_t id) {
        const std::string urls = byId.at(id)["imgUrl"];
        return urls.empty() ? 0 : 1 + static_cast<int>(std::count(urls.begin(), urls.end(), ','));
    };
    // Has to stop the test when a post is missing: operator[] on the map would quietly add a null
    // entry, and at() would throw.
    ASSERT_TRUE(byId.count(705) && byId.count(706) && byId.count(707) && byId.count(708) && byId.count(709));
    EXPECT_EQ(feed["datas"][0]["tId"], 709) << "newest first";
    EXPECT_EQ(photos(705), 9);
    EXPECT_EQ(photos(706), 8);
    EXPECT_EQ(byId[707]["isScoreEntered"], 1);
    EXPECT_EQ(byId[708]["isTeamBState"], 0) << "the opponent still plays";
    EXPECT_EQ(byId[708]["isTeamAState"], 0);
    EXPECT_EQ(byId[709]["content"], "");
    const std::string page = byId[708]["contentUrl"];
    ASSERT_EQ(page.rfind(server.origin(), 0), 0u) << page;
    // contentUrl is a full address. The origin is cut off because the client is already connected
    // to that server and takes only a path.
    const auto detail = client->Get((page.substr(server.origin().size()) + "?tweetId=708&deviceId=ios").c_str());
    ASSERT_TRUE(detail);
    EXPECT_NE(detail->body.find("<title>动态</title>"), std::string::npos);

    const auto thumb = client->Get("/images/tweets/706-8.png_200");
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->status, 200);
    // The address with the suffix serves the same bytes as the photo itself.
    EXPECT_EQ(thumb->body, client->Get("/images/tweets/706-8.png")->body);
}

// A post's photo looks like one taken at a game, not a pattern: sky above, grass below; drawn as
// large as it is shown across the screen (750 pixels wide on the default phone).
TEST_F(DemoServerTest, APostsPhotoShowsSkyAboveAndGrassBelow) {
    const auto photo = client->Get("/images/tweets/706-8.png");
    ASSERT_TRUE(photo);
    const auto image = ui::Image::decode(std::string_view(photo->body));
    ASSERT_TRUE(image);
    EXPECT_GE(image->pixelWidth(), 750);
    // Takes positions as fractions of the width and height, so the check holds for whatever size
    // the photo is drawn at.
    const auto at = [&](double x, double y) {
        return image->pixelColor(int(x * image->pixelWidth()), int(y * image->pixelHeight()));
    };
    for (double x : {0.1, 0.5, 0.9}) {
        // One point near the top and one near the bottom, in three columns: a picture with sky or
        // grass on one side only would fail.
        const ui::Color sky = at(x, 0.1), grass = at(x, 0.95);
        EXPECT_GT(sky.blue8(), sky.red8()) << x;
        // The margin of 40 asks for a clear green; a grey or yellowish ground would not reach it.
        EXPECT_GT(grass.green8(), grass.red8() + 40) << x;
        EXPECT_GT(grass.green8(), grass.blue8() + 40) << x;
    }
}

// A post's page shows its photos in square tiles that keep each photo's shape: a photo three times
// as wide as high shows its middle third, filling the tile, with nothing of its left or right band.
TEST_F(DemoServerTest, APostsPageShowsItsPhotosWholeInShapeNotStretched) {
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    std::string page;
    for (const auto& t : feed["datas"])
        if (t["tId"] == 705) page = t["contentUrl"];
    ASSERT_FALSE(page.empty());
    const auto detail = client->Get((page.substr(server.origin().size()) + "?tweetId=705&deviceId=ios").c_str());
    ASSERT_TRUE(detail);

    // The test picture is 300 by 100 with three upright bands of 100 each. A square crop from its
    // centre is exactly the green band, so red or blue in a tile means that the picture was
    // squeezed or placed wrongly.
    ui::GraphicsContext bands({300, 100}, 1);
    const ui::Color red = ui::Color::rgb(220, 0, 0), green = ui::Color::rgb(0, 200, 0), blue = ui::Color::rgb(0, 0, 220);
    for (int k = 0; k < 3; ++k) {
        bands.setFillColor(k == 0 ? red : k == 1 ? green : blue);
        bands.fillRect({100.0 * k, 0, 100, 100});
    }
    const std::shared_ptr<const ui::Image> wide = bands.takeImage();
    // A first pass without pictures, made only to learn which addresses the page asks for; the
    // second renderer then gets the banded picture for each of them.
    const ui::WebPageRenderer bare(detail->body, page, 375);
    ASSERT_EQ(bare.imageUrls().size(), 9u);
    ui::WebPageRenderer::Resources resources;
    for (const auto& url : bare.imageUrls()) resources.images[url] = wide;
    const ui::WebPageRenderer shown(detail->body, page, 375, resources);

    // As high as the page turned out to be, so all the tiles are inside the picture that is
    // counted.
    ui::GraphicsContext context({375, shown.size().height}, 1);
    // On a white ground, pixels the page leaves undrawn count neither as green nor as one of the
    // others.
    context.setFillColor(ui::Color::white());
    context.fillRect({0, 0, 375, shown.size().height});
    shown.draw(context, {0, 0, 375, shown.size().height});
    const auto image = context.takeImage();
    int greens = 0, others = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x) {
            const ui::Color c = image->pixelColor(x, y);
            // Exact comparison is meant: blended pixels at a tile's edge are counted on neither
            // side.
            greens += c == green;
            others += c == red || c == blue;
        }
    // Nine tiles of more than 90 by 90 pixels, or 72900 green pixels in all; tiles with empty bars
    // above and below the photo would fall short.
    EXPECT_GT(greens, 9 * 90 * 90);
    EXPECT_EQ(others, 0);
}

TEST_F(DemoServerTest, PostListsPageByCursorOrByStart) {
    const auto ids = [](const json& reply) {
        std::vector<std::int64_t> out;
        for (const auto& t : reply["datas"]) out.push_back(t["tId"].get<std::int64_t>());
        return out;
    };
    const json team = call("GET", "apis/tweet/getlist/team", captain + "&usersId=0&teamId=1").body;
    EXPECT_EQ(ids(team), (std::vector<std::int64_t>{707, 706, 704, 702, 701}));
    // The time of post 701, the last row, which a client sends back to ask for older posts.
    EXPECT_EQ(team["lastUpdateTime"], 20261128182000);
    // With this cursor only 701 is older, so the four posts above it are not sent again.
    const json older = call("GET", "apis/tweet/getmore/team", captain + "&usersId=0&teamId=1&lastUpdateTime=20261205100200").body;
    EXPECT_EQ(ids(older), (std::vector<std::int64_t>{701}));
    // The cursor is now the time of 701 itself. The comparison is strict, so nothing is left, and
    // an empty page reports 0.
    const json none = call("GET", "apis/tweet/getmore/team", captain + "&usersId=0&teamId=1&lastUpdateTime=20261128182000").body;
    EXPECT_TRUE(ids(none).empty());
    EXPECT_EQ(none["lastUpdateTime"], 0);
    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    // The first request had no limit, so its cursor belongs to the last post of all and nothing
    // can follow.
    const json feedMore = call("GET", "apis/tweet/getmore", captain + "&lastUpdateTime=" + feed["lastUpdateTime"].dump()).body;
    EXPECT_TRUE(ids(feedMore).empty()) << "a pull-up repeats no post";

    struct Case {
        const char* query;
        std::vector<std::int64_t> posts;
    };
    // The user has four posts: two full pages, then an empty one at start 4, and all four with a
    // larger count. 710 and 711 come last in spite of their high ids, because the feed follows the
    // order of storage.
    for (const Case& c : {Case{"start=0&count=2", {707, 701}}, Case{"start=2&count=2", {710, 711}},
                          Case{"start=4&count=2", {}}, Case{"start=0&count=10", {707, 701, 710, 711}}}) {
        const json own = call("GET", "apis/user/getTweets", captain + "&createUserId=1001&" + c.query).body;
        EXPECT_EQ(ids(own), c.posts) << c.query;
    }
    // The second page again, to check that posts 710 and 711 hold 4 and 7 photos.
    const json oldest = call("GET", "apis/user/getTweets", captain + "&createUserId=1001&start=2&count=2").body;
    for (const auto& [at, photos] : {std::pair{0, 4}, std::pair{1, 7}}) {
        const std::string urls = oldest["datas"][at]["imgUrl"];
        EXPECT_EQ(std::count(urls.begin(), urls.end(), ',') + 1, photos);
    }
}

TEST_F(DemoServerTest, PhotoPostsPageByTheirIdsAndTheListKeepsToTheFollowed) {
    // A reply the model cannot read gives an empty list here, which then fails the comparisons
    // that expect ids.
    const auto ids = [](const std::string& reply) {
        std::vector<std::int64_t> out;
        auto w = WrappersAdvanceTweet::objectFromJSON(reply);
        if (w)
            for (const auto& t : w->datas) out.push_back(t->tweetsId);
        return out;
    };
    // The largest 32-bit number, above all ids in use, so the first page starts at the newest
    // post.
    const std::string newest = "&start=2147483647&count=";
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + newest + "20").text),
              (std::vector<std::int64_t>{806, 805, 804, 803, 802, 801}));
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + newest + "2").text), (std::vector<std::int64_t>{806, 805}));
    // start is the last id already shown and is left out, so the page goes on with 804.
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + "&start=805&count=2").text),
              (std::vector<std::int64_t>{804, 803}));
    // No id lies below 0, so this is the end of the list and not a request for the first page.
    EXPECT_TRUE(ids(call("GET", "apis/tweet/getAll", captain + "&start=0&count=20").text).empty());
    // 刘一鸣 follows 赵子豪 only.
    EXPECT_EQ(ids(call("GET", "apis/tweet/getAll", captain + newest + "20&userId=1005").text),
              (std::vector<std::int64_t>{803, 802}));

    const auto posts = WrappersAdvanceTweet::objectFromJSON(call("GET", "apis/tweet/getAll", captain + newest + "20").text);
    ASSERT_TRUE(posts);
    const auto& first = *posts->datas[1];  // 805
    EXPECT_EQ(first.tweetsContent, "星河FC周六热身");
    EXPECT_EQ(first.tweetsImgUrl, "images/photos/805.png");
    EXPECT_EQ(first.likeCount, 4);
    EXPECT_EQ(first.commentCount, 3);
    EXPECT_TRUE(first.tweetsCreateTime);
    ASSERT_TRUE(first.usersCreateUserInstance);
    EXPECT_EQ(first.usersCreateUserInstance->userName, "陈志远");
    // Searches the raw text rather than the parsed fields, so the string would be found under any
    // key, also inside the embedded author records.
    EXPECT_EQ(call("GET", "apis/tweet/getAll", captain + newest + "20").text.find("tk-1001"), std::string::npos);
    EXPECT_EQ(client->Get("/images/photos/805.png")->status, 200);
}

TEST_F(DemoServerTest, PhotoCommentsAndPraisesAreKeptWhileTheServerRuns) {
    const auto comments = [&](const std::string& start) {
        return WrappersTweetComment::objectFromJSON(
            call("GET", "apis/tweetcomment/getAll", captain + "&tweetId=805&type=0&count=20&userId=1001&start=" + start)
                .text);
    };
    auto page = comments("2147483647");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->datas.size(), 3u);
    EXPECT_EQ(page->total, 3);
    EXPECT_EQ(page->datas[0]->tweetCommentId, 9006);
    EXPECT_EQ(page->datas[0]->tweetCommentContent, "约一场？");
    EXPECT_TRUE(page->datas[0]->tweetCommentCreateTime);
    ASSERT_TRUE(page->datas[0]->usersTweetCommentUserInstance);
    EXPECT_EQ(page->datas[0]->usersTweetCommentUserInstance->usersId, 1005);
    // Of the three comments only one has an id below 9005; the one with that id is left out.
    ASSERT_EQ(comments("9005")->datas.size(), 1u);

    // Praise records: the asker's own state first, then the likers.
    const auto praises = [&](const std::string& who, int userId) {
        return WrappersTweetComment::objectFromJSON(
            call("GET", "apis/tweetcomment/getAll", who + "&tweetId=805&type=1&userId=" + std::to_string(userId)).text);
    };
    auto likes = praises(captain, 1001);
    ASSERT_TRUE(likes);
    // Five rows for four likers: the first row tells the asker's own state and is not part of the
    // total.
    ASSERT_EQ(likes->datas.size(), 5u);
    EXPECT_EQ(likes->total, 4);
    // The captain has not liked the post yet, while the member below is one of its four likers.
    EXPECT_EQ(likes->datas[0]->good, 0);
    EXPECT_EQ(praises(member, 1003)->datas[0]->good, 1);

    // Returns only the status. A reply without one gives 0, which matches neither the 1 nor the -1
    // expected below.
    const auto add = [&](const std::string& who, const std::string& form) {
        return call("POST", "apis/tweetcomment/add", who, "tweetId=805&" + form).body.value("status", 0);
    };
    // Type 1 with content 1 is a like: the total goes from 4 to 5 and the first row changes to the
    // liked state.
    EXPECT_EQ(add(captain, "tweetCommentUserId=1001&tweetCommentContent=1&tweetCommentType=1"), 1);
    likes = praises(captain, 1001);
    EXPECT_EQ(likes->total, 5);
    EXPECT_EQ(likes->datas[0]->good, 1);
    ASSERT_TRUE(likes->datas[0]->usersTweetCommentUserInstance);
    // The member takes back a like that came with the fixtures, which brings the total down to 4
    // again.
    EXPECT_EQ(add(member, "tweetCommentUserId=1003&tweetCommentContent=0&tweetCommentType=1"), 1);
    EXPECT_EQ(praises(member, 1003)->datas[0]->good, 0);
    EXPECT_EQ(praises(captain, 1001)->total, 4);

    // The text ends in an emoji of four bytes in UTF-8, to see that it is stored and returned
    // whole.
    EXPECT_EQ(add(captain, "tweetCommentUserId=1001&tweetCommentContent=%E5%A5%BD%E7%90%83%F0%9F%91%8D&tweetCommentType=0"), 1);
    page = comments("2147483647");
    ASSERT_EQ(page->datas.size(), 4u);
    EXPECT_EQ(page->datas[0]->tweetCommentContent, "好球👍");
    EXPECT_EQ(page->datas[0]->tweetCommentUserId, 1001);

    // Guests, another user's name, empty comments and unknown posts change nothing.
    EXPECT_EQ(add(guest, "tweetCommentUserId=0&tweetCommentContent=x&tweetCommentType=0"), -1);
    EXPECT_EQ(add(captain, "tweetCommentUserId=1003&tweetCommentContent=x&tweetCommentType=0"), -1);
    EXPECT_EQ(add(captain, "tweetCommentUserId=1001&tweetCommentContent=&tweetCommentType=0"), -1);
    EXPECT_EQ(call("POST", "apis/tweetcomment/add", captain,
                   "tweetId=999&tweetCommentUserId=1001&tweetCommentContent=x&tweetCommentType=0")
                  .body.value("status", 0),
              -1);
    // Still the three comments of the fixtures and the one added above, so none of the refused
    // requests left a trace.
    EXPECT_EQ(comments("2147483647")->datas.size(), 4u);

    // A second server reads the same fixtures while the first one still holds its changes. It
    // shows the original three comments, so additions live only in the memory of the server that
    // took them.
    DemoServer fresh{fixtures};
    ASSERT_TRUE(fresh.start());
    httplib::Client again("127.0.0.1", fresh.port());
    const auto reread = again.Get((std::string(DemoServer::apiPrefix) +
                                   "apis/tweetcomment/getAll?tweetId=805&type=0&count=20&start=2147483647")
                                      .c_str());
    ASSERT_TRUE(reread);
    EXPECT_EQ(WrappersTweetComment::objectFromJSON(reread->body)->datas.size(), 3u);
}

TEST_F(DemoServerTest, APhotoPostWithItsUploadedPictureOpensTheCircle) {
    // The picture is uploaded first, and the post then only names the address that came back.
    const auto upload = WrapperUploadDTO::objectFromJSON(call("POST", "apis/utils/upload", captain).text);
    ASSERT_TRUE(upload && upload->data);
    const std::string url = upload->data->url;
    const auto post = [&](const std::string& who, const std::string& author, const std::string& img) {
        return call("POST", "apis/tweet/add", who,
                    "tweetsType=0&tweetsContent=%E6%96%B0%E7%85%A7%E7%89%87&createUserId=" + author +
                        "&tweetsImgUrl=" + img + "&mediaUrl=&tweetsPitchId=")
            .body.value("status", 0);
    };
    // Three refusals, one for each check: no session, another user as author, and no picture.
    EXPECT_EQ(post(guest, "0", url), -1);
    EXPECT_EQ(post(captain, "1003", url), -1);
    EXPECT_EQ(post(captain, "1001", ""), -1);
    EXPECT_EQ(post(captain, "1001", url), 1);
    const auto posts = WrappersAdvanceTweet::objectFromJSON(
        call("GET", "apis/tweet/getAll", captain + "&start=2147483647&count=20").text);
    ASSERT_TRUE(posts);
    ASSERT_EQ(posts->datas.size(), 7u);
    // One above the fixtures' highest id, 806, so the refused attempts used up no ids.
    EXPECT_EQ(posts->datas[0]->tweetsId, 807);
    EXPECT_EQ(posts->datas[0]->tweetsContent, "新照片");
    EXPECT_EQ(posts->datas[0]->tweetsImgUrl, url);
    EXPECT_EQ(posts->datas[0]->likeCount, 0);
    EXPECT_EQ(client->Get(("/" + url).c_str())->status, 200);
}

TEST_F(DemoServerTest, APublishedPostJoinsTheFeedAndItsPageIsServed) {
    // The text contains "%26", an escaped '&'. Were it decoded before the query is split, the text
    // would end at "a" and the comparison below would fail.
    const std::string target = std::string(DemoServer::apiPrefix) + "apis/tweet/publish?" + captain +
                               "&tweetsContent=%E8%BF%9B%E7%90%83%E4%BA%86%20a%26b&matchId=-1&teamId=1&visibleRange=1";
    // Both photos use the same field name, so the server has to collect repeated parts instead of
    // keeping one.
    const httplib::MultipartFormDataItems photos = {{"tweetsImg", "jpeg-1", "imageIMG_1.png", "application/octet-stream"},
                                                    {"tweetsImg", "jpeg-2", "image.png", "application/octet-stream"}};
    auto r = client->Post(target.c_str(), photos);
    ASSERT_TRUE(r);
    const json reply = json::parse(r->body, nullptr, false);
    // Publishing answers 2 on success, where the other requests of this group answer 1.
    EXPECT_EQ(reply.value("status", 0), 2);
    const std::string page = reply.value("data", "");
    EXPECT_EQ(page.rfind("pages/tweet/", 0), 0u) << page;
    EXPECT_NE(page.find('?'), std::string::npos) << "a query of its own";

    const json feed = call("GET", "apis/tweet/getlist", captain).body;
    ASSERT_FALSE(feed["datas"].empty());
    const json& newest = feed["datas"][0];
    EXPECT_EQ(newest.value("content", ""), "进球了 a&b");
    EXPECT_EQ(newest.value("userId", 0), 1001);
    // The request sent -1 for no match, and it is stored as 0. The default of -1 makes a missing
    // key fail as well.
    EXPECT_EQ(newest.value("matchId", -1), 0);
    const std::string images = newest.value("imgUrl", "");
    // One comma means two addresses, one for each uploaded photo.
    EXPECT_EQ(std::count(images.begin(), images.end(), ','), 1) << images;

    // The address in the reply is relative, so the prefix is put in front before the page is
    // fetched.
    auto shown = client->Get((std::string(DemoServer::apiPrefix) + page).c_str());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_NE(shown->body.find("进球了"), std::string::npos);

    // Neither text nor photo, or no session: refused.
    EXPECT_EQ(call("POST", "apis/tweet/publish", captain + "&tweetsContent=&matchId=-1&teamId=1&visibleRange=0")
                  .body.value("status", 0), -1);
    // The guest's request has text, so the refusal can only come from the missing session.
    EXPECT_EQ(call("POST", "apis/tweet/publish", guest + "&tweetsContent=x").body.value("status", 0), -1);
}

}  // namespace
