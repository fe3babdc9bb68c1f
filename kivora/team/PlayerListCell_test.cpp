/*
 * Checks the rate and number helpers as plain functions, then builds cells through the three
 * factory functions and reads back their texts, colours, frames and tags. Roster rows come from
 * the fixture's row(), which stores the viewer's role first; statistics rows are built straight
 * from an entry. The editing tests put the cell in a window, focus its number field and drive it
 * with simulated typing and taps, while a recording owner supplies the answer. The role, the clock
 * and the screen bounds are shared between tests, so each must be set before the cell that reads
 * it is built.
 */
#include "kivora/team/PlayerListCell.h"

#include "base/WallClock.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/team/RosterTesting.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"
#include <cmath>
#include <ctime>

namespace rostertest {
namespace {

// The table sits on the edges of both rules. 3/4 is exactly 75 per cent, not above it, and 3/5 is
// exactly 60, not below it, so both are orange. 119/200 is 59.5 per cent: the text rounds up to
// 60% while the colour still goes by 59.5 and is red. 5/4 would be 125 and is capped at 100%, and
// a zero denominator reads 0% in red even with 7 above it.
TEST(PlayerListCellRules, RatesAreCappedAndColouredByTheUnroundedRate) {
    const ui::Color orange = PlayerListCell::kMiddleRate, red = PlayerListCell::kLowRate,
                    green = PlayerListCell::kHighRate;
    struct Case {
        std::int64_t numerator, denominator;
        const char* text;
        ui::Color color;
    } cases[] = {
        {3, 4, "75%", orange},  {4, 5, "80%", green}, {5, 4, "100%", green}, {1, 2, "50%", red},
        {3, 5, "60%", orange},  {119, 200, "60%", red}, {7, 0, "0%", red},   {0, 0, "0%", red},
        {2, 3, "67%", orange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        EXPECT_EQ(PlayerListCell::rateText(c.numerator, c.denominator), c.text);
        EXPECT_EQ(PlayerListCell::rateColor(c.numerator, c.denominator), c.color);
    }
    // Parsing stops at the first character that is not a digit, so "12ab" gives 12 and "x1" gives
    // 0 just as an empty text does.
    EXPECT_EQ(PlayerListCell::integerValue(""), 0);
    EXPECT_EQ(PlayerListCell::integerValue("07"), 7);
    EXPECT_EQ(PlayerListCell::integerValue("12ab"), 12);
    EXPECT_EQ(PlayerListCell::integerValue("x1"), 0);
}

class PlayerListCellTest : public RosterTest {
protected:
    // The identity must be stored before the factory call, because the cell reads it while being
    // built. It stays stored after the return, so a later row built without this helper sees it
    // too.
    std::shared_ptr<PlayerListCell> row(std::shared_ptr<ModelTeamPlayer> who, const char* identity) {
        base::UserDefaults::standard().setString(kivora::defaults::kMyIdentity, identity);
        return PlayerListCell::initPlayerListTableCellWithStyle1(ui::TableViewCellStyle::Default, "", who, 1, kTeam);
    }
};

// Only identity "1" looking at someone else's row gets the option area. Identities "1" and "2" may
// edit the number in both kinds of row, "3" only in the viewer's own, and "0" not in another's.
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
        // The id decides ownership: kViewer makes the row the current user's own, 31 makes it
        // another member's. The administrator flag and the number 8 are the same in each case, so
        // only role and ownership vary.
        auto cell = row(member(c.own ? kViewer : 31, "某人", false, true, 8), c.identity);
        EXPECT_EQ(cell->optionButton() != nullptr, c.option);
        EXPECT_EQ(cell->numberField()->isEnabled(), c.editable);
        EXPECT_EQ(cell->numberField()->keyboardType(), ui::KeyboardType::NumberPad);
        EXPECT_EQ(cell->numberField()->text(), "8");
        EXPECT_EQ(cell->roleLabel()->text(), "管理员");
        EXPECT_EQ(cell->roleLabel()->textColor(), PlayerListCell::kAdminColor);
        EXPECT_EQ(cell->backView()->backgroundColor(), c.own ? PlayerListCell::kOwnRowColor : PlayerListCell::kRowColor);
    }
    // The role is read when the row is built.
    auto cell = row(member(31, "某人"), "1");
    // A row built under "3" for this member would have a disabled field and no option area. Both
    // still being there shows that a built row does not follow later changes of the setting.
    base::UserDefaults::standard().setString(kivora::defaults::kMyIdentity, "3");
    EXPECT_TRUE(cell->numberField()->isEnabled());
    EXPECT_TRUE(cell->optionButton());
    // A member who is neither captain nor administrator has no role label at all, not an empty
    // one, and a number left out shows as "0".
    EXPECT_FALSE(cell->roleLabel());
    EXPECT_EQ(cell->numberField()->text(), "0");
    // A captain who is also an administrator is marked as captain only.
    auto both = row(member(31, "某人", true, true), "3");
    EXPECT_EQ(both->roleLabel()->text(), "队长");
    EXPECT_EQ(both->roleLabel()->textColor(), PlayerListCell::kCaptainColor);
}

// Records each number it is asked to save, in order, counts option taps and replies with the
// preset answer. The cell holds its delegate weakly, so a test must keep its own shared pointer
// for as long as it edits.
struct NumberOwner : PlayerListCellDelegate {
    bool answer = true;
    std::vector<std::string> asked;
    int options = 0;
    bool textfieldClicked(const std::shared_ptr<ModelTeamPlayer>&, const std::string& number) override {
        asked.push_back(number);
        return answer;
    }
    void optionClicked(const std::shared_ptr<ModelTeamPlayer>&) override { ++options; }
};

TEST_F(PlayerListCellTest, TheNumberFieldTakesChangesAtItsFirstTwoPlacesOnly) {
    auto cell = row(member(kViewer, "我", true), "1");
    window->addSubview(cell);
    ui::TextField& field = *cell->numberField();
    EXPECT_EQ(cell->roleLabel()->text(), "队长");
    ASSERT_TRUE(uitest::focus(field));
    // The field opens showing "0". Selecting all of it makes the typed digits replace it; typed
    // after it, "07" would need three places.
    field.setSelectedRange({0, field.text().size()});
    EXPECT_TRUE(uitest::type(field, "07"));
    EXPECT_EQ(field.text(), "07");
    EXPECT_FALSE(uitest::type(field, "3")) << "a third digit";
    EXPECT_EQ(field.text(), "07");
    // Without an owner, ending editing changes nothing.
    EXPECT_TRUE(uitest::endEditing(field));
    // The text is not turned into a plain 7 and the member keeps 0, since both changes wait for an
    // owner's yes.
    EXPECT_EQ(field.text(), "07");
    EXPECT_EQ(cell->member()->jerseyNumber, 0);
}

// With a yes, "07" is stored as 7 and shown as "7", and an empty text counts as 0. With a no, "5"
// stays in the field while the member keeps 8. Editing ends in both cases.
TEST_F(PlayerListCellTest, TheOwnersAnswerDecidesWhatTheNumberBecomes) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* asked;  // what landed: the number pad has no letters
        const char* shown;
        std::int64_t stored;
    } cases[] = {
        {"07", true, "07", "7", 7}, {"5", false, "5", "5", 8}, {"x", true, "", "0", 0}, {"", true, "", "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto owner = std::make_shared<NumberOwner>();
        owner->answer = c.accepted;
        auto cell = row(member(kViewer, "我", false, false, 8), "3");
        cell->setDelegate(owner);
        window->addSubview(cell);
        ui::TextField& field = *cell->numberField();
        ASSERT_TRUE(uitest::focus(field));
        // The field starts with the single digit "8", so one delete empties it; the last case then
        // types nothing and ends on the empty text.
        uitest::deleteBackward(field, 1);
        if (*c.typed) uitest::type(field, c.typed);
        EXPECT_TRUE(uitest::endEditing(field));
        // Comparing with a one-element list also proves that the owner is asked exactly once per
        // edit, even when the text is empty.
        EXPECT_EQ(owner->asked, std::vector<std::string>{c.asked});
        EXPECT_EQ(field.text(), c.shown);
        EXPECT_EQ(cell->member()->jerseyNumber, c.stored);
        EXPECT_FALSE(field.isFirstResponder()) << "editing always ends";
        cell->removeFromSuperview();
    }
    // The captain's option area reports the row's member.
    auto owner = std::make_shared<NumberOwner>();
    // The row must belong to someone other than the viewer: even under "1", the viewer's own row
    // has no option area to tap.
    auto other = row(member(31, "甲"), "1");
    other->setDelegate(owner);
    window->addSubview(other);
    uitest::tap(*other->optionButton());
    EXPECT_EQ(owner->options, 1);
}

