/*
 * Exercises the day and slot chooser inside a live window and navigation stack. The fixture pushes
 * a chooser opened on a fixed date, and the tests then tap day cells, swipe the strip or select a
 * row, and read back the picked date, the labels and the cells' colours. Saving goes through the
 * bar button, and a notification observer collects the posted texts in `posted`, which the save
 * tests compare. The observer must be registered before saving, and a swipe needs time to pass
 * before its result can be read. The calendar's static helpers are checked directly, without a
 * screen.
 */
#include "kivora/match/KivoraDateChooseViewController.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/match/KivoraCalendarView.h"
#include "kivora/match/KivoraTimeChooseCell.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

using Chooser = KivoraDateChooseViewController;
// Page width the frames are checked against: three pages make the strip 1125 wide, and it rests at
// 375, on the middle page.
constexpr double W = 375;
// The fixture's observer and `open` share this name; if they differed, `posted` would stay empty
// after a save.
constexpr const char* kName = "choosedTimeChanged";
constexpr ui::Color kGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kAccent = ui::Color::rgb(253, 188, 7);

// Dereferences the calendar's optional unchecked, so pass only dates that exist. Called with a day
// alone it gives 10:00, which is itself a slot.
base::Date at(int y, int m, int d, int h = 10, int min = 0) { return *base::Calendar().date(y, m, d, h, min); }

// Year, month, day, hour, minute and weekday (Sunday 1) in the device zone.
std::vector<int> parts(base::Date date) {
    // The calendar is made anew on each call, so a device zone set earlier in a test applies here
    // too.
    const auto c = base::Calendar().components(date);
    return {c.year, c.month, c.day, c.hour, c.minute, c.weekday};
}

