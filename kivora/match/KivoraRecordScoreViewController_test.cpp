/*
 * Drives the score entry page against a routed PUT reply for match 15 and checks an untouched
 * submit, accepted scores and refused or unreadable replies. Each test opens a page on the
 * fixture's match record, taps the done button and then looks at the sent query, the shown text,
 * the posted notifications and the navigation stack. The fixture listens for the score-updated
 * notification from SetUp on, so posted gathers what the pages of one test announce.
 */
#include "kivora/match/KivoraRecordScoreViewController.h"

#include <gtest/gtest.h>

#include <any>

#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/ScoreEntryTesting.h"
#include "ui/Button.h"

namespace {

using Page = KivoraRecordScoreViewController;

class RecordScoreTest : public ScoreEntryTest {
protected:
    void SetUp() override {
        ScoreEntryTest::SetUp();
        match = matchWith({});
        // The handler captures this, so TearDown drops the token before the base fixture is taken
        // down.
        observation = base::NotificationCenter::defaultCenter().addObserver(
            kivora::notification::kScoreUpdated, [this](const base::Notification& n) {
                // The pointer form of any_cast gives null for another type instead of throwing.
                // Such a notification is still counted, as a null entry.
                const auto* m = std::any_cast<std::shared_ptr<ModelMatch>>(&n.object);
                posted.push_back(m ? *m : nullptr);
            });
    }
    void TearDown() override {
        observation.reset();
        ScoreEntryTest::TearDown();
    }
    std::shared_ptr<Page> openPage() {
        auto page = std::make_shared<Page>();
        // The page works on the fixture's own record, which is why tests can read its changes
        // through match.
        page->model = match;
        open(page);
        return page;
    }
    void submit(Page& page, const std::string& reply) {
        // The route has to exist before the tap that sends the request.
        server().route("PUT", api("apis/matches/15/score"), uitest::Reply::json(reply));
        ASSERT_EQ(uitest::tap(*page.doneButton()), page.doneButton());
        // Waiting for a non-empty result needs a new page per submit; an earlier result would end
        // the wait at once.
        ASSERT_TRUE(advanceUntil([&] { return !page.serverResult().empty(); }));
    }

    std::shared_ptr<ModelMatch> match;
    base::NotificationCenter::Token observation;
    std::vector<std::shared_ptr<ModelMatch>> posted;
};

TEST_F(RecordScoreTest, AnUntouchedSubmitSendsNilNil) {
    auto page = openPage();
    EXPECT_EQ(page->title(), "录入比分");
    EXPECT_EQ(page->titleArray().size(), 16u);
    EXPECT_EQ(page->titleArray().back(), "15");
    EXPECT_TRUE(shows(*page, Page::kWarning));
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"比分录入页面"});
    EXPECT_TRUE(widget::writeShot(page->view(), "record-score"));
    submit(*page, R"({"status": 1})");
    auto r = server().lastRequest();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "PUT");
    EXPECT_EQ(r->path, api("apis/matches/15/score"));
    EXPECT_EQ(r->queryValue("aScore"), "0");
    EXPECT_EQ(r->queryValue("bScore"), "0");
}

TEST_F(RecordScoreTest, PickedScoresAreSentAndTheRecordIsPostedThenThePageCloses) {
    auto page = openPage();
    ASSERT_TRUE(uitest::spinPicker(*page->teamAPicker(), 3));
    ASSERT_TRUE(uitest::spinPicker(*page->teamBPicker(), 1));
    // The rows run from 0 to 15, so 16 is refused and team A stays at 3.
    EXPECT_FALSE(uitest::spinPicker(*page->teamAPicker(), 16));
    submit(*page, R"({"status": 1})");
    auto r = server().lastRequest();
    EXPECT_EQ(r->queryValue("aScore"), "3");
    EXPECT_EQ(r->queryValue("bScore"), "1");
    EXPECT_TRUE(shows(*page, "更新成功"));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], match);
    EXPECT_EQ(match->teamAStatus, 1);
    EXPECT_EQ(match->teamAScore, 3);
    EXPECT_EQ(match->teamBScore, 1);
    // The page is still on top after 1.4 seconds and gone after 0.2 more, which brackets the
    // closing delay.
    advance(1.4);
    EXPECT_EQ(nav->topViewController(), page.get());
    advance(0.2);
    uitest::settle(1);
    EXPECT_NE(nav->topViewController(), page.get());
}

TEST_F(RecordScoreTest, AFailureShowsItsTextPostsNothingAndLeavesTheRecord) {
    const struct {
        const char* reply;
        const char* text;
    } cases[] = {{R"({"status": -1})", "只有队长才能更新比分哦"},
                 {R"({"status": -3})", "比赛结果不科学"},
                 // The request layer reads a reply without a status as status 0.
                 {"", "比分已经录入,个人数据不科学"},
                 {"not json", "比分已经录入,个人数据不科学"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto page = openPage();
        // A score other than 0 is picked so that a wrongful write to the record would show.
        ASSERT_TRUE(uitest::spinPicker(*page->teamAPicker(), 2));
        submit(*page, c.reply);
        EXPECT_EQ(page->serverResult(), c.text);
        EXPECT_TRUE(shows(*page, c.text));
        EXPECT_TRUE(posted.empty());
        EXPECT_EQ(match->teamAStatus, 0);
        EXPECT_EQ(match->teamAScore, 0);
        advance(2);
        EXPECT_EQ(nav->topViewController(), page.get());
        // The page stays open after a failure, so it is popped before the next case opens its own.
        uitest::pop(*nav);
    }
}

}  // namespace
