#include "kivora/common/KRString.h"

#include <gtest/gtest.h>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "testing/core/Fixture.h"

namespace {

class KRStringTest : public uitest::Fixture {
protected:
    // A wall-clock time in a named zone, independent of the device zone.
    static base::Date at(const char* zone, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return base::Calendar(zone).date(y, mo, d, h, mi, s).value();
    }
    static base::Date shanghai(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return at("Asia/Shanghai", y, mo, d, h, mi, s);
    }
    static base::Date utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return at("UTC", y, mo, d, h, mi, s);
    }
};

TEST_F(KRStringTest, WeekdayCharactersOutsideOneToSevenAreEmpty) {
    const char* sundayFirst[] = {"", "日", "一", "二", "三", "四", "五", "六", ""};
    const char* mondayFirst[] = {"", "一", "二", "三", "四", "五", "六", "日", ""};
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(translateWeekDay(i), sundayFirst[i]) << i;
        EXPECT_EQ(translateWeekDayToChineseStyle(i), mondayFirst[i]) << i;
    }
    EXPECT_EQ(translateWeekDay(-1), "");
}

TEST_F(KRStringTest, TodayTomorrowAndWeekdayLabels) {
    struct Case {
        const char* zone;
        base::Date now, date;
        const char* label;
    };
    const Case cases[] = {
        {"Asia/Shanghai", shanghai(2016, 3, 30, 12), shanghai(2016, 3, 30, 23, 59), "3月30日 今天"},
        {"Asia/Shanghai", shanghai(2016, 3, 30, 12), shanghai(2016, 3, 31, 0, 1), "3月31日 明天"},
        {"Asia/Shanghai", shanghai(2016, 3, 30, 12), shanghai(2016, 3, 29, 8), "3月29日 周二"},
        // The day after the last of a month is not called tomorrow.
        {"Asia/Shanghai", shanghai(2016, 3, 31, 12), shanghai(2016, 4, 1, 9), "4月1日 周五"},
        // Same month and day, another year.
        {"Asia/Shanghai", shanghai(2016, 3, 30, 12), shanghai(2017, 3, 30, 12), "3月30日 周四"},
        // Days are the device's: in New York both instants fall on March 30.
        {"America/New_York", shanghai(2016, 3, 30, 23), shanghai(2016, 3, 31, 5), "3月30日 今天"},
        {"Asia/Shanghai", shanghai(2016, 3, 30, 23), shanghai(2016, 3, 31, 5), "3月31日 明天"},
    };
    for (const Case& c : cases) {
        base::DeviceSettings::setTimeZone(c.zone);
        EXPECT_EQ(determinToDayAndTomorrow(c.date, c.now), c.label) << c.zone << " " << c.label;
    }
}

TEST_F(KRStringTest, WeekdayOfWallClockTimesKeptInGmt) {
    // The game form keeps "2016-03-05 20:00" (a Saturday) as that wall clock read in GMT+0.
    const base::Date saturdayEvening = getDateFromString("2016-03-05 20:00").value();
    const base::Date sundayEarly = getDateFromString("2016-03-06 03:00").value();
    EXPECT_EQ(getDateWeekDayString(saturdayEvening), "六");  // not Sunday, as 04:00 in Shanghai
    EXPECT_EQ(getDateWeekDayString(sundayEarly), "日");
    // The conversion is made for GMT+8; elsewhere it shifts the day by the zone difference.
    base::DeviceSettings::setTimeZone("UTC");
    EXPECT_EQ(getDateWeekDayString(saturdayEvening), "六");
    EXPECT_EQ(getDateWeekDayString(sundayEarly), "六");
}

