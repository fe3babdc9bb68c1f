#include "kivora/match/KivraMatchDetailsViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraMatchInputScoreViewController.h"
#include "kivora/match/MatchDetailTableViewCell.h"
#include "kivora/match/ScoreEntryTesting.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

using json = nlohmann::json;
using Sheet = KivraMatchDetailsViewController;
constexpr std::int64_t kBigId = 3000000001;  // past 2^31

// Two players named alike with different ids, one of them past 2^31, and a third.
const json kDetails = {{"status", 1},
                       {"data",
                        {{"matchId", 15},
                         {"teamA", 3},
                         {"playerList",
                          json::array({{{"userName", "张伟"}, {"usersId", 11}},
                                       {{"userName", "张伟"}, {"usersId", kBigId}},
                                       {{"userName", "李强"}, {"usersId", 12}}})}}}};

class ScoreSheetTest : public ScoreEntryTest {
protected:
    void SetUp() override {
        ScoreEntryTest::SetUp();
        server().route("GET", api("apis/matches/15"), uitest::Reply::json(kDetails.dump()));
        match = matchWith({});
        match->teamAScore = 4;
        match->teamBScore = 2;
    }
    std::shared_ptr<Sheet> openSheet(int type) {
        auto sheet = std::make_shared<Sheet>();
        sheet->matchModel = match;
        sheet->type = type;
        open(sheet);
        return sheet;
    }
    static void typeScore(ui::TextField& field, const std::string& text) {
        ASSERT_TRUE(uitest::focus(field));
        uitest::deleteBackward(field, static_cast<int>(field.text().size()));
        if (!text.empty()) { ASSERT_TRUE(uitest::type(field, text)); }
        ASSERT_TRUE(uitest::endEditing(field));
    }
    // After the toasts of earlier steps have gone: a toast covers the screen while shown.
    void submit(Sheet& sheet) {
        advance(3);
        ASSERT_EQ(uitest::tap(*sheet.commitButton()), sheet.commitButton());
        drain();
    }
    std::vector<uitest::RecordedRequest> sent() {
        std::vector<uitest::RecordedRequest> out;
        for (auto& r : server().requests())
            if (r.method == "PUT") out.push_back(r);
        return out;
    }
    void replyToSubmit(const std::string& body) {
        server().route("PUT", api("apis/matches/15/events"), uitest::Reply::json(body));
    }

    std::shared_ptr<ModelMatch> match;
};

TEST_F(ScoreSheetTest, AnEditedSheetPutsEachRecordedEventOnThePlayerOfItsUserId) {
    const json events = {{"status", 1},
                         {"datas", json::array({
                                       {{"eventType", 3}, {"matchEventTime", 12}, {"matchEventUserId", 11}},
                                       {{"eventType", 3}, {"matchEventTime", 30}, {"matchEventUserId", kBigId}},
                                       {{"eventType", 1}, {"matchEventTime", "x"}, {"matchEventUserId", kBigId}},
                                       {{"eventType", 6}, {"matchEventTime", 80}, {"matchEventUserId", 12}},
                                       {{"eventType", 5}, {"matchEventTime", 9}, {"matchEventUserId", 0},
                                        {"usersMatchEventUserInstance", {{"userName", "李强"}}}},
                                       {{"eventType", 9}, {"matchEventTime", 5}, {"matchEventUserId", 12}},
                                       {{"eventType", 2}, {"matchEventTime", 5}, {"matchEventUserId", 999}},
                                   })}};
    server().route("GET", api("apis/matches/15/events"), uitest::Reply::json(events.dump()));
    auto sheet = openSheet(2);
    EXPECT_EQ(sheet->title(), "个人数据");
    ASSERT_EQ(PlayerBoxScoreManager::ShareTaskManager().playerMarr().size(), 3u);
    EXPECT_EQ(player(1).playerId, std::to_string(kBigId));
    EXPECT_EQ(minutes(0, 0), std::vector<std::string>{"12"});
    EXPECT_EQ(minutes(1, 0), std::vector<std::string>{"30"});
    EXPECT_EQ(minutes(1, 3), std::vector<std::string>{"0"});
    EXPECT_EQ(minutes(2, 5), std::vector<std::string>{"80"});
    EXPECT_EQ(minutes(2, 2), std::vector<std::string>{"9"});
    EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().count(4), 0);
    EXPECT_EQ(sheet->mainTeamScoreTextField()->text(), "4");
    EXPECT_EQ(sheet->secondTeamScoreTextField()->text(), "2");
    EXPECT_EQ(sheet->aScore(), "4");
    auto goals = std::dynamic_pointer_cast<MatchDetailTableViewCell>(sheet->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(goals, nullptr);
    EXPECT_EQ(goals->detailsLabel().text(), "张伟(1),张伟(1)");
    EXPECT_TRUE(widget::writeShot(sheet->view(), "score-sheet"));
}

