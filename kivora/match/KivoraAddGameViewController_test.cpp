/*
 * Drives the add and edit match form through a navigation stack in a window, with simulated taps,
 * focus, typing and alerts, and checks row titles, stored strings and observer counts. A test sets
 * the role in the user defaults, then calls open(), which fills the form's public fields before
 * pushing it. Chooser tests tap a row, answer through the shared notification center, either by a
 * direct post or by the chooser's own save, and return with back(), after which the rows must show
 * the kept values. The defaults, the notification center and the kit history file outlive a single
 * form, so role and history are set before the form that reads them opens.
 */
#include "kivora/match/KivoraAddGameViewController.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/DateFormatter.h"
#include "base/NotificationCenter.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraListView.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraColothChooseView.h"
#include "kivora/match/KivoraDateChooseViewController.h"
#include "kivora/match/KivoraOpponentChooseViewController.h"
#include "kivora/model/KRTeam.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/pitch/KRFeild.h"
#include "kivora/pitch/KivoraFeildChooseViewController.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

namespace {

using Form = KivoraAddGameViewController;
namespace note = kivora::notification;

// allObservers() sums over this list, so a chooser that answers under another name has to be added
// here or its observer goes uncounted.
const char* const kChooserNames[] = {note::kChoosedTimeChanged, note::kSignUpEndTimeChanged,
                                     note::kChoosedFeildNameChanged, note::kChoosedTeamNameChanged};

// Counts on the default center, which is shared, so an observer left behind by another form under
// the same name would be counted too.
std::size_t observers(const char* name) { return base::NotificationCenter::defaultCenter().observerCount(name); }
// Used beside observers(name): when that gives 1 and this sum is also 1, none of the other listed
// names is being observed.
std::size_t allObservers() {
    std::size_t n = 0;
    for (const char* name : kChooserNames) n += observers(name);
    return n;
}
// Formatting drops the seconds, so two dates compare equal as text when they fall in the same
// minute.
std::string minute(base::Date d) { return base::DateFormatter("yyyy-MM-dd HH:mm").format(d); }

class AddGameFormTest : public NetTestFixture {
protected:
    // The navigation controller starts with a plain root controller. That leaves something under
    // the form, so popToIndex(*nav, 0) can remove it and the next case can push a new one.
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(7, "tk")->save();
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        // An empty kit history unless a test writes one.
        storeCloths({});
    }
    // An alert can still be up when a test stops at a failed assertion, so it is pressed away
    // first. The form, stack and window are then released before time is advanced and drained, and
    // the base fixture goes last, mirroring SetUp.
    void TearDown() override {
        if (visibleAlert()) uitest::pressAlertButton(0);
        form.reset();
        nav.reset();
        window.reset();
        advance(3);
        drain();
        NetTestFixture::TearDown();
    }
    // The uitest:: prefix is needed: inside the class the bare name would find this member and not
    // the driver's function.
    static bool visibleAlert() { return uitest::visibleAlert() != nullptr; }
    // The role is kept as the text "1" or "0", not as a boolean. Call this before open(), as the
    // tests do, so the form finds the role when it is built.
    static void leader(bool isLeader) { base::UserDefaults::standard().setString("isCaptain", isLeader ? "1" : "0"); }
    // A failed ASSERT returns from this helper and not from its caller; the test is marked failed
    // but runs on. The same goes for open(), back(), tab() and the lambdas below.
    static void storeCloths(const std::vector<std::string>& texts) {
        ASSERT_TRUE(base::PropertyList::writeFile(KivoraColothChooseView::historyPath(),
                                                  base::Value(base::List(texts.begin(), texts.end()))));
    }