TEST_F(KRStringTest, FormatsInTheirZones) {
    const base::Date date = shanghai(2016, 3, 5, 10, 30, 7);  // 02:30:07 UTC, a Saturday
    EXPECT_EQ(getNormalDateStringFromDate(date), "2016-03-05 10:30");
    EXPECT_EQ(getNormalDateWeekStringFromDate(date), "2016-03-05 周六 10:30");
    EXPECT_EQ(getDateAndTimeFormatString(date), "03-05 10:30");
    EXPECT_EQ(getCurrentTimeTillSecond(date), "2016-03-05 10:30:07");
    EXPECT_EQ(getDateStringFromDate(date), "2016-03-05 周六 02:30");

    base::DeviceSettings::setTimeZone("America/Los_Angeles");
    base::DeviceSettings::setLocale("en_US");
    EXPECT_EQ(getNormalDateStringFromDate(date), "2016-03-04 18:30");
    EXPECT_EQ(getNormalDateWeekStringFromDate(date), "2016-03-04 Fri 18:30");
    EXPECT_EQ(getDateAndTimeFormatString(date), "03-04 18:30");
    EXPECT_EQ(getCurrentTimeTillSecond(date), "2016-03-04 18:30:07");
    EXPECT_EQ(getDateStringFromDate(date), "2016-03-05 Sat 02:30");
}

TEST_F(KRStringTest, ParsesInTheirZones) {
    for (const char* zone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        base::DeviceSettings::setTimeZone(zone);
        EXPECT_EQ(getDateFromString("2016-03-05 10:30"), utc(2016, 3, 5, 10, 30)) << zone;
        EXPECT_EQ(getDateFromString("2016-03-05  10:30"), utc(2016, 3, 5, 10, 30)) << zone;
        EXPECT_EQ(getNormalDateFromString("2016-03-05 10:30:07"), at(zone, 2016, 3, 5, 10, 30, 7)) << zone;
        EXPECT_EQ(getDateTillDay("2016-03-05 23:59:59"), "2016-03-05") << zone;
    }
    for (const char* bad : {"", "2016-03-05", "tomorrow", "2016-02-30 10:30", "2016-03-05 10:30 extra"})
        EXPECT_FALSE(getDateFromString(bad)) << bad;
    for (const char* bad : {"", "2016-03-05 10:30", "2016-13-01 00:00:00", "\xff\xfe"}) {
        EXPECT_FALSE(getNormalDateFromString(bad)) << bad;
        EXPECT_FALSE(getDateTillDay(bad)) << bad;
    }
}

TEST_F(KRStringTest, DayOfASecondTextInTheDeviceZone) {
    struct Case {
        const char* zone;
        const char* text;
        std::optional<std::string> day;
    };
    const Case cases[] = {
        {"Asia/Shanghai", "2016-03-05 20:15:00", "2016-03-05"},
        {"Asia/Shanghai", "2016-03-05 00:00:00", "2016-03-05"},
        {"Asia/Shanghai", "2016-02-29 12:00:00", "2016-02-29"},
        {"Asia/Shanghai", "2015-02-29 12:00:00", std::nullopt},
        {"Asia/Shanghai", "2016-04-31 12:00:00", std::nullopt},
        {"Asia/Shanghai", "2016-13-45 99:00:00", std::nullopt},
        {"Asia/Shanghai", "2016-03-05 24:00:00", std::nullopt},
        {"Asia/Shanghai", "2016-03-05 23:60:00", std::nullopt},
        {"Asia/Shanghai", "2016-03-05 23:59:60", std::nullopt},
        {"Asia/Shanghai", "2016-03-05", std::nullopt},
        {"Asia/Shanghai", "2016-03-05 20:15:00 ", std::nullopt},
        {"Asia/Shanghai", "2016/03/05 20:15:00", std::nullopt},
        {"Asia/Shanghai", "", std::nullopt},
        // Shorter numbers still read, as the formatter reads them.
        {"Asia/Shanghai", "2016-3-5 20:15:00", "2016-03-05"},
        // New York skips 02:00-02:59 on 2016-03-13 and repeats 01:00-01:59 on 2016-11-06.
        {"America/New_York", "2016-03-13 02:30:00", std::nullopt},
        {"America/New_York", "2016-03-13 01:59:59", "2016-03-13"},
        {"America/New_York", "2016-03-13 03:00:00", "2016-03-13"},
        {"America/New_York", "2016-11-06 01:30:00", "2016-11-06"},
        // São Paulo skipped the first hour of 2016-10-16.
        {"America/Sao_Paulo", "2016-10-16 00:30:00", std::nullopt},
        {"America/Sao_Paulo", "2016-10-16 01:30:00", "2016-10-16"},
        // The same texts after the zone changed back.
        {"Asia/Shanghai", "2016-03-13 02:30:00", "2016-03-13"},
        {"Asia/Shanghai", "2016-10-16 00:30:00", "2016-10-16"},
    };
    // The reading a formatter pair built for the call gives.
    const auto reference = [](const char* text) -> std::optional<std::string> {
        const auto date = base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse(text);
        if (!date) return std::nullopt;
        return base::DateFormatter("yyyy-MM-dd").format(*date);
    };
    for (int pass = 0; pass < 2; ++pass)  // the second pass reads the days kept by the first
        for (const Case& c : cases) {
            base::DeviceSettings::setTimeZone(c.zone);
            EXPECT_EQ(getDateTillDay(c.text), c.day) << c.zone << " " << c.text << " pass " << pass;
            EXPECT_EQ(getDateTillDay(c.text), reference(c.text)) << c.zone << " " << c.text;
        }
}

