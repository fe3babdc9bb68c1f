/*
 * Checks formatting and parsing mostly around one instant, kWednesday, through tables of pattern,
 * zone and text. An empty zone or locale in a row means the device's, and the expected texts need
 * the device to start in Shanghai with the zh_CN locale. Parsing is tested from both sides: what
 * must be read despite loose spacing or short numbers, and what must be refused. The remaining
 * tests cover a formatter kept across a change of device zone and one shared by several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "testing/core/Fixture.h"

namespace {

using base::Date;
using base::DateFormatter;

// Wednesday 2016-03-09 10:30:00 in Shanghai, 02:30:00 UTC.
const Date kWednesday = base::dateFromSecondsSince1970(1457490600);

class DateFormatterTest : public uitest::Fixture {};

TEST_F(DateFormatterTest, FormatsTheAppsPatternsInTheirZones) {
    // The expected text is the wall clock of the row's zone: 02:30 UTC at GMT-8:00 is 18:30 on the
    // day before. In "ssss" the letters only widen the seconds to four digits, so zero seconds
    // become "0000"; they are not fractions.
    struct Case {
        const char* pattern;
        const char* zone;
        const char* locale;
        Date date;
        const char* expected;
    } cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "GMT+0800", "", kWednesday, "2016-03-09 10:30:00"},
        {"yyyy-MM-dd HH:mm", "GMT-8:00", "", kWednesday, "2016-03-08 18:30"},
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "", kWednesday, "2016-03-09  02:30"},
        {"yyyy-MM-dd ccc HH:mm", "GMT+0:00", "", kWednesday, "2016-03-09 周三 02:30"},
        {"yyyy-MM-dd ccc HH:mm", "", "", kWednesday, "2016-03-09 周三 10:30"},
        {"MM-dd ccc HH:mm", "UTC", "en_US", kWednesday, "03-09 Wed 02:30"},
        {"MM月dd日 HH:mm", "", "", kWednesday, "03月09日 10:30"},
        {"MM-dd  HH:mm", "", "", kWednesday, "03-09  10:30"},
        {"MM/dd  HH:mm", "", "", kWednesday, "03/09  10:30"},
        {"yyyy-MM-dd ", "", "", kWednesday, "2016-03-09 "},
        {"yyyy-MM-dd  HH:mm:ssss", "", "", kWednesday, "2016-03-09  10:30:0000"},
        {"yyyyMMdd", "", "", kWednesday, "20160309"},
        {"HH", "", "", kWednesday, "10"},
        // "YYYY" is the week-based year: Monday 2018-12-31 is in the first week of 2019.
        {"YYYY-MM-dd HH-mm-ss", "", "", base::dateFromSecondsSince1970(1546221600), "2019-12-31 10-00-00"},
        {"yyyy-MM-dd", "", "", base::dateFromSecondsSince1970(1546221600), "2018-12-31"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern, c.zone, c.locale).format(c.date), c.expected) << c.pattern << " " << c.zone;
}

TEST_F(DateFormatterTest, ParsesWhatItFormatsInFixedAndDeviceZones) {
    // Each pattern names the full date, the hour and the minute. Those without seconds still give
    // back the same instant because kWednesday falls on a whole minute.
    const char* patterns[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd  HH:mm", "yyyy-MM-dd ccc HH:mm",
                              "MM月dd日 yyyy HH:mm", "yyyyMMdd HH:mm:ss", "yyyy-MM-dd  HH:mm:ssss"};
    const char* zones[] = {"GMT+0800", "GMT-8:00", "GMT+0:00", "", "America/New_York"};
    for (const char* device : {"Asia/Shanghai", "America/New_York"}) {
        // This changes the outcome only for the empty zone; the named zones must give the same
        // text on both devices.
        base::DeviceSettings::setTimeZone(device);
        for (const char* pattern : patterns) {
            for (const char* zone : zones) {
                DateFormatter f(pattern, zone);
                const std::string text = f.format(kWednesday);
                EXPECT_EQ(f.parse(text), kWednesday) << pattern << " in " << zone << " on " << device << ": " << text;
            }
        }
    }
}

TEST_F(DateFormatterTest, EmptyZoneFollowsTheDeviceAtEachUse) {
    // The same object is used before and after the zone change, so its cached ICU formatter has to
    // be rebuilt for the second format. A formatter that kept its first zone would still write
    // 10:30.
    DateFormatter f("yyyy-MM-dd HH:mm:ss");
    EXPECT_EQ(f.format(kWednesday), "2016-03-09 10:30:00");
    base::DeviceSettings::setTimeZone("America/New_York");
    EXPECT_EQ(f.format(kWednesday), "2016-03-08 21:30:00");
    EXPECT_EQ(f.parse("2016-03-08 21:30:00"), kWednesday);
    base::DeviceSettings::setLocale("en_US");
    // With the device in New York the instant is still Tuesday evening, hence "Tue" and not "Wed".
    EXPECT_EQ(DateFormatter("ccc").format(kWednesday), "Tue");
}

TEST_F(DateFormatterTest, UnknownZoneMeansTheDeviceZone) {
    // 10:30 is the Shanghai time; falling back to GMT would give 02:30.
    EXPECT_EQ(DateFormatter("HH:mm", "Nowhere/Atlantis").format(kWednesday), "10:30");
}

TEST_F(DateFormatterTest, ReadsRunsOfBlanksAndShortNumbersLeniently) {
    // Rows in GMT write this instant as 02:30 and rows in the device zone as 10:30, so both kinds
    // expect the same Date. The row with a date alone expects midnight in Shanghai, which is 16:00
    // UTC on the 8th. Short numbers pass the range check because it compares numbers without
    // leading zeros, so "3" equals "03".
    const Date at0230 = kWednesday;  // 02:30 UTC
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
        Date expected;
    } cases[] = {
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-03-09  02:30", at0230},
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-03-09 02:30", at0230},
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-03-09   02:30", at0230},
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-3-9 2:30", at0230},  // the date chooser's form
        {"yyyy-MM-dd HH:mm", "GMT+0:00", "2016-03-09  02:30", at0230},
        {"yyyy-MM-dd HH:mm", "", "2016-3-9 10:30", at0230},
        {"yyyy-MM-dd  HH:mm:ssss", "", "2016-03-09 10:30:00", at0230},
        {"yyyy-MM-dd  HH:mm:ssss", "", "2016-03-09  10:30:0000", at0230},
        {"yyyy-MM-dd ccc HH:mm", "", "2016-03-09 周三 10:30", at0230},
        {"yyyyMMdd", "", "20160309", base::dateFromSecondsSince1970(1457452800)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern, c.zone).parse(c.text), c.expected) << c.pattern << " | " << c.text;
}

TEST_F(DateFormatterTest, RefusesIncompleteExtraOrOutOfRangeTexts) {
    // Texts are refused at different stages. A missing time or trailing text fails because ICU
    // reports an error or stops before the end. February 30 is read leniently as March 1 and fails
    // only when it is written back, since 2 and 30 have become 3 and 1. The time skipped in New
    // York is caught the same way, as its hour comes back different. The last row is malformed
    // UTF-8, which must also end in no date.
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-03-09"},  // no time for a date-time pattern
        {"yyyy-MM-dd  HH:mm:ssss", "", "1990-05-06"},
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-03-09 "},
        {"yyyy-MM-dd  HH:mm", "GMT+0:00", "2016-03-09 02:30 later"},
        {"yyyy-MM-dd", "", "2016-03-09 10:30:00"},
        {"yyyy-MM-dd", "", "2016/03/09"},
        {"yyyy-MM-dd HH:mm:ss", "", "2016-02-30 10:00:00"},
        {"yyyy-MM-dd HH:mm:ss", "", "2016-13-01 10:00:00"},
        {"yyyy-MM-dd HH:mm:ss", "", "2016-03-09 24:00:00"},
        {"yyyy-MM-dd HH:mm:ss", "", "2016-03-09 10:60:00"},
        {"yyyy-MM-dd HH:mm:ss", "", "2016--03-09 10:00:00"},
        {"yyyy-MM-dd HH:mm", "America/New_York", "2016-03-13 02:30"},  // skipped by the clocks
        {"yyyy-MM-dd HH:mm:ss", "", "300000-01-01 00:00:00"},  // beyond what a Date holds
        {"yyyy-MM-dd HH:mm:ss", "", ""},
        {"yyyy-MM-dd HH:mm:ss", "", "not a date"},
        {"yyyy-MM-dd HH:mm:ss", "", "\xff\xfe\x80 \xe4\xb8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern, c.zone).parse(c.text), std::nullopt) << c.pattern << " | " << c.text;
}

TEST_F(DateFormatterTest, UtcTextGivesTheUtcCalendarDate) {
    // 07:00 on the 10th in Shanghai is still the 9th in UTC.
    const Date morning = base::dateFromSecondsSince1970(1457564400);
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss").format(morning), "2016-03-10 07:00:00");
    // The first ten characters are the date part; the time in UTC is 23:00.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss", "UTC").format(morning).substr(0, 10), "2016-03-09");
}

TEST_F(DateFormatterTest, WallClockKeptInGmtReadsBackThroughGmtMinusEight) {
    // A time kept as the instant of its wall-clock text in GMT, written in GMT-8 and read in GMT
    // again, lands on the same wall clock in a GMT+8 device zone.
    const Date kept = *DateFormatter("yyyy-MM-dd  HH:mm", "GMT+0:00").parse("2016-03-09 10:30");
    const std::string west = DateFormatter("yyyy-MM-dd HH:mm", "GMT-8:00").format(kept);
    EXPECT_EQ(west, "2016-03-09 02:30");
    // Reading 02:30 as GMT gives the instant of kWednesday, which a GMT+8 device shows as 10:30.
    // The eight hours lost in the GMT-8 text are regained on display.
    const Date shifted = *DateFormatter("yyyy-MM-dd  HH:mm", "GMT+0:00").parse(west);
    const auto parts = base::Calendar().components(shifted);
    EXPECT_EQ(parts.weekday, 4);
    EXPECT_EQ(parts.hour, 10);
}

TEST_F(DateFormatterTest, OneFormatterIsSafeAcrossThreads) {
    const DateFormatter f("yyyy-MM-dd HH:mm:ss", "GMT+0800");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes it while the thread
        // runs; the formatter and the counter are shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Each thread covers its own 500 days, thread 1 taking days 500 to 999, so a
                // result mixed up between threads shows as a wrong date.
                const Date d = kWednesday + std::chrono::hours(24 * (t * 500 + i));
                if (f.parse(f.format(d)) != d) ++wrong;
            }
        });
    }
    // Joining comes before the count is read and before the shared locals go out of scope.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
