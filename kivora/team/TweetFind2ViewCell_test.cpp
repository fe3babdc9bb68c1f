/*
 * Drives the team row through its configurations and reads the resulting views back. Two builders
 * make a membership or a search record with fixed texts, so a test spells out just the fields it
 * is about. A row is then configured, laid out where the switch's frame matters, and inspected.
 * For a membership row the userid goes in before getmodelfromallteam, because comparing it with
 * the logged-in user, 42 here, decides whether the switch can be pressed.
 */
#include "kivora/team/TweetFind2ViewCell.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/net/NetTestFixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

// The team id goes into both the membership and its nested team, so the two agree whichever one
// the row reads. In the cases below a type of 1 brings the captain mark and a baby of 1 the
// supporter mark. The signature is derived from the name, which keeps the texts of two teams
// apart.
std::shared_ptr<ModelTeamMembers> membership(std::int64_t teamId, std::int64_t type, std::int64_t baby,
                                             const std::string& name, std::int64_t members = 12) {
    auto m = std::make_shared<ModelTeamMembers>();
    m->teamMembersTeamId = teamId;
    m->teamMembersType = type;
    m->isBaby = baby;
    m->pitchName = "世纪公园球场";
    m->teamTeamMembersTeamInstance = std::make_shared<ModelTeam>();
    m->teamTeamMembersTeamInstance->teamId = teamId;
    m->teamTeamMembersTeamInstance->teamName = name;
    m->teamTeamMembersTeamInstance->signature = name + "的签名";
    m->teamTeamMembersTeamInstance->memberCount = members;
    return m;
}

ModelSearchTeamInfo result(const std::string& name, std::int64_t members, const std::string& image = "") {
    ModelSearchTeamInfo t;
    t.teamId = 3;
    t.teamName = name;
    t.signature = "踢得开心";
    t.pitchName = "浦东足球场";
    t.memberCount = members;
    t.teamImage = image;
    return t;
}

// Collects the team id of each reported membership, in order. A null membership is recorded as -1,
// so a tap that lost its record fails the comparison instead of crashing the test.
struct Owner : TweetFind2ViewCelldelegete {
    std::vector<std::int64_t> taps;
    void gaibianzhuqiudui(const std::shared_ptr<ModelTeamMembers>& m) override {
        taps.push_back(m ? m->teamMembersTeamId : -1);
    }
};

class TweetFind2ViewCellTest : public NetTestFixture {
protected:
    // The login has to precede any membership row: user 42 is the one for whom "42" rows count as
    // their own and "77" rows as another user's.
    void SetUp() override {
        NetTestFixture::SetUp();
        logIn(42, "tok");
    }
    static std::shared_ptr<TweetFind2ViewCell> laidOut(std::shared_ptr<TweetFind2ViewCell> cell) {
        cell->layoutIfNeeded();
        return cell;
    }
};

