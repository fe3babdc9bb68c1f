#include "kit/SystemMaps.h"

#include <gtest/gtest.h>

#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"

namespace kit {
namespace {

using SystemMapsTest = KitTestFixture;

TEST_F(SystemMapsTest, AnOpeningIsRecordedWithItsItemsInOrderAndItsOptions) {
    const MapsLaunchOptions options{DirectionsMode::Transit, MapsMapType::Standard, true};
    ASSERT_TRUE(openMapsWithItems({MapItem::forCurrentLocation(), MapItem::withPlacemark({39.93, 116.45}, "工体 & 北路")},
                                  options));
    ASSERT_EQ(Services::calls().count("maps", "openMaps"), 1u);
    const Call call = Services::calls().last("maps", "openMaps");
    EXPECT_EQ(call.args.at("directionsMode").asString(), "transit");
    EXPECT_EQ(call.args.at("mapType").asString(), "standard");
    EXPECT_TRUE(call.args.at("showsTraffic").asBool());
    const base::List items = call.args.at("items").asList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].asDictionary().at("currentLocation").asBool());
    const auto pitch = items[1].asDictionary();
    EXPECT_EQ(pitch.at("name").asString(), "工体 & 北路");
    EXPECT_DOUBLE_EQ(pitch.at("latitude").asDouble(), 39.93);
    EXPECT_DOUBLE_EQ(pitch.at("longitude").asDouble(), 116.45);
}

TEST_F(SystemMapsTest, NothingToShowOpensNothing) {
    EXPECT_FALSE(openMapsWithItems({}, {}));
    EXPECT_EQ(Services::calls().count("maps", "openMaps"), 0u);
}

}  // namespace
}  // namespace kit
