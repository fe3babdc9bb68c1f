/*
 * Holds the calendar to known instants and to zones whose offsets are easy to check by hand. Each
 * test builds a date from parts or from seconds, moves or splits it, and compares the result with
 * fixed numbers. Tests that give no zone expect the device to start at GMT+8, and some then switch
 * the device to New York to show that a Calendar without a zone follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Calendar.h"
#include "base/DeviceSettings.h"
#include "testing/core/Fixture.h"

namespace {

using base::Calendar;
using base::Date;
using base::dateFromSecondsSince1970;
using base::secondsSince1970;

class CalendarTest : public uitest::Fixture {};

TEST_F(CalendarTest, WeekdayOfKnownDates) {
    struct Case {
        int year, month, day, weekday;
    } cases[] = {
        {1970, 1, 1, 5}, {2000, 1, 1, 7}, {2016, 2, 29, 2}, {2016, 3, 9, 4}, {2023, 1, 1, 1}, {2026, 12, 15, 3},
    };
    const Calendar calendar;
    for (const auto& c : cases) {
        // The optional is dereferenced unchecked, so the table may hold only dates that a Date can
        // represent.
        const auto parts = calendar.components(*calendar.date(c.year, c.month, c.day, 12));
        EXPECT_EQ(parts.weekday, c.weekday) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(parts.day, c.day);
    }
}

TEST_F(CalendarTest, ComponentsAreInTheDeviceZoneUnlessGiven) {
    const Date d = dateFromSecondsSince1970(1457553600);  // 2016-03-09 20:00:00 UTC
    const auto local = Calendar().components(d);
    // Eight hours after 20:00 UTC is 04:00 on the 10th, so the day and the weekday move on as
    // well.
    EXPECT_EQ((std::array{local.year, local.month, local.day, local.hour, local.minute, local.second, local.weekday}),
              (std::array{2016, 3, 10, 4, 0, 0, 5}));
    const auto utc = Calendar("UTC").components(d);
    EXPECT_EQ((std::array{utc.day, utc.hour, utc.weekday}), (std::array{9, 20, 4}));
    base::DeviceSettings::setTimeZone("America/New_York");
    // New York is still on standard time on 9 March, five hours behind UTC: 20 - 5 = 15.
    EXPECT_EQ(Calendar().components(d).hour, 15);
}

TEST_F(CalendarTest, FirstOfMonthAtMidnightInTheDeviceZone) {
    EXPECT_EQ(secondsSince1970(*Calendar().date(2016, 3, 1)), 1456761600);
    base::DeviceSettings::setTimeZone("America/New_York");
    // Midnight in New York comes 13 hours after midnight at GMT+8, which is the 46800 seconds
    // between the two results.
    EXPECT_EQ(secondsSince1970(*Calendar().date(2016, 3, 1)), 1456808400);
    // The device is in New York by now, so getting the first number again shows that a given zone
    // wins.
    EXPECT_EQ(secondsSince1970(*Calendar("GMT+0800").date(2016, 3, 1)), 1456761600);
}

TEST_F(CalendarTest, OutOfRangePartsRollOver) {
    const Calendar calendar;
    EXPECT_EQ(calendar.date(2016, 13, 1), calendar.date(2017, 1, 1));
    EXPECT_EQ(calendar.date(2016, 3, 0), calendar.date(2016, 2, 29));
    EXPECT_EQ(calendar.date(2016, 2, 1, 24), calendar.date(2016, 2, 2));
    EXPECT_EQ(calendar.date(300000, 1, 1), std::nullopt);  // beyond what a Date holds
}

TEST_F(CalendarTest, AddingDaysCrossesMonthAndYearEnds) {
    struct Case {
        int year, month, day, add;
        int toYear, toMonth, toDay;
    } cases[] = {
        {2016, 1, 31, 1, 2016, 2, 1},  {2016, 2, 28, 1, 2016, 2, 29}, {2016, 2, 28, 2, 2016, 3, 1},
        {2015, 2, 28, 1, 2015, 3, 1},  {2016, 12, 31, 1, 2017, 1, 1}, {2016, 3, 1, -1, 2016, 2, 29},
        {2016, 3, 9, 30, 2016, 4, 8},
    };
    const Calendar calendar;
    for (const auto& c : cases) {
        // The odd time 9:15 shows that the time of day survives the move.
        const auto parts = calendar.components(calendar.addingDays(*calendar.date(c.year, c.month, c.day, 9, 15), c.add));
        EXPECT_EQ((std::array{parts.year, parts.month, parts.day, parts.hour, parts.minute}),
                  (std::array{c.toYear, c.toMonth, c.toDay, 9, 15}))
            << c.year << "-" << c.month << "-" << c.day << " + " << c.add;
    }
}

TEST_F(CalendarTest, AddingDaysKeepsTheWallClockOverDaylightSaving) {
    const Calendar newYork("America/New_York");
    const Date before = *newYork.date(2016, 3, 12, 10);
    const Date after = newYork.addingDays(before, 1);
    EXPECT_EQ(newYork.components(after).hour, 10);
    // The clocks skip an hour early on 13 March 2016, so 10:00 to 10:00 lasts 23 hours.
    EXPECT_EQ(secondsSince1970(after) - secondsSince1970(before), 23 * 3600);
}

TEST_F(CalendarTest, SecondsAndMillisecondsSince1970) {
    const Date d = dateFromSecondsSince1970(1457490600.25);
    EXPECT_DOUBLE_EQ(secondsSince1970(d), 1457490600.25);
    EXPECT_DOUBLE_EQ(base::millisecondsSince1970(d), 1457490600250.0);
    EXPECT_EQ(base::dateFromMillisecondsSince1970(1457490600250.0), d);
    EXPECT_DOUBLE_EQ(secondsSince1970(dateFromSecondsSince1970(-86400.5)), -86400.5);
    // Nonsense from outside never overflows.
    EXPECT_EQ(dateFromSecondsSince1970(std::nan("")), Date{});
    // Only the order is checked, because the clamped value depends on the range of Date.
    EXPECT_GT(dateFromSecondsSince1970(1e300), dateFromSecondsSince1970(1e9));
    EXPECT_LT(dateFromSecondsSince1970(-std::numeric_limits<double>::infinity()), Date{});
}

}  // namespace