TEST_F(PlayerListCellTest, AgesCountWholeYearsOnTheDevicesCalendar) {
    // Gives noon local time on a date. std::tm counts years from 1900 and months from 0, and -1
    // leaves it to mktime to work out daylight saving. Noon keeps the date clear of shifts around
    // midnight.
    auto at = [](int year, int month, int day) {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&t));
    };
    // The expected ages hold only against this fixed day. Someone born on 15 June 2000 turns 24 on
    // it, while someone born on the 16th is a day short and still 23.
    base::setNow(at(2024, 6, 15));
    struct Case {
        const char* name;
        std::optional<base::Date> birthday;
        const char* age;
    } cases[] = {
        {"birthday today", at(2000, 6, 15), "24"},
        {"birthday tomorrow", at(2000, 6, 16), "23"},
        {"born next month", at(2000, 7, 1), "23"},
        {"no birthday", std::nullopt, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto who = member(31, "甲");
        who->userBirthday = c.birthday;
        EXPECT_EQ(row(who, "3")->ageLabel()->text(), c.age);
        // The same birthday goes through the statistics factory, which takes another model type,
        // so both ways of building a row must give the same age.
        auto e = entry(31, "甲");
        e->userBirthday = c.birthday;
        EXPECT_EQ(PlayerListCell::initPlayerListTableCellWithStyle(ui::TableViewCellStyle::Default, "", e, 2, kTeam)
                      ->ageLabel()
                      ->text(),
                  c.age);
    }
}

