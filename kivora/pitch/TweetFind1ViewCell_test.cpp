/*
 * Builds rows in each form from a made-up pitch and checks their texts, frames and taps. The
 * fixture places the pitch a chosen distance north of a chosen latitude, so the expected distance
 * is known in advance. Rows that need taps go through shown, which attaches a recording owner and
 * puts them on screen; the alerts are then answered by button title. The fixture keeps the only
 * lasting hold on the owner, as the rows refer to it weakly.
 */
#include "kivora/pitch/TweetFind1ViewCell.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "base/UserDefaults.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/pitch/KivoraFeildCellButtonDelegate.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

using Cell = TweetFind1ViewCell;
using Maker = std::shared_ptr<Cell> (*)(ui::TableViewCellStyle, const std::string&, std::shared_ptr<ModelPitch>, float);

// The map position and the last fix lie apart, so each form shows which one it measured from.
constexpr double kMapLat = 39.9, kFixLat = 30.0, kLon = 116.4;

// Records what each callback receives and changes nothing, so a test can tell a report from a
// change made by the row itself.
struct Owner : KivoraFeildCellButtonDelegate {
    std::vector<std::pair<std::int64_t, bool>> favourites;
    std::vector<std::shared_ptr<ModelPitch>> maps, calendars;
    void collectBtnClicked(TweetFind1ViewCell&, std::int64_t id, bool isFavorite) override {
        favourites.push_back({id, isFavorite});
    }
    void jumpToMap(const std::shared_ptr<ModelPitch>& p) override { maps.push_back(p); }
    void calendarBtnClicked(const std::shared_ptr<ModelPitch>& p) override { calendars.push_back(p); }
};

class PitchRow1Test : public PitchScreenTest {
protected:
    // The fix is set after the base set-up so that it has the last word. It lies about 1100 km
    // south of kMapLat, far more than the distances under test.
    void SetUp() override {
        PitchScreenTest::SetUp();
        CLocationUtil::sharedInstance().setMyCurrentLoc(kit::Location::at(kFixLat, kLon));
    }
    // `km` north of `fromLat`; 0 leaves the pitch without a position.
    static std::shared_ptr<ModelPitch> pitch(double fromLat, double km, std::optional<std::string> price = "80",
                                             std::optional<std::string> contacts = "010 6595&x") {
        // Fixed values give every test the same texts to expect, and only position, price and
        // contacts vary.
        auto p = std::make_shared<ModelPitch>();
        p->pitchId = 301;
        p->pitchName = "朝阳公园足球场";
        p->location = "朝阳公园南路1号";
        p->pitchDesc = "11人制草皮";
        if (km > 0) {
            // One degree of latitude is about 111.195 km, so 1.5 km becomes roughly 0.0135
            // degrees. Keeping the longitude at kLon makes the path run straight north, with no
            // correction for latitude.
            p->latitude = fromLat + km / 111.195;
            p->longtitude = kLon;
        }
        // An absent value and an empty one both end up as an empty string in the record.
        p->priceInfo = price.value_or("");
        p->contacts = contacts.value_or("");
        p->fieldCount = 3;
        p->fieldType = 11;
        return p;
    }
    // The owner has to be attached and the row placed in a view before a tap can be driven and
    // reported.
    std::shared_ptr<Cell> shown(std::shared_ptr<Cell> cell) {
        cell->setFeildCellDelegate(owner);
        presenter->view()->addSubview(cell);
        return cell;
    }
    // Gives an empty string for a missing view or a missing image, so a comparison fails cleanly
    // instead of crashing.
    static std::string imageName(ui::ImageView* v) { return v && v->image() ? v->image()->name() : ""; }
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

// The same value is used for price and contacts, so each case checks both fallbacks at once.
TEST_F(PitchRow1Test, PriceAndCallButtonOfTheTwoButtonStyles) {
    struct Case {
        std::optional<std::string> value;
        const char* price;
        const char* call;
        const char* image;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "￥：暂无报价", "订场电话 : 暂无", "btn_callnegative_small"},
        {"", "￥：暂无报价", "订场电话 : 暂无", "btn_callnegative_small"},
        {"80", "￥80", "拨打电话订场", "icon_phonecall_small"},
    };
    // Only these two makers are listed because the display form has neither a price label nor a
    // call button to read.
    for (Maker make : {&Cell::initFeildSearchCellWithStyle, &Cell::initMainPageFeildCellStyle})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value.value_or("absent"));
            auto cell = make(ui::TableViewCellStyle::Default, "feildSearchCell", pitch(kMapLat, 1, c.value, c.value), 150);
            EXPECT_EQ(cell->priceLabel()->text(), c.price);
            EXPECT_EQ(cell->callButton()->currentTitle(), c.call);
            // Has to stop the test here if there is no image, because the next check dereferences
            // it.
            ASSERT_TRUE(cell->callButton()->currentImage());
            // Looks for the name as a part, so a name that carries a suffix still passes.
            EXPECT_NE(cell->callButton()->currentImage()->name().find(c.image), std::string::npos);
        }
}

