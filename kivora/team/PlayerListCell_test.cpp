#include "kivora/team/PlayerListCell.h"

#include "kivora/common/WidgetSupport.h"
#include "kivora/team/RosterTesting.h"
#include "testing/InputDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace rostertest {
namespace {

TEST(PlayerListCellRules, RatesAreCappedAndColoured) {
    struct Case {
        std::int64_t numerator, denominator;
        const char* text;
        ui::Color color;
    } cases[] = {
        {3, 4, "75%", ui::Color::white()},       {4, 5, "80%", PlayerListCell::kHighRate},
        {5, 4, "100%", PlayerListCell::kHighRate}, {1, 2, "50%", PlayerListCell::kLowRate},
        {3, 5, "60%", ui::Color::white()},       {7, 0, "0%", PlayerListCell::kLowRate},
        {2, 3, "67%", ui::Color::white()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PlayerListCell::rateText(c.numerator, c.denominator), c.text);
        EXPECT_EQ(PlayerListCell::rateColor(c.numerator, c.denominator), c.color);
    }
    EXPECT_EQ(PlayerListCell::integerValue(""), 0);
    EXPECT_EQ(PlayerListCell::integerValue("07"), 7);
    EXPECT_EQ(PlayerListCell::integerValue("12ab"), 12);
    EXPECT_EQ(PlayerListCell::integerValue("x1"), 0);
}

class PlayerListCellTest : public RosterTest {
protected:
    std::shared_ptr<PlayerListCell> row(std::shared_ptr<ModelTeamPlayer> who, const char* identity) {
        base::UserDefaults::standard().setString(kivora::defaults::kMyIdentity, identity);
        return PlayerListCell::initPlayerListTableCellWithStyle1(ui::TableViewCellStyle::Default, "", who, 1, kTeam);
    }
};

TEST_F(PlayerListCellTest, WhatEachRoleMayDoInARosterRow) {
    struct Case {
        const char* identity;
        bool own;
        bool option;
        bool editable;
    } cases[] = {
        {"1", false, true, true}, {"1", true, false, true},  {"2", false, false, true}, {"2", true, false, true},
        {"3", false, false, false}, {"3", true, false, true}, {"0", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.identity) + (c.own ? " own" : " other"));
        auto cell = row(member(c.own ? kViewer : 31, "某人", false, true, 8), c.identity);
        EXPECT_EQ(cell->optionButton() != nullptr, c.option);
        EXPECT_EQ(cell->numberField()->isEnabled(), c.editable);
        EXPECT_EQ(cell->numberField()->keyboardType(), ui::KeyboardType::NumberPad);
        EXPECT_EQ(cell->numberField()->text(), "8");
        EXPECT_EQ(cell->roleLabel()->text(), "管理员");
        EXPECT_EQ(cell->backView()->backgroundColor(), c.own ? PlayerListCell::kOwnRowColor : ui::Color::rgb(20, 20, 20));
    }
}

TEST_F(PlayerListCellTest, TheNumberFieldTakesTwoDigitsAtMost) {
    auto cell = row(member(kViewer, "我", true), "1");
    window->addSubview(cell);
    ui::TextField& field = *cell->numberField();
    EXPECT_EQ(cell->roleLabel()->text(), "队长");
    EXPECT_EQ(field.text(), "");
    uitest::type(field, "1a2");
    EXPECT_EQ(field.text(), "12");
    EXPECT_FALSE(uitest::type(field, "3"));
    EXPECT_EQ(field.text(), "12");
    EXPECT_FALSE(uitest::paste(field, "7x"));
    uitest::deleteBackward(field, 2);
    EXPECT_FALSE(uitest::paste(field, "123"));
    EXPECT_TRUE(uitest::paste(field, "99"));
    EXPECT_EQ(field.text(), "99");
    // Without an owner, ending editing changes nothing.
    EXPECT_TRUE(uitest::endEditing(field));
    EXPECT_EQ(cell->member()->jerseyNumber, 0);
}

TEST_F(PlayerListCellTest, StatisticsRowsShowTheirColumns) {
    auto e = entry(31, "甲");
    e->attend = 3;
    e->signUp = 4;
    e->goalCount = 5;
    e->assists = 6;
    e->yellowCards = 1;
    e->redCards = 2;
    e->activityCount = 7;
    const auto style = ui::TableViewCellStyle::Default;
    const double w = widget::screenWidth(), s = w / 375;
    auto attendance = PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 2, kTeam);
    EXPECT_EQ(attendance->valueLabel(0)->text(), "3");
    EXPECT_EQ(attendance->valueLabel(1)->text(), "4");
    EXPECT_EQ(attendance->valueLabel(2)->text(), "75%");
    EXPECT_DOUBLE_EQ(attendance->valueLabel(1)->frame().minX(), (w / s - 190 + 63) * s);
    auto record = PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 3, kTeam);
    EXPECT_EQ(record->valueLabel(0)->text() + "/" + record->valueLabel(1)->text(), "5/6");
    EXPECT_FALSE(record->valueLabel(2));
    EXPECT_DOUBLE_EQ(record->valueLabel(0)->frame().minX(), (w / s - 127) * s);
    auto cards = PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 4, kTeam);
    EXPECT_EQ(cards->valueLabel(0)->textColor(), PlayerListCell::kYellowCard);
    EXPECT_EQ(cards->valueLabel(1)->text(), "2");
    auto activity = PlayerListCell::initPlayerListTableCellWithStyle2(style, "", e, 5, kTeam, 10);
    EXPECT_EQ(activity->valueLabel(1)->text(), "70%");
    EXPECT_FALSE(activity->numberField());
    EXPECT_FALSE(activity->optionButton());
    EXPECT_DOUBLE_EQ(activity->frame().height(), 70 * s);
}

}  // namespace
}  // namespace rostertest