// Compares origin and size within 1e-9. Scaled values such as 70 * 320 / 375 are not exact in
// binary, and another order of multiplying can change their last digits.
testing::AssertionResult near(const ui::Rect& actual, const ui::Rect& expected) {
    const double a[] = {actual.minX(), actual.minY(), actual.width(), actual.height()};
    const double b[] = {expected.minX(), expected.minY(), expected.width(), expected.height()};
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 1e-9) return testing::AssertionFailure() << actual << " vs " << expected;
    return testing::AssertionSuccess();
}

// At 320 points the scale is about 0.853, so the 70-point row is about 59.7 high; at 414 it is
// 1.104 and the row is 77.28. The name's font grows with it, the value columns' font stays at 15.
TEST_F(PlayerListCellTest, FramesScaleWithTheScreenButTheFiguresFont) {
    for (double w : {320.0, 414.0}) {
        SCOPED_TRACE(w);
        ui::Screen::main().setBounds({w, w == 320 ? 568.0 : 736.0}, 2);
        const double s = w / 375;
        auto cell = row(member(31, "甲", true), "1");
        EXPECT_TRUE(near(cell->frame(), {0, 0, w, 70 * s}));
        EXPECT_TRUE(near(cell->backView()->frame(), {0, 0, w, 70 * s}));
        EXPECT_TRUE(near(cell->avatar()->frame(), {12 * s, 12 * s, 45 * s, 45 * s}));
        EXPECT_TRUE(near(cell->nameLabel()->frame(), {70 * s, 12 * s, 120 * s, 25 * s}));
        EXPECT_DOUBLE_EQ(cell->nameLabel()->font().pointSize(), 15 * s);
        EXPECT_TRUE(near(cell->sexImage()->frame(), {66 * s, 42 * s, 33 * s, 15 * s}));
        EXPECT_TRUE(near(cell->ageLabel()->frame(), {83 * s, 42 * s, 18 * s, 15 * s}));
        EXPECT_TRUE(near(cell->positionImage()->frame(), {105 * s, 42 * s, 33 * s, 15 * s}));
        EXPECT_TRUE(near(cell->shirtImage()->frame(), {w - 50 * s, 18 * s, 34 * s, 34 * s}));
        EXPECT_TRUE(near(cell->numberField()->frame(), {w - 50 * s, 20 * s, 34 * s, 30 * s}));
        EXPECT_TRUE(near(cell->optionButton()->frame(), {w - 160 * s, 0, 40 * s, 70 * s}));
        // The picture is wider than its tap area allows: 24 + 22 = 46 design points, 6 past the
        // area's width of 40.
        EXPECT_TRUE(near(cell->optionImage()->frame(), {24 * s, 22 * s, 22 * s, 22 * s}));
        EXPECT_TRUE(near(cell->roleLabel()->frame(), {w - 125 * s, 20 * s, 50 * s, 30 * s}));
        auto e = entry(31, "甲");
        auto attendance = PlayerListCell::initPlayerListTableCellWithStyle(ui::TableViewCellStyle::Default, "", e, 2, kTeam);
        // Columns step by 63 design points, so the third starts 2 × 63 = 126 after the first.
        EXPECT_TRUE(near(attendance->valueLabel(2)->frame(), {w - 190 * s + 126 * s, 20 * s, 50 * s, 25 * s}));
        EXPECT_DOUBLE_EQ(attendance->valueLabel(2)->font().pointSize(), 15);
    }
    // The main screen is shared, so the 375-point width goes back for the tests that run later.
    ui::Screen::main().setBounds({375, 667}, 2);
}

