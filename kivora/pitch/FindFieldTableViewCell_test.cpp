/*
 * These tests press a pitch row's buttons and check what its labels, its owner, the stub server
 * and the list of opened links show afterwards. The fixture makes a new row for each test and ties
 * it to an Owner that records callbacks, while pitch() builds the model whose price and contacts
 * the test picks. Device position, installed link schemes and opened links live in shared objects,
 * so tests put changed values back or compare against a count taken beforehand. The last test uses
 * the map callout instead of the row.
 */
#include "kivora/pitch/FindFieldTableViewCell.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/AnnotationView.h"
#include "kivora/pitch/FindFieldTableViewCellDelegate.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "testing/InputDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

// The 301 must equal the pitchId set in pitch(), or the stubbed routes would not match the request
// the row sends.
constexpr const char* kFavourite = "apis/user/favoritePitches/301";

struct Owner : FindFieldTableViewCellDelegate {
    std::vector<std::string> results;
    int logins = 0;
    std::vector<std::shared_ptr<ModelPitch>> maps;
    void jumpToMap(const std::shared_ptr<ModelPitch>& p) override { maps.push_back(p); }
    void collectionFieldresult(const std::string& text) override { results.push_back(text); }
    void jumpToLogin() override { ++logins; }
};

struct Navigator : AnnotationViewDelegate {
    int jumps = 0;
    void JumpNavigation() override { ++jumps; }
};

class PitchRowTest : public PitchScreenTest {
protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        cell = FindFieldTableViewCell::create();
        // The row holds its delegate weakly, so the fixture keeps the Owner in a member; a
        // temporary would be gone before the first tap.
        cell->delegate = owner;
    }
    static std::shared_ptr<ModelPitch> pitch(const std::string& price, const std::string& contacts) {
        auto p = std::make_shared<ModelPitch>();
        p->pitchId = 301;
        p->pitchName = "朝阳公园足球场";
        p->location = "朝阳公园南路1号";
        // One degree of latitude is about 111.2 km, so with the longitude unchanged this point
        // lies 1.5 km north of 39.9, 116.4, which is the "1.5km" expected in the place label.
        p->latitude = 39.9 + 1.5 / 111.2;
        p->longtitude = 116.4;
        p->priceInfo = price;
        p->contacts = contacts;
        return p;
    }
    void tapFavourite() { cell->pitchCollectBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside); }
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<FindFieldTableViewCell> cell;
};

TEST_F(PitchRowTest, APriceNoneOrEmptyAndAReusedRowRefillsEverything) {
    cell->setModelPitch(pitch("", ""));
    EXPECT_EQ(cell->pitchPriceLabel().text(), "￥：暂无报价");
    EXPECT_EQ(cell->pitchPhoneBtn().currentTitle(), "暂无");
    EXPECT_EQ(cell->pitchPhoneBtn().currentTitleColor(), ui::Color::rgb(151, 151, 151));
    auto favourite = pitch("600元/场", "010-65950001");
    favourite->isFavorite = true;
    cell->setModelPitch(favourite);
    EXPECT_EQ(cell->pitchNameLabel().text(), "朝阳公园足球场");
    EXPECT_EQ(cell->pitchPlaceLabel().text(), "1.5km  朝阳公园南路1号");
    EXPECT_EQ(cell->pitchPriceLabel().text(), "￥600元/场");
    EXPECT_EQ(cell->pitchPhoneBtn().currentTitle(), "拨打电话订场");
    EXPECT_EQ(cell->pitchPhoneBtn().currentTitleColor(), FindFieldTableViewCell::kPhoneColor);
    EXPECT_TRUE(cell->pitchCollectBtn().isSelected());
    auto unplaced = pitch("", "");
    // Without a latitude there is no distance to work out, so the label falls back to the bare
    // address, without the two separating spaces.
    unplaced->latitude.reset();
    cell->setModelPitch(unplaced);
    EXPECT_EQ(cell->pitchPlaceLabel().text(), "朝阳公园南路1号");
    EXPECT_FALSE(cell->pitchCollectBtn().isSelected());
    // No fix yet (the holder's stand-in 0, 0): no distance either.
    CLocationUtil::sharedInstance().setMyCurrentLoc(kit::Location::at(0, 0));
    // The distance is worked out when the pitch is set, so the same pitch has to be set again
    // after the position moves.
    cell->setModelPitch(favourite);
    EXPECT_EQ(cell->pitchPlaceLabel().text(), "朝阳公园南路1号");
    // The position holder is shared, so the usual position goes back in before the row is refilled
    // for its picture.
    CLocationUtil::sharedInstance().setMyCurrentLoc(kit::Location::at(39.9, 116.4));
    cell->setModelPitch(favourite);
    cell->setFrame({0, 0, 375, FindFieldTableViewCell::kRowHeight});
    widget::writeShot(cell, "pitch-row");
}