// Keeps one plain root controller under the chooser, so a stack of size 1 means the chooser has
// been popped. `posted` gathers texts for a whole test; loops that save more than once clear it
// themselves.
class KivoraDateChooseViewControllerTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        observation = base::NotificationCenter::defaultCenter().addObserver(kName, [this](const base::Notification& n) {
            // The pointer form of `any_cast` gives null for another payload type instead of
            // throwing. A post without a usable date is then recorded as "(no date)" and fails the
            // comparison rather than passing unnoticed.
            const auto* object = std::any_cast<base::Dictionary>(&n.object);
            posted.push_back(object && object->contains("date") ? object->at("date").asString() : "(no date)");
        });
    }
    // Undoes `SetUp` in reverse. The observer goes first because its callback captures this
    // fixture and writes to `posted`.
    void TearDown() override {
        observation.reset();
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    // `now` matters only when `date` is empty or too near the platform's limits. The drain lets
    // the pushed screen load before the caller reads its views, and the returned pointer keeps the
    // chooser readable after a save has popped it.
    std::shared_ptr<Chooser> open(std::optional<base::Date> date, base::Date now = at(2016, 3, 5)) {
        auto chooser = Chooser::initWithSelectedTime(date, kName, now);
        uitest::push(*nav, chooser);
        drain();
        return chooser;
    }
    // Does nothing when only the root is left, so a loop can call it after `save` has already
    // popped the chooser.
    void close() {
        if (nav->viewControllers().size() > 1) uitest::pop(*nav);
    }
    // A quick stroke across the strip, then the glide's end.
    void swipe(Chooser& chooser, bool back) {
        // The stroke is 0.6 * 375 = 225 points, more than half a page. A positive x pulls the
        // earlier week in from the left. A failed assertion here leaves this helper but not the
        // calling test.
        ASSERT_TRUE(uitest::ListDriver::drag(*chooser.weekStrip(), {back ? 0.6 * W : -0.6 * W, 0}));
        advance(1);
    }
    // Takes 1 for Monday to 7 for Sunday; `at` throws for anything else. The page is looked up on
    // each call, so after a swipe this gives a cell of the week now shown.
    static KivoraCalendarUnitView& cell(Chooser& chooser, int mondayFirst) {
        return *chooser.presentCalendar()->units().at(static_cast<std::size_t>(mondayFirst - 1));
    }
    static std::vector<int> numbers(const KivoraCalendarView& page) {
        std::vector<int> out;
        for (const auto& u : page.units()) out.push_back(u->number());
        return out;
    }
    // True where a number has exactly the grey of a day outside the picked month. The picked cell
    // reads false because it has the accent colour.
    static std::vector<bool> greys(const KivoraCalendarView& page) {
        std::vector<bool> out;
        for (const auto& u : page.units()) out.push_back(u->numberLabel().textColor() == kGrey);
        return out;
    }
    // A missing item gives false, so the caller's assertion fails instead of a null pointer being
    // dereferenced.
    bool tapBar(const std::shared_ptr<ui::BarButtonItem>& item) { return item && uitest::tapBarButton(*nav, *item); }
    // Settling lets the pop finish, so that the stack's size can be checked straight afterwards.
    void save(Chooser& chooser) {
        ASSERT_TRUE(tapBar(chooser.navigationItem().rightBarButtonItem()));
        uitest::settle(1);
    }
    // The row is the slot's index in the list: "9:00" is row (9 - 5) * 2 = 8. A text that is not a
    // slot returns false without touching the table.
    bool selectSlot(Chooser& chooser, const std::string& slot) {
        const auto& slots = Chooser::timeDataArry();
        const auto it = std::find(slots.begin(), slots.end(), slot);
        return it != slots.end() &&
               uitest::ListDriver::selectRow(*chooser.timeTableView(), {0, static_cast<int>(it - slots.begin())});
    }
    // What the game form does with a posted text: it must read back.
    static bool readsBack(const std::string& text) {
        // The pattern has padded fields and two spaces, while a posted text such as "2016-3-5
        // 9:00" has neither, so this relies on lenient parsing. It shows that some date results,
        // not which one.
        return base::DateFormatter("yyyy-MM-dd  HH:mm", "GMT+0:00").parse(text).has_value();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    base::NotificationCenter::Token observation;
    std::vector<std::string> posted;
};

TEST_F(KivoraDateChooseViewControllerTest, TheOpeningTimePicksTheSlotSelectedInTheMiddleOfTheList) {
    // Two slots for each of the 17 hours from 5:00 up to 22:00, plus 22:00 itself.
    ASSERT_EQ(Chooser::timeDataArry().size(), 35u);
    EXPECT_EQ(Chooser::timeDataArry().front(), "5:00");
    EXPECT_EQ(Chooser::timeDataArry()[1], "5:30");
    EXPECT_EQ(Chooser::timeDataArry().back(), "22:00");
    // A time between slots goes up to the next one, 10:15 to "10:30" and 10:45 to "11:00", while
    // an exact slot stays. Times before the list take the first slot and times after it the last:
    // 3:10 gives "5:00", 22:40 gives "22:00".
    const struct {
        int hour, minute;
        const char* slot;
    } cases[] = {{3, 10, "5:00"}, {10, 15, "10:30"}, {10, 45, "11:00"}, {19, 0, "19:00"},
                 {21, 45, "22:00"}, {22, 40, "22:00"}, {10, 30, "10:30"}, {0, 0, "5:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        auto chooser = open(at(2016, 3, 5, c.hour, c.minute));
        EXPECT_EQ(chooser->presentTime(), c.slot);
        auto& table = *chooser->timeTableView();
        const auto selected = table.indexPathForSelectedRow();
        ASSERT_TRUE(selected);
        auto cell = std::dynamic_pointer_cast<KivoraTimeChooseCell>(table.cellForRowAtIndexPath(*selected));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->timeLabel().text(), c.slot);
        EXPECT_TRUE(cell->isSelected());
        // The offset that would centre the row. Rows near either end cannot be centred, so the
        // expected value is clamped to what the table can scroll to; for "5:00" that is the top.
        const double middle = table.rectForRow(*selected).midY() - table.bounds().height() / 2;
        EXPECT_DOUBLE_EQ(table.contentOffset().y,
                         std::clamp(middle, table.minimumContentOffset().y, table.maximumContentOffset().y));
        close();
    }
}

TEST_F(KivoraDateChooseViewControllerTest, TheScreenShowsTheDayItsWeekAndTheSlot) {
    auto chooser = open(at(2021, 3, 31, 19, 30));
    EXPECT_EQ(chooser->title(), "选择时间");
    EXPECT_EQ(chooser->titleLabel()->text(), "2021年3月");
    EXPECT_EQ(chooser->dateLabel()->text(), "3月31号 周三");
    EXPECT_EQ(chooser->timeLabel()->text(), "下午: 7:30");
    EXPECT_EQ(chooser->dateLabel()->textColor(), kAccent);
    auto& strip = *chooser->weekStrip();
    EXPECT_EQ(strip.frame(), (ui::Rect{0, 40, W, 80}));
    EXPECT_EQ(strip.contentSize(), (ui::Size{3 * W, 80}));
    EXPECT_EQ(strip.contentOffset().x, W);
    EXPECT_TRUE(strip.isPagingEnabled());
    EXPECT_EQ(chooser->leftCalendar()->frame().x(), 0);
    EXPECT_EQ(chooser->rightCalendar()->frame().x(), 2 * W);
    // The neighbouring pages stand exactly seven days either side and keep the time of day.
    EXPECT_EQ(parts(chooser->leftCalendar()->presentDate()), parts(at(2021, 3, 24, 19, 30)));
    EXPECT_EQ(parts(chooser->rightCalendar()->presentDate()), parts(at(2021, 4, 7, 19, 30)));
    // The list starts below title, strip and indicator, 40 + 80 + 60 = 180, and is 423 high: the
    // 667 of the window less those 180 and another 64.
    EXPECT_EQ(chooser->timeTableView()->frame(), (ui::Rect{0, 180, W, 667 - 180 - 64}));
    EXPECT_TRUE(widget::writeShot(window, "date_chooser_month_end"));
}

TEST_F(KivoraDateChooseViewControllerTest, WeeksAcrossAMonthsTurnShowTheOtherMonthGrey) {
    const struct {
        base::Date day;
        std::vector<int> numbers;
        std::vector<bool> greys;
        int chosen;  // Monday first
    } cases[] = {
        // Wednesday 31 March: April's first four days.
        {at(2021, 3, 31), {29, 30, 31, 1, 2, 3, 4}, {false, false, false, true, true, true, true}, 3},
        // Friday 1 January: December of the year before, with its 31 days.
        {at(2021, 1, 1), {28, 29, 30, 31, 1, 2, 3}, {true, true, true, true, false, false, false}, 5},
        // Tuesday 29 February 2000, a leap day.
        {at(2000, 2, 29), {28, 29, 1, 2, 3, 4, 5}, {false, false, true, true, true, true, true}, 2},
        // Thursday 2 March 2000: the leap February ends the week before.
        {at(2000, 3, 2), {28, 29, 1, 2, 3, 4, 5}, {true, true, false, false, false, false, false}, 4},
        // Sunday 28 February 2100: a common year, March follows the 28th.
        {at(2100, 2, 28), {22, 23, 24, 25, 26, 27, 28}, {false, false, false, false, false, false, false}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(parts(c.day)));
        auto chooser = open(c.day);
        const auto& page = *chooser->presentCalendar();
        EXPECT_EQ(numbers(page), c.numbers);
        // The chosen cell wears the accent, whichever month it is in.
        auto g = c.greys;
        g[static_cast<std::size_t>(c.chosen - 1)] = false;
        EXPECT_EQ(greys(page), g);
        // Compares addresses, so the highlighted unit must be that very cell and not just one with
        // the same number.
        EXPECT_EQ(page.highlightedUnit(), &cell(*chooser, c.chosen));
        EXPECT_EQ(cell(*chooser, c.chosen).numberLabel().textColor(), kAccent);
        std::vector<std::string> titles;
        for (const auto& u : page.units()) titles.push_back(u->title());
        EXPECT_EQ(titles, (std::vector<std::string>{"一", "二", "三", "四", "五", "六", "日"}));
        close();
    }
}

TEST_F(KivoraDateChooseViewControllerTest, TappingAGreyDayPicksItInItsOwnMonth) {
    auto chooser = open(at(2021, 3, 31, 8, 10));
    uitest::tap(cell(*chooser, 5));
    // The fifth cell is Friday 2 April. The tap changes the day but keeps the 8:10 time of day.
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2021, 4, 2, 8, 10)));
    EXPECT_EQ(chooser->titleLabel()->text(), "2021年4月");
    EXPECT_EQ(chooser->dateLabel()->text(), "4月2号 周五");
    EXPECT_EQ(chooser->presentCalendar()->highlightedUnit(), &cell(*chooser, 5));
    // The 31st, picked until now, is expected in white and not grey, although the picked day has
    // moved to April.
    EXPECT_EQ(cell(*chooser, 3).numberLabel().textColor(), ui::Color::white());
    // A day already picked, tapped again, stays marked.
    uitest::tap(cell(*chooser, 5));
    EXPECT_EQ(cell(*chooser, 5).numberLabel().textColor(), kAccent);
    // Past days take taps too.
    uitest::tap(cell(*chooser, 1));
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2021, 3, 29, 8, 10)));
    EXPECT_EQ(chooser->titleLabel()->text(), "2021年3月");
    save(*chooser);
    // The posted time is the slot, "8:30", not the 8:10 still held in the picked date.
    EXPECT_EQ(posted, (std::vector<std::string>{"2021-3-29 8:30"}));
}