TEST_F(KRStringTest, RelativePostTimes) {
    struct Case {
        const char* posted;
        const char* shown;  // nullptr: the text itself
    };
    // Now is 2016-03-05 12:00:00 in Shanghai, 04:00 UTC.
    const Case cases[] = {
        {"2016-03-05 11:59:30", "0 分钟前"},  // half a minute rounds to even
        {"2016-03-05 11:58:30", "2 分钟前"},
        {"2016-03-05 11:00:00", "60 分钟前"},
        {"2016-03-05 10:59:59", "1 小时前"},
        {"2016-03-05 10:30:00", "2 小时前"},
        {"2016-03-05 08:00:00", "4 小时前"},  // 00:00 UTC, today there
        {"2016-03-05 07:59:59", "昨天"},      // 23:59:59 UTC the day before, four hours ago
        {"2016-03-04 08:00:00", "昨天"},      // 28 hours ago
        {"2016-03-04 07:59:59", "前天"},      // 03-03 UTC
        {"2016-03-03 08:00:00", "前天"},
        {"2016-03-03 07:59:59", nullptr},     // 03-02 UTC: more than a day, no label
        {"2016-03-05 12:00:00", nullptr},  // no time has passed
        {"2016-03-05 12:00:01", nullptr},  // future
        {"not a time", nullptr},
        {"", nullptr},
    };
    const base::Date now = shanghai(2016, 3, 5, 12);
    for (const Case& c : cases)
        EXPECT_EQ(getTweetDateFromString(c.posted, now), c.shown ? c.shown : c.posted) << c.posted;
}

TEST_F(KRStringTest, RelativePostTimesInAnotherZone) {
    base::DeviceSettings::setTimeZone("UTC");
    const base::Date now = utc(2016, 3, 5, 4);
    EXPECT_EQ(getTweetDateFromString("2016-03-05 00:00:00", now), "4 小时前");
    EXPECT_EQ(getTweetDateFromString("2016-03-04 23:59:59", now), "昨天");
    EXPECT_EQ(getTweetDateFromString("2016-03-03 12:00:00", now), "前天");
}

TEST_F(KRStringTest, EmojiTest) {
    const std::pair<const char*, bool> cases[] = {
        // Emoji as phones type them.
        {"\u26BD\uFE0F", true},  // football with the emoji presentation selector
        {"星河FC\u26BD\uFE0F", true},  // after a team name
        {"1\uFE0F\u20E3", true},  // keycap one as typed
        {"1\u20E3", true},  // keycap one, bare
        {"#\u20E3", true},
        {"\U0001F923", true},  // past the old upper end of the pictographs
        {"\U0001F945", true},
        {"\U0001F947", true},
        {"\U0001F9E4", true},
        {"\U0001F600", true},
        {"\U0001F1E8\U0001F1F3", true},  // a flag
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", true},  // a family joined with ZWJ
        {"\U0001F44D\U0001F3FD", true},  // a skin tone
        {"队长\U0001F44D\U0001F3FB", true},  // after Chinese text
        // Signs refused all along.
        {"\u00A9", true},
        {"\u00AE", true},
        {"\u2122", true},
        {"\u2190", true},  // an arrow
        {"\u2B50", true},
        {"\u303D", true},
        {"\u3298", true},
        // Text.
        {"", false},
        {"星河FC", false},
        {"A-1队", false},
        {"１２３", false},  // full-width digits
        {"#7", false},
        {"#", false},
        {"*", false},
        {"张三 Alice 123", false},
        {"，。！？【】", false},  // full-width punctuation
        {"\U00020000", false},  // an ideograph outside the basic plane
        {"\u00AA\u20AC", false},
    };
    for (const auto& [text, emoji] : cases) EXPECT_EQ(stringContainsEmoji(text), emoji) << text;
}

