/*
 * Lets the user pick a day and a time slot and posts the two as one text. presentDate_ and
 * presentTime_ hold the choice; taps on a week page and on the time list change them, and
 * refreshTexts then rewrites the labels. The week strip holds three pages, the middle one being
 * the current week; when a swipe stops on an outer page, pageStopped shifts the day by a week,
 * builds the pages anew and jumps back to the middle. saveClicked posts the choice under the name
 * given at creation and leaves the screen.
 */
#include "kivora/match/KivoraDateChooseViewController.h"

#include <cmath>

#include "base/Calendar.h"
#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraCalendarView.h"
#include "kivora/match/KivoraTimeChooseCell.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

constexpr int kFirstHour = 5;
constexpr int kLastHour = 22;
constexpr int kDaysInWeek = 7;

// A day whose every slot the platform can build and read back as a date, in any zone: the day
// and its neighbours fall inside the range of dates it holds.
bool withinReach(base::Date date) {
    const base::Calendar calendar;
    const base::DateComponents c = calendar.components(date);
    // On the 1st the day before is passed as 0, and on the 31st the day after as 32, so
    // calendar.date has to carry such days into the neighbouring month.
    return calendar.date(c.year, c.month, c.day - 1).has_value() &&
           calendar.date(c.year, c.month, c.day + 1, 23, 59).has_value();
}

// "9:30" gives "9" and "30"; without a colon the whole text is the hour and the minute is empty.
std::pair<std::string, std::string> splitSlot(const std::string& slot) {
    const auto colon = slot.find(':');
    if (colon == std::string::npos) return {slot, ""};
    return {slot.substr(0, colon), slot.substr(colon + 1)};
}

}  // namespace

std::shared_ptr<KivoraDateChooseViewController> KivoraDateChooseViewController::initWithNotificationName(
    const std::string& notificationName, base::Date now) {
    return std::make_shared<KivoraDateChooseViewController>(now, notificationName);
}

std::shared_ptr<KivoraDateChooseViewController> KivoraDateChooseViewController::initWithSelectedTime(
    std::optional<base::Date> selectedTime, const std::string& notificationName, base::Date now) {
    const bool usable = selectedTime && withinReach(*selectedTime);
    return std::make_shared<KivoraDateChooseViewController>(usable ? *selectedTime : now, notificationName);
}

KivoraDateChooseViewController::KivoraDateChooseViewController(base::Date presentDate, std::string notificationName)
    : notificationName_(std::move(notificationName)), presentDate_(presentDate) {
    const base::DateComponents c = base::Calendar().components(presentDate_);
    presentTime_ = timeDataArry()[preselectedSlot(c.hour, c.minute)];
}

// Two slots for each hour from 5 to 21 and one for 22 make 35, at indexes 0 to 34. Built on the
// first call and then shared, so references to it stay valid.
const std::vector<std::string>& KivoraDateChooseViewController::timeDataArry() {
    static const std::vector<std::string> slots = [] {
        std::vector<std::string> out;
        for (int hour = kFirstHour; hour <= kLastHour; ++hour) {
            out.push_back(std::to_string(hour) + ":00");
            if (hour < kLastHour) out.push_back(std::to_string(hour) + ":30");
        }
        return out;
    }();
    return slots;
}

// Rounds up to the next slot: 14:10 gives index 19, "14:30", and 14:40 gives index 20, "15:00".
// Hours before 5 take the first slot and hours from 22 on the last, while the day is left alone.
// At 21:45 the next full hour is 22, index 34, still inside the list.
std::size_t KivoraDateChooseViewController::preselectedSlot(int hour, int minute) {
    if (hour < kFirstHour) return 0;
    if (hour >= kLastHour) return timeDataArry().size() - 1;
    const auto fullHour = [](int h) { return static_cast<std::size_t>((h - kFirstHour) * 2); };
    // A full hour keeps its own slot, so a time chosen here reopens unchanged.
    if (minute == 0) return fullHour(hour);
    if (minute <= 30) return fullHour(hour) + 1;
    return fullHour(hour + 1);
}

// From 13 on, 12 is taken off the hour: "17:30" reads "下午: 5:30".
std::string KivoraDateChooseViewController::timeLabelText(const std::string& slot) {
    const auto [hour, minute] = splitSlot(slot);
    const int h = std::atoi(hour.c_str());
    if (h < 13) return "上午: " + hour + ":" + minute;
    return "下午: " + std::to_string(h - 12) + ":" + minute;
}

