/*
 * Exercises the day cell and the month-and-year picker, using recording delegates where reports
 * matter. The recorders append each report to a vector, so a test can check the number, order and
 * content of the calls. The cell holds its delegate weakly, which is why a recorder lives in a
 * local shared_ptr for the length of the test. Picker tests pass in the present moment, so the
 * list of years does not shift with the clock.
 */
#include "kivora/common/KivoraCalendarUnitView.h"

#include <gtest/gtest.h>

#include "base/Calendar.h"
#include "kivora/common/MyDatePicker.h"
#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

constexpr double W = 375;
constexpr ui::Color kAccent = ui::Color::rgb(253, 188, 7);
constexpr ui::Color kGrey = ui::Color::rgb(153, 153, 153);

base::Date at(int y, int m, int d, int h = 0) { return *base::Calendar().date(y, m, d, h); }

struct Taps : KivoraCalendarUnitProtocol {
    // The unit is a bare pointer kept for comparing identity; it does not keep the cell alive.
    std::vector<std::pair<std::optional<base::Date>, KivoraCalendarUnitView*>> calls;
    void calendarUnitClicked(std::optional<base::Date> date, KivoraCalendarUnitView& unit) override {
        calls.emplace_back(date, &unit);
    }
};

struct Changes : MyDatePickerDelegate {
    std::vector<base::Date> dates;
    void datePickerValueChange(base::Date date) override { dates.push_back(date); }
};

class CalendarTest : public uitest::Fixture {};

TEST_F(CalendarTest, CellLooks) {
    auto normal = KivoraCalendarUnitView::initNormalUnitViewWithTitle("一", 7);
    auto expired = KivoraCalendarUnitView::initLastMonthUnitViewWithTitle("日", 30);
    auto chosen = KivoraCalendarUnitView::initChoosedUnitViewWithTitle("二", 8);
    EXPECT_EQ(normal->titleLabel().frame(), (ui::Rect{0, 0, W / 7, 40}));
    EXPECT_EQ(normal->numberLabel().frame(), (ui::Rect{W / 14 - 15, 45, 30, 30}));
    EXPECT_EQ(normal->numberLabel().text(), "7");
    EXPECT_EQ(normal->titleLabel().textColor(), ui::Color::white());
    EXPECT_EQ(expired->numberLabel().textColor(), kGrey);
    // Selected although no delegate was set: the init function runs the tap routine itself.
    EXPECT_EQ(chosen->titleLabel().textColor(), kAccent);
    EXPECT_EQ(chosen->numberLabel().layer().borderWidth(), 1);
    EXPECT_EQ(chosen->numberLabel().layer().borderColor(), kAccent);
    EXPECT_EQ(chosen->numberLabel().layer().cornerRadius(), 15);
    EXPECT_EQ(normal->numberLabel().layer().borderWidth(), 0);

    auto strip = ui::make<ui::View>(ui::Rect{0, 0, W, 80});
    int i = 0;
    for (auto& cell : {expired, normal, chosen}) {
        // The product is evaluated in double, giving x 0, 53.57 and 107.14, so the cells meet
        // without gaps.
        cell->setFrame({i++ * W / 7, 0, W / 7, 80});
        strip->addSubview(cell);
    }
    EXPECT_TRUE(widget::writeShot(strip, "calendar_cells"));
}

TEST_F(CalendarTest, TapsSelectAndReportTheSavedDateAgainAndAgain) {
    auto cell = KivoraCalendarUnitView::initLastMonthUnitViewWithTitle("日", 30);
    cell->setFrame({0, 0, W / 7, 80});
    cell->setSavedDate(at(2016, 4, 30));
    auto taps = std::make_shared<Taps>();
    cell->setCalendarUnitDelegate(taps);

    // Hits the label and not the cell itself: the recogniser sits on the parent and must still
    // fire.
    uitest::tap(cell->titleLabel());
    EXPECT_EQ(cell->numberLabel().textColor(), kAccent);
    uitest::tap(*cell);
    // The second tap met an already selected cell and is reported all the same, since the routine
    // does not look at the current state.
    ASSERT_EQ(taps->calls.size(), 2u);
    for (const auto& [date, unit] : taps->calls) {
        EXPECT_EQ(date, at(2016, 4, 30));
        EXPECT_EQ(unit, cell.get());
    }

    // Reset gives the normal look, not the expired one it was built with.
    cell->resetToNomal();
    EXPECT_EQ(cell->titleLabel().textColor(), ui::Color::white());
    EXPECT_EQ(cell->numberLabel().textColor(), ui::Color::white());
    EXPECT_EQ(cell->numberLabel().layer().borderWidth(), 0);

    auto unsaved = KivoraCalendarUnitView::initNormalUnitViewWithTitle("一", 1);
    unsaved->setCalendarUnitDelegate(taps);
    // Without a saved date the report carries none; it is not dropped.
    unsaved->calendarUnitClicked();
    EXPECT_EQ(taps->calls.back().first, std::nullopt);
}

