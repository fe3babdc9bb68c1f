/*
 * Drives the home page against a stub server and checks its clock-in button and its posts section.
 * The fixture helpers register replies first and open the page second, so the page's first
 * requests already find their answers. Each test then acts on the page and reads the outcome from
 * three places: the page's views, the server's request log and the navigation stack. The clock-in
 * tests vary the status in the reply, while the posts tests vary the list inside the team index
 * reply. Waiting matters throughout, because replies and pushes take effect only after the page
 * has settled.
 */
#include <gtest/gtest.h>

#include "kit/PhotoBrowser.h"
#include "kivora/web/ContributionViewController.h"
#include "kivora/app/KivoraViewTesting.h"
#include "kivora/feed/DetailNewsViewController.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/model/NewsModel.h"
#include "kivora/team/TeamViewController.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/TextLayout.h"

namespace {

// The JSON is glued together without escaping, so content and images must hold no quotes or
// backslashes. Several pictures go into images as one comma-separated string, as in "a.jpg,b.jpg".
// Each post names team 5 as A and team 6 as B, with B's state set to 1, which the test on
// dissolved teams relies on.
std::string post(std::int64_t id, const std::string& content, const std::string& images, std::int64_t matchId = 0) {
    return R"({"tId":)" + std::to_string(id) + R"(,"content":")" + content + R"(","imgUrl":")" + images +
           R"(","matchId":)" + std::to_string(matchId) + R"(,"userId":88,"userName":"小李","contentUrl":"/p/)" +
           std::to_string(id) + R"(","teamAId":5,"teamBId":6,"isTeamBState":1})";
}

}  // namespace

class HomeClockInTest : public KivoraViewTest {
protected:
    // The reply is registered before open, because the page asks for the clock state while it
    // loads.
    void openWithClockState(const std::string& reply) {
        auto user = storeUser();
        routeChain();
        server().route("GET", api("apis/user/getUserClockState"), uitest::Reply::json(reply));
        open(user);
        settle();
    }
};

TEST_F(HomeClockInTest, TheStateReplyDecidesTheButtonAndTheFigures) {
    struct Case {
        const char* reply;
        bool done;
        // The label expected in full. The day count arrives with its unit, "5天", and is put in as
        // it stands; when it is missing the label falls back to 0天. The total is accepted as the
        // number 35 or as the string "12".
        const char* label;
    } cases[] = {
        {R"({"status":-1})", false, "连续打卡0天，累计球币收益0"},
        {R"({"status":-2})", false, "连续打卡0天，累计球币收益0"},
        {R"({"status":0,"data":{"totalScore":35,"clockDays":"5天"}})", true, "连续打卡5天，累计球币收益35"},
        {R"({"status":1,"data":{"totalScore":"12"}})", true, "连续打卡0天，累计球币收益12"},
    };
    for (const auto& c : cases) {
        openWithClockState(c.reply);
        ASSERT_TRUE(home->cardButton) << c.reply;
        EXPECT_EQ(home->cardButton->isSelected(), c.done) << c.reply;
        EXPECT_EQ(home->coinInfoLabel->text(), c.label) << c.reply;
        // Each matching request overwrites the flag, so the last clock-state request decides, and
        // it must carry the stored user's id, 7.
        bool asked = false;
        for (const auto& r : server().requests())
            if (r.path == api("apis/user/getUserClockState")) asked = r.queryValue("usersId") == "7";
        EXPECT_TRUE(asked) << c.reply;
        // Empties the log so that the next case cannot pass on this case's request.
        server().clear();
    }
}

TEST_F(HomeClockInTest, ATapClocksInWhenItIsStillPossibleToday) {
    openWithClockState(R"({"status":-1})");
    // Registered after opening, since nothing posts to this path until the tap. Its data differs
    // from the opening state, so the 6 days and 40 coins checked below can only come from this
    // answer.
    server().route("POST", api("apis/user/userClock"),
                   uitest::Reply::json(R"({"status":0,"msg":"打卡成功","data":{"totalScore":40,"clockDays":"6天"}})"));
    uitest::tap(*home->cardButton);
    EXPECT_TRUE(settleUntil([&] { return shows("打卡成功"); }));
    EXPECT_EQ(count("apis/user/userClock"), 1u);
    EXPECT_EQ(server().lastRequest()->formValue("usersId"), "7");
    EXPECT_TRUE(home->cardButton->isSelected());
    EXPECT_EQ(home->coinInfoLabel->text(), "连续打卡6天，累计球币收益40");
}

