/*
 * Tests publishing, praising and reading the feeds of KivoraRequestController against the
 * fixture's server, then the models that hold feed rows. Praise and the lists share a table of
 * call, expected request, reply and expected text. Publishing is tested apart, because its data is
 * split between the query and a multipart body and its result is a map, which shown turns into
 * text. Those tests look both at what the server received and at the body kept in the controller's
 * frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Sandbox.h"
#include "kivora/model/ModelTweet.h"
#include "kivora/model/NewsModel.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/net/OperationTable.h"
#include "ui/Image.h"

using uitest::Reply;
using C = KivoraRequestController;

namespace {

// std::map walks its keys in sorted order, so requestSuccess stands before resultStr in every
// expected text.
std::string shown(const std::map<std::string, std::string>& post) {
    std::string out;
    for (const auto& [k, v] : post) out += k + "=" + v + ";";
    return out;
}

// A few pixels are enough to give a real JPEG; the width of 4 is what the photo test looks for
// after decoding.
C::TweetImage photo(const std::string& name, const ui::Color& color) {
    return {name, ui::Image::filled({4, 3}, color)};
}

}  // namespace

class FeedOperationsTest : public NetTestFixture {};

TEST_F(FeedOperationsTest, EachListOperationSendsItsRequestAndGivesItsReply) {
    // Returned whole although its status is 0, which shows that the lists do not judge the status.
    // The keys are sorted and without blanks so that the same text can serve as reply and as
    // expected result.
    const std::string page = R"({"datas":[],"lastUpdateTime":1450000000000,"status":0})";
    // Ids such as 9000000000 and 8000000000 do not fit in 32 bits and would arrive changed if
    // narrowed on the way. The first page of a followed, general or local list takes no
    // parameters; its "more" partner adds only lastUpdateTime.
    runTable(server(), {
        {"praise", [](C& c) { return shown(c.praise(5, 0, 9000000000)); }, "POST", "apis/tweet/praise",
         {{"usersId", "5"}, {"praise", "0"}, {"tweetId", "9000000000"}}, R"({"status":0,"msg":"已赞"})",
         R"({"status":0,"msg":"已赞"})"},
        {"praise withdrawn", [](C& c) { return shown(c.praise(5, 1, 3)); }, "POST", "apis/tweet/praise",
         {{"usersId", "5"}, {"praise", "1"}, {"tweetId", "3"}}, "{}", "{}"},
        {"followed", [](C& c) { return shown(c.getFollowList()); }, "GET", "apis/tweet/getList/myfollow", {}, page, page},
        {"followed, more", [](C& c) { return shown(c.getFollowListMore("1450000000000")); }, "GET",
         "apis/tweet/getMore/myfollow", {{"lastUpdateTime", "1450000000000"}}, page, page},
        {"all", [](C& c) { return shown(c.getTweetList()); }, "GET", "apis/tweet/getlist", {}, page, page},
        {"all, more", [](C& c) { return shown(c.getTweetMore("17")); }, "GET", "apis/tweet/getmore",
         {{"lastUpdateTime", "17"}}, page, page},
        {"local", [](C& c) { return shown(c.getTweetListLocal()); }, "GET", "apis/tweet/getList/local", {}, page, page},
        {"local, more", [](C& c) { return shown(c.getTweetMoreLocal("17")); }, "GET", "apis/tweet/getMore/local",
         {{"lastUpdateTime", "17"}}, page, page},
        {"player", [](C& c) { return shown(c.PlayerTweets(8000000000, 10, 10)); }, "GET", "apis/user/getTweets",
         {{"createUserId", "8000000000"}, {"start", "10"}, {"count", "10"}}, page, page},
        {"team", [](C& c) { return shown(c.TeamTweetsList(5, 6)); }, "GET", "apis/tweet/getlist/team",
         {{"usersId", "5"}, {"teamId", "6"}}, page, page},
        {"team, more", [](C& c) { return shown(c.TeamTweetsMore(5, 6, "17")); }, "GET", "apis/tweet/getmore/team",
         {{"usersId", "5"}, {"teamId", "6"}, {"lastUpdateTime", "17"}}, page, page},
        {"list not JSON", [](C& c) { return shown(c.getTweetList()); }, "GET", "apis/tweet/getlist", {}, "<html>",
         "<none>"},
    });
}

TEST_F(FeedOperationsTest, PostWithoutPhotosSendsOnlyTheClosingDelimiter) {
    // The ampersand in the token would split the query in two if it were not escaped; the content
    // below tries &, =, + and # in the same way.
    logIn(5000000001, "to&ken");
    server().setDefaultReply(Reply::json(R"({"status":2,"data":"tweet/done/7"})"));
    C c;
    EXPECT_EQ(shown(c.postTweetWithDict("进球了 a&b=c+d #1", {}, -1, 6000000000, 1)),
              "requestSuccess=2;resultStr=tweet/done/7;");
    auto r = server().lastRequest();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "POST");
    EXPECT_EQ(r->path, api("apis/tweet/publish"));
    EXPECT_EQ(r->header("Content-Type"), "multipart/form-data;boundary=*****");
    // Two dashes, five asterisks, two dashes and the line end make 2 + 5 + 2 + 2 = 11 bytes.
    EXPECT_EQ(r->header("Content-Length"), "11");
    EXPECT_EQ(c.frame()->request.body, "--*****--\r\n");
    EXPECT_TRUE(r->parts.empty());
    const uitest::Pairs expected = {
        {"login_token", "to&ken"}, {"login_user_id", "5000000001"}, {"api", "v2"}, {"referer", "iosreferer"},
        {"deviceId", "ios"}, {"version", "ios_" + base::Bundle::shortVersion()},
        {"tweetsContent", "进球了 a&b=c+d #1"}, {"matchId", "-1"}, {"teamId", "6000000000"}, {"visibleRange", "1"}};
    // Compares the complete query, so a default parameter slipping into the publish URL, such as a
    // position, fails the test as well as a missing one.
    EXPECT_EQ(r->query, expected);
}

TEST_F(FeedOperationsTest, PostWithPhotosSendsOnePartEachInOrder) {
    logIn(5, "t");
    server().setDefaultReply(Reply::json(R"({"status":1,"msg":"内容违规"})"));
    C c;
    // Three colours and three names, the middle one empty, make a lost, merged or reordered part
    // visible.
    std::vector<C::TweetImage> photos = {photo("IMG_1", ui::Color::rgb(250, 0, 0)), photo("", ui::Color::rgb(0, 250, 0)),
                                         photo("IMG_3", ui::Color::rgb(0, 0, 250))};
    EXPECT_EQ(shown(c.postTweetWithDict("x", photos, 3, -1, 0)), "requestSuccess=1;resultStr=内容违规;");
    auto r = server().lastRequest();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->parts.size(), 3u);
    const char* names[] = {"imageIMG_1.png", "image.png", "imageIMG_3.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r->parts[i].name, "tweetsImg");
        EXPECT_EQ(r->parts[i].filename, names[i]);
        EXPECT_EQ(r->parts[i].contentType, "application/octet-stream");
        auto decoded = ui::Image::decode(r->parts[i].content);
        ASSERT_TRUE(decoded);  // JPEG bytes under a .png name
        // FF D8 are the two bytes that open every JPEG, which proves the format independently of
        // the decoder.
        EXPECT_EQ(r->parts[i].content.substr(0, 2), "\xFF\xD8");
        EXPECT_EQ(decoded->pixelWidth(), 4);
    }
    const std::string& body = c.frame()->request.body;
    // rfind with position 0 can only match at the very start, so the result 0 means that the body
    // begins with exactly these header lines, without blanks after the colons and semicolons.
    EXPECT_EQ(body.rfind("--*****\r\nContent-Disposition:form-data;name=\"tweetsImg\";filename=\"imageIMG_1.png\"\r\n"
                         "Content-Type:application/octet-stream\r\n\r\n\xFF\xD8", 0),
              0u);
    EXPECT_EQ(r->header("Content-Length"), std::to_string(body.size()));
    // The line end after the last photo adds 2 bytes to the 11 of the closing delimiter, hence 13.
    EXPECT_EQ(body.substr(body.size() - 13), "\r\n--*****--\r\n");
}

// Covers both sides of the limit at status 2. Below it a missing or empty msg gives the busy text;
// from 2 upwards a missing or non-text data gives an empty resultStr. Without a readable reply
// requestSuccess is empty, not "0".
TEST_F(FeedOperationsTest, PostResults) {
    struct Row {
        Reply reply;
        const char* expected;
    } rows[] = {
        {Reply::json(R"({"status":0})"), "requestSuccess=0;resultStr=服务器忙,请稍后再试;"},
        {Reply::json(R"({"status":1,"msg":""})"), "requestSuccess=1;resultStr=服务器忙,请稍后再试;"},
        {Reply::json(R"({"status":3,"data":[]})"), "requestSuccess=3;resultStr=;"},
        {Reply::json(R"({"status":2})"), "requestSuccess=2;resultStr=;"},
        {Reply::json("not json"), "requestSuccess=;resultStr=服务器忙,请稍后再试;"},
        {Reply::dropped(), "requestSuccess=;resultStr=服务器忙,请稍后再试;"},
    };
    for (auto& row : rows) {
        server().setDefaultReply(row.reply);
        // A new controller for each row, so no message or status of the row before can pass for
        // the result of this one.
        C c;
        EXPECT_EQ(shown(c.postTweetWithDict("x", {}, -1, -1, 0)), row.expected);
    }
}

TEST_F(FeedOperationsTest, PostDictionariesFillNewsRows) {
    NewsModel n;
    n.setValuesForKeysWithDictionary(nlohmann::json::parse(R"({"tId":"77","content":"好球","imgUrl":"",
        "praised":1,"praiseCount":5,"teamAScore":2.0,"matchId":-1,"notDeclared":{"a":1},"userName":null})"));
    // The id arrives as text and teamAScore as 2.0; both must end as integers. The undeclared key
    // with its nested object is skipped without harming the rest.
    EXPECT_EQ(n.tId, 77);
    EXPECT_EQ(n.content, "好球");
    EXPECT_EQ(n.imgUrl, "");
    EXPECT_EQ(n.praised, 1);
    EXPECT_EQ(n.praiseCount, 5);
    EXPECT_EQ(n.teamAScore, 2);
    EXPECT_EQ(n.matchId, -1);
    // A JSON null leaves the text empty, just as if the key were absent.
    EXPECT_EQ(n.userName, "");

    auto tweets = WrappersTweet::objectFromJSON(
        R"({"status":0,"start":10,"datas":[{"tweetsId":3,"tweetsContent":"t","pitchTweetsPitchInstance":{"pitchImage":"p.png"}}]})");
    ASSERT_TRUE(tweets);
    EXPECT_EQ(tweets->start, 10);
    ASSERT_EQ(tweets->datas.size(), 1u);
    // The row also carries a nested pitch object; reading tweetsId shows that it does not stop the
    // row from being built.
    EXPECT_EQ(tweets->datas[0]->tweetsId, 3);
}