TEST_F(PitchRow1Test, TheCallAsksFirstAndDialsTheEncodedNumberOnlyOnOk) {
    // The list is kept so that it can be put back at the end; the setter takes a whole list, hence
    // the copy with "tel" added.
    const auto schemes = base::DeviceSettings::installedSchemes();
    auto installed = schemes;
    installed.push_back("tel");
    base::DeviceSettings::setInstalledSchemes(installed);
    // Opened links are counted relative to a starting value, so links from earlier steps do not
    // matter.
    const auto opened = [] { return ui::Application::shared().openedURLs().size(); };
    for (const char* none : {"", "absent"}) {
        auto cell = shown(Cell::initFeildSearchCellWithStyle(ui::TableViewCellStyle::Default, "feildSearchCell",
                                                             pitch(kMapLat, 1, "80", std::string()), 150));
        (void)none;
        // Taken before the tap, so the check after the notice proves that closing it opened
        // nothing.
        const auto before = opened();
        uitest::tap(*cell->callButton());
        drain();
        EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
        EXPECT_EQ(uitest::visibleAlertMessage(), "暂无电话");
        EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"ok"});
        uitest::pressAlertButton("ok");
        advance(1);
        EXPECT_EQ(opened(), before);
        // Taken off screen before the next row is shown in the same view.
        cell->removeFromSuperview();
    }
    // The confirming path runs on the main-page form, while the notice above ran on the search
    // form; both use the same handler.
    auto cell = shown(Cell::initMainPageFeildCellStyle(ui::TableViewCellStyle::Default, "x", pitch(kFixLat, 1), 150));
    const auto before = opened();
    uitest::tap(*cell->callButton());
    drain();
    EXPECT_EQ(uitest::visibleAlertTitle(), "确认拨打该场地电话?");
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"NO", "ok"}));
    // Declining comes first and must leave the count as it was. The second tap then shows that the
    // row can ask again.
    uitest::pressAlertButton("NO");
    advance(1);
    EXPECT_EQ(opened(), before);
    uitest::tap(*cell->callButton());
    drain();
    uitest::pressAlertButton("ok");
    advance(1);
    ASSERT_EQ(opened(), before + 1);
    // The fixture's contacts hold a space and an ampersand on purpose: they become %20 and %26,
    // and the other characters stay as they are.
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://010%206595%26x");
    base::DeviceSettings::setInstalledSchemes(schemes);
}

TEST_F(PitchRow1Test, EachFormMeasuresFromItsOwnPointThenTheAddress) {
    struct Case {
        double km;
        const char* distance;
    };
    // Covers the three ways a distance is written: whole metres below a kilometre, a decimal for
    // 1.5 km, and no decimal for 150 km. The two trailing spaces part it from the address.
    const std::vector<Case> cases = {{0.85, "850m  "}, {1.5, "1.5km  "}, {150, "150km  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        const std::string expected = std::string(c.distance) + "朝阳公园南路1号";
        // Each pitch is placed relative to the point its form should use. A form that used the
        // other point would be off by about 1100 km and fail.
        auto search = Cell::initFeildSearchCellWithStyle(ui::TableViewCellStyle::Default, "s", pitch(kMapLat, c.km), 150);
        auto display = Cell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default, "d", pitch(kMapLat, c.km), 94);
        auto main = Cell::initMainPageFeildCellStyle(ui::TableViewCellStyle::Default, "m", pitch(kFixLat, c.km), 150);
        auto file = Cell::loadFromInterfaceFile();
        // The interface-file form gets its pitch after loading, unlike the others, which take it
        // when they are made.
        file->GetPitchModel(pitch(kFixLat, c.km));
        EXPECT_EQ(search->placeLabel()->text(), expected);
        EXPECT_EQ(display->placeLabel()->text(), expected);
        EXPECT_EQ(main->placeLabel()->text(), expected);
        EXPECT_EQ(file->pitchlocation()->text(), expected);
    }
    // Without a position the pitch lies at 0, 0; without name or address the texts are empty.
    auto bare = std::make_shared<ModelPitch>();
    auto display = Cell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default, "d", bare, 94);
    EXPECT_EQ(display->nameLabel()->text(), "");
    // Only the unit is checked, since the distance from 0, 0 is large and its exact figure is not
    // the point here.
    EXPECT_NE(display->placeLabel()->text().find("km  "), std::string::npos);
    auto none = Cell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default, "d", nullptr, 94);
    EXPECT_EQ(none->descLabel()->text(), "");
}