TEST_F(HomeClockInTest, OnceDoneTheButtonOpensTheTeamsContributionRanking) {
    openWithClockState(R"({"status":0})");
    // Drops the requests made while opening, so the count below covers the tap alone.
    server().clear();
    uitest::tap(*home->cardButton);
    // Gives the push time to finish before the top controller is read.
    settle(1);
    EXPECT_EQ(count("apis/user/userClock"), 0u);
    auto* ranking = dynamic_cast<ContributionViewController*>(nav->topViewController());
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->teamID, 42);
    EXPECT_TRUE(ranking->hidesBottomBarWhenPushed());
}

TEST_F(HomeClockInTest, ARefusedOrEmptyClockInChangesOnlyWhatItSays) {
    // A negative status, a body that is not JSON and a reply without a status leave the button
    // open for another try. Status 3 marks it done even though it brings no data.
    struct Case {
        const char* reply;
        bool doneAfter;
    } cases[] = {{R"({"status":-5,"msg":"稍后再试"})", false}, {R"({"status":3})", true}, {"not json", false},
                 {R"({"msg":"no status"})", false}};
    for (const auto& c : cases) {
        // Every case reopens the page with status -1, so the button starts out not done and the
        // label starts at zero.
        openWithClockState(R"({"status":-1})");
        server().route("POST", api("apis/user/userClock"), uitest::Reply::json(c.reply));
        home->cardButtonClick();
        settle();
        EXPECT_EQ(home->cardButton->isSelected(), c.doneAfter) << c.reply;
        // None of these replies has a data object, so the figures keep the zeros from opening,
        // even where the button changes to done.
        EXPECT_EQ(home->coinInfoLabel->text(), "连续打卡0天，累计球币收益0") << c.reply;
    }
}

