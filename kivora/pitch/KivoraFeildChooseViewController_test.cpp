/*
 * Exercises the chooser by typing, tapping and pulling against canned server replies, and checks
 * the requests sent, the faces and rows shown, the records posted and the history on disk. The
 * first fixture collects the posted answers and opens choosers over a plain form, more than once
 * where a test needs the next visit. The second builds on it and begins with the upload form
 * already open. The helper enter replaces the text and waits for its search to end; tests about
 * overlap paste directly, so that they can act while a search runs.
 */
#include "kivora/pitch/KivoraFeildChooseViewController.h"

#include <gtest/gtest.h>

#include <any>

#include "base/PropertyList.h"
#include "base/WallClock.h"
#include "kit/RefreshControl.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

namespace {

using Chooser = KivoraFeildChooseViewController;
constexpr const char* kUpload = "api/v1/pitches/uploadPitch";

class GameChooserTest : public PitchScreenTest {
protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        // The game form: observes the answer, then pushes the chooser.
        form = ui::make<BaseViewController>();
        push(form);
        token = base::NotificationCenter::defaultCenter().addObserver(
            kivora::notification::kChoosedFeildNameChanged,
            [this](const base::Notification& n) { answers.push_back(std::any_cast<KRFeild>(n.object)); });
    }
    void TearDown() override {
        // The token goes first because its observer captures this. Then a running search is waited
        // for, so that no fetch is left working while the base fixture is torn down.
        token = {};
        if (chooser) runUntil([&] { return !chooser->isSearching(); });
        PitchScreenTest::TearDown();
    }
    // Called again after a pop, this makes a second chooser, which knows the first one's picks
    // only through the history file.
    void open() {
        chooser = ui::make<Chooser>();
        push(chooser);
    }
    // Writes the history file directly, past the manager. It has to come before open, because the
    // screen reads the file while it loads.
    static void seed(const std::vector<KRFeild>& records) {
        base::List list;
        for (const auto& r : records) list.emplace_back(r.toDictionary());
        ASSERT_TRUE(base::PropertyList::writeFile(KivoraFeildManager::historyPath(), base::Value(std::move(list))));
    }
    ui::TextField& field() { return chooser->searchBar()->searchField(); }
    // One change of the text to `text`, and the searches it starts answered.
    void enter(const std::string& text) {
        uitest::focus(field());
        field().setText("");
        uitest::paste(field(), text);
        settle();
    }
    void clear() {
        uitest::tapClearButton(field());
        settle();
    }
    void settle() {
        // The chooser starts a waiting search in the same call that ends the running one, so a
        // false here means that none is queued either.
        ASSERT_TRUE(runUntil([&] { return !chooser->isSearching(); }));
        drain();
    }
    bool faceShown() { return chooser->noResultIntroBackView() && chooser->noResultIntroBackView()->superview(); }
    bool listShown() { return chooser->tableView() && chooser->tableView()->superview(); }
    // -1 tells a face without a list from a list of no rows.
    int rows() { return chooser->tableView() ? chooser->tableView()->numberOfRowsInSection(0) : -1; }
    std::string rowName(int i) { return chooser->rows().at(i)->pitchName; }
    // Toasts are looked up by text in the chooser's view, so tests let time pass between cases to
    // keep an old toast from answering for a new one.
    bool toastShown(const std::string& text) { return uitest::find(*chooser->view(), text) != nullptr; }
    bool popped() { return nav().topViewController() == form.get(); }

    std::shared_ptr<BaseViewController> form;
    std::shared_ptr<Chooser> chooser;
    std::vector<KRFeild> answers;
    base::NotificationCenter::Token token;
};

TEST_F(GameChooserTest, AnEmptyHistoryShowsTheHintAndClearingASearchReturnsToIt) {
    serve(pageOf(1, 3));
    open();
    EXPECT_TRUE(chooser->searchBar()->searchField().isFirstResponder());
    EXPECT_TRUE(chooser->navigationItem().hidesBackButton());
    EXPECT_EQ(chooser->tableType(), Chooser::kHistory);
    EXPECT_FALSE(chooser->tableView());
    EXPECT_FALSE(chooser->noResultIntroLabel()->isHidden());
    EXPECT_EQ(chooser->noResultIntroLabel()->text(), "搜索或直接输入比赛场地");
    widget::writeShot(chooser->view(), "game-pitch-chooser-empty-history");

    enter("朝阳");
    EXPECT_EQ(chooser->tableType(), Chooser::kResults);
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(chooser->noResultIntroLabel()->isHidden());
    clear();
    EXPECT_EQ(chooser->tableType(), Chooser::kHistory);
    EXPECT_FALSE(chooser->tableView());
    EXPECT_FALSE(uitest::find(*chooser->view(), "P1"));
    EXPECT_FALSE(chooser->noResultIntroLabel()->isHidden());
    EXPECT_EQ(searches().size(), 1u);
}

