#pragma once
// A two-wheel picker of a year (the current year and the 99 before it, newest first) and a month,
// reporting the first day of the chosen month at every change. It is its own picker's data source
// and delegate.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "base/WallClock.h"
#include "ui/PickerView.h"
#include "ui/View.h"

class MyDatePickerDelegate {
public:
    virtual ~MyDatePickerDelegate() = default;
    // 00:00:00 on the first day of the chosen year and month, in the device's zone.
    virtual void datePickerValueChange(base::Date date) = 0;
};

class MyDatePicker : public ui::View, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    // Preselects the start date's year and month (now's when there is none). A start year outside
    // the listed ones shows the nearest listed year, and that year is what a change reports.
    static std::shared_ptr<MyDatePicker> initWithFrame(const ui::Rect& frame, std::optional<base::Date> with,
                                                       base::Date now = base::now());

    std::shared_ptr<MyDatePickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyDatePickerDelegate> delegate) { delegate_ = std::move(delegate); }

    base::Date date() const { return date_; }
    ui::PickerView& datePick() const { return *datePick_; }
    const std::vector<std::string>& year() const { return year_; }
    const std::vector<std::string>& month() const { return month_; }
    std::int64_t kYear() const { return kYear_; }
    std::int64_t kMonth() const { return kMonth_; }

    int numberOfComponents(ui::PickerView&) override;
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int component, std::shared_ptr<ui::View>) override;
    void didSelectRow(ui::PickerView&, int row, int component) override;

    static constexpr int kYears = 100;

    // Use initWithFrame.
    explicit MyDatePicker(const ui::Rect& frame);

private:
    void build(std::optional<base::Date> start, base::Date now);
    const std::vector<std::string>* rowsOf(int component) const;

    std::weak_ptr<MyDatePickerDelegate> delegate_;
    base::Date date_;
    std::shared_ptr<ui::PickerView> datePick_;
    std::vector<std::string> year_;
    std::vector<std::string> month_;
    std::int64_t kYear_ = 0;
    std::int64_t kMonth_ = 0;
};
