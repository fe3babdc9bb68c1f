// The found-team and found-player rows: what each fill shows, reuse between positions, follow taps.
#include "kivora/team/FindTeamTableViewCell.h"

#include <gtest/gtest.h>

#include <tuple>

#include "base/DeviceSettings.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/FindPlayerTableViewCell.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

// Both delegates write to one list, so a test can check the order of the calls as well as their
// content. Team and player follows share the "follow " prefix; each test fills only one kind of
// cell, so the two cannot be confused.
struct Recorder : FindTeamTableViewCellDelegate, FindPlayerTableViewCellDelegate {
    std::vector<std::string> calls;
    void followTeam(const std::string& id) override { calls.push_back("follow " + id); }
    void returnTeamRowNum(int row) override { calls.push_back("row " + std::to_string(row)); }
    void attentionPlayerClick(const std::string& id) override { calls.push_back("follow " + id); }
    void returnRowNum(int row) override { calls.push_back("row " + std::to_string(row)); }
};

class FoundRows : public NetTestFixture {
protected:
    // LocationUtil is a shared instance, so it is reset before and after each test; otherwise
    // areas stored by one test could answer a lookup in the next. The base fixture is set up first
    // and torn down last.
    void SetUp() override {
        NetTestFixture::SetUp();
        LocationUtil::resetSharedInstanceForTesting();
        auto areas = LocationUtil::shareInstance();
        ASSERT_TRUE(areas);
        std::vector<std::shared_ptr<ModelLocation>> tree;
        // 310000 stands at the top (belong 0), 310115 names 310000 as its parent, and 998 carries
        // the literal text "(null)" as its name. An area under a parent is expected to read parent
        // first: "上海市 浦东新区".
        for (auto [id, name, belong] : {std::tuple{310000, "上海市", 0}, {310115, "浦东新区", 310000},
                                        {998, "(null)", 0}}) {
            tree.push_back(std::make_shared<ModelLocation>());
            tree.back()->locationId = id;
            tree.back()->area = name;
            tree.back()->belong = belong;
        }
        // Stops the test here if an area was not written, so that a wrong area text further on
        // points at the cell and not at the setup.
        ASSERT_TRUE(areas->insertWithLocations(tree).allWritten());
        table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 480}, ui::TableViewStyle::Plain);
        recorder = std::make_shared<Recorder>();
    }
    void TearDown() override {
        LocationUtil::resetSharedInstanceForTesting();
        NetTestFixture::TearDown();
    }
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<Recorder> recorder;
};

// The id 7 is what a follow tap must report as "follow 7". With the defaults a caller passes only
// the follow flag and gets a team in 310115 with 12 members.
std::shared_ptr<FindTeamModel> team(std::int32_t follow, std::int64_t area = 310115, std::int32_t members = 12) {
    auto t = std::make_shared<FindTeamModel>();
    t->teamId = 7;
    t->teamName = "青松联队";
    t->teamAreaId = area;
    t->memberCount = members;
    t->isFollow = follow;
    t->fromWhere = "通讯录";
    return t;
}