    // The entry callback runs between construction and push, standing in for the screen that opens
    // the form: whatever it sets is there before the form goes on screen. Assigning form drops the
    // fixture's hold on the previous one, so loops pop that one from the stack first.
    void open(const std::function<void(Form&)>& entry = {}) {
        form = ui::make<Form>();
        if (entry) entry(*form);
        uitest::push(*nav, form);
        advance(1);
    }
    // A row object may exist without being shown, for instance after a tab switch, so existence is
    // not enough: the row must be a direct child of the scroll view. Its scroll position is not
    // considered.
    bool onScreen(const std::shared_ptr<KivoraListView>& row) {
        return row && form->scrollView() && row->superview() == form->scrollView().get();
    }
    // The marker text turns a missing row into a readable mismatch instead of a null dereference.
    static std::string title(const std::shared_ptr<KivoraListView>& row) {
        return row && row->titleLabel() ? row->titleLabel()->text() : "(no row)";
    }
    // The row and its text field must exist, as neither is checked. The reference belongs to the
    // row passed in, so fetch it again after a tab switch or a return from a chooser, which build
    // the rows anew.
    static ui::TextField& field(const std::shared_ptr<KivoraListView>& row) { return *row->titleTF(); }
    // Needs the game rows, since the notes view is dereferenced unchecked.
    ui::TextView& notes() { return *form->gameDesView()->desTF(); }
    // Back from a pushed chooser to the form, which rebuilds.
    void back() {
        // The pop is conditional because the form may already be on top again by the time this is
        // called, and a second pop would remove the form itself.
        if (nav->topViewController() != form.get()) uitest::pop(*nav);
        advance(1);
        ASSERT_EQ(nav->topViewController(), form.get());
    }
    // Needs a form that has the tab strip, which the opener cases expect for a captain's new match
    // but not for a member or an edit.
    void tab(int tag) {
        ui::Button* button = nullptr;
        for (auto* b : uitest::findAllOfType<ui::Button>(*form->indicator()))
            if (b->tag() == tag) button = b;
        ASSERT_TRUE(button);
        // Comparing the result with the button makes the test fail if the tap landed on another
        // view.
        ASSERT_EQ(uitest::tap(*button), button);
        advance(0.2);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Form> form;
};

// --- Openers ------------------------------------------------------------------------------------

TEST_F(AddGameFormTest, EachOpenerGivesTheTitleByRoleAndTheRowsByType) {
    // Role and type act separately. The member given type 0 gets the activity title 新建活动 yet the
    // game rows, and no tabs. The opener text also serves as the trace and as the key for the
    // extra checks in the loop.
    struct Case {
        const char* opener;
        bool leader;
        std::function<void(Form&)> entry;
        const char* title;
        bool tabs;
        bool gameRows;
        bool deleteButton;
    } cases[] = {
        {"home add button, captain", true, [](Form& f) { f.currentViewType = 0, f.isCaptian = true; }, "新建日程", true,
         true, false},
        {"home add button, member", false, [](Form& f) { f.currentViewType = 1; }, "新建活动", false, false, false},
        {"member given a game", false, [](Form& f) { f.currentViewType = 0; }, "新建活动", false, true, false},
        {"pitch calendar, captain", true,
         [](Form& f) { f.choosedFeildID = "12", f.choosedFeildName = "朝阳公园球场"; }, "新建日程", true, true, false},
        {"hub edit, game", true,
         [](Form& f) {
             // Both edit cases set choosedMatchID and the other cases leave it unset; they are
             // also the ones that expect an editing page, an 编辑 title and a delete button.
             f.choosedTime = "2015-05-09 18:30", f.signUpEndingTime = "2015-05-08 20:00", f.choosedFeildID = "12",
             f.choosedFeildName = "朝阳公园球场", f.choosedOpponentID = "31", f.choosedOpponnentNname = "青松联队",
             f.matchDescription = "带水", f.choosedMatchID = "88", f.choosedClothDescription = "红衣",
             f.matchTitle = "友谊赛", f.upperMemberLimit = "0", f.currentViewType = 0;
         },
         "编辑日程", false, true, true},
        {"hub edit, activity of a member", false,
         [](Form& f) { f.choosedMatchID = "89", f.matchDescription = "训练", f.currentViewType = 1; }, "编辑活动", false,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        leader(c.leader);
        open(c.entry);
        EXPECT_EQ(form->title(), c.title);
        EXPECT_EQ(form->isEditingPage(), c.deleteButton);
        EXPECT_EQ(form->indicator() != nullptr, c.tabs);
        EXPECT_EQ(onScreen(form->matchTitleView()), c.gameRows);
        EXPECT_EQ(onScreen(form->gameDesView()), c.gameRows);
        // The two row sets exclude each other: the activity title row is expected exactly when the
        // game rows are absent.
        EXPECT_EQ(onScreen(form->activityTitleView()), !c.gameRows);
        // The delete button hangs on the form's own view, not in the scroll view with the rows, so
        // onScreen() would not find it.
        EXPECT_EQ(form->deleteButton() && form->deleteButton()->superview() == form->view().get(), c.deleteButton);
        auto done = form->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->title(), "完成");
        EXPECT_TRUE(uitest::tapBarButton(*nav, *done));
        // The conversion to std::string makes this compare text; two plain char pointers would
        // compare addresses.
        if (std::string(c.opener) == "hub edit, game") {
            EXPECT_EQ(field(form->upperLimitView()).text(), "0");
            EXPECT_EQ(field(form->matchTitleView()).text(), "友谊赛");
            EXPECT_EQ(field(form->choosedClothColorView()).text(), "红衣");
            EXPECT_EQ(title(form->chooseFeildView()), "朝阳公园球场");
            EXPECT_EQ(title(form->chooseOpponentView()), "青松联队");
            // The weekday is not part of the given text "2015-05-08 20:00"; it is worked out from
            // the date, a Friday, while the padded 05 and 08 are kept as given.
            EXPECT_EQ(title(form->signUpEndTimeView()), "2015年05月08日（周五） - 20:00");
            EXPECT_EQ(notes().text(), "带水");
            widget::writeShot(nav->view(), "add-game-edit-form");
        }
        if (std::string(c.opener) == "pitch calendar, captain") {
            EXPECT_EQ(title(form->chooseFeildView()), "朝阳公园球场");
            // This opener passes a pitch but no time, so one row shows a value while the other
            // still shows its caption.
            EXPECT_EQ(title(form->chooseTimeView()), "比赛时间（必填）");
            EXPECT_EQ(notes().text(), "注意事项");
            widget::writeShot(nav->view(), "add-game-new-game-form");
        }
        if (std::string(c.opener) == "home add button, member") {
            EXPECT_EQ(title(form->chooseFeildView()), "地点（选填）");
            widget::writeShot(nav->view(), "add-game-activity-form");
        }
        // Returns to the plain root so that the next case does not stack its form on this one.
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

TEST_F(AddGameFormTest, BadEntryValuesBuildTheFormAsGiven) {
    leader(true);
    open([](Form& f) {
        f.choosedTime = "明天 晚上";
        f.signUpEndingTime = "2015-13-40 25:99";
        f.upperMemberLimit = "-5";
        f.choosedOpponnentNname = "⚽️队";
    });
    // The text is split, not validated. "明天 晚上" has no dash, so 明天 fills the year and month and
    // day stay empty; 晚上 has no colon, so it becomes the hour and the minute stays empty. With no
    // date parsed, the brackets hold 周 without a day.
    EXPECT_EQ(title(form->chooseTimeView()), "明天年月日（周） - 晚上:");
    EXPECT_FALSE(form->selectdDate());
    // Here the parts are all present and are shown although month 13 and hour 25 do not exist. The
    // failed parse shows in the empty weekday and the unset date.
    EXPECT_EQ(title(form->signUpEndTimeView()), "2015年13月40日（周） - 25:99");
    EXPECT_FALSE(form->signUpLimitDate());
    EXPECT_EQ(field(form->upperLimitView()).text(), "-5");
    EXPECT_EQ(title(form->chooseOpponentView()), "⚽️队");

    // A place with an emoji on the activity form: a toast and no rows at all.
    form->choosedFeildName = "球场😀";
    // The pitch name was changed on a form already on screen, so it takes the rebuild caused by
    // the tab switch to act on it. The emoji in the opponent's name above did not stop the game
    // form from building.
    tab(Form::kActivityTabTag);
    EXPECT_TRUE(uitest::find(*form->view(), "地点中不要带表情哦"));
    // Other subviews may remain in the scroll view; what counts is that no row is among them.
    EXPECT_TRUE(form->scrollView()->subviews().empty() ||
                !uitest::findOfType<KivoraListView>(*form->scrollView()));
}

// --- Time texts ---------------------------------------------------------------------------------

TEST_F(AddGameFormTest, TimeRowsKeepTheChoosersPartsAndPresetTheChooser) {
    // The member pointer lets one body read and write either time field. The row comes from a
    // function, not a stored pointer, because returning from the chooser builds the rows again.
    struct Case {
        const char* row;
        std::function<std::shared_ptr<KivoraListView>(Form&)> view;
        std::string Form::*time;
        const char* name;
    } cases[] = {
        {"start", [](Form& f) { return f.chooseTimeView(); }, &Form::choosedTime, note::kChoosedTimeChanged},
        {"deadline", [](Form& f) { return f.signUpEndTimeView(); }, &Form::signUpEndingTime,
         note::kSignUpEndTimeChanged},
    };
    leader(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        open([&](Form& f) { f.*c.time = "2015-05-09 18:30"; });
        EXPECT_EQ(title(c.view(*form)), "2015年05月09日（周六） - 18:30");

        // Tapping the row starts a single observation under that row's name. Saving must end it
        // before back() runs, which is why the zero count is checked in between.
        const auto chooseAndSave = [&] {
            uitest::tap(*c.view(*form));
            advance(1);
            auto* chooser = dynamic_cast<KivoraDateChooseViewController*>(nav->topViewController());
            ASSERT_TRUE(chooser);
            EXPECT_EQ(chooser->notificationName(), c.name);
            EXPECT_EQ(observers(c.name), 1u);
            EXPECT_EQ(allObservers(), 1u);
            EXPECT_EQ(minute(chooser->presentDate()), "2015-05-09 18:30");
            EXPECT_EQ(chooser->presentTime(), "18:30");
            chooser->saveClicked();
            EXPECT_EQ(allObservers(), 0u);
            back();
        };
        chooseAndSave();
        // Saving without touching the chooser still rewrites the text: "2015-05-09 18:30" comes
        // back as "2015-5-9 18:30", and the title repeats the parts without padding.
        EXPECT_EQ((*form).*c.time, "2015-5-9 18:30");
        EXPECT_EQ(title(c.view(*form)), "2015年5月9日（周六） - 18:30");
        // The unpadded text must still parse, or the row would lose its weekday and the form its
        // date.
        ASSERT_TRUE(c.row == std::string("start") ? form->selectdDate() : form->signUpLimitDate());
        // Reopened on the unpadded text it is preset the same.
        chooseAndSave();
        EXPECT_EQ((*form).*c.time, "2015-5-9 18:30");
        uitest::popToIndex(*nav, 0);
        advance(1);
    }
}

TEST_F(AddGameFormTest, TimeTextsSplitIntoTheirParts) {
    EXPECT_EQ(Form::storedTime("2015-5-9 18:30"), "2015-5-9 18:30");
    // The separators are written even when the time is missing, so a bare date ends in a space and
    // a colon.
    EXPECT_EQ(Form::storedTime("2015-5-9"), "2015-5-9 :");
    std::optional<base::Date> parsed;
    // A leap day checks that the weekday comes from a real calendar date; 29 February 2016 was a
    // Monday. The parsed date is handed back through the second argument.
    EXPECT_EQ(Form::timeTitle("2016-02-29 09:00", parsed), "2016年02月29日（周一） - 09:00");
    EXPECT_TRUE(parsed);
}

// --- Choosers -----------------------------------------------------------------------------------

TEST_F(AddGameFormTest, PitchAndOpponentAnswersRetitleTheirRowsOnce) {
    leader(true);
    open();
    uitest::tap(*form->chooseFeildView());
    advance(1);
    ASSERT_TRUE(dynamic_cast<KivoraFeildChooseViewController*>(nav->topViewController()));
    EXPECT_EQ(observers(note::kChoosedFeildNameChanged), 1u);
    EXPECT_EQ(allObservers(), 1u);
    auto& center = base::NotificationCenter::defaultCenter();
    // Posting directly stands in for picking a pitch, and the chooser stays on top meanwhile. The
    // first answer ends the observation, so the second, with id 32, finds no listener and the row
    // keeps 工体球场.
    center.post(note::kChoosedFeildNameChanged, KRFeild{"31", "工体球场", std::nullopt});
    EXPECT_EQ(allObservers(), 0u);
    center.post(note::kChoosedFeildNameChanged, KRFeild{"32", "别的球场", std::nullopt});
    // Checked before back(), so the row must be retitled at once and not just by the later
    // rebuild; the same check after back() covers the rebuild.
    EXPECT_EQ(title(form->chooseFeildView()), "工体球场");
    EXPECT_EQ(form->choosedFeildID, "31");
    EXPECT_EQ(form->choosedFeildName, "工体球场");
    back();
    EXPECT_EQ(title(form->chooseFeildView()), "工体球场");

    uitest::tap(*form->chooseOpponentView());
    advance(1);
    ASSERT_TRUE(dynamic_cast<KivoraOpponentChooseViewController*>(nav->topViewController()));
    EXPECT_EQ(observers(note::kChoosedTeamNameChanged), 1u);
    EXPECT_EQ(allObservers(), 1u);
    // As with the pitch, the second post must change nothing. Name, id and image are checked
    // together because they have to come from the same team.
    center.post(note::kChoosedTeamNameChanged, KRTeam{"77", "青松联队", "team/77.png", ""});
    center.post(note::kChoosedTeamNameChanged, KRTeam{"78", "别队", "", ""});
    EXPECT_EQ(title(form->chooseOpponentView()), "青松联队");
    EXPECT_EQ(form->choosedOpponnentNname, "青松联队");
    EXPECT_EQ(form->choosedOpponentID, "77");
    EXPECT_EQ(form->choosedOpponentTeamImage, "team/77.png");
    EXPECT_EQ(allObservers(), 0u);
    back();
}

TEST_F(AddGameFormTest, AnswerOfTheWrongKindIsIgnoredAndStillEndsTheObservation) {
    leader(true);
    // A preset opponent makes an ignored answer distinguishable from one that clears the value;
    // pitch and time start empty and must stay so.
    open([](Form& f) { f.choosedOpponnentNname = "旧对手"; });
    auto& center = base::NotificationCenter::defaultCenter();
    // The payloads cover a plain string, an empty any, a team sent as a pitch, and a dictionary
    // whose date is the number 5. Each must be turned down by its type without an exception
    // reaching the test.
    struct Case {
        const char* name;
        std::any object;
    } cases[] = {
        {note::kChoosedTeamNameChanged, std::string("青松联队")},
        {note::kChoosedTeamNameChanged, std::any()},
        {note::kChoosedFeildNameChanged, KRTeam{"1", "队", "", ""}},
        {note::kChoosedTimeChanged, base::Dictionary{{"date", base::Value(5)}}},
        {note::kChoosedTimeChanged, std::string("2015-5-9 18:30")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // Taps the row that starts the observation for this name. A name that is neither time nor
        // pitch falls through to the opponent row, so a case with another name needs its own
        // branch.
        uitest::tap(name == note::kChoosedTimeChanged        ? *form->chooseTimeView()
                    : name == note::kChoosedFeildNameChanged ? *form->chooseFeildView()
                                                             : *form->chooseOpponentView());
        advance(1);
        ASSERT_EQ(observers(c.name), 1u);
        center.post(c.name, c.object);
        // A rejected answer uses up the observation just as a good one does; otherwise the next
        // case would count two observers.
        EXPECT_EQ(allObservers(), 0u);
        back();
        EXPECT_EQ(form->choosedOpponnentNname, "旧对手");
        EXPECT_EQ(title(form->chooseOpponentView()), "旧对手");
        EXPECT_EQ(form->choosedFeildName, "");
        EXPECT_EQ(form->choosedTime, "");
    }
}

TEST_F(AddGameFormTest, TypedTextSurvivesATripToAChooser) {
    leader(true);
    open();
    ASSERT_TRUE(uitest::focus(notes()));
    ASSERT_TRUE(uitest::paste(notes(), "带好球鞋"));
    ASSERT_TRUE(uitest::focus(field(form->matchTitleView())));
    ASSERT_TRUE(uitest::paste(field(form->matchTitleView()), "友谊赛"));
    // The title field is still being edited when the row is tapped, so its text must be kept
    // without an explicit end of editing.
    uitest::tap(*form->chooseOpponentView());
    advance(1);
    back();
    EXPECT_EQ(notes().text(), "带好球鞋");
    EXPECT_EQ(field(form->matchTitleView()).text(), "友谊赛");

    // The activity description is the match's one description.
    tab(Form::kActivityTabTag);
    auto& description = field(form->activityTitleView());
    EXPECT_EQ(description.text(), "带好球鞋");
    ASSERT_TRUE(uitest::focus(description));
    // The paste goes in after the existing text, which is why the expected value is the two parts
    // joined.
    ASSERT_TRUE(uitest::paste(description, "，周六训练"));
    uitest::tap(*form->chooseFeildView());
    advance(1);
    back();
    // Fetched anew because description refers to the field of the row that existed before the
    // trip.
    EXPECT_EQ(field(form->activityTitleView()).text(), "带好球鞋，周六训练");
    EXPECT_EQ(form->activityDescStr(), "带好球鞋，周六训练");
}

// --- Notes --------------------------------------------------------------------------------------

TEST_F(AddGameFormTest, NotesPlaceholderIsNeverStored) {
    leader(true);
    open();
    // The placeholder is real text in the view, so text() returns it. The checks on
    // matchDescription make sure it does not leak into the stored value.
    EXPECT_EQ(notes().text(), "注意事项");
    EXPECT_EQ(notes().textColor(), Form::kPlaceholderColor);
    ASSERT_TRUE(uitest::focus(notes()));
    EXPECT_EQ(notes().text(), "");
    EXPECT_EQ(notes().textColor(), ui::Color::white());
    ASSERT_TRUE(uitest::endEditing(notes()));
    EXPECT_EQ(notes().text(), "注意事项");
    EXPECT_EQ(form->matchDescription, "");

    ASSERT_TRUE(uitest::focus(notes()));
    ASSERT_TRUE(uitest::type(notes(), "早到"));
    ASSERT_TRUE(uitest::endEditing(notes()));
    EXPECT_EQ(form->matchDescription, "早到");
    ASSERT_TRUE(uitest::focus(notes()));
    EXPECT_EQ(notes().text(), "早到");
    // Two deletions empty 早到 completely. Ending the edit then brings the placeholder back and
    // leaves the stored text empty.
    ASSERT_TRUE(uitest::deleteBackward(notes(), 2));
    ASSERT_TRUE(uitest::endEditing(notes()));
    EXPECT_EQ(notes().text(), "注意事项");
    EXPECT_EQ(form->matchDescription, "");
}

TEST_F(AddGameFormTest, NotesAlertKeysOnWhereTheChangeStarts) {
    leader(true);
    open();
    ASSERT_TRUE(uitest::focus(notes()));
    // The text reaches 100 characters, but the change starts at 0, so there is no alert. The alert
    // depends on where a change begins: starts at 0 and 100 pass, and 101 is the first that
    // alerts.
    ASSERT_TRUE(uitest::paste(notes(), std::string(100, 'a')));
    EXPECT_FALSE(visibleAlert());
    ASSERT_TRUE(uitest::type(notes(), "b"));  // the 101st character, at 100
    EXPECT_FALSE(visibleAlert());
    for (int position : {101, 102, 103}) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(uitest::type(notes(), "字"));
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
        // The number shown is the start of the change and not the text length: the character typed
        // at 101 is reported as 101 although it is the 102nd.
        EXPECT_EQ(uitest::visibleAlertMessage(), "描述太长了哦,限100字,目前" + std::to_string(position) + "/100字");
        EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确认"});
        ASSERT_TRUE(uitest::pressAlertButton("确认"));
        advance(0.5);
        EXPECT_EQ(form->previousTextRangeLocation(), position);
    }
    // 100 pasted, one "b" and three 字 make 104 UTF-16 units, so the alert warns but does not block
    // the input.
    EXPECT_EQ(base::toUtf16(notes().text()).size(), 104u);  // every change applied
    // These deletions start at 103, 102 and 101, the same positions that alerted while typing, so
    // removal is exempt.
    ASSERT_TRUE(uitest::deleteBackward(notes(), 3));
    EXPECT_FALSE(visibleAlert());
    // Moving the caret back and deleting further on never alerts either.
    ASSERT_TRUE(notes().setSelectedRange({10, 0}));
    // The text grows from 101 to 102 characters without an alert, since the insertion starts at
    // 10.
    ASSERT_TRUE(uitest::type(notes(), "c"));
    ASSERT_TRUE(notes().setSelectedRange({101, 0}));
    ASSERT_TRUE(uitest::deleteBackward(notes()));
    EXPECT_FALSE(visibleAlert());
    EXPECT_EQ(form->matchDescription, notes().text());
}

// --- Kit picker and tabs ------------------------------------------------------------------------

TEST_F(AddGameFormTest, KitPickerPopsUpAboveTheKitRowAndFillsIt) {
    storeCloths({"红衣白裤", "蓝衣", "全黑", "更早的"});
    leader(true);
    open();
    auto& kit = field(form->choosedClothColorView());
    // Taken before focusing, as the reference for the picker's position; both frames lie in the
    // scroll view's coordinates.
    const double kitY = form->choosedClothColorView()->frame().y();
    ASSERT_TRUE(uitest::focus(kit));
    auto picker = form->clothChooseView();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->superview(), form->scrollView().get());
    // Four kits are stored but the picker offers three.
    EXPECT_EQ(picker->clothsCount(), 3);
    advance(0.2);
    // The short advance lets the pop-up settle. With a height of 120 and a top at kitY - 120, the
    // picker's lower edge meets the top of the kit row.
    EXPECT_DOUBLE_EQ(picker->frame().y(), kitY - 120);
    EXPECT_DOUBLE_EQ(picker->frame().height(), 120);
    EXPECT_DOUBLE_EQ(picker->alpha(), 1);
    widget::writeShot(nav->view(), "add-game-kit-picker");

    ASSERT_TRUE(picker->rowLabel(1));
    // Row 1 is the second stored kit, 蓝衣. One tap fills the field, stores the value, ends the edit
    // and takes the picker off the scroll view.
    uitest::tap(*picker->rowLabel(1));
    EXPECT_EQ(kit.text(), "蓝衣");
    EXPECT_EQ(form->choosedClothDescription, "蓝衣");
    EXPECT_FALSE(picker->superview());
    EXPECT_FALSE(kit.isEditing());
    EXPECT_EQ(form->clothChooseView(), picker);  // kept for the history

    // A new picker at every begin; ending the edit takes it away.
    ASSERT_TRUE(uitest::focus(kit));
    // The local picker keeps the old object alive, so the new one cannot reuse its address and
    // make this comparison misleading.
    EXPECT_NE(form->clothChooseView(), picker);
    ASSERT_TRUE(uitest::endEditing(kit));
    EXPECT_FALSE(form->clothChooseView()->superview());
}

TEST_F(AddGameFormTest, EmptyKitHistoryShowsNoPickerAndTheFieldStillWorks) {
    leader(true);
    open();
    auto& kit = field(form->choosedClothColorView());
    ASSERT_TRUE(uitest::focus(kit));
    advance(0.2);
    ASSERT_TRUE(form->clothChooseView());
    // The picker object is created even with an empty history; it is just not added to a view.
    // Code using it has to check the superview, not the pointer.
    EXPECT_FALSE(form->clothChooseView()->superview());
    ASSERT_TRUE(uitest::type(kit, "黄衣"));
    // Read while the field is still being edited, so the value must be stored as it is typed.
    EXPECT_EQ(form->choosedClothDescription, "黄衣");
}

TEST_F(AddGameFormTest, SwitchingTabsKeepsWhatWasTyped) {
    leader(true);
    open();
    const auto typeInto = [&](const std::shared_ptr<KivoraListView>& row, const std::string& text) {
        ASSERT_TRUE(uitest::focus(field(row)));
        ASSERT_TRUE(uitest::type(field(row), text));
    };
    typeInto(form->matchTitleView(), "联赛");
    typeInto(form->choosedClothColorView(), "白衣");
    typeInto(form->upperLimitView(), "18");
    // Focus moving on leaves the first two fields, but nothing follows the last one, so its edit
    // is ended by hand before the tab switch.
    ASSERT_TRUE(uitest::endEditing(field(form->upperLimitView())));
    advance(0.5);
    auto indicator = form->indicator();
    tab(Form::kActivityTabTag);
    EXPECT_EQ(form->currentViewType, 1);
    EXPECT_TRUE(onScreen(form->activityTitleView()));
    EXPECT_FALSE(onScreen(form->matchTitleView()));
    // The time caption depends on the type: the activity form shows 时间, the new game form
    // 比赛时间（必填）.
    EXPECT_EQ(title(form->chooseTimeView()), "时间");
    tab(Form::kGameTabTag);
    EXPECT_EQ(form->indicator(), indicator);  // made once
    EXPECT_EQ(field(form->matchTitleView()).text(), "联赛");
    EXPECT_EQ(field(form->choosedClothColorView()).text(), "白衣");
    EXPECT_EQ(field(form->upperLimitView()).text(), "18");
    EXPECT_EQ(form->matchTitle, "联赛");
    EXPECT_EQ(form->upperMemberLimit, "18");
}

TEST_F(AddGameFormTest, ARebuiltFormShowsChosenValuesWhiteAndEmptyCaptionsGrey) {
    leader(true);
    open([](Form& f) {
        f.choosedTime = "2026-12-16 20:30";
        f.choosedOpponnentNname = "青年队";
    });
    // Switching away and back forces the rebuild, so the colours checked are those of rows built
    // from kept values and not those of the first build.
    tab(Form::kActivityTabTag);
    tab(Form::kGameTabTag);  // the rows are built again from the kept values
    const ui::Color grey = ui::Color::rgb(151, 151, 151);
    // The rows are collected after both switches; pointers taken earlier would refer to rows that
    // have been replaced.
    const struct {
        std::shared_ptr<KivoraListView> row;
        bool chosen;
    } rows[] = {{form->chooseTimeView(), true}, {form->chooseOpponentView(), true},
                {form->chooseFeildView(), false}, {form->signUpEndTimeView(), false}};
    for (const auto& r : rows) {
        // title() copes with a null row, so the trace can be built before the assertion that
        // checks the pointer.
        SCOPED_TRACE(title(r.row));
        ASSERT_TRUE(r.row && r.row->titleLabel());
        EXPECT_EQ(r.row->titleLabel()->textColor(), r.chosen ? ui::Color::white() : grey);
    }
    EXPECT_EQ(title(form->chooseOpponentView()), "青年队");
    EXPECT_EQ(title(form->chooseFeildView()), Form::kFeildCaption);
}

}  // namespace