TEST_F(GameChooserTest, ASeededHistoryListsNewestFirstAndARowAnswersWithNow) {
    {
        KivoraFeildManager m;
        // Added out of order: newest first they are 2016-05, 2015-06, 2015-01, so the emoji record
        // ends up in row 1 and "旧场" in row 2.
        m.addNewFeildToList({"1", "旧场", "2015-01-01 10:00:00"});
        m.addNewFeildToList({"3", "新场", "2016-05-01 10:00:00"});
        m.addNewFeildToList({"", "⚽场", "2015-06-01 10:00:00"});
        m.saveHistoryFeildFile();
    }
    open();
    ASSERT_TRUE(listShown());
    EXPECT_TRUE(chooser->noResultIntroLabel()->isHidden());
    ASSERT_EQ(rows(), 3);
    EXPECT_TRUE(uitest::ListDriver::findCell(*chooser->tableView(), "新场"));
    EXPECT_EQ(chooser->feildManager().getHistoryFeildAtIndex(0)->feildName, "新场");
    EXPECT_EQ(chooser->feildManager().getHistoryFeildAtIndex(2)->feildName, "旧场");
    widget::writeShot(chooser->view(), "game-pitch-chooser-history");

    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), {0, 1}));
    drain();
    EXPECT_TRUE(toastShown("活动描述中不要带表情哦"));
    EXPECT_TRUE(answers.empty());
    advance(3);
    // The refused row was stamped with the present time too, but the list is not sorted again
    // while it is open, so row 0 is still "新场".
    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), {0, 0}));
    advance(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].feildID, "3");
    EXPECT_EQ(answers[0].feildName, "新场");
    EXPECT_NE(answers[0].lastGameTime, "2016-05-01 10:00:00");
    EXPECT_TRUE(popped());
}

TEST_F(GameChooserTest, AChosenHistoryRowIsListedFirstWithItsNewTimeNextTime) {
    seed({{"3", "新场", "2016-05-01 10:00:00"}, {"1", "旧场", "2015-01-01 10:00:00"}});
    const base::Date picked = std::chrono::system_clock::from_time_t(1464768000);  // 2016-06-01 08:00 UTC
    // The expected text is formatted from the date, not written out, because the hour in it can
    // depend on the time zone of the machine.
    const std::string pickedText = getCurrentTimeTillSecond(picked);
    open();
    // The clock moves after the screen opens, so the answer must carry the time of the tap, not of
    // the opening.
    base::setNow(picked);
    ASSERT_EQ(rows(), 2);
    ASSERT_EQ(chooser->feildManager().getHistoryFeildAtIndex(1)->feildName, "旧场");
    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), {0, 1}));
    advance(1);
    ASSERT_TRUE(popped());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].feildID, "1");
    EXPECT_EQ(answers[0].lastGameTime, pickedText);

    // The first chooser wrote its history as it left. Read back, the record picked on 2016-06-01
    // comes before the one of 2016-05-01, though it was second until then.
    open();
    ASSERT_EQ(chooser->feildManager().getHistoryFeildListCount(), 2);
    const KRFeild* first = chooser->feildManager().getHistoryFeildAtIndex(0);
    EXPECT_EQ(first->feildName, "旧场");
    EXPECT_EQ(first->lastGameTime, pickedText);
    EXPECT_EQ(chooser->feildManager().getHistoryFeildAtIndex(1)->lastGameTime, "2016-05-01 10:00:00");
}

