// The team-page card hosted as the team page's first row.
#include <gtest/gtest.h>

#include <tuple>

#include "kit/Services.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/team/TeamCardTesting.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/TextLayout.h"

namespace {

using teamtest::bornYearsAgo;
using teamtest::person;
using teamtest::team;

// Shows team cards built from small in-memory records and checks their geometry, their texts and
// the calls their taps produce. A test sets the viewer first, then any host flags, then calls
// show, because the card compares the team with the viewer's main team while it is being built.
// Taps go through uitest::tap, and the fixture's owner records what reaches it as strings in
// order, so one list comparison checks both the calls and their sequence. Tests that loop over
// cases show a new record each time and clear the recorded calls when they compare them, while
// advance moves time on for the edit-mode animations.
class TeamDetailCardTest : public teamtest::TeamCardFixture {
protected:
    static double w() { return widget::screenWidth(); }

    // The four figures of the averages strip, as shown.
    std::vector<std::string> averages() {
        std::vector<std::string> texts;
        // Captions sit at y 10 and figures at y 37 inside the strip, so a threshold of 20 keeps
        // the figures, in column order from left to right.
        for (const auto& v : card().averageBackView()->subviews())
            if (v->frame().y() > 20) texts.push_back(uitest::textOf(*v));
        return texts;
    }

