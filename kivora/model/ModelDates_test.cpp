/*
 * Checks the date text of mapped models from two sides: through ModelUser, where a date is one
 * field of a JSON object, and directly, by comparing parseModelDate with a general formatter of
 * the same pattern and zone. The first two tests change the device's time zone to show that it has
 * no influence on the result.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "kivora/model/ModelDates.h"
#include "kivora/model/ModelUser.h"
#include "testing/core/Fixture.h"

using namespace std::chrono;

class ModelDates : public uitest::Fixture {};

TEST_F(ModelDates, DatesReadAndWriteInGmtPlusEightOnADeviceInAnyZone) {
    // 1990-05-04 00:00:00 at +08:00 is 1990-05-03 16:00:00 UTC.
    const base::Date expected = sys_days{year{1990} / 5 / 3} + hours{16};
    // Asia/Shanghai is a real test here too: it kept summer time in May 1990, so its own offset
    // was +09:00, not the fixed +08:00.
    for (const char* zone : {"America/New_York", "Asia/Shanghai", "UTC"}) {
        base::DeviceSettings::setTimeZone(zone);
        auto user = ModelUser::objectFromJSON(R"({"usersId": 1, "userBirthday": "1990-05-04 00:00:00"})");
        ASSERT_TRUE(user) << zone;
        ASSERT_TRUE(user->userBirthday) << zone;
        EXPECT_EQ(*user->userBirthday, expected) << zone;
        EXPECT_EQ(nlohmann::json::parse(user->toJSONString()).at("userBirthday"), "1990-05-04 00:00:00") << zone;
    }
}

TEST_F(ModelDates, OtherFormsGiveNoDateButTheModelIsBuilt) {
    base::DeviceSettings::setTimeZone("Europe/Berlin");
    // The last text has a valid date at its start, so trailing characters must make the whole text
    // fail.
    for (const char* text : {"1990-05-04", "1990-05-04T00:00:00Z", "04.05.1990 10:00:00", "", "1990-05-04 00:00:00 x"}) {
        nlohmann::json reply = {{"usersId", 3}, {"userCreateTime", text}};
        auto user = ModelUser::objectFromJSON(reply.dump());
        ASSERT_TRUE(user) << text;
        EXPECT_FALSE(user->userCreateTime) << text;
        EXPECT_FALSE(nlohmann::json::parse(user->toJSONString()).contains("userCreateTime")) << text;
    }
    // A number is no date text either.
    auto user = ModelUser::objectFromJSON(R"({"matchStateTime": 1462291200})");
    ASSERT_TRUE(user);
    // As Unix time the number would be 2016-05-03 16:00:00 UTC, but no such conversion takes
    // place.
    EXPECT_FALSE(user->matchStateTime);
}

TEST_F(ModelDates, ReadingAgreesWithTheSharedFormatter) {
    const base::DateFormatter reference("yyyy-MM-dd HH:mm:ss", "GMT+0800", "en_US_POSIX");
    // These sit on the edges of the direct parse: both sides of 1900 and 2199, days and hours that
    // do not exist, and unpadded numbers that are left to the formatter.
    std::vector<std::string> texts = {"2000-02-29 12:00:00", "1900-02-29 00:00:00", "2016-13-01 00:00:00",
                                      "2016-04-31 08:00:00", "2016-04-30 24:00:00", "2016-04-30 23:60:00",
                                      "1899-12-31 23:59:59", "1582-10-10 10:00:00", "2016-4-3 8:05:09",
                                      "9999-12-31 23:59:59", "2199-12-31 23:59:59", "2200-01-01 00:00:00", "1970-01-01 08:00:00", "2016-04-30 23:59:5x"};
    for (int day = 0; day < 3000; day += 7) {
        // Steps of a week with a shifting time of day: day 7 gives 25249 seconds, 07:00:49 UTC,
        // written as 2012-01-08 15:00:49.
        auto t = std::chrono::sys_days{std::chrono::year{2012} / 1 / 1} + std::chrono::days{day} +
                 std::chrono::seconds{day * 3607 % 86400};
        texts.push_back(reference.format(t));
    }
    for (const auto& text : texts) {
        EXPECT_EQ(parseModelDate(text), reference.parse(text)) << text;
        if (auto d = parseModelDate(text)) {
            EXPECT_EQ(formatModelDate(*d).size(), 19u) << text;
        }
    }
}