// One cell goes through four fills, so whatever an earlier fill showed, hid or selected would
// still be there if the next one failed to set it again.
TEST_F(FoundRows, TeamRowsShowTheirPartsByPositionAndAreReusedCleanly) {
    auto cell = FindTeamTableViewCell::cellWithTabelView(*table);
    cell->setDelegate(recorder);
    EXPECT_EQ(cell->reuseIdentifier(), FindTeamTableViewCell::kReuseIdentifier);

    // A nearby row: no from label, no button.
    cell->setSectionType(1);
    cell->setTeamModel(team(0));
    EXPECT_TRUE(cell->fromLabel()->isHidden());
    EXPECT_TRUE(cell->attentionButton()->isHidden());
    EXPECT_EQ(cell->teamNameLabel()->text(), "青松联队");
    EXPECT_EQ(cell->teamHeadCountBtn()->titleForState(ui::ControlState::Normal), "球员数：12人");
    EXPECT_EQ(cell->teamArePlace()->text(), "所在地：上海市 浦东新区");
    // The count starts where the name and the area start.
    cell->teamHeadCountBtn()->layoutIfNeeded();
    // The title's frame is relative to its button, so the button's own x is added before the
    // comparison with the name label.
    const ui::Rect count = cell->teamHeadCountBtn()->titleLabel()->frame();
    EXPECT_NEAR(cell->teamHeadCountBtn()->frame().x() + count.x(), cell->teamNameLabel()->frame().x(), 0.5);

    // The same row reused for a followed recommendation: both shown, the button selected; a tap calls nothing.
    cell->setSectionType(0);
    cell->setRowNum(2);
    cell->setTeamModel(team(1));
    EXPECT_FALSE(cell->fromLabel()->isHidden());
    EXPECT_EQ(cell->fromLabel()->text(), "来自：通讯录");
    EXPECT_FALSE(cell->attentionButton()->isHidden());
    EXPECT_TRUE(cell->attentionButton()->isSelected());
    uitest::tap(*cell->attentionButton());
    // The check further down compares the whole list, so a stray call from this tap would also
    // show up there, ahead of "follow 7".
    EXPECT_TRUE(recorder->calls.empty());

    // Not followed: a tap selects, then the id, then the row number.
    cell->setTeamModel(team(0));
    EXPECT_FALSE(cell->attentionButton()->isSelected());
    uitest::tap(*cell->attentionButton());
    EXPECT_TRUE(cell->attentionButton()->isSelected());
    // Only the model was replaced since the last fill: section 0 and row 2 still stand, which is
    // why the second call reads "row 2".
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"follow 7", "row 2"}));

    // A searched team never shows them, even after a recommendation.
    ModelSearchTeamInfo searched;
    searched.teamName = "海风竞技";
    searched.memberCount = 0;
    // This id is not in the tree and so gives the fallback text, while a member count of zero is
    // still shown as a number.
    searched.teamAreaId = 12345;
    cell->setUpCell(searched);
    EXPECT_TRUE(cell->fromLabel()->isHidden());
    EXPECT_TRUE(cell->attentionButton()->isHidden());
    EXPECT_EQ(cell->teamHeadCountBtn()->titleForState(ui::ControlState::Normal), "球员数：0人");
    EXPECT_EQ(cell->teamArePlace()->text(), "所在地：暂无");
    EXPECT_TRUE(widget::writeShot(cell, "find-row-team"));
}

TEST_F(FoundRows, TheAreaFallsBackForUnknownEmptyAndNullNames) {
    // 310000 has no parent and shows its name alone. The other three reach the same fallback by
    // different ways: 12345 is not in the tree, 998 is there under the name "(null)", and 0 is the
    // parent value of the top areas, not an area itself.
    const std::tuple<std::int64_t, const char*> cases[] = {
        {310000, "所在地：上海市"}, {12345, "所在地：暂无"}, {998, "所在地：暂无"}, {0, "所在地：暂无"}};
    for (auto [id, text] : cases) {
        // Puts the id into a failure message, since three of the cases expect the same text.
        SCOPED_TRACE(id);
        EXPECT_EQ(FindTeamTableViewCell::areaText(id), text);
    }
}

// Reads the parts as a UTC+8 clock: timegm takes them as UTC, and eight hours are then taken off.
// at(2016, 6, 1, 0) is therefore 16:00 UTC on 31 May. The result does not depend on the time zone
// of the machine running the test.
std::optional<base::Date> at(int y, int m, int d, int hour = 12) {
    std::tm parts{};
    parts.tm_year = y - 1900;
    parts.tm_mon = m - 1;
    parts.tm_mday = d;
    parts.tm_hour = hour;
    return std::chrono::system_clock::from_time_t(timegm(&parts)) - std::chrono::hours(8);
}