TEST_F(PitchRow1Test, WithoutAFixNoFormShowsADistance) {
    // The holder's stand-in (0, 0) is no position: "12204km" from it would be a made-up figure.
    auto& holder = CLocationUtil::sharedInstance();
    // Both origins are cleared, the map position and the fix, because the forms do not share one.
    holder.setLatitude(0);
    holder.setLongtitude(0);
    holder.setMyCurrentLoc(kit::Location::at(0, 0));
    // The pitches themselves have valid positions, so a distance left in the text could come only
    // from the missing origin.
    auto search = Cell::initFeildSearchCellWithStyle(ui::TableViewCellStyle::Default, "s", pitch(kMapLat, 3), 150);
    auto display = Cell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default, "d", pitch(kMapLat, 3), 94);
    auto main = Cell::initMainPageFeildCellStyle(ui::TableViewCellStyle::Default, "m", pitch(kFixLat, 3), 150);
    auto file = Cell::loadFromInterfaceFile();
    file->GetPitchModel(pitch(kFixLat, 3));
    for (const std::string& text : {search->placeLabel()->text(), display->placeLabel()->text(),
                                    main->placeLabel()->text(), file->pitchlocation()->text()})
        EXPECT_EQ(text, "朝阳公园南路1号");
}

TEST_F(PitchRow1Test, LeftLabelsAtZeroMoveToTenAndTheFavouriteFollowsTheHeight) {
    const double w = widget::screenWidth();
    // The favourite button's top is half the height less 50: 94 gives -3 and 150 gives 25. Both
    // heights are exact as float, so the strict comparison holds after the conversion.
    for (auto [h, y] : {std::pair{94.0, -3.0}, std::pair{150.0, 25.0}}) {
        auto cell = Cell::initFeildSearchCellWithStyle(ui::TableViewCellStyle::Default, "s", pitch(kMapLat, 1), h);
        EXPECT_DOUBLE_EQ(cell->collecttionButton()->frame().y(), y);
        EXPECT_DOUBLE_EQ(cell->collecttionButton()->frame().x(), w - 80);
        EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().x(), 10);
        // The frame asked for is w - 90 wide from 0. Moving the left edge to 10 takes 10 off the
        // width, so the right edge stays where it was.
        EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().width(), w - 100);
        EXPECT_DOUBLE_EQ(cell->priceLabel()->frame().x(), 10);
        // Only a label at 0 is moved; one that already starts at 12 keeps its place.
        EXPECT_DOUBLE_EQ(cell->placeLabel()->frame().x(), 12);
    }
    auto display = Cell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default, "d", pitch(kMapLat, 1), 94);
    EXPECT_DOUBLE_EQ(display->descLabel()->frame().x(), 10);
    EXPECT_EQ(display->descLabel()->text(), "11人制草皮");
    // The display form never creates these parts, so their getters return null.
    EXPECT_FALSE(display->callButton());
    EXPECT_FALSE(display->collecttionButton());
}

TEST_F(PitchRow1Test, TheFavouriteTapOnlyReportsAndUpdateFlipsImageAndRecord) {
    auto p = pitch(kMapLat, 1);
    auto cell = shown(Cell::initFeildSearchCellWithStyle(ui::TableViewCellStyle::Default, "s", p, 150));
    widget::writeShot(cell, "pitch-row-search-style");
    EXPECT_EQ(imageName(cell->collecttionButton()), "btn_favorite");
    uitest::tap(*cell->collecttionButton());
    // The second tap comes without an update in between, so both reports must carry the same
    // unchanged false.
    uitest::tap(*cell->collecttionButton());
    ASSERT_EQ(owner->favourites.size(), 2u);
    EXPECT_EQ(owner->favourites[0], (std::pair<std::int64_t, bool>{301, false}));
    EXPECT_EQ(owner->favourites[1], owner->favourites[0]);
    EXPECT_FALSE(p->isFavorite);
    // Stands for what an owner does once the change is accepted: the record and the image flip
    // together.
    cell->updateCollectionButton();
    EXPECT_TRUE(p->isFavorite);
    EXPECT_EQ(imageName(cell->collecttionButton()), "btn_favorite_1");
    uitest::tap(*cell->collecttionButton());
    // The tap now reports true, which shows that the row reads the flag at the tap and not when it
    // was built.
    EXPECT_TRUE(owner->favourites.back().second);
    cell->updateCollectionButton();
    EXPECT_FALSE(p->isFavorite);
    EXPECT_EQ(imageName(cell->collecttionButton()), "btn_favorite");

    uitest::tap(*cell->mapButton());
    ASSERT_EQ(owner->maps.size(), 1u);
    // Compares pointers, so the owner must receive the same record and not an equal copy.
    EXPECT_EQ(owner->maps[0], p);
    // A weak owner that is gone hears nothing and breaks nothing.
    owner.reset();
    uitest::tap(*cell->collecttionButton());
}