    // Id ranges tell the roles apart in recorded calls: the leader is 21, admins count up from 31
    // and members are 41 and 42. So "person 32" can only be the second admin. The signature's line
    // break gives the card more than one line to lay out.
    std::shared_ptr<WrapperTeamAllInfo> staffedTeam(int admins) {
        auto info = team(9);
        info->teamInfo->signature = "周末约球，风雨无阻\n欢迎附近的朋友加入";
        info->leader = person(21, "队长老王");
        for (int i = 0; i < admins; ++i) info->admins.push_back(person(31 + i, "管理" + std::to_string(i + 1)));
        info->members = {person(41), person(42)};
        return info;
    }
};

TEST_F(TeamDetailCardTest, TheCardGrowsWithTheSignature) {
    viewer(0);
    ui::TextStyle style;
    style.font = ui::Font::systemFont(13);
    const std::string threeLines = "第一行的签名\n第二行的签名\n第三行的签名";
    // Guards the premise: at the card's measuring width the text must break only at its two
    // newlines. On a screen where a line wrapped, the comparisons below would mean something else.
    ASSERT_EQ(ui::TextLayout::make(threeLines, style, {w() - 120, 1000})->lineCount(), 3);

    struct Case {
        const char* signature;
        double height;
    };
    // 270 is the height without a signature; a signature adds exactly its measured height and no
    // extra padding.
    const Case cases[] = {
        {"", 270},
        {threeLines.c_str(), 270 + TeamView::signatureHeight(threeLines, w() - 120)},
    };
    for (const auto& c : cases) {
        auto info = team(9);
        info->teamInfo->signature = c.signature;
        show(info);
        // The static formula, the host's row, the card and its container must agree. If one
        // drifted, the row would cut the card off or leave a gap under it.
        EXPECT_DOUBLE_EQ(TeamView::detailCardHeight(info.get()), c.height) << c.signature;
        EXPECT_DOUBLE_EQ(host->card->frame().height(), c.height) << c.signature;
        EXPECT_DOUBLE_EQ(card().frame().height(), c.height) << c.signature;
        EXPECT_DOUBLE_EQ(card().topTeamLogoTopView()->frame().height(), c.height) << c.signature;
        // The label itself is measured 10 points narrower than the card's height allows for.
        const auto label = ui::TextLayout::measure(c.signature, style, {w() - 130, 1000});
        // The card does not measure an empty signature, so 0 is expected whatever the layout would
        // return for empty text.
        EXPECT_DOUBLE_EQ(card().signatureLabel()->frame().height(), c.signature[0] ? label.height : 0);
        // The manager row is the last block, so its bottom must meet the card's bottom; starting
        // at s + 170, it is 100 points tall.
        EXPECT_DOUBLE_EQ(card().middleTeamInfoBackView()->frame().maxY(), c.height) << c.signature;
    }
    // Would fail if the measuring ignored line breaks or stopped after a line or two.
    EXPECT_GT(TeamView::signatureHeight(threeLines, w() - 120), TeamView::signatureHeight("一行", w() - 120) * 2);
}

TEST_F(TeamDetailCardTest, AreaAndHomePitchShareOneLine) {
    viewer(0);
    // A null pointer leaves the record out altogether, while "" creates a record with an empty
    // name. Both must read as absent, with no stray separator.
    struct Case {
        const char* area;
        const char* pitch;
        const char* line;
    };
    const Case cases[] = {
        {"南山区", "大沙河球场", "南山区 | 大沙河球场"},
        {"南山区", nullptr, "南山区"},
        {nullptr, "大沙河球场", "大沙河球场"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto info = team(9);
        if (c.area) {
            info->teamInfo->locationTeamAreaInstance = std::make_shared<ModelLocation>();
            // Only the name is set, with no id or parent, so no city is put in front of it here.
            info->teamInfo->locationTeamAreaInstance->area = c.area;
        }
        if (c.pitch) {
            info->teamInfo->pitchHomeFieldInstance = std::make_shared<ModelPitch>();
            info->teamInfo->pitchHomeFieldInstance->pitchName = c.pitch;
        }
        show(info);
        EXPECT_EQ(card().areaLabel()->text(), c.line);
        EXPECT_EQ(card().teamNameLabel()->text(), "星河FC");
    }
}

TEST_F(TeamDetailCardTest, TheAreaIsNamedWithItsCityFromTheAreaDatabase) {
    viewer(0);
    // The shared database of this test's sandbox, not one an earlier test opened.
    LocationUtil::resetSharedInstanceForTesting();
    auto areas = LocationUtil::shareInstance();
    ASSERT_TRUE(areas);
    std::vector<std::shared_ptr<ModelLocation>> tree;
    // A chain of three levels, each entry pointing to the one before through belong: province
    // 440000, city 440300, district 440305. The first entry spells out std::tuple so that the
    // others can take their type from it.
    for (auto [id, name, belong] : {std::tuple{440000, "广东省", 0}, {440300, "深圳市", 440000}, {440305, "南山区", 440300}}) {
        tree.push_back(std::make_shared<ModelLocation>());
        tree.back()->locationId = id;
        tree.back()->area = name;
        tree.back()->belong = belong;
    }
    // Stops here if a row was not stored; otherwise a failed write would show up below as a wrong
    // area name.
    ASSERT_TRUE(areas->insertWithLocations(tree).allWritten());

    auto info = team(9);
    // The last entry is the district, so the card gets the leaf and has to look its parent up in
    // the database.
    info->teamInfo->locationTeamAreaInstance = std::make_shared<ModelLocation>(*tree.back());
    info->teamInfo->pitchHomeFieldInstance = std::make_shared<ModelPitch>();
    info->teamInfo->pitchHomeFieldInstance->pitchName = "大沙河球场";
    show(info);
    // The immediate parent, the city, is put in front of the district; the province two levels up
    // is not shown.
    EXPECT_EQ(card().areaLabel()->text(), "深圳市 南山区 | 大沙河球场");
    // Drops the shared instance so that later tests do not find these three areas in it.
    LocationUtil::resetSharedInstanceForTesting();
}

TEST_F(TeamDetailCardTest, AveragesCountOnlyThePeopleWhoGaveTheFigure) {
    viewer(0);
    // Builds a player with the given figures, where 0 stands for a height or weight not given and
    // an empty age leaves the birthday unset. Heights are in centimetres and are shown in metres.
    auto sized = [](int height, int weight, std::optional<int> age) {
        auto p = person(50);
        p->userHeight = height;
        p->userWeight = weight;
        if (age) p->userBirthday = bornYearsAgo(*age);
        return p;
    };
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ModelTeamPlayer>> members;
        std::vector<std::string> shown;
    };
    // Figures not given stay out of the divisor: 180 and 0 give 1.80m, not 0.90m. Ages 20 and 30
    // give an average of 25 and a span of 10, and a single age of 18 gives a span of 0. Negative
    // figures, a birthday five years ahead and null players are skipped in the same way.
    const Case cases[] = {
        {"nobody", {}, {"0", "0", "0.00m", "0kg"}},
        {"two heights", {sized(180, 0, {}), sized(170, 0, {})}, {"0", "0", "1.75m", "0kg"}},
        {"a height and none", {sized(180, 75, {}), sized(0, 0, {})}, {"0", "0", "1.80m", "75kg"}},
        {"ages and no birthday", {sized(0, 0, 20), sized(0, 0, 30), sized(0, 0, {})}, {"25", "10", "0.00m", "0kg"}},
        {"negative and absurd", {sized(-170, -60, {}), sized(0, 0, -5)}, {"0", "0", "0.00m", "0kg"}},
        {"records missing", {nullptr, sized(160, 50, 18), nullptr}, {"18", "0", "1.60m", "50kg"}},
    };
    for (const auto& c : cases) {
        auto info = team(9);
        info->members = c.members;
        show(info);
        EXPECT_EQ(averages(), c.shown) << c.name;
    }

    // The leader and the admins count too.
    auto info = team(9);
    // One leader and one admin, no members: ages 40 and 20 give 30 with a span of 20, heights 190
    // and 170 give 1.80m, and weights 90 and 70 give 80kg.
    info->leader = sized(190, 90, 40);
    info->admins = {sized(170, 70, 20)};
    show(info);
    EXPECT_EQ(averages(), (std::vector<std::string>{"30", "20", "1.80m", "80kg"}));
}

TEST_F(TeamDetailCardTest, ThreeManagerSlotsFilledInOrderOrVacant) {
    viewer(0);
    struct Case {
        int admins;
        int filled;
    };
    // Five admins are more than the slots can hold, two leave one slot vacant and none leaves all
    // three vacant.
    for (const Case c : {Case{5, 3}, Case{2, 2}, Case{0, 0}}) {
        show(staffedTeam(c.admins));
        for (int i = 0; i < TeamView::kSlotCount; ++i) {
            auto* slot = card().managerImageView(i);
            ASSERT_NE(slot, nullptr);
            const bool filled = i < c.filled;
            // Tag 1000 marks a filled slot and 1001 a vacant one. The button inside a filled slot
            // carries 1000 plus its index, so for slot 0 both tags are 1000.
            EXPECT_EQ(slot->tag(), filled ? 1000 : 1001) << c.admins << " slot " << i;
            auto* button = uitest::findOfType<ui::Button>(*slot);
            EXPECT_EQ(button != nullptr, filled) << c.admins << " slot " << i;
            if (button) { EXPECT_EQ(button->tag(), 1000 + i); }
        }
        EXPECT_EQ(uitest::findAll(card(), TeamView::kVacantName).size(), static_cast<std::size_t>(3 - c.filled));
        // With five admins the fourth must not appear anywhere on the card, not merely be absent
        // from the slots.
        EXPECT_EQ(uitest::find(card(), "管理4"), nullptr);
    }
    // An index just past the last slot gives null.
    EXPECT_EQ(card().managerImageView(3), nullptr);
}

TEST_F(TeamDetailCardTest, OnlyTheCaptainOfTheMainTeamLookingAtItMayEdit) {
    struct Case {
        const char* name;
        std::int64_t mainTeam;
        bool captain;
        std::int64_t shown;
        bool edit;
    };
    // Each failing case drops one condition: the second is a captain looking at another team, the
    // third looks at the right team without being captain.
    const Case cases[] = {
        {"captain at home", 9, true, 9, true},
        {"captain elsewhere", 9, true, 8, false},
        {"member at home", 9, false, 9, false},
    };
    for (const auto& c : cases) {
        viewer(c.mainTeam, c.captain);
        const auto info = team(c.shown);
        show(info);
        // The third case separates the two controls: a plain member sees the share icon on the
        // main team but gets no edit control.
        EXPECT_EQ(card().editManagerBtnBackView() != nullptr, c.edit) << c.name;
        // The share icon belongs to the main team.
        EXPECT_EQ(card().teamShareBtnImageView() != nullptr, c.shown == c.mainTeam) << c.name;
    }
}

TEST_F(TeamDetailCardTest, EditModeOverlaysAddOrRemoveManagers) {
    viewer(9, true);
    // Two admins fill slots 0 and 1 and leave slot 2 vacant, so both kinds of overlay appear in
    // one run.
    show(staffedTeam(2));
    ASSERT_NE(card().editManagerBtnBackView(), nullptr);
    ASSERT_NE(card().editBtnImgView(), nullptr);
    EXPECT_EQ(card().cancelBtnLabel(), nullptr);

    uitest::tap(*card().editManagerBtnBackView());
    ASSERT_NE(card().cancelBtnLabel(), nullptr);
    EXPECT_EQ(card().cancelBtnLabel()->text(), TeamView::kCancelTitle);
    EXPECT_EQ(card().editBtnImgView(), nullptr);
    // Lets the overlays finish appearing, so the frames compared below are their final ones.
    advance(0.3);
    for (int i = 0; i < 3; ++i) {
        auto* overlay = card().clearBackView(i);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->frame(), card().managerImageView(i)->frame());
        // Overlays on filled slots hold a view tagged 10001 plus the index, and the vacant one
        // holds tag 10000.
        EXPECT_NE(overlay->viewWithTag(i < 2 ? 10001 + i : 10000), nullptr) << i;
    }
    EXPECT_EQ(uitest::findAll(card(), TeamView::kDeleteTitle).size(), 2u);

