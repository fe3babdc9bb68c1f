/*
 * Builds a row of seven day cells and keeps one of them marked. Creation goes through
 * initWithFrame, which constructs the page and then has setupCalendarUnits work out each cell's
 * number and date from its distance to the page's own day. Taps come back from the cells through
 * calendarUnitClicked, which moves the mark, stores the day and passes it on to the delegate.
 */
#include "kivora/match/KivoraCalendarView.h"

#include <cstdlib>

#include "base/Calendar.h"
#include "kivora/common/KRString.h"
#include "ui/Make.h"

namespace {
constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
}  // namespace

std::shared_ptr<KivoraCalendarView> KivoraCalendarView::initWithFrame(const ui::Rect& frame, base::Date date) {
    auto page = ui::make<KivoraCalendarView>(frame, date);
    // Done after construction because shared_from_this needs a shared_ptr that already owns the
    // page.
    page->setupCalendarUnits();
    return page;
}

KivoraCalendarView::KivoraCalendarView(const ui::Rect& frame, base::Date date) : ui::View(frame), presentDate_(date) {}

int KivoraCalendarView::getMontyDayCount(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && isLeapYear(year)) return 29;
    return kMonthDays[month - 1];
}

// Both neighbours come back negative: in a 31-day month day 33 gives -2, and in March 2024 day 0
// gives -29, the last of February.
int KivoraCalendarView::getProperDayNumber(int day, int year, int month) {
    const int length = getMontyDayCount(year, month);
    if (day >= 1 && day <= length) return day;
    if (day > length) return -(day - length);
    const int previous = month == 1 ? getMontyDayCount(year - 1, 12) : getMontyDayCount(year, month - 1);
    return -(day + previous);
}

int KivoraCalendarView::getChineseStyleWeekDay(int weekday) {
    if (weekday < 1 || weekday > 7) return 0;
    return weekday == 1 ? 7 : weekday - 1;
}

void KivoraCalendarView::setupCalendarUnits() {
    // Neighbouring days are calendar days, so a daylight-saving change inside the week cannot
    // shift a cell onto the wrong day.
    const base::Calendar calendar;
    const base::DateComponents c = calendar.components(presentDate_);
    const int w = getChineseStyleWeekDay(c.weekday);
    const double cellWidth = frame().width() / 7;
    auto self = std::static_pointer_cast<KivoraCalendarView>(shared_from_this());
    for (int i = 1; i <= 7; ++i) {
        const std::string title = translateWeekDayToChineseStyle(i);
        // On Wednesday 1 May 2024 w is 3, so the Monday cell asks for day -1 and gets -29, for 29
        // April.
        const int number = getProperDayNumber(c.day + i - w, c.year, c.month);
        std::shared_ptr<KivoraCalendarUnitView> unit;
        if (i == w) {
            unit = KivoraCalendarUnitView::initChoosedUnitViewWithTitle(title, number);
            // Not owning; units_ keeps the cell alive.
            highlighted_ = unit.get();
        } else if (number < 0) {
            unit = KivoraCalendarUnitView::initLastMonthUnitViewWithTitle(title, std::abs(number));
        } else {
            unit = KivoraCalendarUnitView::initNormalUnitViewWithTitle(title, number);
        }
        unit->setSavedDate(calendar.addingDays(presentDate_, i - w));
        unit->setCalendarUnitDelegate(std::weak_ptr<KivoraCalendarUnitProtocol>(self));
        unit->setFrame({(i - 1) * cellWidth, 0, cellWidth, kHeight});
        addSubview(unit);
        units_.push_back(std::move(unit));
    }
}

void KivoraCalendarView::calendarUnitClicked(std::optional<base::Date> date, KivoraCalendarUnitView& unit) {
    // The cell has already taken the highlight; resetting it again would leave no day marked.
    if (highlighted_ && highlighted_ != &unit) highlighted_->resetToNomal();
    highlighted_ = &unit;
    // A cell without a date still takes the highlight, but the day stays and nobody is told.
    if (!date) return;
    presentDate_ = *date;
    if (auto d = delegate_.lock()) d->calendarDateChoosed(*date);
}