TEST_F(ScoreSheetTest, AFailedLoadSaysSoRatherThanShowingASheetWithoutEvents) {
    const struct {
        const char* what;
        const char* path;
        uitest::Reply reply;
        const char* text;
    } cases[] = {
        {"events html-500", "apis/matches/15/events", uitest::Reply::json("<html>500</html>", 500), ListLoader::kFailureText},
        {"events refused", "apis/matches/15/events", uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"),
         "服务器维护中"},
        {"events dropped", "apis/matches/15/events", uitest::Reply::dropped(), ListLoader::kFailureText},
        {"match not JSON", "apis/matches/15", uitest::Reply::json("not json"), ListLoader::kFailureText},
        {"events of which none is one", "apis/matches/15/events",
         uitest::Reply::json(R"({"status":1,"datas":[["x"],7,{"eventType":{}},{"eventType":3,"matchEventUserId":[1]}]})"),
         ListLoader::kFailureText},
        {"events of another kind", "apis/matches/15/events", uitest::Reply::json(R"({"status":1,"datas":{"x":1}})"),
         ListLoader::kFailureText},
        {"a match numbered by no number", "apis/matches/15",
         uitest::Reply::json(R"({"status":1,"data":{"matchId":["x"],"teamA":3}})"), ListLoader::kFailureText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().route("GET", api("apis/matches/15"), uitest::Reply::json(kDetails.dump()));
        server().route("GET", api("apis/matches/15/events"), uitest::Reply::json(R"({"status":1,"datas":[]})"));
        server().route("GET", api(c.path), c.reply);
        auto sheet = openSheet(2);
        drain();
        EXPECT_TRUE(sheet->loader().failed());
        EXPECT_TRUE(uitest::find(*sheet->view(), c.text)) << c.text;
        // And still after the toast: the rows without entries say the load failed, not "no data".
        advance(3);
        auto row = std::dynamic_pointer_cast<MatchDetailTableViewCell>(sheet->tableView()->cellForRowAtIndexPath({0, 1}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->detailsLabel().text(), c.text);
        uitest::pop(*nav);
        advance(3);
    }
    // An edit without events is no failure; a match without a score shows empty fields, not -1.
    server().route("GET", api("apis/matches/15"), uitest::Reply::json(kDetails.dump()));
    server().route("GET", api("apis/matches/15/events"), uitest::Reply::json(R"({"status":1,"datas":[]})"));
    match->teamAScore = -1;
    match->teamBScore = -1;
    auto sheet = openSheet(2);
    EXPECT_FALSE(sheet->loader().failed());
    EXPECT_FALSE(uitest::find(*sheet->view(), ListLoader::kFailureText));
    EXPECT_EQ(sheet->mainTeamScoreTextField()->text(), "");
    EXPECT_EQ(sheet->secondTeamScoreTextField()->text(), "");
    EXPECT_EQ(sheet->aScore(), "");
}

TEST_F(ScoreSheetTest, NewSheetsStartEmpty) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        auto sheet = openSheet(type);
        EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().playerMarr().size(), 3u);
        EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().count(0), 0);
        EXPECT_EQ(sheet->mainTeamScoreTextField()->text(), "");
        EXPECT_EQ(sheet->aScore(), "");
        uitest::pop(*nav);
        drain();
        EXPECT_TRUE(PlayerBoxScoreManager::ShareTaskManager().playerMarr().empty());
    }
}