TEST_F(GameChooserTest, EachChangedTextSearchesOnceNearestFirst) {
    // The distances 5.0, 0.5 and 2.0 belong to P1, P2 and P3, so nearest first makes the rows P2,
    // P3, P1.
    serve(pitchtest::northOfOrigin({{1, 5.0}, {2, 0.5}, {3, 2.0}}));
    open();
    enter("朝阳");
    ASSERT_EQ(searches().size(), 1u);
    EXPECT_EQ(searches()[0].queryValue("keyword"), "朝阳");
    EXPECT_EQ(searches()[0].queryValue("start"), "0");
    EXPECT_EQ(searches()[0].queryValue("count"), "20");
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(rowName(0), "P2");
    EXPECT_EQ(rowName(2), "P1");
    widget::writeShot(chooser->view(), "game-pitch-chooser-results");
    enter("朝阳公园");
    EXPECT_EQ(searches().size(), 2u);
    // Blanks search nothing, and the search button refuses them and emoji.
    enter("   ");
    EXPECT_EQ(searches().size(), 2u);
    // The button's delegate method is called directly, so the refusals seen are its own and not
    // those of typing, which drops blanks without a word.
    chooser->searchBar()->setText("  ");
    chooser->searchButtonClicked(*chooser->searchBar());
    EXPECT_TRUE(toastShown("请输入场地名称"));
    chooser->searchBar()->setText("⚽");
    chooser->searchButtonClicked(*chooser->searchBar());
    EXPECT_TRUE(toastShown("活动描述中不要带表情哦"));
    EXPECT_EQ(searches().size(), 2u);
}

TEST_F(GameChooserTest, NothingFoundOffersTheTypedNameWithoutThePrefix) {
    serve(std::vector<pitchtest::Pitch>{});
    open();
    enter("无此场");
    EXPECT_EQ(chooser->tableType(), Chooser::kNothingFound);
    ASSERT_TRUE(faceShown());
    EXPECT_EQ(chooser->newTeamLabel()->text(), "添加场地：无此场");
    struct Case {
        const char* typed;
        const char* toast;
    };
    // The label puts the prefix before the typed text. Typing the prefix itself gives it twice,
    // and with both taken out no name is left. An emoji name is searched for like any other text
    // and refused only when the label is tapped.
    for (const Case& c : {Case{"添加场地：", "请输入场地名称"}, Case{"⚽球场", "活动描述中不要带表情哦"}}) {
        enter(c.typed);
        ASSERT_TRUE(faceShown());
        uitest::tap(*chooser->newTeamLabel());
        drain();
        EXPECT_TRUE(toastShown(c.toast)) << c.typed;
        EXPECT_TRUE(answers.empty());
        advance(3);
    }
    enter("甲添加场地：乙");
    uitest::tap(*chooser->newTeamLabel());
    advance(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].feildID, "");
    EXPECT_EQ(answers[0].feildName, "甲乙");
    EXPECT_TRUE(popped());

    // The same typed name twice gives two records.
    open();
    enter("甲乙");
    uitest::tap(*chooser->newTeamLabel());
    advance(1);
    open();
    // Both records have an empty id, and the history does not merge them for that, while an equal
    // id from the server is listed once.
    EXPECT_EQ(chooser->feildManager().getHistoryFeildListCount(), 2);
}

TEST_F(GameChooserTest, AResultIsAddedOnceAndAnEmojiNameIsRefusedAfterwards) {
    seed({{"2", "P2", "2015-01-01 10:00:00"}});
    serve(std::vector<pitchtest::Pitch>{{2, "P2", 39.91, 116.4}, {5, "⚽场", 39.92, 116.4}});
    open();
    enter("P");
    ASSERT_EQ(rows(), 2);
    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), {0, 1}));
    drain();
    EXPECT_TRUE(toastShown("活动描述中不要带表情哦"));
    EXPECT_TRUE(answers.empty());
    ASSERT_EQ(chooser->feildManager().getHistoryFeildListCount(), 2);
    // The refused pitch is in the history all the same. It has the newest time yet stands at index
    // 1, because the open list is not sorted again.
    EXPECT_EQ(chooser->feildManager().getHistoryFeildAtIndex(1)->feildName, "⚽场");
    advance(3);
    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableView(), {0, 0}));
    advance(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].feildID, "2");
    // The answer carries the time of this pick, while the record with id "2" already in the
    // history keeps its 2015 time. After reopening it therefore comes second, behind the emoji
    // record stamped just now.
    EXPECT_NE(answers[0].lastGameTime, "2015-01-01 10:00:00");
    open();
    ASSERT_EQ(chooser->feildManager().getHistoryFeildListCount(), 2);
    EXPECT_EQ(chooser->feildManager().getHistoryFeildAtIndex(1)->lastGameTime, "2015-01-01 10:00:00");
}

