#pragma once
// A picker of dates and times in one of four modes. The date always lies within the minimum and
// maximum when they are set (when the minimum is after the maximum, the maximum wins). Code
// changes the date silently; a spin the user makes (pickDate) sends ValueChanged. In count-down
// mode the value is a duration in seconds (0 to 23 h 59 min, whole minutes).
#include <optional>

#include "base/Value.h"
#include "ui/Control.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control {
public:
    DatePicker();
    explicit DatePicker(const Rect& frame);

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);

    const base::Date& date() const { return date_; }
    void setDate(const base::Date& date, bool animated = false);
    const std::optional<base::Date>& minimumDate() const { return minimum_; }
    void setMinimumDate(const std::optional<base::Date>& date);
    const std::optional<base::Date>& maximumDate() const { return maximum_; }
    void setMaximumDate(const std::optional<base::Date>& date);

    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double seconds);

    // As the user's spin settling on `date`: clamped, and ValueChanged when it changed.
    void pickDate(const base::Date& date);
    // The same for the count-down wheels.
    void pickCountDownDuration(double seconds);

    Size sizeThatFits(Size size) const override;

private:
    base::Date clamped(base::Date date) const;
    static double clampedDuration(double seconds);

    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    base::Date date_;
    std::optional<base::Date> minimum_;
    std::optional<base::Date> maximum_;
    double countDown_ = 0;
};

}  // namespace ui
