#pragma once
// One day of a week strip: a weekday caption over the day number, in a normal, an expired (a day
// of another month) or a selected look. A tap anywhere on it selects it and reports the date it
// stands for; the owner resets the cell it selected before.
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "ui/View.h"

namespace ui {
class Label;
}

class KivoraCalendarUnitView;

class KivoraCalendarUnitProtocol {
public:
    virtual ~KivoraCalendarUnitProtocol() = default;
    // `date` is the cell's saved date (none when the owner set none).
    virtual void calendarUnitClicked(std::optional<base::Date> /*date*/, KivoraCalendarUnitView& /*unit*/) {}
};

class KivoraCalendarUnitView : public ui::View {
public:
    // White texts.
    static std::shared_ptr<KivoraCalendarUnitView> initNormalUnitViewWithTitle(const std::string& title, int number);
    // Grey RGB(153,153,153) texts; it takes taps all the same.
    static std::shared_ptr<KivoraCalendarUnitView> initLastMonthUnitViewWithTitle(const std::string& title,
                                                                                  int number);
    // Normal, then selected at once (nobody to tell yet).
    static std::shared_ptr<KivoraCalendarUnitView> initChoosedUnitViewWithTitle(const std::string& title, int number);

    const std::optional<base::Date>& savedDate() const { return savedDate_; }
    void setSavedDate(std::optional<base::Date> date) { savedDate_ = date; }
    std::shared_ptr<KivoraCalendarUnitProtocol> calendarUnitDelegate() const { return delegate_.lock(); }
    void setCalendarUnitDelegate(std::weak_ptr<KivoraCalendarUnitProtocol> delegate) { delegate_ = std::move(delegate); }

    // The tap routine: the selected look, then the report.
    void calendarUnitClicked();
    // White texts without the ring, whatever look the cell was built with.
    void resetToNomal();

    const std::string& title() const { return title_; }
    int number() const { return number_; }
    ui::Label& titleLabel() const { return *titleLabel_; }
    ui::Label& numberLabel() const { return *numberLabel_; }

    // Use the init functions; the owner frames the cell (screen width / 7 by 80 in the strip).
    KivoraCalendarUnitView(std::string title, int number);

private:
    static std::shared_ptr<KivoraCalendarUnitView> build(const std::string& title, int number, const ui::Color& color);
    void setTextColor(const ui::Color& color);

    std::string title_;
    int number_ = 0;
    std::shared_ptr<ui::Label> numberLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::optional<base::Date> savedDate_;
    std::weak_ptr<KivoraCalendarUnitProtocol> delegate_;
};
