/*
 * Tests areas at three levels: reading a single record, composing names over a small table of
 * parents, and reading areas nested in the teams and pitches of a match. The reading cases go
 * through both the JSON and the base::Value overload with the same expectations, so the two cannot
 * drift apart unnoticed.
 */
#include "kivora/model/ModelLocation.h"

#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"

using nlohmann::json;

namespace {

// The order is locationId, belong, level, area, which differs from the key order in the JSON
// samples; the three integers are easy to swap in a new case.
struct Fields {
    std::int64_t locationId, belong, level;
    const char* area;
};

// Uses EXPECT so that one wrong field does not hide the others; the what text tells which case
// failed.
void expectFields(const ModelLocation& l, const Fields& f, const std::string& what) {
    EXPECT_EQ(l.locationId, f.locationId) << what;
    EXPECT_EQ(l.area, f.area) << what;
    EXPECT_EQ(l.belong, f.belong) << what;
    EXPECT_EQ(l.level, f.level) << what;
}

TEST(ModelLocationData, CopiesTheKeysTheValueHoldsAndNothingForAnythingButADictionary) {
    struct Case {
        const char* data;
        Fields expected;
    };
    // The third case shows the conversions: "440000abc" gives its leading number 440000, 2.9 is
    // cut to 2, and the number 5 becomes the text "5". Null leaves the defaults, and so does a
    // top-level value that is no dictionary.
    const Case cases[] = {
        {R"({"locationId":440305,"area":"南山区","belong":440300,"level":3})", {440305, 440300, 3, "南山区"}},
        {R"({"area":"北京","level":1,"other":"x"})", {0, 0, 1, "北京"}},
        {R"({"locationId":"440300","belong":"440000abc","level":2.9,"area":5})", {440300, 440000, 2, "5"}},
        {R"({"locationId":null,"area":null})", {0, 0, 0, ""}},
        // A wrong-typed field is left out; the others are still copied.
        {R"({"locationId":{"a":1},"area":["深圳"],"belong":440000,"level":true})", {0, 440000, 1, ""}},
        {R"("广东省")", {0, 0, 0, ""}},
        {R"([{"locationId":1,"area":"北京"}])", {0, 0, 0, ""}},
        {"null", {0, 0, 0, ""}},
        {"12", {0, 0, 0, ""}},
    };
    for (const auto& c : cases) {
        const json data = json::parse(c.data);
        ModelLocation fromJson;
        fromJson.initWithData(data);
        expectFields(fromJson, c.expected, c.data);
        // Unlike the member overload above, withData makes the object itself, so the result must
        // be non-null even for "null" or 12.
        const auto fromValue = ModelLocation::withData(base::valueFromJson(data));
        ASSERT_TRUE(fromValue) << c.data;
        expectFields(*fromValue, c.expected, std::string(c.data) + " (value)");
    }
}

class ModelLocationName : public testing::Test {
protected:
    void add(std::int64_t id, const char* name, std::int64_t belong) {
        // Creates the row or overwrites an existing one with the same id. The level stays 0, as
        // areaName does not use it.
        auto& l = table[id];
        l.locationId = id;
        l.area = name;
        l.belong = belong;
    }
    // The look-up answers from the table, as the area database does from its rows.
    ModelLocation::ParentLookup lookup() {
        // The count lets the loop test measure how far a walk goes. The lambda holds this, so it
        // must not outlive the fixture.
        return [this](const ModelLocation& child) -> std::shared_ptr<ModelLocation> {
            ++lookups;
            auto it = table.find(child.belong);
            return it == table.end() ? nullptr : std::make_shared<ModelLocation>(it->second);
        };
    }
    std::string nameOf(std::int64_t id) { return table.at(id).areaName(lookup()); }