// The option area's picture reaches into the role mark's frame: the mark's text stays clear of it.
TEST_F(PlayerListCellTest, NothingIsDrawnOverTheRoleMarkBesideTheOptionArea) {
    for (double w : {320.0, 375.0, 414.0}) {
        ui::Screen::main().setBounds({w, w == 320 ? 568.0 : w == 375 ? 667.0 : 736.0}, 2);
        for (bool captain : {true, false}) {
            SCOPED_TRACE(std::to_string(w) + (captain ? " 队长" : " 管理员"));
            auto cell = row(member(31, "李明轩", captain, !captain), "1");
            ASSERT_TRUE(cell->optionButton());
            ui::Label& mark = *cell->roleLabel();
            // Where the text is drawn, as the picture draws it.
            const auto layout = mark.textLayout();
            ASSERT_TRUE(layout);
            // Only the horizontal extent matters here, so the height of 1 is arbitrary. Both
            // rectangles are converted to the back view, since frames with different parents
            // cannot be compared directly.
            const ui::Rect text = mark.convertRectTo({layout->left(), 0, layout->size().width, 1}, cell->backView());
            const ui::Rect option = cell->optionImage()->convertRectTo(cell->optionImage()->bounds(), cell->backView());
            // In design points the picture ends 160 - 46 = 114 from the right edge, while the
            // mark's frame starts at 125. They overlap by 11, so the text itself is measured, with
            // half a point of tolerance.
            EXPECT_GE(text.minX(), option.maxX() - 0.5) << mark.text();
            EXPECT_LE(text.maxX(), mark.frame().maxX() + 0.5);
            EXPECT_FALSE(layout->isTruncated());
        }
    }
    ui::Screen::main().setBounds({375, 667}, 2);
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
    // w / s is the design width of 375, so the second column starts at 375 - 190 + 63 = 248 design
    // points. The goals column below starts at 375 - 127, the same place.
    EXPECT_DOUBLE_EQ(attendance->valueLabel(1)->frame().minX(), (w / s - 190 + 63) * s);
    auto record = PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 3, kTeam);
    EXPECT_EQ(record->valueLabel(0)->text() + "/" + record->valueLabel(1)->text(), "5/6");
    // Goals and assists fill only two columns, so asking for the third gives null.
    EXPECT_FALSE(record->valueLabel(2));
    EXPECT_DOUBLE_EQ(record->valueLabel(0)->frame().minX(), (w / s - 127) * s);
    auto cards = PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 4, kTeam);
    EXPECT_EQ(cards->valueLabel(0)->textColor(), ui::Color::yellow());
    EXPECT_EQ(cards->valueLabel(1)->textColor(), ui::Color::red());
    // The tag is the type times 100 plus the column counted from 0: 4 × 100 + 1 for the second
    // card column.
    EXPECT_EQ(cards->valueLabel(1)->tag(), 401);
    EXPECT_EQ(attendance->valueLabel(2)->tag(), 202);
    EXPECT_EQ(attendance->valueLabel(0)->textColor(), PlayerListCell::kCountColor);
    EXPECT_EQ(record->valueLabel(0)->textColor(), PlayerListCell::kGoalColor);
    EXPECT_EQ(record->valueLabel(1)->textColor(), PlayerListCell::kAssistColor);
    EXPECT_EQ(cards->valueLabel(1)->text(), "2");
    auto activity = PlayerListCell::initPlayerListTableCellWithStyle2(style, "", e, 5, kTeam, 10);
    EXPECT_EQ(activity->valueLabel(1)->text(), "70%");
    EXPECT_EQ(activity->valueLabel(1)->tag(), 501);
    // With no matches played there is nothing to divide by, and the seven activities still read as
    // 0% in the low colour.
    auto idle = PlayerListCell::initPlayerListTableCellWithStyle2(style, "", e, 5, kTeam, 0);
    EXPECT_EQ(idle->valueLabel(1)->text(), "0%");
    EXPECT_EQ(idle->valueLabel(1)->textColor(), PlayerListCell::kLowRate);
    EXPECT_FALSE(activity->numberField());
    EXPECT_FALSE(activity->optionButton());
    EXPECT_DOUBLE_EQ(activity->frame().height(), 70 * s);
}