TEST_F(FoundRows, PlayerRowsShowAgeGenderAndPositionAndHideFollowWhenSearched) {
    auto cell = FindPlayerTableViewCell::cellWithTabelView(*table);
    cell->setDelegate(recorder);
    EXPECT_EQ(cell->reuseIdentifier(), FindPlayerTableViewCell::kReuseIdentifier);
    auto player = std::make_shared<FindPlayerModel>();
    player->usersId = 31;
    player->userName = "王浩然";
    player->userBirthday = "1990-06-01 00:00:00";
    player->userGender = 1;
    player->userAreaId = 310000;
    player->fromWhere = "附近";

    struct Age {
        std::optional<base::Date> now;
        const char* shown;
    };
    // Born on 1 June 1990, the player is 25 on 31 May 2016 and 26 from the first moment of 1 June.
    // "Now" is passed in, so the expected ages do not drift with the real date.
    for (const Age& a : {Age{at(2016, 5, 31), "25"}, Age{at(2016, 6, 1, 0), "26"}}) {
        SCOPED_TRACE(a.shown);
        cell->setSectionType(0);
        cell->setRowNum(4);
        cell->setPlayerModel(player, *a.now);
        EXPECT_EQ(cell->playerSexBtn()->titleForState(ui::ControlState::Normal), a.shown);
    }
    EXPECT_EQ(cell->playerSexBtn()->backgroundImageForState(ui::ControlState::Normal),
              ui::Image::named(FindPlayerTableViewCell::kMaleBadge));
    EXPECT_EQ(cell->playerPlaceLabel()->text(), "所在地：上海市");
    EXPECT_FALSE(cell->attentionBtn()->isHidden());
    EXPECT_EQ(cell->fromLabel()->text(), "来自：附近");
    uitest::tap(*cell->attentionBtn());
    // The cell was filled twice in the loop above, yet one tap must give one pair of calls: a
    // refill may not attach the button's action again.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"follow 31", "row 4"}));
    EXPECT_TRUE(widget::writeShot(cell, "find-row-player"));

    // No birthday, or one that does not read: "0"; gender 0 the other badge.
    for (const char* birthday : {"", "明年"}) {
        // The same player object is changed in place and handed over again, so the cell has to
        // read its fields afresh on each fill.
        player->userBirthday = birthday;
        player->userGender = 0;
        cell->setSectionType(1);
        cell->setPlayerModel(player, *at(2016, 6, 1));
        EXPECT_EQ(cell->playerSexBtn()->titleForState(ui::ControlState::Normal), "0");
        EXPECT_EQ(cell->playerSexBtn()->backgroundImageForState(ui::ControlState::Normal),
                  ui::Image::named(FindPlayerTableViewCell::kFemaleBadge));
        EXPECT_TRUE(cell->attentionBtn()->isHidden());
        EXPECT_TRUE(cell->fromLabel()->isHidden());
    }

    // A searched player: the birthday is already a date; never the button or the from label.
    cell->setSectionType(0);
    // This fill in section 0 comes first so that the hidden button and label below are the work of
    // setSearchModel and not left over from section 1.
    cell->setPlayerModel(player);
    auto user = std::make_shared<ModelUser>();
    user->userName = "李四";
    user->userBirthday = at(1990, 6, 1, 0);
    user->userAreaId = 999;
    // Noon on 31 May 2016 is still before the 26th birthday, so the expected age is 25.
    cell->setSearchModel(user, *at(2016, 5, 31));
    EXPECT_EQ(cell->searchModel(), user);
    EXPECT_EQ(cell->playerSexBtn()->titleForState(ui::ControlState::Normal), "25");
    EXPECT_TRUE(cell->attentionBtn()->isHidden());
    EXPECT_TRUE(cell->fromLabel()->isHidden());
    EXPECT_EQ(cell->playerPlaceLabel()->text(), "所在地：暂无");
    // The same user without a birthday must drop from "25" to "0", with no age left from the
    // previous fill.
    user->userBirthday.reset();
    cell->setSearchModel(user, *at(2016, 5, 31));
    EXPECT_EQ(cell->playerSexBtn()->titleForState(ui::ControlState::Normal), "0");
}

}  // namespace