TEST_F(CalendarTest, PickerListsAHundredYearsAndTwelveMonths) {
    const base::Date now = at(2016, 8, 20, 10);
    auto picker = MyDatePicker::initWithFrame({0, 0, W, 180}, at(1990, 6, 15, 12), now);
    auto& wheels = picker->datePick();
    EXPECT_EQ(wheels.frame(), (ui::Rect{W / 4, 0, W / 2, 180}));
    EXPECT_EQ(picker->backgroundColor(), ui::Color::clear());
    ASSERT_EQ(wheels.numberOfComponents(), 2);
    EXPECT_EQ(wheels.numberOfRowsInComponent(0), 100);
    EXPECT_EQ(wheels.numberOfRowsInComponent(1), 12);
    EXPECT_EQ(picker->year().front(), "2016");
    // Newest first: a hundred rows starting at 2016 end at 2016 − 99 = 1917.
    EXPECT_EQ(picker->year().back(), "1917");
    // 2016 − 1990 = 26. Months count from row 0, so June is row 5.
    EXPECT_EQ(wheels.selectedRowInComponent(0), 26);
    EXPECT_EQ(wheels.selectedRowInComponent(1), 5);
    EXPECT_EQ(picker->kYear(), 1990);
    EXPECT_EQ(picker->kMonth(), 6);
    auto* row = dynamic_cast<ui::Label*>(wheels.viewForRow(26, 0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(), "1990年");
    EXPECT_EQ(row->textColor(), ui::Color::white());
    EXPECT_EQ(row->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(dynamic_cast<ui::Label*>(wheels.viewForRow(5, 1))->text(), "6月");
    EXPECT_TRUE(widget::writeShot(picker, "date_picker"));
}

TEST_F(CalendarTest, ChangesReportTheFirstOfTheMonthWithTheOtherWheel) {
    auto picker = MyDatePicker::initWithFrame({0, 0, W, 180}, at(1990, 6, 15, 12), at(2016, 8, 20));
    auto changes = std::make_shared<Changes>();
    picker->setDelegate(changes);
    ASSERT_TRUE(picker->datePick().pickRow(2, 1));
    ASSERT_TRUE(picker->datePick().pickRow(0, 0));
    // The first pick joins March to the year still on the other wheel, 1990; the second joins 2016
    // to that March. The day 15 and the hour 12 of the starting date are dropped.
    EXPECT_EQ(changes->dates, (std::vector<base::Date>{at(1990, 3, 1), at(2016, 3, 1)}));
    // The last of the hundred rows is 99, so 100 is refused and adds no report.
    EXPECT_FALSE(picker->datePick().pickRow(100, 0));
    EXPECT_EQ(changes->dates.size(), 2u);
}

TEST_F(CalendarTest, PickerStartsOnNowOrTheNearestListedYear) {
    const base::Date now = at(2016, 8, 20, 10);
    auto plain = MyDatePicker::initWithFrame({0, 0, W, 180}, std::nullopt, now);
    EXPECT_EQ(plain->datePick().selectedRowInComponent(0), 0);
    EXPECT_EQ(plain->datePick().selectedRowInComponent(1), 7);
    // The starting moment is kept whole, hour included, unlike the first-of-month dates that the
    // wheels report.
    EXPECT_EQ(plain->date(), now);

    auto old = MyDatePicker::initWithFrame({0, 0, W, 180}, at(1850, 2, 1), now);
    // 1850 lies before the listed years, so the wheel rests on its last row, 1917.
    EXPECT_EQ(old->datePick().selectedRowInComponent(0), 99);
    auto changes = std::make_shared<Changes>();
    old->setDelegate(changes);
    old->datePick().pickRow(0, 1);
    // The year comes from the wheel, 1917, and not from the 1850 the picker was given.
    EXPECT_EQ(changes->dates, (std::vector<base::Date>{at(1917, 1, 1)}));

    auto future = MyDatePicker::initWithFrame({0, 0, W, 180}, at(2030, 2, 1), now);
    EXPECT_EQ(future->datePick().selectedRowInComponent(0), 0);
}

}  // namespace