TEST_F(ScoreSheetTest, AMatchWithoutPlayersSaysSoAndSendsOnlyTheScores) {
    server().route("GET", api("apis/matches/15"), uitest::Reply::json(R"({"status": 1, "data": {"matchId": 15}})"));
    replyToSubmit(R"({"status": 1})");
    auto sheet = openSheet(0);
    ASSERT_TRUE(uitest::ListDriver::selectRow(*sheet->tableView(), {0, 2}));
    EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
    EXPECT_EQ(uitest::visibleAlertMessage(), "该比赛还没有报名球员");
    EXPECT_EQ(analyticsIds(), std::vector<std::string>{"1102"});
    ASSERT_TRUE(uitest::pressAlertButton("ok"));
    typeScore(*sheet->mainTeamScoreTextField(), "2");
    typeScore(*sheet->secondTeamScoreTextField(), "1");
    submit(*sheet);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(json::parse(sent()[0].body), json::array());
}

TEST_F(ScoreSheetTest, ScoresAreCheckedBeforeAnythingIsSent) {
    replyToSubmit(R"({"status": 1})");
    const struct {
        const char* name;
        const char* a;
        const char* b;
        int goals;
        const char* field;  // team A's field afterwards
        const char* alert;
        const char* toast;  // on typing, or on submitting when `sends` is false and no alert comes
        bool sends;
    } cases[] = {
        {"31 is too many", "31", "1", 0, "", Sheet::kScoreMissing, Sheet::kTooManyGoals, false},
        {"30 is accepted", "30", "1", 0, "30", nullptr, nullptr, true},
        {"a missing score", "2", "", 1, "2", Sheet::kScoreMissing, nullptr, false},
        {"three goals for a score of 2", "2", "0", 3, "2", nullptr, Sheet::kGoalsAboveScore, false},
        {"two goals for a score of 2", "2", "0", 2, "2", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        auto sheet = openSheet(0);
        for (int i = 0; i < c.goals; ++i) addEntries(i % 3, 0, {"1"});
        typeScore(*sheet->mainTeamScoreTextField(), c.a);
        typeScore(*sheet->secondTeamScoreTextField(), c.b);
        EXPECT_EQ(sheet->mainTeamScoreTextField()->text(), c.field);
        EXPECT_EQ(sheet->aScore(), c.field);
        const bool typedToast = c.toast && shows(*sheet, c.toast);
        submit(*sheet);
        if (c.toast) { EXPECT_TRUE(typedToast || shows(*sheet, c.toast)); }
        if (c.alert) {
            EXPECT_EQ(uitest::visibleAlertTitle(), c.alert);
            uitest::pressAlertButton("ok");
        }
        EXPECT_EQ(sent().size(), c.sends ? 1u : 0u);
        uitest::popToIndex(*nav, 0);
        drain();
    }
}

TEST_F(ScoreSheetTest, TheSubmissionSendsOneTextRecordPerEntryInRowOrder) {
    replyToSubmit(R"({"status": 0})");
    auto sheet = openSheet(0);
    addEntries(1, 3, {"70"});
    addEntries(1, 0, {"10"});
    addEntries(1, 5, {"60"});
    addEntries(1, 4, {"50"});
    addEntries(1, 2, {"40"});
    addEntries(1, 1, {"20"});
    addEntries(2, 0, {"88"});
    typeScore(*sheet->mainTeamScoreTextField(), "2");
    typeScore(*sheet->secondTeamScoreTextField(), "1");
    submit(*sheet);
    ASSERT_EQ(sent().size(), 1u);
    const auto r = sent()[0];
    EXPECT_EQ(r.path, api("apis/matches/15/events"));
    EXPECT_EQ(r.queryValue("aScore"), "2");
    EXPECT_EQ(r.queryValue("bScore"), "1");
    const json body = json::parse(r.body);
    ASSERT_EQ(body.size(), 7u);
    std::vector<std::string> order;
    for (const auto& e : body) order.push_back(e["eventType"].get<std::string>() + "@" + e["matchEventTime"].get<std::string>());
    EXPECT_EQ(order, (std::vector<std::string>{"3@10", "4@20", "5@40", "2@50", "6@60", "1@70", "3@88"}));
    EXPECT_EQ(body[0], (json{{"matchEventUserId", std::to_string(kBigId)}, {"matchEventMatchId", "15"}, {"eventType", "3"},
                             {"matchEventDesc", ""}, {"matchEventTime", "10"}, {"matchEventTeamId", "3"}}));
    // Refused: everything is kept, and the next submission sends each record once.
    EXPECT_TRUE(shows(*sheet, "比分已经录入,个人数据不科学"));
    EXPECT_EQ(nav->topViewController(), sheet.get());
    replyToSubmit(R"({"status": 1})");
    submit(*sheet);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(json::parse(sent()[1].body), body);
}

TEST_F(ScoreSheetTest, RefusalsShowTheirTexts) {
    const struct {
        const char* reply;
        const char* text;
    } cases[] = {{R"({"status": -1})", "只有队长才能更新比分哦"}, {R"({"status": -2})", "该比赛不存在哦"},
                 {R"({"status": -3})", "比赛结果不科学"},       {R"({"status": 0})", "比分已经录入,个人数据不科学"}};
    auto sheet = openSheet(0);
    typeScore(*sheet->mainTeamScoreTextField(), "1");
    typeScore(*sheet->secondTeamScoreTextField(), "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        replyToSubmit(c.reply);
        submit(*sheet);
        EXPECT_EQ(sheet->resultStr(), c.text);
        EXPECT_TRUE(shows(*sheet, c.text));
        EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().playerMarr().size(), 3u);
    }
}

