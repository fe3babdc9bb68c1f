/*
 * Feeds JSON replies to the photo-post and comment envelopes and checks the fields that come out.
 * The case tables mark the border between values that are converted, values that fall back to a
 * default and values that make the whole reply fail. Each loop first checks whether an envelope
 * came back, then looks at the first record. The full replies are read once more at the end for
 * dates and other details that the tables leave out.
 */
#include <gtest/gtest.h>

#include "kivora/model/ModelAdvanceTweet.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelTweet.h"
#include "kivora/model/ModelUser.h"

// A wrong type is tolerated where it can be converted: "9" gives 9, "many" gives 0, true gives 1
// and the number 12 gives "12". An object in place of a text cannot be converted, and one such
// field makes the entire reply null.
TEST(PhotoCircleModels, AdvanceTweetRepliesGiveTheirFields) {
    // The field maps tells whether an envelope is expected at all; when it is false the remaining
    // values are unused. A null author means that no nested user is expected.
    struct Case {
        const char* reply;
        bool maps;
        std::size_t posts;
        std::int64_t firstId, likes, comments;
        const char* content;
        const char* author;
    } cases[] = {
        {R"({"status":0,"datas":[{"tweetsId":31,"tweetsContent":"进球","tweetsImgUrl":"img/a.png","likeCount":4,
            "commentCount":2,"tweetsCreateTime":"2026-03-05 10:30:00","usersCreateUserInstance":{"usersId":7,
            "userName":"张三"}},{"tweetsId":30}]})",
         true, 2, 31, 4, 2, "进球", "张三"},
        {R"({"datas":[{"tweetsId":5}]})", true, 1, 5, 0, 0, "", nullptr},           // keys missing
        {R"({"status":0})", true, 0, 0, 0, 0, "", nullptr},                         // no posts
        {R"({"datas":[{"tweetsId":"9","likeCount":"many","commentCount":true,"tweetsContent":12,
            "tweetsCreateTime":"yesterday"}]})",
         true, 1, 9, 0, 1, "12", nullptr},                                           // convertible wrong types
        {R"({"datas":[{"tweetsContent":{"a":1}}]})", false, 0, 0, 0, 0, "", nullptr},  // cannot convert
        {R"({"datas":{"tweetsId":1}})", false, 0, 0, 0, 0, "", nullptr},
        {"<html>500</html>", false, 0, 0, 0, 0, "", nullptr},
        {"", false, 0, 0, 0, 0, "", nullptr},
    };
    for (const auto& c : cases) {
        auto w = WrappersAdvanceTweet::objectFromJSON(c.reply);
        // ASSERT and not EXPECT: after a wrong answer here, the lines below could follow a null
        // pointer.
        ASSERT_EQ(bool(w), c.maps) << c.reply;
        if (!w) continue;
        ASSERT_EQ(w->datas.size(), c.posts) << c.reply;
        // A reply without datas still maps, to an empty list, so there is no first post to look
        // at.
        if (!c.posts) continue;
        const auto& t = *w->datas[0];
        EXPECT_EQ(t.tweetsId, c.firstId) << c.reply;
        EXPECT_EQ(t.likeCount, c.likes) << c.reply;
        EXPECT_EQ(t.commentCount, c.comments) << c.reply;
        EXPECT_EQ(t.tweetsContent, c.content) << c.reply;
        // Without the key the pointer stays null; the mapping makes no empty author.
        if (c.author) {
            ASSERT_TRUE(t.usersCreateUserInstance);
            EXPECT_EQ(t.usersCreateUserInstance->userName, c.author);
        } else {
            EXPECT_FALSE(t.usersCreateUserInstance) << c.reply;
        }
    }
    // Cases 0 and 3 are picked by position, so keep their places when adding rows. They show that
    // "yesterday" leaves the time empty without failing the record.
    auto dated = WrappersAdvanceTweet::objectFromJSON(cases[0].reply);
    EXPECT_TRUE(dated->datas[0]->tweetsCreateTime);
    EXPECT_FALSE(WrappersAdvanceTweet::objectFromJSON(cases[3].reply)->datas[0]->tweetsCreateTime);
}

// Follows the same conversion rules for comments, and adds the envelope's total, which may differ
// from the list's length: 41 on the server against 1 record received.
TEST(PhotoCircleModels, CommentRepliesGiveTheirFields) {
    // A writer of 0 stands for no nested user. In the third row the texts "3" and "12" become
    // numbers, "x" becomes 0 and false becomes the text "0". A plain text where the nested user
    // belongs fails the whole reply.
    struct Case {
        const char* reply;
        bool maps;
        std::int64_t total;
        std::size_t records;
        std::int64_t firstId, good;
        const char* text;
        std::int64_t writer;
    } cases[] = {
        {R"({"status":0,"total":41,"datas":[{"tweetCommentId":88,"tweetId":31,"tweetCommentUserId":7,
            "tweetCommentContent":"好球","tweetCommentCreateTime":"2026-03-05 10:30:00","tweetCommentType":0,
            "good":1,"index":3,"usersTweetCommentUserInstance":{"usersId":7,"userImage":"img/7.png"},
            "tweetsTweetInstance":{"tweetsId":31}}]})",
         true, 41, 1, 88, 1, "好球", 7},
        {R"({"datas":[{}]})", true, 0, 1, 0, 0, "", 0},
        {R"({"total":"3","datas":[{"good":"x","tweetCommentId":"12","tweetCommentContent":false}]})", true, 3, 1, 12,
         0, "0", 0},
        {R"({"datas":[{"usersTweetCommentUserInstance":"someone"}]})", false, 0, 0, 0, 0, "", 0},
        {"not json", false, 0, 0, 0, 0, "", 0},
        {"[]", false, 0, 0, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        auto w = WrappersTweetComment::objectFromJSON(c.reply);
        ASSERT_EQ(bool(w), c.maps) << c.reply;
        if (!w) continue;
        EXPECT_EQ(w->total, c.total) << c.reply;
        ASSERT_EQ(w->datas.size(), c.records) << c.reply;
        // Needs no test for an empty list, because each row that maps carries exactly one record
        // and the size was asserted just above.
        const auto& r = *w->datas[0];
        EXPECT_EQ(r.tweetCommentId, c.firstId) << c.reply;
        EXPECT_EQ(r.good, c.good) << c.reply;
        EXPECT_EQ(r.tweetCommentContent, c.text) << c.reply;
        // Folds a missing user into 0, so one column can cover both situations.
        EXPECT_EQ(r.usersTweetCommentUserInstance ? r.usersTweetCommentUserInstance->usersId : 0, c.writer) << c.reply;
    }
    // Copies the shared pointer, which keeps the record alive after the temporary envelope is
    // destroyed at the end of this statement.
    auto full = WrappersTweetComment::objectFromJSON(cases[0].reply)->datas[0];
    EXPECT_EQ(full->tweetId, 31);
    EXPECT_EQ(full->tweetCommentUserId, 7);
    EXPECT_EQ(full->index, 3);
    EXPECT_TRUE(full->tweetCommentCreateTime);
    // Asserted before use, since the next line looks inside the nested post.
    ASSERT_TRUE(full->tweetsTweetInstance);
    EXPECT_EQ(full->tweetsTweetInstance->tweetsId, 31);
}