TEST_F(HomeClockInTest, WithoutAStatusTheButtonStaysDoneAndDoesNothing) {
    // Without a status the data is not used either: the total of 9 does not reach the label.
    openWithClockState(R"({"data":{"totalScore":9}})");
    EXPECT_TRUE(home->cardButton->isSelected());
    EXPECT_EQ(home->coinInfoLabel->text(), "连续打卡0天，累计球币收益0");
    server().clear();
    uitest::tap(*home->cardButton);
    settle();
    // The whole log must be empty, so the tap neither clocks in nor starts any other load.
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(HomeClockInTest, AGuestIsToldToLogIn) {
    server().route("GET", api("apis/user/getUserClockState"), uitest::Reply::json(R"({"status":-1})"));
    // Opened without a user, which makes the page a guest's; the click must end in the login text
    // before any clock-in request is sent.
    open();
    settle();
    ASSERT_TRUE(home->cardButton);
    home->cardButtonClick();
    EXPECT_TRUE(shows(KivoraView::kNotLoggedInText));
    EXPECT_EQ(count("apis/user/userClock"), 0u);
}

class HomePostsTest : public KivoraViewTest {
protected:
    // Takes post() objects joined by commas and places them in the tweetdatas list of the index
    // reply; an empty string gives an empty list. The match list stays empty, so only the posts
    // vary.
    void openWithPosts(const std::string& posts) {
        auto user = storeUser();
        routeChain(kUserId, "[]", 0, R"({"status":1,"matchdatas":[],"tweetdatas":[)" + posts + "]}");
        open(user);
        settle();
    }
    // The posts live in section 3 of this table, one row each, followed by a closing row.
    ui::TableView& table() { return home->backTableView(); }
    double w() const { return ui::Screen::main().bounds().size.width; }
};

TEST_F(HomePostsTest, RowsArePostsAndAClosingRow) {
    openWithPosts("");
    EXPECT_EQ(table().numberOfRowsInSection(3), 1);
    EXPECT_DOUBLE_EQ(table().rectForRow({3, 0}).height(), 120);
    EXPECT_TRUE(shows("暂无动态，这就去发一条"));

    openWithPosts(post(1, "第一条", "") + "," + post(2, "第二条", "a.jpg"));
    EXPECT_EQ(table().numberOfRowsInSection(3), 3);
    // Stops the test here if the frames are not two, since the loop below indexes them.
    ASSERT_EQ(home->newsFrames.size(), 2u);
    for (int r = 0; r < 2; ++r) {
        EXPECT_DOUBLE_EQ(table().rectForRow({3, r}).height(), home->newsFrames[r]->cellHeight);
    }
    EXPECT_EQ(home->newsFrames[1]->imageCount, 1);
    EXPECT_DOUBLE_EQ(table().rectForRow({3, 2}).height(), 120);
    // The closing row lies below the posts, so the table is scrolled to it and laid out before its
    // text is looked for.
    table().scrollToRow({3, 2}, ui::TableViewScrollPosition::Bottom, false);
    window->layoutIfNeeded();
    EXPECT_TRUE(shows("查看全部"));
}

TEST_F(HomePostsTest, RowHeightsFollowTheTextAsItIsLaidOutThePhotosAndTheMatch) {
    const std::string longText =
        "今天的比赛踢得很好，大家辛苦了，下周六继续在朝阳公园集合，记得带上深色和浅色两套球衣，"
        "迟到的请提前在群里说一声，赛后一起吃饭，费用从队费里出。";
    openWithPosts(post(1, "", "") + "," + post(2, "好", "") + "," + post(3, longText, "a,b,c,d", 12) + "," +
                  post(4, "", "1,2,3,4,5,6,7,8,9"));
    // All fixed distances scale with the screen width, and 375 points gives a scale of 1.
    const double s = w() / 375;
    ui::TextStyle style;
    style.font = ui::Font::systemFont(13);
    // Text height is measured, not assumed: 48 scaled points narrower than the screen, plus 5
    // below. A post without text has only those 5, which is why its row is 130 where the others
    // use the text height plus 125.
    auto text = [&](const std::string& t) {
        return ui::TextLayout::measure(t, style, {w() - 48 * s, 1000}).height + 5 * s;
    };
    // Photos stand three to a row. At width 375 a row takes (375 - 54) / 3 + 6 = 113 points. Four
    // photos need two rows, 226, and nine need three, 339; either way 5 more are added once. A
    // match adds 30.
    const double photoRow = (w() - 54 * s) / 3 + 6 * s;
    auto height = [&](int row) { return table().rectForRow({3, row}).height(); };
    EXPECT_DOUBLE_EQ(height(0), 130 * s);
    EXPECT_DOUBLE_EQ(height(1), text("好") + 125 * s);
    EXPECT_DOUBLE_EQ(height(2), text(longText) + 125 * s + 30 * s + 2 * photoRow + 5 * s);
    EXPECT_DOUBLE_EQ(height(3), 130 * s + 3 * photoRow + 5 * s);
    // The long text wraps onto several lines.
    EXPECT_GT(text(longText), 2 * text("好"));
    EXPECT_EQ(home->newsFrames[2]->imageCount, 4);
}

TEST_F(HomePostsTest, SelectingAPostOpensItsDetail) {
    openWithPosts(post(11, "有图", "p/1.jpg,p/2.jpg"));
    home->didSelectRow(table(), {3, 0});
    settle(1);
    auto* detail = dynamic_cast<DetailNewsViewController*>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->tweetsId, 11);
    // Only the first picture of the comma-separated list is handed to the detail page.
    EXPECT_EQ(detail->imageUrl, "p/1.jpg");
    EXPECT_EQ(detail->contentUrl, "/p/11");
    EXPECT_EQ(detail->content, "有图");
    EXPECT_EQ(detail->userName, "小李");
    EXPECT_EQ(detail->authorId, 88);
}

TEST_F(HomePostsTest, TeamsOfAPostOpenUnlessDissolved) {
    openWithPosts(post(11, "x", ""));
    auto news = home->newsFrames.at(0)->newmodel;
    // Team B has state 1 in post(), so the tap ends in a notice and the stack keeps its single
    // page. Team A carries no such state and opens.
    home->teamBClicked(news);
    EXPECT_TRUE(shows("该球队已经解散"));
    settle(0.2);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    home->teamAClicked(news);
    settle(1);
    auto* team = dynamic_cast<TeamViewController*>(nav->topViewController());
    ASSERT_TRUE(team);
    EXPECT_EQ(team->teamID, "5");
    EXPECT_EQ(team->sourceVC, 1);
}