TEST_F(KivoraDateChooseViewControllerTest, MonthLengthsDayNumbersAndWeekdays) {
    // Century years are leap years only when divisible by 400: 2000 and 2400 have 29 days in
    // February, 2100 has 28. Months 0 and 13 give 0 instead of reading outside the year.
    const struct {
        int year, month, days;
    } lengths[] = {{2000, 2, 29}, {2400, 2, 29}, {2100, 2, 28}, {2016, 2, 29}, {2015, 2, 28},
                   {2016, 4, 30}, {2016, 12, 31}, {2016, 0, 0},  {2016, 13, 0}};
    for (const auto& l : lengths)
        EXPECT_EQ(KivoraCalendarView::getMontyDayCount(l.year, l.month), l.days) << l.year << "-" << l.month;

    // A negative result marks a day of the neighbouring month, its size being the number there.
    // Past the end, 35 in April gives -(35 - 30) = -5. From 0 down it counts back from the
    // previous month's length: -3 in March 2016 gives -(29 - 3) = -26.
    const struct {
        int day, year, month, shown;
    } days[] = {{1, 2016, 3, 1},   {31, 2016, 3, 31}, {32, 2016, 3, -1}, {35, 2016, 4, -5},
                {0, 2016, 3, -29}, {-3, 2016, 3, -26}, {0, 2016, 1, -31}, {-1, 2100, 3, -27}};
    for (const auto& d : days)
        EXPECT_EQ(KivoraCalendarView::getProperDayNumber(d.day, d.year, d.month), d.shown)
            << d.day << " of " << d.year << "-" << d.month;

    // Indexed by the platform's weekday, where Sunday is 1 and becomes 7, and Monday is 2 and
    // becomes 1. The outer entries, 0 and 8, are not weekdays and give 0.
    const int mondayFirst[] = {0, 7, 1, 2, 3, 4, 5, 6, 0};
    for (int weekday = 0; weekday <= 8; ++weekday)
        EXPECT_EQ(KivoraCalendarView::getChineseStyleWeekDay(weekday), mondayFirst[weekday]) << weekday;
}

