#include "ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/WallClock.h"

namespace ui {

namespace {
constexpr double kMaxCountDown = 24 * 3600 - 60;
}  // namespace

DatePicker::DatePicker() : date_(base::now()) { setFrame({0, 0, 320, 216}); }

DatePicker::DatePicker(const Rect& frame) : Control(frame), date_(base::now()) {}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    setNeedsLayout();
}

base::Date DatePicker::clamped(base::Date date) const {
    if (minimum_ && date < *minimum_) date = *minimum_;
    if (maximum_ && date > *maximum_) date = *maximum_;
    return date;
}

double DatePicker::clampedDuration(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return std::clamp(std::floor(seconds / 60) * 60, 0.0, kMaxCountDown);
}

void DatePicker::setDate(const base::Date& date, bool /*animated*/) {
    const base::Date next = clamped(date);
    if (next == date_) return;
    date_ = next;
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(const std::optional<base::Date>& date) {
    minimum_ = date;
    setDate(date_);
}

void DatePicker::setMaximumDate(const std::optional<base::Date>& date) {
    maximum_ = date;
    setDate(date_);
}

void DatePicker::setCountDownDuration(double seconds) { countDown_ = clampedDuration(seconds); }

void DatePicker::pickDate(const base::Date& date) {
    const base::Date before = date_;
    setDate(date);
    if (date_ != before) {
        auto self = shared_from_this();
        sendActionsForControlEvents(ControlEvents::ValueChanged);
    }
}

void DatePicker::pickCountDownDuration(double seconds) {
    const double next = clampedDuration(seconds);
    if (next == countDown_) return;
    countDown_ = next;
    auto self = shared_from_this();
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

Size DatePicker::sizeThatFits(Size size) const { return {std::max(size.width, 320.0), 216}; }

}  // namespace ui
