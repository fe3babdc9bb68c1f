/*
 * Checks the geocoder against two places stored by the fixture: the nearest one within reach wins,
 * and a position too far away or out of range gives NoResult.
 */
#include "kit/StandInGeocoder.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "kit/DeviceData.h"
#include "kit/Geocoder.h"
#include "kit/KitTestFixture.h"

namespace kit {
namespace {

class GeocoderTest : public KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        DeviceData::setPlaces({
            {{31.2304, 121.4737}, {{"Name", "人民广场"}, {"City", "上海市"}}},
            {{31.2400, 121.4900}, {{"Name", "外滩"}, {"City", "上海市"}}},
        });
    }
};

TEST_F(GeocoderTest, AnswersWithTheNearestPlaceOnTheMainQueue) {
    // Both places lie within 2000 m of the first two positions, so those rows test the choice and
    // not just the radius: from 31.2398, 121.4890 one is about 100 m away and the other about 1.8
    // km.
    struct Case {
        Coordinate at;
        std::string name;  // empty: no result
    } cases[] = {
        {{31.2305, 121.4738}, "人民广场"},
        {{31.2398, 121.4890}, "外滩"},
        {{31.4, 121.4737}, ""},  // nineteen kilometres from both
        {{95, 0}, ""},
    };
    for (const auto& c : cases) {
        // The completion writes to these locals by reference, so drain() has to run it before the
        // iteration ends.
        bool answered = false, onMain = false;
        std::vector<Placemark> found;
        GeocodeError error{};
        Location l;
        l.coordinate = c.at;
        Services::geocoder().reverseGeocode(l, [&](const std::vector<Placemark>& p, GeocodeError e) {
            answered = true, onMain = base::RunLoop::isMainThread(), found = p, error = e;
        });
        EXPECT_FALSE(answered);
        drain();
        ASSERT_TRUE(answered);
        EXPECT_TRUE(onMain);
        if (c.name.empty()) {
            EXPECT_TRUE(found.empty());
            EXPECT_EQ(error, GeocodeError::NoResult);
        } else {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].field("Name"), c.name);
            EXPECT_EQ(found[0].field("City"), "上海市");
            EXPECT_EQ(error, GeocodeError::None);
        }
    }
}

}  // namespace
}  // namespace kit
