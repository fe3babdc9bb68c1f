#include <gtest/gtest.h>

#include <functional>

#include "base/NotificationCenter.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraListView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraAddGameConfirmViewController.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraColothChooseView.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

using Form = KivoraAddGameViewController;
using Page = KivoraAddGameConfirmViewController;
const char* const kCreate = "apis/matches/warmUp";
const char* const kMatch = "apis/matches/321";
constexpr std::int64_t kHostTeam = 5;

class AddGameSaveTest : public NetTestFixture {
public:
    void SetUp() override {
        NetTestFixture::SetUp();
        auto user = logIn(7, "tk");
        user->teamUserBelongToMainTeamInstance()->teamId = kHostTeam;
        user->teamUserBelongToMainTeamInstance()->teamName = "主队";
        user->save();
        base::UserDefaults::standard().setString("isCaptain", "1");
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        storeCloths({});
        server().route("POST", api(kCreate), uitest::Reply::json(R"({"status": 0, "data": 321})"));
        server().route("PUT", api(kMatch), uitest::Reply::json(R"({"status": 1})"));
        server().route("DELETE", api(kMatch), uitest::Reply::json(R"({"status": 1})"));
    }
    void TearDown() override {
        while (uitest::visibleAlert()) uitest::pressAlertButton(0);
        if (form) runUntil([&] { return !form->isSaving(); });
        form.reset();
        nav.reset();
        window.reset();
        advance(3);
        drain();
        NetTestFixture::TearDown();
    }
    static void storeCloths(const std::vector<std::string>& texts) {
        ASSERT_TRUE(base::PropertyList::writeFile(KivoraColothChooseView::historyPath(),
                                                  base::Value(base::List(texts.begin(), texts.end()))));
    }
    static std::vector<std::string> storedCloths() {
        std::vector<std::string> out;
        auto list = base::PropertyList::readFile(KivoraColothChooseView::historyPath());
        if (list && list->type() == base::Value::Type::List)
            for (const auto& v : list->asList()) out.push_back(v.asString());
        return out;
    }
    // A form on top of `below` extra screens over the root.
    void open(const std::function<void(Form&)>& entry = {}, int below = 0) {
        for (int i = 0; i < below; ++i) uitest::push(*nav, ui::make<BaseViewController>());
        advance(1);
        form = ui::make<Form>();
        if (entry) entry(*form);
        uitest::push(*nav, form);
        advance(1);
    }
    static void newGame(Form& f) { f.choosedTime = "2015-5-9 18:30"; }
    static void editGame(Form& f) {
        f.choosedMatchID = "321", f.choosedTime = "2015-05-09 18:30", f.signUpEndingTime = "2015-5-8 9:05",
        f.choosedFeildID = "12", f.choosedFeildName = "朝阳公园球场", f.choosedOpponentID = "31",
        f.choosedOpponnentNname = "青松联队", f.matchDescription = "带水", f.choosedClothDescription = "红衣",
        f.matchTitle = "友谊赛", f.upperMemberLimit = "0";
    }
    void tapDone() {
        auto done = form->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(done);
        ASSERT_TRUE(uitest::tapBarButton(*nav, *done));
    }
    bool shows(const std::string& text) { return uitest::find(*form->view(), text) != nullptr; }
    std::vector<uitest::RecordedRequest> sent(const char* method, const char* path) {
        std::vector<uitest::RecordedRequest> out;
        for (const auto& r : server().requests())
            if (r.method == method && r.path == api(path)) out.push_back(r);
        return out;
    }
    // Waits for the form's request to finish.
    void settle() { ASSERT_TRUE(runUntil([&] { return !form->isSaving(); })); }
    // PUT and DELETE carry their fields in the query.
    static std::string value(const uitest::RecordedRequest& r, const std::string& key) {
        return r.method == "POST" ? r.formValue(key) : r.queryValue(key);
    }
    static bool hasField(const uitest::RecordedRequest& r, const std::string& key) {
        for (const auto& [k, v] : r.form)
            if (k == key) return true;
        return false;
    }
    ui::TextField& field(const std::shared_ptr<KivoraListView>& row) { return *row->titleTF(); }
    ui::TextView& notes() { return *form->gameDesView()->desTF(); }
    void typeInto(ui::TextField& f, const std::string& text) {
        ASSERT_TRUE(uitest::focus(f));
        ASSERT_TRUE(uitest::type(f, text));
        ASSERT_TRUE(uitest::endEditing(f));
    }
    void wait(double seconds) { advance(seconds); }
    Page* page() const { return dynamic_cast<Page*>(nav->topViewController()); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Form> form;
};

// --- Checks -------------------------------------------------------------------------------------

TEST_F(AddGameSaveTest, ChecksStopInOrderWithTheirMessages) {
    struct Case {
        const char* name;
        std::function<void(Form&)> entry;
        std::function<void(AddGameSaveTest&)> input;  // after opening
        const char* toast;                            // nullptr: the notes alert
        bool sends;
    } cases[] = {
        {"no time", {}, {}, "还没选比赛时间哦", false},
        {"no time, edit form", [](Form& f) { editGame(f), f.choosedTime.clear(); }, {}, "还没选时间哦", false},
        {"emoji pitch", [](Form& f) { newGame(f), f.choosedFeildName = "球场😀"; }, {}, "场地中中不要带表情哦", false},
        {"emoji opponent", [](Form& f) { newGame(f), f.choosedOpponnentNname = "😀队"; }, {}, "对手姓名中不要带表情哦",
         false},
        {"emoji notes", newGame,
         [](AddGameSaveTest& t) {
             ASSERT_TRUE(uitest::focus(t.notes()));
             ASSERT_TRUE(uitest::type(t.notes(), "带球😀"));
         },
         "注意事项中不要带表情哦", false},
        {"emoji kit", newGame, [](AddGameSaveTest& t) { t.typeInto(t.field(t.form->choosedClothColorView()), "红😀"); },
         "队服要求中不要带表情哦", false},
        {"emoji title", newGame, [](AddGameSaveTest& t) { t.typeInto(t.field(t.form->matchTitleView()), "友谊😀"); },
         "比赛性质中不要带表情哦", false},
        {"notes too long", newGame,
         [](AddGameSaveTest& t) {
             ASSERT_TRUE(uitest::focus(t.notes()));
             ASSERT_TRUE(uitest::paste(t.notes(), std::string(101, 'a')));
             ASSERT_TRUE(uitest::type(t.notes(), "字"));
             ASSERT_TRUE(uitest::pressAlertButton("确认"));
             t.wait(0.5);
         },
         nullptr, false},
        {"notes too long, then the activity form", newGame,
         [](AddGameSaveTest& t) {
             ASSERT_TRUE(uitest::focus(t.notes()));
             ASSERT_TRUE(uitest::paste(t.notes(), std::string(101, 'a')));
             ASSERT_TRUE(uitest::type(t.notes(), "字"));
             ASSERT_TRUE(uitest::pressAlertButton("确认"));
             t.wait(0.5);
             ASSERT_TRUE(uitest::endEditing(t.notes()));  // the keyboard lets the tab strip back
             t.wait(0.5);
             for (auto* b : uitest::findAllOfType<ui::Button>(*t.form->indicator()))
                 if (b->tag() == Form::kActivityTabTag) { EXPECT_EQ(uitest::tap(*b), b); }
             t.wait(0.2);
             ASSERT_EQ(t.form->currentViewType, 1);
         },
         nullptr, false},
        {"emoji everywhere on an edit form", [](Form& f) { editGame(f), f.matchTitle = "友谊😀"; },
         [](AddGameSaveTest& t) { t.typeInto(t.field(t.form->choosedClothColorView()), "😀"); }, "更新成功", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        open(c.entry);
        if (c.input) c.input(*this);
        tapDone();
        if (c.toast) {
            EXPECT_TRUE(runUntil([&] { return shows(c.toast); }));
        } else {
            ASSERT_TRUE(uitest::visibleAlert());
            EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
            EXPECT_EQ(uitest::visibleAlertMessage(), "描述太长了哦,限100字");
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确认"});
            ASSERT_TRUE(uitest::pressAlertButton("确认"));
            // The rewrites before the stop stay.
            EXPECT_EQ(form->choosedFeildName, "待定");
            EXPECT_EQ(form->choosedOpponnentNname, "待定");
        }
        settle();
        const auto requests = c.sends ? sent("PUT", kMatch) : server().requests();
        EXPECT_EQ(requests.size(), c.sends ? 1u : 0u);
        if (c.sends && !requests.empty()) {
            EXPECT_EQ(value(requests[0], "title"), "友谊😀");
            EXPECT_EQ(value(requests[0], "teamAColor"), "红衣😀");
        }
        advance(3);
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

// --- Create -------------------------------------------------------------------------------------

TEST_F(AddGameSaveTest, CreateSendsTheCheckedValues) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::function<void(Form&)> entry;
        Fields expected;
        std::vector<std::string> absent;
    } cases[] = {
        {"game without pitch, opponent, deadline, limit", newGame,
         {{"teamAId", "5"}, {"teamBId", "0"}, {"teamBName", "待定"}, {"pitchId", "0"}, {"pitchName", "待定"},
          {"time", "2015-5-9T18:30Z"}, {"desc", ""}, {"teamAColor", ""}, {"matchType", "7"}, {"title", ""},
          {"upperLimitOfMember", ""}},
         {"deadline"}},
        {"game with all",
         [](Form& f) {
             f.choosedTime = "2015-05-09 18:30", f.signUpEndingTime = "2015-5-8 9:05", f.choosedFeildID = "12",
             f.choosedFeildName = "朝阳公园球场", f.choosedOpponentID = "31", f.choosedOpponnentNname = "青松联队",
             f.matchDescription = "带水", f.choosedClothDescription = "红衣", f.matchTitle = "友谊赛",
             f.upperMemberLimit = "20";
         },
         {{"teamBId", "31"}, {"teamBName", "青松联队"}, {"pitchId", "12"}, {"pitchName", "朝阳公园球场"},
          {"time", "2015-05-09T18:30Z"}, {"desc", "带水"}, {"teamAColor", "红衣"}, {"title", "友谊赛"},
          {"deadline", "2015-5-8T9:05Z"}, {"upperLimitOfMember", "20"}},
         {}},
        {"activity",
         [](Form& f) {
             newGame(f), f.currentViewType = 1, f.matchDescription = "训练", f.choosedOpponnentNname = "青松联队";
         },
         {{"teamAId", "5"}, {"pitchId", "0"}, {"pitchName", "待定"}, {"time", "2015-5-9T18:30Z"}, {"desc", "训练"},
          {"matchType", "128"}},
         {"teamBName", "title", "deadline", "upperLimitOfMember"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        open(c.entry);
        tapDone();
        settle();
        const auto requests = sent("POST", kCreate);
        ASSERT_EQ(requests.size(), 1u);
        for (const auto& [key, value] : c.expected) EXPECT_EQ(requests[0].formValue(key), value) << key;
        for (const auto& key : c.absent) EXPECT_FALSE(hasField(requests[0], key)) << key;
        EXPECT_TRUE(page()) << "confirmation page pushed";
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

TEST_F(AddGameSaveTest, CreatedMatchIsFilledLocallyAndBackOnTheFormDoneUpdatesIt) {
    open([](Form& f) {
        f.choosedTime = "2015-05-09 18:30", f.signUpEndingTime = "2015-05-08 20:00", f.choosedOpponentID = "31",
        f.choosedOpponnentNname = "青松联队", f.choosedOpponentTeamImage = "upload/b.png", f.isCaptian = true;
    });
    typeInto(field(form->matchTitleView()), "友谊赛");
    tapDone();
    tapDone();  // during the request: nothing more is sent
    settle();
    EXPECT_EQ(sent("POST", kCreate).size(), 1u);
    ASSERT_TRUE(page());
    EXPECT_TRUE(page()->captain());
    const ModelMatch& m = *page()->match;
    EXPECT_EQ(m.matchId, 321);
    EXPECT_EQ(m.matchType, 7);
    EXPECT_EQ(m.teamA, kHostTeam);
    ASSERT_TRUE(m.teamTeamAInstance && m.teamTeamBInstance && m.pitchMatchPitchInstance);
    EXPECT_EQ(m.teamTeamAInstance->teamName, "主队");
    EXPECT_EQ(m.teamTeamBInstance->teamName, "青松联队");
    EXPECT_EQ(m.teamTeamBInstance->teamId, 31);
    EXPECT_EQ(m.teamTeamBInstance->teamImage, "upload/b.png");
    EXPECT_EQ(m.pitchMatchPitchInstance->pitchName, "待定");
    EXPECT_EQ(m.pitchMatchPitchInstance->pitchId, 0);
    EXPECT_EQ(m.title, "友谊赛");
    EXPECT_EQ(m.upperLimitOfMember, 0) << "no limit given";
    EXPECT_EQ(m.matchTime, form->selectdDate());
    EXPECT_TRUE(m.matchTime.has_value());
    EXPECT_EQ(m.deadline, form->signUpLimitDate());
    EXPECT_EQ(form->choosedMatchID, "321");
    widget::writeShot(nav->view(), "add-game-saved-game-page");

    uitest::pop(*nav);
    advance(1);
    ASSERT_EQ(nav->topViewController(), form.get());
    EXPECT_EQ(form->title(), "编辑日程");
    tapDone();
    settle();
    EXPECT_EQ(sent("PUT", kMatch).size(), 1u);
    EXPECT_EQ(sent("POST", kCreate).size(), 1u);
}

TEST_F(AddGameSaveTest, ActivityCreatedShowsItsPage) {
    open([](Form& f) { newGame(f), f.currentViewType = 1, f.choosedFeildName = "体育馆"; });
    tapDone();
    settle();
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->match->matchType, 128);
    EXPECT_EQ(page()->match->pitchMatchPitchInstance->pitchName, "体育馆");
    advance(1);
    widget::writeShot(nav->view(), "add-game-saved-activity-page");
}

TEST_F(AddGameSaveTest, RefusedCreationKeepsANewFormAndEverythingTyped) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;
    } cases[] = {
        {"refused with a text", uitest::Reply::json(R"({"status": 1, "msg": "球队不存在"})"), "球队不存在"},
        {"refused without a text", uitest::Reply::json(R"({"status": 1})"), "服务器忙,请稍后再试"},
        {"accepted without an id", uitest::Reply::json(R"({"status": 0})"), "服务器忙,请稍后再试"},
        {"id zero", uitest::Reply::json(R"({"status": 0, "data": 0})"), "服务器忙,请稍后再试"},
        {"not JSON", uitest::Reply::json("<html>"), nullptr},
        {"empty body", uitest::Reply::json(""), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        server().route("POST", api(kCreate), c.reply);
        open(newGame);
        typeInto(field(form->matchTitleView()), "友谊赛");
        typeInto(field(form->upperLimitView()), "12");
        tapDone();
        settle();
        EXPECT_EQ(nav->topViewController(), form.get());
        EXPECT_TRUE(form->choosedMatchID.empty());
        if (c.toast) { EXPECT_TRUE(shows(c.toast)); }
        advance(3);
        // Away and back: the rebuilt form is still the new one, with what was typed.
        uitest::push(*nav, ui::make<BaseViewController>());
        advance(1);
        uitest::pop(*nav);
        advance(1);
        ASSERT_EQ(nav->topViewController(), form.get());
        EXPECT_EQ(form->title(), "新建日程");
        EXPECT_EQ(field(form->matchTitleView()).text(), "友谊赛");
        EXPECT_EQ(field(form->upperLimitView()).text(), "12");
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

// --- Update -------------------------------------------------------------------------------------

TEST_F(AddGameSaveTest, UpdatePostsTheNoticeAndPopsOnce) {
    std::vector<std::any> notices;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kUpdateMtachSuccess, [&](const base::Notification& n) {
            notices.push_back(n.object);
            EXPECT_TRUE(n.userInfo.empty());
        });
    open([](Form& f) { editGame(f), f.choosedFeildID.clear(), f.upperMemberLimit = "20"; }, 1);
    const auto hub = nav->viewControllers()[1];
    tapDone();
    settle();
    EXPECT_TRUE(shows("更新成功"));
    const auto put = sent("PUT", kMatch);
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(value(put[0], "time"), "2015-05-09T18:30Z");
    EXPECT_EQ(value(put[0], "deadline"), "2015-5-8T9:05Z");
    EXPECT_TRUE(notices.empty());
    advance(1.5);
    ASSERT_EQ(notices.size(), 1u);
    const auto* notice = std::any_cast<base::Dictionary>(&notices[0]);
    ASSERT_TRUE(notice);
    const std::pair<const char*, const char*> present[] = {
        {"updatedOpponentId", "31"}, {"updatedOpponentName", "青松联队"}, {"updatedFeildName", "朝阳公园球场"},
        {"updatedTime", "2015-05-09 18:30"}, {"updatedDesc", "带水"}, {"clothDesc", "红衣"},
        {"upperLimitNumber", "20"}, {"signUpLimitTime", "2015-5-8 9:05"}, {"matchTitle", "友谊赛"},
    };
    for (const auto& [key, value] : present) {
        auto it = notice->find(key);
        ASSERT_NE(it, notice->end()) << key;
        EXPECT_EQ(it->second.type(), base::Value::Type::Text) << key;
        EXPECT_EQ(it->second.asString(), value) << key;
    }
    EXPECT_FALSE(notice->count("updatedFeildId"));
    EXPECT_FALSE(notice->count("updatedOpponentImage"));
    EXPECT_EQ(nav->topViewController(), hub.get());
    advance(3);
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "one pop";
}

TEST_F(AddGameSaveTest, UpdatePopIsSkippedWhenTheUserLeftFirst) {
    open(editGame, 1);
    tapDone();
    settle();
    uitest::pop(*nav);
    advance(3);
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "the screen below the form stays";
}

TEST_F(AddGameSaveTest, RefusedUpdateToastsItsText) {
    struct Case {
        const char* name;
        uitest::Reply reply;
        const char* toast;
    } cases[] = {
        {"refused", uitest::Reply::json(R"({"status": -2, "msg": "比赛已开始"})"), "比赛已开始"},
        {"no text", uitest::Reply::json(R"({"status": 0})"), "服务器忙,请稍后再试"},
        {"empty body", uitest::Reply::json(""), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().route("PUT", api(kMatch), c.reply);
        open(editGame, 1);
        tapDone();
        settle();
        EXPECT_NE(form->serverResult(), "0");
        EXPECT_FALSE(form->serverResult().empty());
        EXPECT_TRUE(shows(c.toast ? c.toast : form->serverResult()));
        advance(3);
        EXPECT_EQ(nav->topViewController(), form.get());
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

// --- Delete -------------------------------------------------------------------------------------

TEST_F(AddGameSaveTest, DeleteConfirmsThenPopsPastTheScreenBelow) {
    struct Case {
        const char* name;
        int below;  // screens between the root and the form
        std::size_t left;
    } cases[] = {
        {"form over a hub", 2, 2},  // n = 4: to index 1
        {"form on the root", 0, 1},  // n = 2: to the root
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clear();
        open(editGame, c.below);
        ASSERT_TRUE(form->deleteButton());
        uitest::tap(*form->deleteButton());
        ASSERT_TRUE(uitest::visibleAlert());
        EXPECT_EQ(uitest::visibleAlertTitle(), "确认删除");
        EXPECT_EQ(uitest::visibleAlertMessage(), "删除后将无法恢复，是否确定？");
        EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"取消", "确认"}));
        ASSERT_TRUE(uitest::pressAlertButton("取消"));
        advance(1);
        EXPECT_TRUE(server().requests().empty());

        uitest::tap(*form->deleteButton());
        ASSERT_TRUE(uitest::pressAlertButton("确认"));
        uitest::tap(*form->deleteButton());  // during the request: no second alert
        EXPECT_FALSE(uitest::visibleAlert());
        settle();
        const auto del = sent("DELETE", kMatch);
        ASSERT_EQ(del.size(), 1u);
        EXPECT_EQ(value(del[0], "teamId"), "5");
        EXPECT_TRUE(shows("删除成功"));
        EXPECT_EQ(nav->topViewController(), form.get());
        advance(0.5);
        EXPECT_EQ(nav->viewControllers().size(), c.left);
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

TEST_F(AddGameSaveTest, DeleteRefusedForANonCaptain) {
    server().route("DELETE", api(kMatch), uitest::Reply::json(R"({"status": -1})"));
    open(editGame, 1);
    uitest::tap(*form->deleteButton());
    ASSERT_TRUE(uitest::pressAlertButton("确认"));
    settle();
    EXPECT_TRUE(shows("您不是队长,无法删除"));
    advance(1);
    EXPECT_EQ(nav->topViewController(), form.get());
}

// --- Kit history --------------------------------------------------------------------------------

TEST_F(AddGameSaveTest, SavedKitJoinsTheHistoryOnlyThroughAPicker) {
    storeCloths({"A", "B", "C"});
    open(newGame);
    typeInto(field(form->choosedClothColorView()), "D");
    tapDone();
    settle();
    EXPECT_EQ(storedCloths(), (std::vector<std::string>{"B", "C", "D"}));
    uitest::popToIndex(*nav, 0);
    advance(1);

    // Never began editing the kit field: an edit form given a kit saves without recording it.
    storeCloths({"A", "B", "C"});
    open(editGame);
    tapDone();
    settle();
    EXPECT_EQ(value(sent("PUT", kMatch).back(), "teamAColor"), "红衣");
    EXPECT_EQ(storedCloths(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(AddGameSaveTest, SentTimeTakesTheFirstTwoParts) {
    EXPECT_EQ(Form::sentTime("2015-5-9 18:30"), "2015-5-9T18:30Z");
    EXPECT_EQ(Form::sentTime("2015-05-09  18:30 extra"), "2015-05-09T18:30Z");
    EXPECT_EQ(Form::sentTime("2015-05-09"), "2015-05-09TZ");
}

}  // namespace