TEST_F(GameChooserTest, PullUpLoadsPageTwoThenTheEndOnceWithoutAPullUpControl) {
    serve(pageOf(1, 20));
    open();
    enter("球场");
    ASSERT_EQ(rows(), 20);
    // A page of 5 out of 20 does not end the list; the footer stays until a page comes back empty.
    serve(pageOf(100, 5));
    chooser->pullUpControl()->beginRefreshing();
    settle();
    EXPECT_EQ(searches().back().queryValue("start"), "20");
    EXPECT_EQ(rows(), 25);
    serve(std::vector<pitchtest::Pitch>{});
    chooser->pullUpControl()->beginRefreshing();
    settle();
    // One toast and no footer: the end is told once, and the list cannot be pulled up again.
    // Pull-down stays for a fresh search.
    EXPECT_EQ(uitest::findAll(*chooser->view(), "场地加载完成").size(), 1u);
    EXPECT_FALSE(chooser->pullUpControl());
    EXPECT_TRUE(uitest::findAllOfType<kit::LoadMoreFooter>(*chooser->tableView()).empty());
    EXPECT_FALSE(uitest::findAllOfType<kit::RefreshHeader>(*chooser->tableView()).empty());
    EXPECT_EQ(rows(), 25);
    // The page that came back empty is the one asked again.
    EXPECT_EQ(chooser->feildManager().pageNum(), 2);
}

TEST_F(GameChooserTest, AFailedSearchShowsItsTextAndKeepsTheLastRows) {
    serve(pageOf(1, 3));
    open();
    enter("朝阳");
    ASSERT_EQ(rows(), 3);
    // 200,001 well-formed entries: a reply of this size has to fail as a whole, not fill the list.
    std::string huge = R"({"status":0,"datas":[)";
    for (int i = 0; i < 200000; ++i) huge += R"({"pitchId":1},)";
    huge += R"({"pitchId":1}]})";
    struct Case {
        const char* what;
        uitest::Reply reply;
    };
    const std::vector<Case> cases = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})")},
        {"not json", uitest::Reply::json("<html>oops</html>")},
        {"no wrapper", uitest::Reply::json(R"([1,2])")},
        {"wrong types", uitest::Reply::json(R"({"status":0,"datas":[{"pitchId":"x","pitchName":7}]})")},
        {"dropped", uitest::Reply::dropped()},
        {"huge", uitest::Reply::json(huge)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.reply);
        // The number makes each keyword new, because a text equal to the last one searched starts
        // no search.
        enter("朝阳" + std::to_string(++n));
        EXPECT_NE(chooser->serverResult(), "0");
        EXPECT_FALSE(chooser->serverResult().empty());
        EXPECT_TRUE(toastShown(chooser->serverResult()));
        // The rows still come from the first search, through all six failures. Each new text
        // builds a new list with its own footer, so the missing footer is proved anew for each
        // case.
        EXPECT_EQ(rows(), 3);
        EXPECT_FALSE(chooser->pullUpControl());
        EXPECT_TRUE(chooser->pullDownControl());
        advance(3);
    }
}

TEST_F(GameChooserTest, OverlappingSearchesRunOneAtATimeAndTheLatestKeywordWins) {
    auto slow = uitest::Reply::json(pitchtest::listReply(pageOf(1, 4)));
    slow.delay = std::chrono::milliseconds(300);
    serve(slow);
    open();
    uitest::focus(field());
    uitest::paste(field(), "A");
    ASSERT_TRUE(runUntil([&] { return searches().size() == 1; }));
    // From here on other replies are served: rows from P50 can only belong to a later request, and
    // four rows would be the superseded page.
    serve(pageOf(50, 2));
    uitest::paste(field(), "B");
    uitest::paste(field(), "C");
    bool overlapped = false;
    ASSERT_TRUE(runUntil([&] {
        // A third request would mean that "AB" was sent too, instead of being replaced while it
        // waited.
        if (chooser->isSearching() && searches().size() > 2) overlapped = true;
        return !chooser->isSearching() && searches().size() >= 2;
    }));
    drain();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(searches().size(), 2u);
    EXPECT_EQ(searches()[1].queryValue("keyword"), "ABC");
    ASSERT_EQ(rows(), 2);
    EXPECT_EQ(rowName(0), "P50");
}