TEST_F(KivoraDateChooseViewControllerTest, SwipingBackMovesAWeekAcrossMonthAndYearEnds) {
    auto chooser = open(at(2016, 1, 5, 18, 0));
    swipe(*chooser, true);
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2015, 12, 29, 18, 0)));
    EXPECT_EQ(chooser->titleLabel()->text(), "2015年12月");
    EXPECT_EQ(chooser->dateLabel()->text(), "12月29号 周二");
    // The strip must return to the middle page after each turn, or the next swipe back would have
    // no page to move to.
    EXPECT_EQ(chooser->weekStrip()->contentOffset().x, W);
    EXPECT_EQ(numbers(*chooser->presentCalendar()), (std::vector<int>{28, 29, 30, 31, 1, 2, 3}));
    EXPECT_EQ(chooser->presentCalendar()->highlightedUnit(), &cell(*chooser, 2));
    // Four more weeks pass through 22, 15 and 8 December to the 1st; the swipe after that reaches
    // 24 November.
    swipe(*chooser, true);
    swipe(*chooser, true);
    swipe(*chooser, true);
    swipe(*chooser, true);
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2015, 12, 1, 18, 0)));
    swipe(*chooser, true);
    EXPECT_EQ(chooser->titleLabel()->text(), "2015年11月");
    // The slot stays as it was.
    EXPECT_EQ(chooser->presentTime(), "18:00");
}

TEST_F(KivoraDateChooseViewControllerTest, TheMonthTitleFollowsThePickedDayNotTheWeeksMonday) {
    auto chooser = open(at(2016, 3, 3));
    // Thursday 3 March: the week starts on Monday 29 February.
    EXPECT_EQ(chooser->titleLabel()->text(), "2016年3月");
    // A week before 3 March is 25 February, so the title changes with the picked day.
    swipe(*chooser, true);
    EXPECT_EQ(chooser->titleLabel()->text(), "2016年2月");
    swipe(*chooser, false);
    EXPECT_EQ(chooser->titleLabel()->text(), "2016年3月");
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2016, 3, 3)));
}