// The time comes from the slot, not from the day's own time of day. Nothing is padded with zeros,
// so 1 May 2024 with "9:30" gives "2024-5-1 9:30"; whoever reads it must accept single digits.
std::string KivoraDateChooseViewController::dateText(base::Date day, const std::string& slot) {
    const base::DateComponents c = base::Calendar().components(day);
    const auto [hour, minute] = splitSlot(slot);
    return std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) + " " + hour + ":" +
           minute;
}

void KivoraDateChooseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    std::weak_ptr<KivoraDateChooseViewController> weak =
        std::static_pointer_cast<KivoraDateChooseViewController>(shared_from_this());
    setRightButtonWithString(kSaveTitle, [weak] {
        if (auto s = weak.lock()) s->saveClicked();
    });
    setUpTitle();
    setUpWeekStrip();
    setUpTimeList();
    // Last, because it ends with refreshTexts, which fills the title built earlier as well as its
    // own labels.
    setUpIndicator();
}

void KivoraDateChooseViewController::setUpTitle() {
    const double w = ui::Screen::main().bounds().width();
    titleLabel_ = setLabelWithFrame({15, 0, w - 15, kTitleHeight}, widget::helveticaNeue(16), "", ui::Color::white(),
                                    ui::TextAlignment::Left);
    titleLabel_->setBackgroundColor(ui::Color::black());
    view()->addSubview(titleLabel_);
}

void KivoraDateChooseViewController::setUpWeekStrip() {
    const double w = ui::Screen::main().bounds().width();
    weekStrip_ = ui::make<ui::ScrollView>(ui::Rect{0, kTitleHeight, w, kStripHeight});
    weekStrip_->setPagingEnabled(true);
    weekStrip_->setShowsHorizontalScrollIndicator(false);
    // Three pages side by side: at a width of 320 they start at 0, 320 and 640.
    weekStrip_->setContentSize({3 * w, kStripHeight});
    weekStrip_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(
        std::static_pointer_cast<KivoraDateChooseViewController>(shared_from_this())));
    view()->addSubview(weekStrip_);
    buildPages();
}

void KivoraDateChooseViewController::buildPages() {
    const double w = weekStrip_->frame().width();
    const base::Calendar calendar;
    auto self = std::static_pointer_cast<KivoraDateChooseViewController>(shared_from_this());
    auto page = [&](double x, base::Date date) {
        auto p = KivoraCalendarView::initWithFrame({x, 0, w, kStripHeight}, date);
        p->setBackgroundColor(ui::Color::black());
        p->setCalenderDelegate(std::weak_ptr<KivoraCalendarProtocal>(self));
        weekStrip_->addSubview(p);
        return p;
    };
    // Old pages leave the strip first, or each rebuild would stack three more on top of them. On
    // the first call all three pointers are empty.
    for (auto* old : {&leftCalendar_, &presentCalendar_, &rightCalendar_})
        if (*old) (*old)->removeFromSuperview();
    // Seven days keep the weekday, so the outer pages highlight the same column as the middle one.
    leftCalendar_ = page(0, calendar.addingDays(presentDate_, -kDaysInWeek));
    presentCalendar_ = page(w, presentDate_);
    rightCalendar_ = page(2 * w, calendar.addingDays(presentDate_, kDaysInWeek));
    // After an accepted swipe the new middle page shows the week just swiped to, so this jump does
    // not change what is seen.
    weekStrip_->setContentOffset({w, 0});
}

void KivoraDateChooseViewController::setUpTimeList() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double top = kTitleHeight + kStripHeight + kIndicatorHeight;
    // The list gets the height left over; without taking off the two bars it would reach past the
    // bottom of the screen by their height.
    const double height = screen.height() - top - (navigationBarHeight() + ui::Screen::kStatusBarHeight);
    timeTable_ = ui::make<ui::TableView>(ui::Rect{0, top, screen.width(), height}, ui::TableViewStyle::Plain);
    timeTable_->setBackgroundColor(ui::Color::black());
    timeTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    auto self = std::static_pointer_cast<KivoraDateChooseViewController>(shared_from_this());
    timeTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    timeTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(timeTable_);
    timeTable_->reloadData();
    const auto& slots = timeDataArry();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == presentTime_)
            timeTable_->selectRow(ui::IndexPath(0, static_cast<int>(i)), false, ui::TableViewScrollPosition::Middle);
}