// A pull-up made while a new search runs is refused: when that search fails, no page of the new
// keyword goes under the rows of the old one.
TEST_F(GameChooserTest, APullUpDuringASearchThatFailsAddsNothing) {
    serve(pageOf(1, 20));
    open();
    enter("朝阳");
    ASSERT_EQ(rows(), 20);
    auto slow = uitest::Reply::json("<html>500</html>", 500);
    slow.delay = std::chrono::milliseconds(1000);
    // The next search fails slowly; a page asked after it would come.
    serve(pageOf(100, 20));
    // This route answers one request, the failing one. After it the 20 rows served above would
    // come, so a pull-up let through would show in the list and in the number of requests.
    server().routeOnce("GET", api(kSearch), slow);
    uitest::paste(field(), "公园");
    drain();  // the pull-down's action: the search goes out and waits for its answer
    ASSERT_TRUE(chooser->isSearching());
    ASSERT_TRUE(chooser->pullUpControl());
    chooser->pullUpControl()->beginRefreshing();
    drain();
    EXPECT_FALSE(chooser->pullUpControl()->isRefreshing()) << "refused at once";
    settle();
    EXPECT_EQ(searches().size(), 2u);
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(rowName(0), "P1");
    EXPECT_TRUE(toastShown(chooser->serverResult()));
    EXPECT_TRUE(chooser->feildManager().loader().failed());
}

TEST_F(GameChooserTest, CancelAndTheEdgeSwipePostNothingAndTheHistoryIsWritten) {
    // The name holds characters that XML has to escape, so a loss on the way through the file
    // would show.
    seed({{"9", "<&> 工体", "2015-01-01 10:00:00"}});
    open();
    // The chooser already holds the history, so with the file deleted its return proves that
    // leaving the screen wrote it.
    std::filesystem::remove(KivoraFeildManager::historyPath());
    uitest::tap(chooser->searchBar()->cancelButton());
    advance(1);
    EXPECT_TRUE(popped());
    EXPECT_TRUE(answers.empty());
    KivoraFeildManager m;
    m.readHistroyFeild();
    ASSERT_EQ(m.getHistoryFeildListCount(), 1);
    EXPECT_EQ(m.getHistoryFeildAtIndex(0)->feildName, "<&> 工体");

    // The edge swipe's own action (the driver's drag does not reach the base screen's recogniser
    // in this fixture, not even for a plain screen).
    open();
    chooser->screen();
    advance(1);
    EXPECT_TRUE(popped());
    EXPECT_TRUE(answers.empty());

    open();
    std::filesystem::remove(KivoraFeildManager::historyPath());
    base::NotificationCenter::defaultCenter().post(ui::Application::kWillResignActiveNotification,
                                                   &ui::Application::shared());
    // Checked without letting the main loop run: the observer writes the file within the post
    // itself.
    EXPECT_TRUE(std::filesystem::exists(KivoraFeildManager::historyPath()));
}

// Starts where the nothing-found face has opened the form. formView is a second owner of the form,
// so a test can still look at it after the chooser has let it go.
class GameChooserUploadTest : public GameChooserTest {
protected:
    void SetUp() override {
        GameChooserTest::SetUp();
        signIn();
        serve(std::vector<pitchtest::Pitch>{});
        open();
        enter("无此场");
        ASSERT_TRUE(faceShown());
        uitest::tap(chooser->noPitchPrompt()->uploadButton());
        ASSERT_TRUE(chooser->alphaView());
        formView = chooser->alphaView();
    }
    void fill(const std::string& name, const std::string& address) {
        formView->addtextField1().setText(name);
        formView->addtextField3().setText(address);
    }
    std::vector<uitest::RecordedRequest> uploads() { return requestsTo(kUpload); }
    std::shared_ptr<PitchUploadForm> formView;
};

