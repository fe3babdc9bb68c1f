#pragma once
// One week page of the date chooser: seven day cells from Monday to Sunday around the page's date,
// that date's cell highlighted, days of the neighbouring months grey. Every cell takes taps; a tap
// moves the highlight and reports the day.
#include <memory>
#include <vector>

#include "base/Value.h"
#include "kivora/common/KivoraCalendarUnitView.h"
#include "kivora/match/KivoraCalendarProtocal.h"
#include "ui/View.h"

class KivoraCalendarView : public ui::View, public KivoraCalendarUnitProtocol {
public:
    static constexpr double kHeight = 80;

    // The page for `date`'s week, in the device zone.
    static std::shared_ptr<KivoraCalendarView> initWithFrame(const ui::Rect& frame, base::Date date);

    // The day it was built for, then the day last tapped.
    base::Date presentDate() const { return presentDate_; }
    std::shared_ptr<KivoraCalendarProtocal> calenderDelegate() const { return delegate_.lock(); }
    void setCalenderDelegate(std::weak_ptr<KivoraCalendarProtocal> delegate) { delegate_ = std::move(delegate); }

    void calendarUnitClicked(std::optional<base::Date> date, KivoraCalendarUnitView& unit) override;

    // Monday first.
    const std::vector<std::shared_ptr<KivoraCalendarUnitView>>& units() const { return units_; }
    KivoraCalendarUnitView* highlightedUnit() const { return highlighted_; }

    // Days of the month (Gregorian leap years); 0 for a month outside 1 to 12.
    static int getMontyDayCount(int year, int month);
    // The number a cell shows for day `day` counted from the month's first (0 and below: the month
    // before, past the end: the month after); negative for a day outside the month.
    static int getProperDayNumber(int day, int year, int month);
    // Sunday-first weekday (1 to 7) to Monday-first; 0 outside 1 to 7.
    static int getChineseStyleWeekDay(int weekday);

    KivoraCalendarView(const ui::Rect& frame, base::Date date);

private:
    void setupCalendarUnits();

    base::Date presentDate_;
    std::weak_ptr<KivoraCalendarProtocal> delegate_;
    std::vector<std::shared_ptr<KivoraCalendarUnitView>> units_;
    KivoraCalendarUnitView* highlighted_ = nullptr;
};