// One row of each kind stacked, for a person to look at.
TEST_F(PlayerListCellTest, APictureOfEachKindOfRow) {
    auto e = entry(31, "甲");
    e->attend = 119;
    e->signUp = 200;
    e->goalCount = 5;
    e->assists = 2;
    e->yellowCards = 1;
    e->activityCount = 3;
    e->userGender = 1;
    const auto style = ui::TableViewCellStyle::Default;
    std::vector<std::shared_ptr<ui::View>> rows = {
        row(member(kViewer, "队长", true, false, 10), "1"), row(member(21, "管理", false, true, 5), "1"),
        PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 2, kTeam),
        PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 3, kTeam),
        PlayerListCell::initPlayerListTableCellWithStyle(style, "", e, 4, kTeam),
        PlayerListCell::initPlayerListTableCellWithStyle2(style, "", e, 5, kTeam, 4)};
    const double h = rows[0]->frame().height();
    auto sheet = ui::make<ui::View>(ui::Rect{0, 0, widget::screenWidth(), h * rows.size()});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each row is built at the origin, so it is moved down by its index times the common
        // height; otherwise all six would lie on top of each other.
        rows[i]->setFrame({0, h * i, widget::screenWidth(), h});
        sheet->addSubview(rows[i]);
    }
    // Only the writing of the picture is checked; nothing here compares its pixels.
    EXPECT_TRUE(widget::writeShot(sheet, "roster-rows"));
}

}  // namespace
}  // namespace rostertest
