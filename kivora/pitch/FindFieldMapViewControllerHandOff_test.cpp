#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "base/DeviceSettings.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/PitchMapTesting.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"

namespace {

using Map = FindFieldMapViewController;

const std::string kBaiduLink =
    "baidumap://map/direction?origin=%E4%B8%89%E9%87%8C%E5%B1%AF%20SOHO"
    "&destination=%E6%9C%9D%E9%98%B3%E5%8C%BA%20%E5%B7%A5%E4%BA%BA%E4%BD%93%E8%82%B2%E5%9C%BA%E5%8C%97%E8%B7%AF%208"
    "%E5%8F%B7%20%26%20%E4%B8%9C%E9%97%A8&mode=driving&region=%E5%8C%97%E4%BA%AC%E5%B8%82";
const std::string kAmapLink =
    "iosamap://path?sourceApplication=applicationName&sid=BGVIS1&slat=39.91&slon=116.43&sname=A&did=BGVIS2"
    "&dlat=39.93&dlon=116.45&dname=B&dev=0&m=0&t=0";

struct HandOff {
    int entry;
    bool installed;
    int mode;  // selected on the map before the sheet
    bool startKnown;
    std::string opened;  // the link opened, or empty
    const char* toast;   // nullptr: none
    const char* directions = nullptr;  // the system maps' mode, nullptr: not opened
};

void PrintTo(const HandOff& c, std::ostream* os) {
    *os << "entry " << c.entry << " installed " << c.installed << " mode " << c.mode << " start " << c.startKnown;
}

class PitchMapHandOffTest : public PitchMapTest {
protected:
    const std::vector<std::string>& opened() { return ui::Application::shared().openedURLs(); }
};

TEST_F(PitchMapHandOffTest, TheSheetListsTheAppsThenCancel) {
    open();
    ASSERT_FALSE(pitchPins().empty());
    ::AnnotationView* callout = pitchCallout(pitchPins().front().get());
    ASSERT_TRUE(callout);
    uitest::tap(callout->navigationBtn());
    drain();
    EXPECT_EQ(uitest::visibleAlertTitle(), "请选择地图");
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"百度地图", "高德地图", "苹果自带地图", "取消"}));
    auto* sheet = dynamic_cast<ui::ActionSheet*>(uitest::visibleAlert());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->actionSheetStyle(), ui::ActionSheetStyle::BlackTranslucent);
    EXPECT_EQ(sheet->shownInView(), screen->view().get());
    ASSERT_TRUE(uitest::pressAlertButton(3));
    advance(ui::ModalAlert::kAnimationDuration + 0.05);
    drain();
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(kit::Services::calls().count("maps", "openMaps"), 0u);
}

const HandOff kHandOffs[] = {
    {0, true, Map::Driving, true, kBaiduLink, nullptr},
    {0, true, Map::Transit, true, kBaiduLink, nullptr},  // always driving
    {0, false, Map::Driving, true, "", "您还没有安装百度地图,请先安装"},
    {0, true, Map::Driving, false, "", Map::kNoData},
    {1, true, Map::Walking, true, kAmapLink, nullptr},
    {1, false, Map::Driving, true, "", "您还没有安装高德地图,请先安装"},
    {1, true, Map::Driving, false, "", Map::kNoData},
    {2, false, Map::Driving, true, "", nullptr, "driving"},
    {2, false, Map::Transit, true, "", nullptr, "transit"},
    {2, false, Map::Walking, true, "", nullptr, "walking"},
    {2, false, Map::Driving, false, "", nullptr, "driving"},
    {3, true, Map::Transit, true, "", nullptr},
};

class PitchMapHandOffCaseTest : public PitchMapHandOffTest, public ::testing::WithParamInterface<HandOff> {};