TEST_F(ScoreSheetTest, SuccessEmptiesTheStoreAndOpensTheHub) {
    replyToSubmit(R"({"status": 1})");
    auto sheet = openSheet(0);
    addEntries(0, 0, {"10"});
    typeScore(*sheet->mainTeamScoreTextField(), "1");
    typeScore(*sheet->secondTeamScoreTextField(), "0");
    submit(*sheet);
    uitest::settle(1);
    EXPECT_TRUE(PlayerBoxScoreManager::ShareTaskManager().playerMarr().empty());
    auto* hub = dynamic_cast<DressesViewController*>(nav->topViewController());
    ASSERT_NE(hub, nullptr);
    // The hub's own load of the match may already have replaced the record it was given.
    ASSERT_NE(hub->match, nullptr);
    EXPECT_EQ(hub->match->matchId, match->matchId);
    EXPECT_EQ(hub->dressRoomType, 0);
    EXPECT_EQ(hub->KivoraDressRoomJumpFromType, 1);
    EXPECT_TRUE(hub->hidesBottomBarWhenPushed());
}

TEST_F(ScoreSheetTest, TheStoreLivesWhileTheSheetIsOnItsStack) {
    auto sheet = openSheet(0);
    typeScore(*sheet->mainTeamScoreTextField(), "");
    // The input page and back keep it; the summary row shows what the page kept.
    ASSERT_TRUE(uitest::ListDriver::selectRow(*sheet->tableView(), {0, 1}));
    uitest::settle(1);
    auto* page = dynamic_cast<KivoraMatchInputScoreViewController*>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->index, 1);
    EXPECT_EQ(page->matchModel, sheet->playerMatchModel());
    addEntries(2, 1, {"33"});
    ASSERT_TRUE(uitest::tap(*page->commitButton()));
    uitest::settle(1);
    ASSERT_EQ(nav->topViewController(), sheet.get());
    auto assists = std::dynamic_pointer_cast<MatchDetailTableViewCell>(sheet->tableView()->cellForRowAtIndexPath({0, 1}));
    EXPECT_EQ(assists->detailsLabel().text(), "李强(1)");
    // A change notice fills team A's score.
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChangeScore, std::string("5"));
    EXPECT_EQ(sheet->mainTeamScoreTextField()->text(), "5");
    EXPECT_EQ(sheet->aScore(), "5");
    // Back empties it; so does the edge swipe.
    ASSERT_TRUE(uitest::tapBarButton(*nav, *sheet->navigationItem().leftBarButtonItem()));
    uitest::settle(1);
    EXPECT_TRUE(PlayerBoxScoreManager::ShareTaskManager().playerMarr().empty());
    auto again = openSheet(0);
    EXPECT_EQ(PlayerBoxScoreManager::ShareTaskManager().playerMarr().size(), 3u);
    uitest::swipeBack(*nav);
    uitest::settle(1);
    EXPECT_TRUE(PlayerBoxScoreManager::ShareTaskManager().playerMarr().empty());
}

}  // namespace