TEST_F(KRStringTest, EncodeStringEscapesAllButUnreserved) {
    const std::pair<const char*, const char*> cases[] = {
        {"&", "%26"},
        {"=", "%3D"},
        {"+", "%2B"},
        {"~", "~"},
        {"a&b=c", "a%26b%3Dc"},
        {" ", "%20"},
        {"\u51EF", "%E5%87%AF"},
        {"中国队 a&b=c+~?/#%", "%E4%B8%AD%E5%9B%BD%E9%98%9F%20a%26b%3Dc%2B~%3F%2F%23%25"},
        {"AZaz09-._", "AZaz09-._"},
        {"\n\"'<>", "%0A%22%27%3C%3E"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(encodeString(text), escaped) << text;
    EXPECT_EQ(encodeString(std::string("a\0b", 3)), "a%00b");
    EXPECT_EQ(encodeString("\xff"), "%FF");
}

TEST_F(KRStringTest, ParameterTextKeepsTheListOrder) {
    EXPECT_EQ(convertParamDictionaryToString({}), "");
    EXPECT_EQ(convertParamDictionaryToString({{"teamId", "12"}, {"name", "A&B=C"}, {"api", "v2"}}),
              "teamId=12&name=A%26B%3DC&api=v2");
    EXPECT_EQ(convertParamDictionaryToString({{"z", "1"}, {"a", "2"}}), "z=1&a=2");
    // Keys are escaped too, and empty values kept.
    EXPECT_EQ(convertParamDictionaryToString({{"key word", "球队"}, {"empty", ""}}),
              "key%20word=%E7%90%83%E9%98%9F&empty=");
}

TEST_F(KRStringTest, StringValueOfAnyValue) {
    const std::pair<base::Value, const char*> cases[] = {
        {base::Value(), ""},
        {base::Value(""), ""},
        {base::Value("abc"), "abc"},
        {base::Value(3.9), "3"},
        {base::Value(-3.9), "-3"},
        {base::Value(42), "42"},
        {base::Value(4294967296LL), "4294967296"},  // ids beyond 32 bits stay whole
        {base::Value(3000000000.5), "3000000000"},
        {base::Value(true), "1"},
        {base::Value(1e300), "9223372036854775807"},
        {base::Value(base::List{base::Value(1)}), ""},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(stringValue(value), text) << text;
}

TEST_F(KRStringTest, DateComponentsAsWritten) {
    using Parts = std::map<std::string, std::string>;
    EXPECT_EQ(getDateComponent("2016-03-05 09:30"),
              (Parts{{"year", "2016"}, {"month", "03"}, {"day", "05"}, {"hour", "09"}, {"minute", "30"}}));
    EXPECT_EQ(getDateComponent("2016-3-5 9:05:00"),
              (Parts{{"year", "2016"}, {"month", "3"}, {"day", "5"}, {"hour", "9"}, {"minute", "05"}}));
    EXPECT_EQ(getDateComponent("2016-03-05"),
              (Parts{{"year", "2016"}, {"month", "03"}, {"day", "05"}, {"hour", ""}, {"minute", ""}}));
    EXPECT_EQ(getDateComponent(""),
              (Parts{{"year", ""}, {"month", ""}, {"day", ""}, {"hour", ""}, {"minute", ""}}));
}

}  // namespace