    uitest::tap(*card().clearBackView(2));
    uitest::tap(*card().clearBackView(1));
    uitest::tap(*card().clearBackView(0));
    // The vacant slot reports 0, a filled one its index plus 1. Tapping overlays 2, 1 and 0
    // therefore gives 0, 2 and 1.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"slot 0", "slot 2", "slot 1"}));

    widget::writeShot(host->card, "team-card-edit-mode");

    // Leaving: the overlays shrink away, then the pencil comes back.
    uitest::tap(*card().editManagerBtnBackView());
    // The cancel label stays until the shrinking ends, which is why the pencil is not looked for
    // yet.
    EXPECT_NE(card().cancelBtnLabel(), nullptr);
    // A tap while they shrink starts nothing new.
    uitest::tap(*card().editManagerBtnBackView());
    // Goes slightly past the animation's length so that its completion has run.
    advance(TeamView::kShrinkDuration + 0.05);
    EXPECT_EQ(card().cancelBtnLabel(), nullptr);
    ASSERT_NE(card().editBtnImgView(), nullptr);
    EXPECT_EQ(card().editBtnImgView()->frame(), (ui::Rect{7.5, 7.5, 15, 15}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(card().clearBackView(i), nullptr);
    EXPECT_EQ(uitest::find(card(), TeamView::kCancelTitle), nullptr);

    // And again.
    uitest::tap(*card().editManagerBtnBackView());
    // A second round shows that leaving restored the state completely. This time the exit follows
    // at once, without waiting for the overlays to finish appearing.
    EXPECT_NE(card().cancelBtnLabel(), nullptr);
    uitest::tap(*card().editManagerBtnBackView());
    advance(0.2);
    EXPECT_NE(card().editBtnImgView(), nullptr);
}

TEST_F(TeamDetailCardTest, EditModeEndingAfterTheCardIsGoneIsHarmless) {
    viewer(9, true);
    show(staffedTeam(1));
    uitest::tap(*card().editManagerBtnBackView());
    // The second tap starts the shrinking, whose completion is still pending when the views are
    // let go below.
    uitest::tap(*card().editManagerBtnBackView());
    table->removeFromSuperview();
    table.reset();
    host->card.reset();
    // Runs the time in which the completion would come due. There is nothing left to compare; the
    // test passes if this returns normally.
    advance(0.3);
}

TEST_F(TeamDetailCardTest, FollowButtonSwitchesAndTheirFirstTap) {
    viewer(9);
    struct Case {
        const char* name;
        bool fromAttention;
        std::int64_t sourceVC;
        std::int32_t isFollow;
        bool button;
        bool selected;
        std::vector<std::string> calls;  // after two taps
    };
    // The follows list starts selected even with isFollow 0, so its first tap unfollows. For a
    // found team isFollow decides the start. Opened from home, the team is followed but there is
    // no button at all.
    const Case cases[] = {
        {"follows list", true, 0, 0, true, true, {"unfollow 9", "follow 9"}},
        {"found, not followed", false, 1, 0, true, false, {"follow 9", "unfollow 9"}},
        {"found, followed", false, 1, 1, true, true, {"unfollow 9", "follow 9"}},
        {"opened from home", false, 0, 1, false, false, {}},
    };
    for (const auto& c : cases) {
        auto info = team(9);
        info->isFollow = c.isFollow;
        host->fromAttention = c.fromAttention;
        host->sourceVC = c.sourceVC;
        // The owner lives through all the cases, so calls left from the one before would break the
        // comparison.
        owner->calls.clear();
        show(info);
        auto* button = card().followBtn();
        ASSERT_EQ(button != nullptr, c.button) << c.name;
        // The follow button takes the share icon's place.
        EXPECT_EQ(card().teamShareBtnImageView() == nullptr, c.button) << c.name;
        if (!button) continue;
        EXPECT_EQ(button->isSelected(), c.selected) << c.name;
        EXPECT_EQ(button->currentBackgroundImage(),
                  ui::Image::named(c.selected ? "btn_follow_negative" : "btn_follow"));
        uitest::tap(*button);
        EXPECT_EQ(button->isSelected(), !c.selected) << c.name;
        // The second tap brings the button back to where it started and must send the opposite
        // call.
        uitest::tap(*button);
        EXPECT_EQ(owner->calls, c.calls) << c.name;
    }
}

TEST_F(TeamDetailCardTest, LogoCaptainManagersAndShareReachTheOwner) {
    viewer(9);
    show(staffedTeam(2));
    uitest::tap(*card().teamLogo());
    uitest::tap(*card().captainImageView());
    uitest::tap(*card().managerImageView(1));
    uitest::tap(*card().managerImageView(2));  // vacant
    // The recognizer sits on the area around the icon, so this also checks that a tap on the icon
    // reaches it.
    uitest::tap(*card().teamShareBtnImageView());
    // Five taps give four entries because the vacant slot sends nothing outside edit mode. Slot 1
    // is the second admin, id 32.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"team", "person 21", "person 32", "share"}));
    EXPECT_EQ(owner->logoPicture, card().teamLogo()->image());
    // The owner receives the logo view itself and reads its picture, which here is still the
    // placeholder.
    EXPECT_EQ(owner->logoPicture, ui::Image::named(TeamView::kLogoPlaceholder));

    // No team: the placeholder logo takes no tap; no leader: the photo neither.
    owner->calls.clear();
    // Id 0 stands for no team, and this record has no leader either, so neither picture may send a
    // call.
    auto none = team(0);
    show(none);
    EXPECT_EQ(card().teamNameLabel()->text(), TeamView::kNoTeamName);
    uitest::tap(*card().teamLogo());
    uitest::tap(*card().captainImageView());
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(TeamDetailCardTest, UnimplementedCallbacksAndAGoneOwnerDoNothing) {
    viewer(9, true);
    // Overrides a single callback; the other taps land in the empty bodies of the base class.
    struct OnlyLogo : TeamViewDelegate {
        int logos = 0;
        void teamClick(ui::ImageView&) override { ++logos; }
    };
    auto partial = std::make_shared<OnlyLogo>();
    // Makes the card come up with a follow button, so that its tap can be tried as well.
    host->sourceVC = 1;
    show(staffedTeam(1));
    // Replaces the fixture's owner after the card is built, so the empty list at the end also
    // shows that nothing still goes to the former one.
    card().setDelegate(partial);
    uitest::tap(*card().teamLogo());
    uitest::tap(*card().captainImageView());
    uitest::tap(*card().followBtn());
    uitest::tap(*card().editManagerBtnBackView());
    uitest::tap(*card().clearBackView(0));
    EXPECT_EQ(partial->logos, 1);

    // Drops the one strong reference. The card holds its delegate weakly, so the taps below find
    // no owner.
    partial.reset();
    uitest::tap(*card().teamLogo());
    uitest::tap(*card().followBtn());
    // The card is still in edit mode from the tap above, so the overlay exists; the next tap
    // leaves edit mode with no owner present.
    uitest::tap(*card().clearBackView(1));
    uitest::tap(*card().editManagerBtnBackView());
    advance(0.2);
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(TeamDetailCardTest, JoinStateImageIsPreparedOutsideTheTree) {
    viewer(0);
    struct Case {
        std::int64_t myState;
        const char* picture;
    };
    // 0 and -1 both take the default picture, while 3 has neither a picture nor a tap.
    const Case cases[] = {{1, "btn_invite"}, {2, "btn_joinsent"}, {3, nullptr}, {0, "btn_jointeam"}, {-1, "btn_jointeam"}};
    for (const auto& c : cases) {
        auto info = staffedTeam(0);
        info->myState = c.myState;
        show(info);
        auto* image = card().applyToJoinButtonImageView();
        ASSERT_NE(image, nullptr);
        // The card builds the image but leaves it without a parent view, so it is not on screen
        // until a host places it.
        EXPECT_EQ(image->superview(), nullptr);
        EXPECT_EQ(image->frame(), (ui::Rect{90, card().signatureLabel()->frame().maxY() + 10, (w() - 192) / 2, 25}));
        EXPECT_EQ(image->image(), c.picture ? ui::Image::named(c.picture) : nullptr) << c.myState;
        EXPECT_EQ(image->isUserInteractionEnabled(), c.picture != nullptr) << c.myState;
    }
    // A host that shows it gets the tap, after the analytics event.
    auto info = staffedTeam(0);
    info->myState = 0;
    show(info);
    // Clears the recorded events so that the count below covers this one tap.
    kit::Services::standInAnalytics().reset();
    uitest::tap(*card().applyToJoinButtonImageView());
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"apply"}));
    ASSERT_EQ(kit::Services::standInAnalytics().events().size(), 1u);
    EXPECT_EQ(kit::Services::standInAnalytics().events()[0].id, TeamView::kJoinAnalyticsEvent);

    // Hosts that hide the coin label find none.
    EXPECT_EQ(card().coinLabel(), nullptr);
}

TEST_F(TeamDetailCardTest, BadRecordsBuildACardWithoutFigures) {
    viewer(0);
    // Has no team record at all and puts a null admin before a real one, so both gaps are met in
    // one card.
    auto odd = std::make_shared<WrapperTeamAllInfo>();
    odd->admins = {nullptr, person(33)};
    odd->members = {nullptr};
    show(odd);
    EXPECT_EQ(card().teamNameLabel()->text(), TeamView::kNoTeamName);
    EXPECT_EQ(averages(), (std::vector<std::string>{"0", "0", "0.00m", "0kg"}));
    // A null admin keeps its place as a vacant slot; the one after it does not move up, so person
    // 33 stays in slot 1.
    EXPECT_EQ(card().managerImageView(0)->tag(), TeamView::kVacantSlotTag);
    EXPECT_EQ(card().managerImageView(1)->tag(), TeamView::kFilledSlotTag);
    uitest::tap(*card().managerImageView(1));
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"person 33"}));

    // A signature of thousands of characters wraps and the card grows.
    auto talkative = team(9);
    // The 3000 letters contain no space, so the text has to wrap inside a word to fit the width.
    talkative->teamInfo->signature = std::string(3000, 'a') + std::string(" 球") ;
    show(talkative);
    EXPECT_GT(card().frame().height(), 400);
    EXPECT_GT(card().signatureLabel()->frame().height(), 100);

    // The plain cell's card has no record at all.
    auto plain = TeamCell_1::initWithStyle(ui::TableViewCellStyle::Default, TeamCell_1::kReuseIdentifier);
    // Without a record the card has the base height, the same as with an empty signature.
    EXPECT_DOUBLE_EQ(plain->header()->frame().height(), 270);
    EXPECT_EQ(plain->header()->teamNameLabel()->text(), TeamView::kNoTeamName);
}

TEST_F(TeamDetailCardTest, PictureOfTheCardWithSignatureAndManagers) {
    // Captain of the team shown, so the picture includes the edit control and the share icon.
    viewer(9, true);
    auto info = staffedTeam(2);
    info->teamInfo->locationTeamAreaInstance = std::make_shared<ModelLocation>();
    info->teamInfo->locationTeamAreaInstance->area = "南山区";
    info->teamInfo->pitchHomeFieldInstance = std::make_shared<ModelPitch>();
    info->teamInfo->pitchHomeFieldInstance->pitchName = "大沙河球场";
    // One member supplies the height and weight, so those are shown unaveraged; the ages come from
    // this member and the leader, 26 and 31, a span of 5.
    info->members[0]->userHeight = 178;
    info->members[0]->userWeight = 72;
    info->members[0]->userBirthday = bornYearsAgo(26);
    info->leader->userBirthday = bornYearsAgo(31);
    show(info);
    // Checks that the picture was written; its contents are not compared with anything.
    EXPECT_TRUE(widget::writeShot(host->card, "team-card"));
}

}  // namespace
