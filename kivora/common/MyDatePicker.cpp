/*
 * Builds a picker view with a year wheel and a month wheel, answers its questions about rows, and
 * turns wheel changes into a date for the delegate. build() fills the two string lists, and from
 * then on row counts, labels and chosen values come from those lists through rowsOf().
 * didSelectRow() stores the changed half in kYear_ or kMonth_ and combines it with the other half,
 * so both must already match the rows shown, which build() sees to.
 */
#include "kivora/common/MyDatePicker.h"

#include <algorithm>

#include "base/Calendar.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Make.h"

MyDatePicker::MyDatePicker(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<MyDatePicker> MyDatePicker::initWithFrame(const ui::Rect& frame, std::optional<base::Date> with,
                                                          base::Date now) {
    // build() calls shared_from_this(), which needs an owning shared_ptr, so this wiring cannot
    // move into the constructor.
    auto picker = ui::make<MyDatePicker>(frame);
    picker->build(with, now);
    return picker;
}

void MyDatePicker::build(std::optional<base::Date> start, base::Date now) {
    setBackgroundColor(ui::Color::clear());
    date_ = start.value_or(now);
    const base::Calendar calendar;
    const auto startParts = calendar.components(date_);
    const int currentYear = calendar.components(now).year;

    for (int i = 0; i < kYears; ++i) year_.push_back(std::to_string(currentYear - i));
    for (int m = 1; m <= 12; ++m) month_.push_back(std::to_string(m));
    // The row is the distance back from the current year. If that is 2024, a start in 2021 gives
    // row 3, one in 1900 gives 124, clamped to 99 (1925), and one in 2030 gives -6, clamped to 0.
    const int yearRow = std::clamp(currentYear - startParts.year, 0, kYears - 1);
    const int monthRow = std::clamp(startParts.month - 1, 0, 11);

    const double w = widget::screenWidth();
    datePick_ = ui::make<ui::PickerView>(ui::Rect{w / 4, 0, w / 2, frame().height()});
    auto self = std::static_pointer_cast<MyDatePicker>(shared_from_this());
    // This object owns the picker view through datePick_, so it hands itself over weakly; strong
    // references back would form a cycle.
    datePick_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self));
    datePick_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self));
    addSubview(datePick_);
    datePick_->selectRow(yearRow, 0, true);
    datePick_->selectRow(monthRow, 1, true);

    // What the wheels show is what the next change reports.
    kYear_ = currentYear - yearRow;
    kMonth_ = monthRow + 1;
}

const std::vector<std::string>* MyDatePicker::rowsOf(int component) const {
    if (component == 0) return &year_;
    if (component == 1) return &month_;
    return nullptr;
}

int MyDatePicker::numberOfComponents(ui::PickerView&) { return 2; }

int MyDatePicker::numberOfRowsInComponent(ui::PickerView&, int component) {
    const auto* rows = rowsOf(component);
    return rows ? static_cast<int>(rows->size()) : 0;
}

std::shared_ptr<ui::View> MyDatePicker::viewForRow(ui::PickerView&, int row, int component,
                                                   std::shared_ptr<ui::View>) {
    const auto* rows = rowsOf(component);
    if (!rows || row < 0 || row >= static_cast<int>(rows->size())) return nullptr;
    auto label = ui::make<ui::Label>();
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText((*rows)[static_cast<std::size_t>(row)] + (component == 0 ? "年" : "月"));
    return label;
}

void MyDatePicker::didSelectRow(ui::PickerView&, int row, int component) {
    const auto* rows = rowsOf(component);
    if (!rows || row < 0 || row >= static_cast<int>(rows->size())) return;
    // The lists hold bare numbers, and viewForRow() adds the suffix to the label only, so the text
    // parses directly: row 4 of the month wheel is "5".
    const std::int64_t value = std::stoll((*rows)[static_cast<std::size_t>(row)]);
    (component == 0 ? kYear_ : kMonth_) = value;
    const auto first = base::Calendar().date(static_cast<int>(kYear_), static_cast<int>(kMonth_), 1);
    if (!first) return;
    if (auto d = delegate_.lock()) d->datePickerValueChange(*first);
}