// The last case is a captain whose team id is negative, which shows that the role alone is not
// enough.
TEST_F(PitchRow1Test, TheNewGameButtonNeedsACaptainOrAdministratorOfAMainTeam) {
    struct Case {
        const char* who;
        const char* captain;
        int admin;
        std::int64_t teamId;
        bool button;
    };
    const std::vector<Case> cases = {
        {"captain", "1", 0, 7, true},
        {"administrator", "0", 1, 7, true},
        {"member", "0", 0, 7, false},
        {"captain of a negative team", "1", 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        auto user = logIn(13, "tok");
        auto team = std::make_shared<ModelTeam>();
        team->teamId = c.teamId;
        user->setTeamUserBelongToMainTeamInstance(team);
        user->save();
        // The role is stored before the row is made, because the row checks it only while being
        // built.
        base::UserDefaults::standard().setObject("isCaptain", std::string(c.captain));
        base::UserDefaults::standard().setInteger("isAdmin", c.admin);
        auto cell = shown(Cell::initMainPageFeildCellStyle(ui::TableViewCellStyle::Default, "m", pitch(kFixLat, 1), 150));
        // Stops at a mismatch, since the tap further down would otherwise use a null button.
        ASSERT_EQ(cell->newGameButton() != nullptr, c.button);
        EXPECT_DOUBLE_EQ(cell->lineHeight(), 15);
        if (!c.button) continue;
        widget::writeShot(cell, "pitch-row-main-page-style");
        uitest::tap(*cell->newGameButton());
        ASSERT_FALSE(owner->calendars.empty());
        // The owner is shared by all the cases and its list grows, so the newest entry is the one
        // compared.
        EXPECT_EQ(owner->calendars.back(), cell->modelpitch());
        cell->removeFromSuperview();
    }
}

TEST_F(PitchRow1Test, TheInterfaceFileFormIsRegisteredFilledAndRefilled) {
    auto table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 400}, ui::TableViewStyle::Plain);
    Cell::registerOn(*table);
    // The table has shown no rows yet, so this one has to come from the registered factory.
    auto cell = std::dynamic_pointer_cast<Cell>(table->dequeueReusableCell("TweetFind1ViewCell", {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(ui::InterfaceFiles::has("TweetFind1ViewCell"));
    // The element type is spelled out because the getters return both image view and label
    // pointers, from which no common type would be deduced.
    for (auto* outlet : std::initializer_list<ui::View*>{cell->pitchimage(), cell->pitchname(), cell->pitchteam(),
                                                         cell->pitchpeoplecount(), cell->pitchlocation(),
                                                         cell->setteamtextcolor(), cell->setpeopledaytextcolor(),
                                                         cell->qingkuang(), cell->linewhit()})
        ASSERT_TRUE(outlet);
    // This colour is set in awakeFromNib, so it shows that the styling ran during loading.
    EXPECT_EQ(cell->linewhit()->backgroundColor(), ui::Color::rgb(90, 90, 90));
    cell->GetPitchModel(pitch(kFixLat, 1.5));
    EXPECT_EQ(cell->pitchname()->text(), "朝阳公园足球场");
    EXPECT_EQ(cell->pitchteam()->text(), "3");
    EXPECT_EQ(cell->pitchpeoplecount()->text(), "11");
    EXPECT_EQ(cell->qingkuang()->text(), "11人制草皮");
    EXPECT_EQ(cell->pitchlocation()->textColor(), ui::Color::rgb(199, 199, 199));
    // The pitch has no picture address, so the placeholder is what remains.
    EXPECT_EQ(imageName(cell->pitchimage()), "zhanweituxiao.png");
    // Has no description, so the refill must clear the old text and not merely skip the empty
    // field.
    auto other = std::make_shared<ModelPitch>();
    other->pitchName = "工体南场";
    other->fieldCount = 1;
    cell->GetPitchModel(other);
    EXPECT_EQ(cell->pitchname()->text(), "工体南场");
    EXPECT_EQ(cell->pitchteam()->text(), "1");
    EXPECT_EQ(cell->qingkuang()->text(), "");
    EXPECT_EQ(cell->modelpitch(), other);
}

}  // namespace
