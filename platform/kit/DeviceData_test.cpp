/*
 * Exercises the device state through its public calls: the defaults, a complete file, files that
 * cannot be used, and the environment variable. Tests that need a file write their JSON into the
 * fixture's home folder and load it from there. The state is shared by the whole process, so each
 * test expects to start from the defaults.
 */
#include "kit/DeviceData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "kit/KitTestFixture.h"

namespace kit {
namespace {

class DeviceDataTest : public KitTestFixture {
protected:
    std::filesystem::path write(const std::string& json) {
        auto file = home() / "device.json";
        // The temporary stream closes at the end of the statement, so the text is on file before
        // the path is returned. Each call truncates and reuses the same device.json.
        std::ofstream(file) << json;
        return file;
    }
};

TEST_F(DeviceDataTest, DefaultsBeforeAnyFile) {
    EXPECT_FALSE(DeviceData::locationFix());
    EXPECT_TRUE(DeviceData::locationServicesEnabled());
    EXPECT_EQ(DeviceData::locationAuthorization(), Authorization::NotDetermined);
    EXPECT_EQ(DeviceData::contactsAnswer(), Authorization::Authorized);
    EXPECT_TRUE(DeviceData::people().empty());
    EXPECT_EQ(DeviceData::photoAlbum(), home() / "Media" / "Photos");
}

TEST_F(DeviceDataTest, ReadsEveryPartOfTheFile) {
    // The location and contacts settings all differ from their defaults, so one that was not read
    // shows up. The second place, the phone 5 and the person 7 have wrong types and must be
    // dropped.
    auto file = write(R"({
      "location": {"enabled": false, "authorization": "authorizedWhenInUse", "answer": "denied",
                   "fix": {"latitude": 31.23, "longitude": 121.47, "accuracy": 65, "altitude": 4}},
      "places": [{"latitude": 31.23, "longitude": 121.47, "address": {"Name": "人民广场", "City": "上海市"}},
                 {"latitude": "north", "longitude": 1}],
      "contacts": {"authorization": "denied", "answer": "restricted",
                   "people": [{"firstName": "三", "lastName": "张", "phones": ["138", 5, "021"]}, 7]},
      "photoAlbum": "album"})");
    ASSERT_TRUE(DeviceData::load(file));
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(DeviceData::locationFix());
    EXPECT_EQ(DeviceData::locationFix()->coordinate, (Coordinate{31.23, 121.47}));
    EXPECT_EQ(DeviceData::locationFix()->horizontalAccuracy, 65);
    EXPECT_FALSE(DeviceData::locationServicesEnabled());
    EXPECT_EQ(DeviceData::locationAuthorization(), Authorization::AuthorizedWhenInUse);
    EXPECT_EQ(DeviceData::locationAnswer(), Authorization::Denied);
    ASSERT_EQ(DeviceData::places().size(), 1u) << "a place without a position is skipped";
    EXPECT_EQ(DeviceData::places()[0].address.at("City"), "上海市");
    EXPECT_EQ(DeviceData::contactsAuthorization(), Authorization::Denied);
    EXPECT_EQ(DeviceData::contactsAnswer(), Authorization::Restricted);
    // Neither the 5 nor the 7 survives, leaving one person with two numbers.
    EXPECT_EQ(DeviceData::people(), (std::vector<Person>{{"三", "张", {"138", "021"}}}));
    EXPECT_EQ(DeviceData::photoAlbum(), home() / "album");
}

TEST_F(DeviceDataTest, BadFilesChangeNothing) {
    // One person set by hand is the marker: the count must still be 1 after each rejected file.
    DeviceData::setPeople({{"a", "b", {}}});
    // The first two do not parse at all; the other three are valid JSON whose root is not an
    // object.
    for (const char* bad : {"", "{", "[]", "null", "\"text\""}) {
        EXPECT_FALSE(DeviceData::load(write(bad))) << bad;
        EXPECT_EQ(DeviceData::people().size(), 1u) << bad;
    }
    EXPECT_FALSE(DeviceData::load(home() / "missing.json"));
    // Fields of the wrong type leave what was there.
    ASSERT_TRUE(DeviceData::load(write(R"({"location": {"enabled": "no", "authorization": "maybe",
                                          "fix": {"latitude": 100, "longitude": 0}},
                                          "contacts": {"people": "everyone"}, "photoAlbum": 3})")));
    // That load succeeded because its root is an object, yet each bad field was passed over,
    // including the fix with a latitude beyond 90.
    EXPECT_TRUE(DeviceData::locationServicesEnabled());
    EXPECT_EQ(DeviceData::locationAuthorization(), Authorization::NotDetermined);
    EXPECT_FALSE(DeviceData::locationFix());
    EXPECT_EQ(DeviceData::people().size(), 1u);
}

TEST_F(DeviceDataTest, ResetReadsTheFileTheEnvironmentNames) {
    auto file = write(R"({"contacts": {"people": [{"firstName": "Env"}]}})");
    setenv("KIVORA_DEVICE_FILE", file.c_str(), 1);
    DeviceData::resetToDefaults();
    // Unset before the assertions, since a failing ASSERT returns early and would leave the
    // variable set for later tests. The second reset also needs it gone to come back to an empty
    // address book.
    unsetenv("KIVORA_DEVICE_FILE");
    ASSERT_EQ(DeviceData::people().size(), 1u);
    EXPECT_EQ(DeviceData::people()[0].firstName, "Env");
    DeviceData::resetToDefaults();
    EXPECT_TRUE(DeviceData::people().empty());
}

}  // namespace
}  // namespace kit