TEST_F(HomePostsTest, AThumbnailOpensThePhotosAtItsPlace) {
    openWithPosts(post(11, "x", "p/0.jpg,p/1.jpg,p/2.jpg,p/3.jpg,p/4.jpg"));
    auto frame = home->newsFrames.at(0);
    std::vector<std::shared_ptr<ui::View>> thumbs;
    for (int i = 0; i < 5; ++i) {
        thumbs.push_back(ui::make<ui::View>(ui::Rect{0, 0, 10, 10}));
        thumbs.back()->setTag(200 + i);
    }
    struct Case {
        int tag;
        // The expected place is the tag's remainder by 100: 203 gives 3, 102 gives 2 and 301 gives
        // 1. The hundreds differ on purpose to show that they do not matter.
        std::size_t index;
    } cases[] = {{203, 3}, {102, 2}, {301, 1}};
    for (const auto& c : cases) {
        auto tapped = ui::make<ui::View>(ui::Rect{0, 0, 10, 10});
        tapped->setTag(c.tag);
        window->addSubview(tapped);
        home->pictureShow(frame, tapped.get(), thumbs);
        auto* browser = uitest::findOfType<kit::PhotoBrowser>(*window);
        ASSERT_TRUE(browser) << c.tag;
        EXPECT_EQ(browser->count(), 5u);
        EXPECT_EQ(browser->currentIndex(), c.index) << c.tag;
        // The browser must be gone before the next round, or the search in the window could find
        // this one again.
        browser->dismiss(false);
        tapped->removeFromSuperview();
        settle(0.5);
    }
    // Still five after three openings, so each opening replaces the photos rather than adding to
    // them.
    EXPECT_EQ(home->photoArray.size(), 5u);
}

TEST_F(HomePostsTest, APraiseGoesToTheServerAndItsAnswerIsShown) {
    openWithPosts(post(11, "x", ""));
    server().route("POST", api("apis/tweet/praise"), uitest::Reply::json(R"({"status":1,"msg":"点赞成功"})"));
    home->praiseClicked(home->newsFrames.at(0)->newmodel, 0);
    EXPECT_TRUE(settleUntil([&] { return shows("点赞成功"); }));
    auto request = server().lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->formValue("usersId"), "7");
    // The second argument of praiseClicked travels as the praise value.
    EXPECT_EQ(request->formValue("praise"), "0");
    EXPECT_EQ(request->formValue("tweetId"), "11");
}

TEST_F(HomePostsTest, ALoadAskedForWhileOneRunsFollowsItAndWins) {
    openWithPosts("");
    server().clear();
    auto slow = uitest::Reply::json(R"({"status":1,"matchdatas":[],"tweetdatas":[)" + post(1, "旧", "") + "]}");
    slow.delay = std::chrono::milliseconds(300);
    server().route("GET", api("apis/team/index"), slow);
    home->loadTeamScheduleAndTweets();
    // The first request must have reached the server before the route is changed, otherwise it
    // would be answered with the new post and the two loads could not be told apart.
    ASSERT_TRUE(server().waitForRequests(1, std::chrono::seconds(2)));
    server().route("GET", api("apis/team/index"),
                   uitest::Reply::json(R"({"status":1,"matchdatas":[],"tweetdatas":[)" + post(2, "新", "") + "]}"));
    home->loadTeamScheduleAndTweets();
    ASSERT_TRUE(settleUntil([&] { return count("apis/team/index") == 2 && !home->newsFrames.empty() &&
                                         home->newsFrames[0]->newmodel->tId == 2; }));
    // Leaves time for a late old reply or a third load to show up before the final checks.
    settle();
    EXPECT_EQ(count("apis/team/index"), 2u);
    // One post and the closing row: the new list replaced the old one instead of joining it.
    EXPECT_EQ(table().numberOfRowsInSection(3), 2);
}