TEST_F(KivoraDateChooseViewControllerTest, ATappedThursdayPagesToTheNextThursday) {
    auto chooser = open(at(2016, 3, 7));
    uitest::tap(cell(*chooser, 4));
    // Paging counts from the tapped Thursday, 10 March. Counting from the opening Monday would
    // give the 14th.
    swipe(*chooser, false);
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2016, 3, 17)));
    EXPECT_EQ(chooser->dateLabel()->text(), "3月17号 周四");
    EXPECT_EQ(chooser->presentCalendar()->highlightedUnit(), &cell(*chooser, 4));
}

TEST_F(KivoraDateChooseViewControllerTest, DaylightSavingChangesKeepTheWeekday) {
    // Must come before the dates are built, since `at` and `parts` read them in the device zone.
    base::DeviceSettings::setTimeZone("America/New_York");
    {
        // Saturday late evening before the spring change: a fixed week of seconds lands on Sunday.
        auto chooser = open(at(2016, 3, 12, 23, 30));
        swipe(*chooser, false);
        // The week holding the change is an hour short: 168 hours after 12 March 23:30 is 20 March
        // 0:30. Calendar days keep both 23:30 and Saturday, weekday 7.
        EXPECT_EQ(parts(chooser->presentDate()), (std::vector<int>{2016, 3, 19, 23, 30, 7}));
        EXPECT_EQ(chooser->dateLabel()->text(), "3月19号 周六");
        swipe(*chooser, true);
        // The week's Sunday cell is the Sunday of the change.
        uitest::tap(cell(*chooser, 7));
        EXPECT_EQ(parts(chooser->presentDate()), (std::vector<int>{2016, 3, 13, 23, 30, 1}));
        close();
    }
    {
        // Sunday just after midnight after the autumn change: a fixed week back lands on Saturday.
        auto chooser = open(at(2016, 11, 13, 0, 30));
        swipe(*chooser, true);
        // The clocks change on 6 November itself, yet both 0:30 and Sunday, weekday 1, must be
        // kept.
        EXPECT_EQ(parts(chooser->presentDate()), (std::vector<int>{2016, 11, 6, 0, 30, 1}));
        uitest::tap(cell(*chooser, 1));
        EXPECT_EQ(parts(chooser->presentDate()), (std::vector<int>{2016, 10, 31, 0, 30, 2}));
        close();
    }
}

TEST_F(KivoraDateChooseViewControllerTest, ScrollingTheTimeListLeavesTheWeek) {
    auto chooser = open(at(2016, 3, 5, 5, 0));
    auto& table = *chooser->timeTableView();
    // Opening on 5:00 puts the list at its top, leaving room to scroll down. The chooser's scroll
    // callbacks take any scroll view, so the list coming to rest must not count as a page turn.
    ASSERT_TRUE(uitest::ListDriver::drag(table, {0, -300}));
    advance(1);
    // Sideways the list does not move; the week stays all the same.
    uitest::ListDriver::drag(table, {-200, 0});
    advance(1);
    EXPECT_GT(table.contentOffset().y, 0);
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2016, 3, 5, 5, 0)));
    EXPECT_EQ(chooser->weekStrip()->contentOffset().x, W);
    EXPECT_EQ(chooser->dateLabel()->text(), "3月5号 周六");
}

