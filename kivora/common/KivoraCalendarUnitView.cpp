/*
 * Builds a day cell from two labels and a tap recogniser and switches its look between plain and
 * selected. The init functions share build() and pass it the text colour; a tap and the
 * preselected form both run calendarUnitClicked(), which restyles the cell and tells the delegate.
 * Nothing here clears another cell, so the owner has to call resetToNomal() on the one selected
 * before.
 */
#include "kivora/common/KivoraCalendarUnitView.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace {
constexpr ui::Color kExpired = ui::Color::rgb(153, 153, 153);
}

// The labels stay null here, so the label accessors and the colour changes need build() to have
// run.
KivoraCalendarUnitView::KivoraCalendarUnitView(std::string title, int number)
    : title_(std::move(title)), number_(number) {}

std::shared_ptr<KivoraCalendarUnitView> KivoraCalendarUnitView::build(const std::string& title, int number,
                                                                       const ui::Color& color) {
    const double w = widget::screenWidth();
    const ui::Font font = widget::font("HelveticaNeue", 16);
    auto cell = ui::make<KivoraCalendarUnitView>(title, number);
    cell->titleLabel_ = setLabelWithFrame({0, 0, w / 7, 40}, font, title, color, ui::TextAlignment::Center);
    cell->numberLabel_ =
        setLabelWithFrame({w / 14 - 15, 45, 30, 30}, font, std::to_string(number), color, ui::TextAlignment::Center);
    cell->addSubview(cell->titleLabel_);
    cell->addSubview(cell->numberLabel_);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The target is weak because the cell owns the recogniser and a strong one would form a cycle.
    // weak_from_this() needs a shared_ptr to hold the cell already, so this cannot move to the
    // constructor.
    tap->addTarget(cell->weak_from_this(), &KivoraCalendarUnitView::calendarUnitClicked);
    cell->addGestureRecognizer(tap);
    return cell;
}

std::shared_ptr<KivoraCalendarUnitView> KivoraCalendarUnitView::initNormalUnitViewWithTitle(const std::string& title,
                                                                                            int number) {
    return build(title, number, ui::Color::white());
}

std::shared_ptr<KivoraCalendarUnitView> KivoraCalendarUnitView::initLastMonthUnitViewWithTitle(
    const std::string& title, int number) {
    return build(title, number, kExpired);
}

std::shared_ptr<KivoraCalendarUnitView> KivoraCalendarUnitView::initChoosedUnitViewWithTitle(const std::string& title,
                                                                                             int number) {
    auto cell = build(title, number, ui::Color::white());
    // The delegate is still unset, so one that is set later never hears of this selection.
    cell->calendarUnitClicked();
    return cell;
}

void KivoraCalendarUnitView::setTextColor(const ui::Color& color) {
    titleLabel_->setTextColor(color);
    numberLabel_->setTextColor(color);
}

void KivoraCalendarUnitView::calendarUnitClicked() {
    setTextColor(widget::colors::kAccent);
    numberLabel_->setClipsToBounds(true);
    // Half of the 30-point side, which turns the border into a circle.
    numberLabel_->layer().setCornerRadius(15);
    kr__makeBorderWithBorderwidth(*numberLabel_, 1, widget::colors::kAccent);
    // Comes last so that the delegate meets the selected look and may reset it; a delegate that is
    // gone is skipped.
    if (auto d = delegate_.lock()) d->calendarUnitClicked(savedDate_, *this);
}

void KivoraCalendarUnitView::resetToNomal() {
    setTextColor(ui::Color::white());
    numberLabel_->layer().setBorderWidth(0);
}