void KivoraDateChooseViewController::setUpIndicator() {
    const double w = ui::Screen::main().bounds().width();
    auto block = ui::make<ui::View>(ui::Rect{0, kTitleHeight + kStripHeight, w, kIndicatorHeight});
    block->setBackgroundColor(ui::Color::black());
    const ui::Font font = widget::helveticaNeue(15);
    dateLabel_ = setLabelWithFrame({0, 10, w, 20}, font, "", widget::colors::kAccent, ui::TextAlignment::Center);
    timeLabel_ = setLabelWithFrame({0, 30, w, 20}, font, "", widget::colors::kAccent, ui::TextAlignment::Center);
    for (auto& label : {dateLabel_, timeLabel_}) {
        label->setBackgroundColor(ui::Color::black());
        block->addSubview(label);
    }
    view()->addSubview(block);
    refreshTexts();
}

void KivoraDateChooseViewController::refreshTexts() {
    const base::DateComponents c = base::Calendar().components(presentDate_);
    if (titleLabel_) titleLabel_->setText(std::to_string(c.year) + "年" + std::to_string(c.month) + "月");
    // translateWeekDay gets the calendar's Sunday-first number, not the Monday-first one of the
    // week pages.
    if (dateLabel_)
        dateLabel_->setText(std::to_string(c.month) + "月" + std::to_string(c.day) + "号 周" + translateWeekDay(c.weekday));
    if (timeLabel_) timeLabel_->setText(timeLabelText(presentTime_));
}

void KivoraDateChooseViewController::calendarDateChoosed(base::Date date) {
    // No rebuild is needed: the tapped page has moved its own highlight, and the next swipe counts
    // from this day.
    presentDate_ = date;
    refreshTexts();
}

void KivoraDateChooseViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // A strip that still glides is handled when it comes to rest, so one swipe does not move the
    // week twice.
    if (&scrollView == weekStrip_.get() && !willDecelerate) pageStopped();
}

void KivoraDateChooseViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // The time list reports here too; only the strip moves the week.
    if (&scrollView == weekStrip_.get()) pageStopped();
}

void KivoraDateChooseViewController::pageStopped() {
    const double w = weekStrip_->frame().width();
    const double x = weekStrip_->contentOffset().x;
    int weeks = 0;
    // At a width of 320, an offset of 0 means a week back and 640 a week on; 320, the middle,
    // leaves weeks at 0. The half-point margin allows for inexact offsets.
    if (std::abs(x) < 0.5) weeks = -1;
    else if (std::abs(x - 2 * w) < 0.5) weeks = 1;
    if (weeks == 0) return;
    const base::Calendar calendar;
    const base::Date moved = calendar.addingDays(presentDate_, weeks * kDaysInWeek);
    // Near the ends of the dates the platform holds, the day would not read back: stay put.
    if (withinReach(moved)) presentDate_ = moved;
    // Runs even when the day stayed put, since the strip must return to its middle page.
    buildPages();
    refreshTexts();
}

int KivoraDateChooseViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(timeDataArry().size());
}

std::shared_ptr<ui::TableViewCell> KivoraDateChooseViewController::cellForRow(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    const auto& slots = timeDataArry();
    const auto row = static_cast<std::size_t>(indexPath.row);
    return KivoraTimeChooseCell::cellWithTableView(tableView, row < slots.size() ? slots[row] : std::string());
}

std::optional<double> KivoraDateChooseViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return KivoraTimeChooseCell::kHeight;
}

void KivoraDateChooseViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& slots = timeDataArry();
    // A negative row turns into a huge number in this cast and fails the range test too.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= slots.size()) return;
    presentTime_ = slots[row];
    refreshTexts();
}

void KivoraDateChooseViewController::saveClicked() {
    base::Dictionary object{{kivora::notification::kChoosedDateKey, base::Value(dateText(presentDate_, presentTime_))}};
    base::NotificationCenter::defaultCenter().post(notificationName_, std::move(object));
    // Without a navigation controller the choice is still posted and the screen stays.
    if (auto* nav = navigationController()) nav->popViewController(true);
}