// Selected and enabled are checked separately because they answer different questions. Selected
// follows from the team id equalling the main-team id; enabled follows from whose list it is. The
// "77" row with team 5 and main team 5 therefore shows the large selected disc, yet cannot be
// pressed.
TEST_F(TweetFind2ViewCellTest, EachVariantShowsItsOwnViews) {
    struct Case {
        const char* what;
        std::string userid;           // empty: a search result
        std::int64_t type = 0, baby = 0;
        std::int64_t teamId = 0, mainTeamId = 0;
        bool switchShown, selected, enabled, captain, supporter;
        double disc;                  // 0: no switch
        ui::Point discAt;
    };
    // The left edge of the large disc is 318.75 on a 375-point width. Both discs share one centre:
    // 318.75 + 34 / 2 and 322.75 + 26 / 2 are both 335.75, and vertically 23 + 17 and 27 + 13 are
    // both 40, the middle of the 80-point row. A change to a disc size needs its inset and top
    // changed too.
    const double x = 375.0 * 17 / 20;
    const Case cases[] = {
        {"search result", "", 0, 0, 0, 0, false, false, false, false, false, 0, {}},
        {"own main team, captain", "42", 1, 0, 5, 5, true, true, true, true, false, 34, {x, 23}},
        {"own other team, supporter", "42", 0, 1, 9, 5, true, false, true, false, true, 26, {x + 4, 27}},
        {"another user's main-team id matches", "77", 1, 1, 5, 5, true, true, false, true, true, 34, {x, 23}},
        {"another user's other team", "77", 0, 0, 9, 5, true, false, false, false, false, 26, {x + 4, 27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new row for each case, so that no view state carries over; reuse has its own test
        // below.
        auto cell = TweetFind2ViewCell::loadFromInterfaceFile();
        if (c.userid.empty()) {
            cell->GetModelFindTeam(result("星河FC", 12));
        } else {
            cell->userid = c.userid;
            cell->getmodelfromallteam(membership(c.teamId, c.type, c.baby, "星河FC"), c.mainTeamId);
        }
        laidOut(cell);
        ui::Button& sw = *cell->butten();
        // The switch counts as shown only when it is both unhidden and in the view tree, so a row
        // may drop it either way.
        EXPECT_EQ(!sw.isHidden() && sw.superview(), c.switchShown);
        EXPECT_EQ(!cell->thecaptain()->isHidden(), c.captain);
        EXPECT_EQ(!cell->Footballbaby()->isHidden(), c.supporter);
        EXPECT_FALSE(cell->people()->isHidden());
        EXPECT_EQ(cell->people()->text(), "12");
        // These four views exist in an interface-file row but stay hidden in both of its variants.
        EXPECT_TRUE(cell->integral()->isHidden());
        EXPECT_TRUE(cell->firstimage()->isHidden());
        EXPECT_TRUE(cell->seconmimage()->isHidden());
        EXPECT_TRUE(cell->secondelabel()->isHidden());
        // A search result has no switch geometry to compare; its zero disc is just a filler.
        if (!c.switchShown) continue;
        EXPECT_EQ(sw.frame(), (ui::Rect{c.discAt.x, c.discAt.y, c.disc, c.disc}));
        // Half the side makes a circle: 17 for the main disc and 13 for the other. The radius has
        // to change along with the size when a row is reused.
        EXPECT_EQ(sw.layer().cornerRadius(), c.disc / 2);
        EXPECT_EQ(sw.isSelected(), c.selected);
        EXPECT_EQ(sw.isEnabled(), c.enabled);
        EXPECT_EQ(sw.currentBackgroundImage()->name(),
                  c.selected ? TweetFind2ViewCell::kSwitchOn : TweetFind2ViewCell::kSwitchOff);
    }
}

TEST_F(TweetFind2ViewCellTest, ASearchResultShowsTheTeamAndTheBadgePlaceholderWithoutABadge) {
    auto cell = laidOut(TweetFind2ViewCell::loadFromInterfaceFile());
    cell->GetModelFindTeam(result("晨风联队", 8));
    EXPECT_EQ(cell->name()->text(), "晨风联队");
    EXPECT_EQ(cell->Thesignature()->text(), "踢得开心");
    EXPECT_EQ(cell->teamhomefield()->text(), "浦东足球场");
    EXPECT_EQ(cell->people()->textColor(), ui::Color::rgb(199, 199, 199));
    EXPECT_EQ(cell->iconimage()->image()->name(), TweetFind2ViewCell::kBadgePlaceholder);
    EXPECT_EQ(cell->iconimage()->layer().cornerRadius(), 30);
    EXPECT_TRUE(cell->iconimage()->clipsToBounds());

    // Fields the server left out show blanks.
    cell->GetModelFindTeam(ModelSearchTeamInfo{});
    EXPECT_EQ(cell->name()->text(), "");
    // The count is a number, so a record without one reads "0" while the texts are empty.
    EXPECT_EQ(cell->people()->text(), "0");
    EXPECT_EQ(cell->iconimage()->image()->name(), TweetFind2ViewCell::kBadgePlaceholder);
}

// One row object passes through three records, starting from the one that turns everything on:
// main team, captain and supporter. Whatever a later configuration forgets to reset stays visible
// and fails here.
TEST_F(TweetFind2ViewCellTest, AReusedRowKeepsNothingOfItsLastRecord) {
    ui::TableView table(ui::Rect{0, 0, 375, 400}, ui::TableViewStyle::Plain);
    TweetFind2ViewCell::registerOn(table);
    auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(table.dequeueReusableCell(TweetFind2ViewCell::kReuseIdentifier));
    ASSERT_TRUE(cell);
    cell->userid = "42";
    cell->getmodelfromallteam(membership(5, 1, 1, "星河FC", 20), 5);
    laidOut(cell);
    // Checked first, since the switch being off later would prove nothing if it had never been on.
    ASSERT_TRUE(cell->butten()->isSelected());

    // The same row for another of the user's teams: the small disc, no marks.
    cell->getmodelfromallteam(membership(9, 0, 0, "晨风联队", 7), 5);
    laidOut(cell);
    EXPECT_FALSE(cell->butten()->isSelected());
    EXPECT_EQ(cell->butten()->frame().size.width, 26);
    EXPECT_TRUE(cell->thecaptain()->isHidden());
    EXPECT_TRUE(cell->Footballbaby()->isHidden());
    EXPECT_EQ(cell->name()->text(), "晨风联队");
    EXPECT_EQ(cell->people()->text(), "7");

    // And then as a search result: no switch at all.
    cell->GetModelFindTeam(result("海风竞技", 3));
    laidOut(cell);
    EXPECT_TRUE(cell->butten()->isHidden());
    // The membership is dropped together with the switch, so a search row holds no record left
    // from its earlier use.
    EXPECT_EQ(cell->teammodel(), nullptr);
    EXPECT_EQ(cell->teamhomefield()->text(), "浦东足球场");
}

// The row keeps its delegate weakly, so the local owner must live until the tap. The tap is sent
// through the button's own event, which covers the wiring of the action as well as the action.
// Team 9 is not the main team 5 and the list is the user's own, so the switch is enabled.
TEST_F(TweetFind2ViewCellTest, TheSwitchTellsTheOwnerAboutItsMembership) {
    auto owner = std::make_shared<Owner>();
    auto cell = TweetFind2ViewCell::loadFromInterfaceFile();
    cell->setDelegte(owner);
    cell->userid = "42";
    cell->getmodelfromallteam(membership(9, 0, 0, "晨风联队"), 5);
    laidOut(cell);
    cell->butten()->sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(owner->taps, (std::vector<std::int64_t>{9}));
}

TEST_F(TweetFind2ViewCellTest, TheDrawerRowMarksOnlyTheMainTeam) {
    auto main = TweetFind2ViewCell::initChooseMainTeamViewTabelCellWithModelTeam(membership(5, 0, 0, "星河FC"), 5);
    auto other = TweetFind2ViewCell::initChooseMainTeamViewTabelCellWithModelTeam(membership(9, 0, 0, "晨风联队"), 5);
    ASSERT_TRUE(main->drawerMark());
    // The 18-point mark is centred in the 60-point row, 21 above and 21 below. The name ends at 70
    // + 135 = 205, which leaves 13 points before the mark at 218.
    EXPECT_EQ(main->drawerMark()->frame(), (ui::Rect{218, 21, 18, 18}));
    EXPECT_EQ(main->drawerMark()->image()->name(), TweetFind2ViewCell::kDrawerMark);
    EXPECT_EQ(main->contentView().viewWithTag(TweetFind2ViewCell::kDrawerMarkTag), main->drawerMark());
    EXPECT_EQ(other->drawerMark(), nullptr);
    // The lookup by tag must fail too, because a leftover marked view could exist without the
    // accessor knowing it.
    EXPECT_EQ(other->contentView().viewWithTag(TweetFind2ViewCell::kDrawerMarkTag), nullptr);
    EXPECT_EQ(main->iconimage()->frame(), (ui::Rect{15, 10, 40, 40}));
    EXPECT_EQ(main->name()->frame(), (ui::Rect{70, 0, 135, 60}));
    EXPECT_EQ(main->name()->text(), "星河FC");
    EXPECT_EQ(main->butten(), nullptr);
}

TEST_F(TweetFind2ViewCellTest, PicturesOfTheRows) {
    auto search = laidOut(TweetFind2ViewCell::loadFromInterfaceFile());
    search->GetModelFindTeam(result("晨风联队", 8));
    EXPECT_TRUE(widget::writeShot(search, "team-row-search"));
    // Equal team and main-team ids with both marks set put the large disc, the captain mark and
    // the supporter mark into one picture.
    auto own = TweetFind2ViewCell::loadFromInterfaceFile();
    own->userid = "42";
    own->getmodelfromallteam(membership(5, 1, 1, "星河FC"), 5);
    EXPECT_TRUE(widget::writeShot(laidOut(own), "team-row-membership"));
}

}  // namespace