    std::map<std::int64_t, ModelLocation> table;
    int lookups = 0;
};

TEST_F(ModelLocationName, WalksUpToTheCityOrTheFirstParent) {
    add(440000, "广东省", 0);
    add(440300, "深圳市", 440000);
    add(440305, "南山区", 440300);
    add(440305001, "粤海街道", 440305);
    add(500, "某区", 999);          // its parent is not in the table
    add(600, "", 440000);           // a city without a name
    add(601, "无名区", 600);
    add(700, "环", 701);            // two rows that are each other's parent
    add(701, "圈", 700);

    struct Case {
        std::int64_t id;
        const char* name;
    };
    // A missing parent leaves 某区 alone. The nameless 600 stops the walk from 601 at once, while
    // 600 itself still gets its parent and the blank, hence the trailing space in "广东省 ".
    const Case cases[] = {
        {440000, "广东省"},
        {440300, "广东省 深圳市"},
        {440305, "深圳市 南山区"},
        {440305001, "深圳市 南山区 粤海街道"},
        {500, "某区"},
        {601, "无名区"},
        {600, "广东省 "},
    };
    for (const auto& c : cases) EXPECT_EQ(nameOf(c.id), c.name) << c.id;

    // A loop ends after a few steps instead of hanging.
    lookups = 0;
    // Starting at 环, eight ancestors are put in front, alternating 圈 and 环, so the text still ends
    // with the direct parent and the area itself.
    const std::string looped = nameOf(700);
    EXPECT_TRUE(looped.ends_with("圈 环")) << looped;
    // Nine names of three UTF-8 bytes and eight blanks make 35 bytes; the limit leaves room for a
    // changed bound.
    EXPECT_LT(looped.size(), 100u);
    // The walk makes nine look-ups: the first before the loop and one in each of its eight steps.
    EXPECT_LT(lookups, 20);

    // Without a look-up, as without a database, an area is named alone.
    EXPECT_EQ(table.at(440305).areaName(nullptr), "南山区");
}

// One match record covers a good area, a partial one and several wrong-typed ones, since teams,
// their home pitches and the match pitch each pass their area on to ModelLocation.
TEST(ModelLocationNested, TeamsAndPitchesReadTheirAreasFromTheMatchRecord) {
    const json data = json::parse(R"({
        "teamTeamAInstance":{"teamId":3,"teamName":"A","locationTeamAreaInstance":
            {"locationId":"440305","area":"南山区","belong":440300,"level":3},
            "pitchHomeFieldInstance":{"pitchId":8,"locationPitchAreaInstance":{"area":"福田区","level":"3"}}},
        "teamTeamBInstance":{"teamId":4,"locationTeamAreaInstance":"南山区",
            "pitchHomeFieldInstance":{"pitchId":9,"locationPitchAreaInstance":[1,2]}},
        "pitchMatchPitchInstance":{"pitchId":5,"locationPitchAreaInstance":
            {"locationId":440304,"area":["福田"],"belong":"440300"}}})");
    const auto match = ModelMatch::initWithData(&data);
    ASSERT_TRUE(match);

    const auto& a = match->teamTeamAInstance;
    ASSERT_TRUE(a && a->locationTeamAreaInstance);
    expectFields(*a->locationTeamAreaInstance, {440305, 440300, 3, "南山区"}, "team A");
    ASSERT_TRUE(a->pitchHomeFieldInstance && a->pitchHomeFieldInstance->locationPitchAreaInstance);
    // The keys absent from this area stay 0, while the level sent as the text "3" is converted.
    expectFields(*a->pitchHomeFieldInstance->locationPitchAreaInstance, {0, 0, 3, "福田区"}, "team A's pitch");

    // Not a dictionary: an empty area, and the rest of the record is read.
    const auto& b = match->teamTeamBInstance;
    ASSERT_TRUE(b && b->locationTeamAreaInstance);
    EXPECT_EQ(b->teamId, 4);
    // The plain text "南山区" is not taken as the area's name; a value that is no dictionary sets
    // nothing.
    expectFields(*b->locationTeamAreaInstance, {0, 0, 0, ""}, "team B");
    ASSERT_TRUE(b->pitchHomeFieldInstance && b->pitchHomeFieldInstance->locationPitchAreaInstance);
    EXPECT_EQ(b->pitchHomeFieldInstance->pitchId, 9);
    expectFields(*b->pitchHomeFieldInstance->locationPitchAreaInstance, {0, 0, 0, ""}, "team B's pitch");

    // A wrong-typed field still gives the area with what could be copied.
    const auto& pitch = match->pitchMatchPitchInstance;
    ASSERT_TRUE(pitch && pitch->locationPitchAreaInstance);
    // The array given for area is skipped without disturbing its neighbours: belong, sent as text,
    // still becomes 440300.
    expectFields(*pitch->locationPitchAreaInstance, {440304, 440300, 0, ""}, "match pitch");
}

}  // namespace
