#pragma once
// Picks one day on a week strip that pages a week at a time and one half-hour slot from 5:00 to
// 22:00. "保存" posts the pick under the name the opener chose, as {"date": "y-m-d h:mm"} (a
// base::Dictionary; no zero padding, the slot's texts as they stand), then closes; the back item
// closes without posting. The opener observes the name itself before pushing.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "base/WallClock.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/match/KivoraCalendarProtocal.h"
#include "ui/TableView.h"

class KivoraCalendarView;
namespace ui {
class Label;
class ScrollView;
}  // namespace ui

class KivoraDateChooseViewController : public BaseViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public KivoraCalendarProtocal {
public:
    static constexpr const char* kTitle = "选择时间";
    static constexpr const char* kSaveTitle = "保存";
    static constexpr double kTitleHeight = 40;
    static constexpr double kStripHeight = 80;
    static constexpr double kIndicatorHeight = 60;

    // Preset to `now`: its day and the slot its time of day falls in.
    static std::shared_ptr<KivoraDateChooseViewController> initWithNotificationName(
        const std::string& notificationName, base::Date now = base::now());
    // Preset to an earlier choice; none (a text that did not read as a date), or a day too near
    // the ends of the dates the platform holds to be read back, is `now`.
    static std::shared_ptr<KivoraDateChooseViewController> initWithSelectedTime(
        std::optional<base::Date> selectedTime, const std::string& notificationName,
        base::Date now = base::now());

    // "5:00", "5:30", ... "22:00".
    static const std::vector<std::string>& timeDataArry();
    // The row preselected for a time of day.
    static std::size_t preselectedSlot(int hour, int minute);
    // "上午: 9:30" below 13 o'clock, "下午: 7:30" from 13 on.
    static std::string timeLabelText(const std::string& slot);
    // The posted text: "2016-3-5 9:00".
    static std::string dateText(base::Date day, const std::string& slot);

    const std::string& notificationName() const { return notificationName_; }
    base::Date presentDate() const { return presentDate_; }
    const std::string& presentTime() const { return presentTime_; }

    void viewDidLoad() override;

    // "保存": posts, then pops.
    void saveClicked();

    ui::ScrollView* weekStrip() const { return weekStrip_.get(); }
    KivoraCalendarView* leftCalendar() const { return leftCalendar_.get(); }
    KivoraCalendarView* presentCalendar() const { return presentCalendar_.get(); }
    KivoraCalendarView* rightCalendar() const { return rightCalendar_.get(); }
    ui::TableView* timeTableView() const { return timeTable_.get(); }
    ui::Label* titleLabel() const { return titleLabel_.get(); }
    ui::Label* dateLabel() const { return dateLabel_.get(); }
    ui::Label* timeLabel() const { return timeLabel_.get(); }

    void calendarDateChoosed(base::Date date) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    KivoraDateChooseViewController(base::Date presentDate, std::string notificationName);

private:
    void setUpTitle();
    void setUpWeekStrip();
    void setUpTimeList();
    void setUpIndicator();
    void buildPages();
    // Moves the picked day by whole weeks after the strip came to rest.
    void pageStopped();
    void refreshTexts();

    std::string notificationName_;
    base::Date presentDate_;
    std::string presentTime_;
    std::shared_ptr<ui::Label> titleLabel_, dateLabel_, timeLabel_;
    std::shared_ptr<ui::ScrollView> weekStrip_;
    std::shared_ptr<KivoraCalendarView> leftCalendar_, presentCalendar_, rightCalendar_;
    std::shared_ptr<ui::TableView> timeTable_;
};