TEST_F(GameChooserUploadTest, ChecksFieldsAndReplies) {
    EXPECT_TRUE(chooser->searchBar()->isHidden());
    // The hidden search bar gave its focus up: no keyboard over the form.
    EXPECT_FALSE(field().isFirstResponder());
    EXPECT_FALSE(ui::TextInput::isKeyboardVisible());
    EXPECT_DOUBLE_EQ(formView->frame().y(), 0);
    widget::writeShot(chooser->view(), "game-pitch-chooser-nothing-found-upload");
    // With both fields empty only the name is asked for; the address is checked once a name is
    // there.
    for (auto [name, address, toast] : {std::tuple{"", "", "请输入场地名称"}, std::tuple{"新场", "", "请输入场地位置"}}) {
        fill(name, address);
        uitest::tap(formView->confirmButton());
        EXPECT_TRUE(toastShown(toast)) << toast;
        if (std::string(toast) == "请输入场地名称") { EXPECT_FALSE(toastShown("请输入场地位置")); }
        advance(3);
    }
    EXPECT_TRUE(uploads().empty());
    struct Case {
        const char* what;
        uitest::Reply reply;
        const char* toast;
    };
    // Four failures share one text. A status that is neither success nor refusal, here 3, shows no
    // failure text, and in all five cases the form stays open with its input.
    const std::vector<Case> cases = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"x"})"), "上传失败"},
        {"dropped", uitest::Reply::dropped(), "上传失败"},
        {"not json", uitest::Reply::json("not json"), "上传失败"},
        {"server error page", uitest::Reply::json("<html>500</html>", 500), "上传失败"},
        {"other status", uitest::Reply::json(R"({"status":3})"), nullptr},
    };
    // Three spaces count as a name here: the form lets them through to the server, unlike the
    // search button, which refuses blanks.
    fill("   ", "朝阳公园南路1号");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().route("POST", api(kUpload), c.reply);
        uitest::tap(formView->confirmButton());
        drain();
        if (c.toast) { EXPECT_TRUE(toastShown(c.toast)); }
        else EXPECT_FALSE(toastShown("上传失败"));
        EXPECT_FALSE(uitest::visibleAlert());
        EXPECT_EQ(formView->addtextField1().text(), "   ");
        EXPECT_TRUE(formView->superview());
        advance(3);
    }
    const auto sent = uploads().back();
    std::vector<std::string> keys;
    // The filter drops whatever else the request carries. userId is in the filter but not in the
    // expected list, so the test also fails if it is sent.
    for (const auto& [k, v] : sent.form)
        if (k == "name" || k == "location" || k == "telphone" || k == "price" || k == "des" || k == "uploaderTel" ||
            k == "uploaderSeat" || k == "userId")
            keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "location", "telphone", "price", "des", "uploaderTel",
                                              "uploaderSeat"}));
    for (const char* empty : {"telphone", "price", "des", "uploaderTel", "uploaderSeat"})
        EXPECT_EQ(sent.formValue(empty), "") << empty;
    EXPECT_EQ(sent.formValue("name"), "   ");

    // Placeholders follow typing; reopening starts empty; "取消" sends nothing.
    uitest::type(formView->priceTextView(), "300元");
    EXPECT_DOUBLE_EQ(formView->placeHolderLabel().alpha(), 0);
    EXPECT_DOUBLE_EQ(formView->placeHolderLabel1().alpha(), 1);
    uitest::tap(formView->cancelButton());
    EXPECT_FALSE(chooser->alphaView());
    uitest::tap(chooser->noPitchPrompt()->uploadButton());
    ASSERT_TRUE(chooser->alphaView());
    // formView still keeps the old form alive, so its address cannot be used again and a different
    // pointer does mean a new form.
    ASSERT_NE(chooser->alphaView(), formView);
    formView = chooser->alphaView();
    EXPECT_EQ(formView->addtextField1().text(), "");
    EXPECT_DOUBLE_EQ(formView->placeHolderLabel().alpha(), 1);
    const auto before = uploads().size();
    uitest::tap(formView->cancelButton());
    EXPECT_EQ(uploads().size(), before);
    EXPECT_FALSE(chooser->alphaView());
    EXPECT_FALSE(chooser->searchBar()->isHidden());
}

TEST_F(GameChooserUploadTest, ASuccessAnswersTheUploadedNameUnlessItHoldsAnEmoji) {
    server().route("POST", api(kUpload), uitest::Reply::json(R"({"status":0})"));
    // The form uploads an emoji name without refusing it; the chooser judges the name only after
    // the success alert is closed, then shows the toast and stays open with no answer.
    fill("⚽新场", "路1号");
    uitest::tap(formView->confirmButton());
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "场地上传成功，凯沃将尽快审核添加");
    uitest::pressAlertButton("确定");
    advance(1);
    EXPECT_TRUE(toastShown("活动描述中不要带表情哦"));
    EXPECT_FALSE(chooser->searchBar()->isHidden());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(popped());

    advance(3);
    uitest::tap(chooser->noPitchPrompt()->uploadButton());
    ASSERT_TRUE(chooser->alphaView());
    formView = chooser->alphaView();
    fill("新场", "路1号");
    uitest::tap(formView->confirmButton());
    drain();
    uitest::pressAlertButton("确定");
    advance(1);
    ASSERT_EQ(answers.size(), 1u);
    // The upload gives no pitch id, so the answer goes out with an empty one.
    EXPECT_EQ(answers[0].feildID, "");
    EXPECT_EQ(answers[0].feildName, "新场");
    EXPECT_TRUE(popped());
}

}  // namespace