TEST_F(PitchRowTest, TheCallConfirmationDialsTheEncodedNumberOnlyOnConfirm) {
    // The scheme list belongs to the whole process; this copy is what the last line of the test
    // restores.
    const auto schemes = base::DeviceSettings::installedSchemes();
    auto installed = schemes;
    installed.push_back("tel");
    base::DeviceSettings::setInstalledSchemes(installed);
    cell->setModelPitch(pitch("", ""));
    cell->pitchPhoneBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    drain();
    EXPECT_EQ(uitest::visibleAlertMessage(), "暂无电话");
    // The application is shared, so the test compares with this count instead of expecting an
    // empty list.
    const auto opened = ui::Application::shared().openedURLs().size();
    uitest::pressAlertButton("取消");
    advance(1);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);

    cell->setModelPitch(pitch("", "010 6595&x"));
    cell->pitchPhoneBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    drain();
    EXPECT_EQ(uitest::visibleAlertTitle(), "确认拨打该场地电话?");
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"确认", "取消"}));
    uitest::pressAlertButton("取消");
    advance(1);
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);
    cell->pitchPhoneBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    drain();
    uitest::pressAlertButton("确认");
    advance(1);
    // A fatal check, because back() on an empty list is undefined.
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
    // The space becomes %20 and the ampersand %26, so the whole contacts text stays one value.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://010%206595%26x");
    base::DeviceSettings::setInstalledSchemes(schemes);
}

TEST_F(PitchRowTest, AFavouriteFlipsOnlyAfterTheServerSaysSo) {
    signIn();
    cell->setModelPitch(pitch("", ""));
    server().route("PUT", api(kFavourite), uitest::Reply::json(R"({"status":1,"msg":""})"));
    // A refusal: the second tap must leave the row selected and hand this message to the owner.
    server().route("DELETE", api(kFavourite), uitest::Reply::json(R"({"status":-1,"msg":"稍后再试"})"));
    tapFavourite();
    EXPECT_TRUE(cell->pitchCollectBtn().isSelected());
    EXPECT_TRUE(cell->modelPitch()->isFavorite);
    tapFavourite();
    EXPECT_TRUE(cell->pitchCollectBtn().isSelected());
    EXPECT_TRUE(cell->modelPitch()->isFavorite);
    // From here the same request succeeds, so the third tap clears the favourite that the refusal
    // left standing.
    server().route("DELETE", api(kFavourite), uitest::Reply::json(R"({"status":1,"msg":""})"));
    tapFavourite();
    EXPECT_FALSE(cell->pitchCollectBtn().isSelected());
    EXPECT_EQ(owner->results, (std::vector<std::string>{"球场收藏成功！！", "稍后再试", "取消收藏成功！！"}));
}

TEST_F(PitchRowTest, ALoggedOutFavouriteSendsNothingAndTheMapNeedsNoLogin) {
    cell->setModelPitch(pitch("", ""));
    tapFavourite();
    EXPECT_EQ(owner->logins, 1);
    EXPECT_TRUE(server().requests().empty());
    EXPECT_FALSE(cell->pitchCollectBtn().isSelected());
    cell->mapBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    ASSERT_EQ(owner->maps.size(), 1u);
    // Compares pointers: the owner must get the row's own pitch object, not an equal copy.
    EXPECT_EQ(owner->maps[0], cell->modelPitch());
}

TEST_F(PitchRowTest, TheCalloutSplitsItsWidthInThirds) {
    auto callout = AnnotationView::initWithFrame({0, 0, 224, 60});
    auto navigator = std::make_shared<Navigator>();
    callout->delegate = navigator;
    const ui::Rect button = callout->navigationBtn().frame();
    // A third of 224 is 74.67, so the button takes the last third and starts at 149.33; the
    // tolerance covers the rounding.
    EXPECT_NEAR(button.x(), 149.33, 0.01);
    EXPECT_NEAR(button.width(), 74.67, 0.01);
    EXPECT_DOUBLE_EQ(button.height(), 40);
    EXPECT_DOUBLE_EQ(callout->placeLabel().frame().y(), 23);
    callout->navigationBtn().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(navigator->jumps, 1);
    callout->nameLabel().setText("朝阳公园足球场");
    callout->placeLabel().setText("朝阳公园南路1号");
    widget::writeShot(callout, "pitch-callout");
}

}  // namespace