TEST_F(KivoraDateChooseViewControllerTest, SavePostsTheDayAndSlotUnderTheOpenersName) {
    // The label turns to "下午" at 13, so 12:30 stays under "上午", and from 13 on 12 is taken off:
    // 22:00 shows as 10:00. The posted text keeps the 24-hour slot.
    const struct {
        const char* slot;
        const char* label;
        const char* posted;
    } cases[] = {{"9:00", "上午: 9:00", "2016-3-5 9:00"},   {"22:00", "下午: 10:00", "2016-3-5 22:00"},
                 {"12:30", "上午: 12:30", "2016-3-5 12:30"}, {"13:00", "下午: 1:00", "2016-3-5 13:00"},
                 {"5:00", "上午: 5:00", "2016-3-5 5:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Each pass expects exactly one text, so those of earlier passes must go.
        posted.clear();
        auto chooser = open(at(2016, 3, 5, 19, 50));
        ASSERT_TRUE(selectSlot(*chooser, c.slot));
        EXPECT_EQ(chooser->presentTime(), c.slot);
        EXPECT_EQ(chooser->timeLabel()->text(), c.label);
        save(*chooser);
        EXPECT_EQ(posted, (std::vector<std::string>{c.posted}));
        EXPECT_TRUE(readsBack(posted.front()));
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        close();
    }
}

TEST_F(KivoraDateChooseViewControllerTest, OtherNamesAndTheBackItem) {
    // Declared before the token, so it is destroyed after it and the callback's reference stays
    // valid while the observer exists.
    std::vector<std::string> finance;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kFinanceUnitDataChoosed, [&](const base::Notification&) { finance.push_back("posted"); });

    auto chooser = Chooser::initWithNotificationName(kivora::notification::kFinanceUnitDataChoosed, at(2016, 3, 5, 7, 20));
    uitest::push(*nav, chooser);
    drain();
    EXPECT_EQ(chooser->presentTime(), "7:30");
    save(*chooser);
    EXPECT_EQ(finance.size(), 1u);
    // The fixture listens under another name, so an empty `posted` shows that the save used only
    // the name given by the opener.
    EXPECT_TRUE(posted.empty());

    // Leaving by the back item posts nothing.
    chooser = open(at(2016, 3, 5));
    ASSERT_TRUE(tapBar(chooser->navigationItem().leftBarButtonItem()));
    uitest::settle(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(finance.size(), 1u);
}

TEST_F(KivoraDateChooseViewControllerTest, AnUnreadableOpeningTimeOpensOnNow) {
    auto chooser = open(std::nullopt, at(2016, 3, 5, 10, 15));
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2016, 3, 5, 10, 15)));
    EXPECT_EQ(chooser->presentTime(), "10:30");
    EXPECT_EQ(chooser->dateLabel()->text(), "3月5号 周六");
}

TEST_F(KivoraDateChooseViewControllerTest, FarDatesPageAndSaveLikeAnyOther) {
    // The first two cases page back and the last forward. 1900 has no leap day, so a week before 1
    // March is 22 February. Times outside the list still post its ends: 23:40 as 22:00 and 4:00 as
    // 5:00.
    const struct {
        base::Date opened;
        bool back;
        const char* posted;
    } cases[] = {
        {at(1969, 12, 31, 23, 40), true, "1969-12-24 22:00"},
        {at(1900, 3, 1, 4, 0), true, "1900-2-22 5:00"},
        {at(2100, 2, 28, 6, 10), false, "2100-3-7 6:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posted);
        posted.clear();
        auto chooser = open(c.opened);
        swipe(*chooser, c.back);
        save(*chooser);
        EXPECT_EQ(posted, (std::vector<std::string>{c.posted}));
        ASSERT_FALSE(posted.empty());
        EXPECT_TRUE(readsBack(posted.front()));
        close();
    }
}

TEST_F(KivoraDateChooseViewControllerTest, TheEndsOfTheDatesThePlatformHoldsStopThePaging) {
    // An opening date at the very end would post a text nothing reads back: it opens on now.
    auto chooser = open(base::Date::max() - std::chrono::hours(30), at(2016, 3, 5, 10, 15));
    EXPECT_EQ(parts(chooser->presentDate()), parts(at(2016, 3, 5, 10, 15)));
    close();

    chooser = open(at(2261, 11, 1));
    std::vector<int> last;
    int still = 0;
    // Stops after two swipes in a row that leave the day unchanged. `last` starts empty, so the
    // first swipe never counts as still. Within 12 swipes the day can move at most ten times for
    // this to pass.
    for (int i = 0; i < 12 && still < 2; ++i) {
        swipe(*chooser, false);
        const auto now = parts(chooser->presentDate());
        still = now == last ? still + 1 : 0;
        last = now;
    }
    EXPECT_EQ(still, 2) << "the paging never stopped";
    // A refused page turn must still bring the strip back to the middle.
    EXPECT_EQ(chooser->weekStrip()->contentOffset().x, W);
    save(*chooser);
    ASSERT_EQ(posted.size(), 1u);
    // The last day that paging can reach must still post a text that parses.
    EXPECT_TRUE(readsBack(posted.front())) << posted.front();
}

}  // namespace