// Entry × app installed × selected mode × start known → what is opened or shown.
TEST_P(PitchMapHandOffCaseTest, OpensTheAppOrSaysWhy) {
    const HandOff& c = GetParam();
    base::DeviceSettings::setInstalledSchemes(c.installed ? std::vector<std::string>{"baidumap", "iosamap"}
                                                          : std::vector<std::string>{});
    open();
    if (c.startKnown) {
        fix();
        arriveAll();
    }
    if (c.mode != Map::Driving) tapMode(c.mode);
    letGo();
    ASSERT_EQ(screen->selectedIndex(), c.mode);
    handOff(c.entry);
    EXPECT_EQ(opened(), c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opened});
    if (c.toast) {
        EXPECT_TRUE(toastShows(c.toast)) << c.toast;
    }
    EXPECT_FALSE(toastShows(Map::kNoData) && c.toast != Map::kNoData);
    ASSERT_EQ(kit::Services::calls().count("maps", "openMaps"), c.directions ? 1u : 0u);
    if (c.directions) {
        const kit::Call call = kit::Services::calls().last("maps", "openMaps");
        EXPECT_EQ(call.args.at("directionsMode").asString(), c.directions);
        EXPECT_EQ(call.args.at("mapType").asString(), "standard");
        EXPECT_TRUE(call.args.at("showsTraffic").asBool());
        const base::List items = call.args.at("items").asList();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_TRUE(items[0].asDictionary().at("currentLocation").asBool());
        const auto pitch = items[1].asDictionary();
        EXPECT_EQ(pitch.at("name").asString(), kAddress);
        EXPECT_DOUBLE_EQ(pitch.at("latitude").asDouble(), kPitch.latitude);
        EXPECT_DOUBLE_EQ(pitch.at("longitude").asDouble(), kPitch.longitude);
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, PitchMapHandOffCaseTest, ::testing::ValuesIn(kHandOffs));

// Coordinates travel as plain decimals, never with an exponent, whatever their size.
TEST_F(PitchMapHandOffTest, CoordinatesAreWrittenAsPlainDecimals) {
    // The device's first fix is the start of every case (a later screen is told the last one).
    constexpr kit::Coordinate kOddStart{-0.0000012, 116.123456789012};
    const struct {
        kit::Coordinate pitch;
        const char* destination;
    } cases[] = {
        {{51.4816, 0.00005}, "dlat=51.4816&dlon=0.00005&"},
        {{1e-7, -179.99999}, "dlat=0.0000001&dlon=-179.99999&"},
        {{-33.86882, 0.1}, "dlat=-33.86882&dlon=0.1&"},
    };
    base::DeviceSettings::setInstalledSchemes({"iosamap"});
    for (const auto& c : cases) {
        const std::size_t before = opened().size();
        open(pitchAt(c.pitch.latitude, c.pitch.longitude));
        fix(kOddStart);
        handOff(1);
        ASSERT_EQ(opened().size(), before + 1) << c.destination;
        const std::string link = opened().back();
        EXPECT_NE(link.find("slat=-0.0000012&slon=116.123456789012&"), std::string::npos) << link;
        EXPECT_NE(link.find(c.destination), std::string::npos) << link;
        uitest::pop(nav());
        letGo();
    }
}

// A pitch without a position has no destination: the apps reached by coordinates get nothing and
// the screen says so, as its routes do; the address still goes to the first.
TEST_F(PitchMapHandOffTest, APitchWithoutAPositionIsHandedToNoMapByItsCoordinates) {
    base::DeviceSettings::setInstalledSchemes({"baidumap", "iosamap"});
    using Position = std::pair<std::optional<double>, std::optional<double>>;
    for (const Position& at : {Position{}, Position{0.0, 0.0}}) {
        SCOPED_TRACE(at.first ? "at (0, 0)" : "without coordinates");
        const std::size_t before = opened().size();
        open(pitchAt(at.first, at.second));
        fix();
        arriveAll();
        EXPECT_EQ(searchesSent(), 0u);
        for (int entry : {1, 2}) {
            handOff(entry);
            EXPECT_TRUE(toastShows(Map::kNoData)) << entry;
            letGo();
        }
        EXPECT_EQ(opened().size(), before);
        EXPECT_EQ(kit::Services::calls().count("maps", "openMaps"), 0u);
        handOff(0);
        ASSERT_EQ(opened().size(), before + 1);
        EXPECT_EQ(opened().back(), kBaiduLink);
        uitest::pop(nav());
        letGo();
    }
}

// The address is the user's or the pitch's own text: it fills its parameter and no other.
TEST_F(PitchMapHandOffTest, AnAddressWithLinkCharactersStaysOneValue) {
    base::DeviceSettings::setInstalledSchemes({"baidumap"});
    kit::DeviceData::setPlaces({{kStart, {{"Name", "a=1&mode=walking#x"}, {"City", "北京?+"}}}});
    auto pitch = pitchAt(kPitch.latitude, kPitch.longitude);
    pitch->location = "东门\n&destination=evil";
    open(pitch);
    fix();
    handOff(0);
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0],
              "baidumap://map/direction?origin=a%3D1%26mode%3Dwalking%23x&destination=%E4%B8%9C%E9%97%A8%0A%26destination"
              "%3Devil&mode=driving&region=%E5%8C%97%E4%BA%AC%3F%2B");
}

}  // namespace
