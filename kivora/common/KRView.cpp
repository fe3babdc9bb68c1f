/*
 * Builds schedule header badges, icon-and-title rows and a plain strip, each as a fresh view tree
 * handed to the caller. Both header functions start from makeBadge, which takes its text from
 * determinToDayAndTomorrow; the current-schedule one then restyles the badge when the date falls
 * today. Both row functions go through infoRow and differ just in the bottom rule.
 */
#include "kivora/common/KRView.h"

#include "base/Calendar.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/View.h"

namespace {

constexpr ui::Color kBadge = ui::Color::rgb(0, 61, 78);
constexpr ui::Color kTodayBadge = ui::Color::rgb(225, 70, 89);
constexpr double kBadgeWidth = 140;
constexpr double kMatchMinutes = 120;

// Handles into one view tree: header holds badge, badge holds label. Keeping the inner two lets a
// caller restyle them after the build and still return just header.
struct Badge {
    std::shared_ptr<ui::View> header;
    std::shared_ptr<ui::View> badge;
    std::shared_ptr<ui::Label> label;
};

Badge makeBadge(base::Date date, double height, base::Date now) {
    const double w = widget::screenWidth();
    Badge b;
    b.header = ui::make<ui::View>(ui::Rect{0, 0, w, height});
    b.header->setBackgroundColor(ui::Color::clear());
    b.badge = ui::make<ui::View>(ui::Rect{w / 2 - kBadgeWidth / 2, 0, kBadgeWidth, height});
    b.badge->layer().setCornerRadius(height / 2);
    b.badge->setBackgroundColor(kBadge);
    b.label = ui::make<ui::Label>(ui::Rect{0, 0, kBadgeWidth, height});
    b.label->setTextColor(ui::Color::white());
    b.label->setFont(widget::font("HelveticaNeue", 15));
    b.label->setTextAlignment(ui::TextAlignment::Center);
    b.label->setText(determinToDayAndTomorrow(date, now));
    b.badge->addSubview(b.label);
    b.header->addSubview(b.badge);
    return b;
}

// Compares calendar fields rather than elapsed time, so 23:59 and 00:01 two minutes later differ,
// as do equal days of different years.
bool sameDay(base::Date a, base::Date b) {
    const base::Calendar calendar;
    const auto x = calendar.components(a), y = calendar.components(b);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

std::shared_ptr<ui::View> infoRow(ui::Size imageSize, const std::string& imageNamed, const std::string& title,
                                  bool bottomRule) {
    const double w = widget::screenWidth();
    auto row = ui::make<ui::View>(ui::Rect{0, 0, w - 30, 40});
    auto icon = ui::make<ui::ImageView>(ui::Rect{12, 20 - imageSize.height / 2, imageSize.width, imageSize.height});
    icon->setImage(ui::Image::named(imageNamed));
    row->addSubview(icon);
    // The title runs from 39 to w - 35, 5 points short of the row's right edge at w - 30.
    row->addSubview(setLabelWithFrame({39, 0, w - 74, 40}, widget::font("HelveticaNeue", 13), title, ui::Color::white(),
                                  ui::TextAlignment::Left));
    if (bottomRule) row->layer().addSublayer(widget::ruleLayer({27, 39.5, w - 57, 0.5}, widget::colors::kSecondary));
    return row;
}

}  // namespace

std::shared_ptr<ui::View> getCurrentScheduleHeaderViewWith(base::Date date, float viewHeight, base::Date now) {
    Badge b = makeBadge(date, viewHeight, now);
    if (sameDay(date, now)) {
        b.badge->setBackgroundColor(kTodayBadge);
        const double minutes = std::chrono::duration<double>(now - date).count() / 60;
        // Fractions count: a start at 19:00 still shows the under-way text at 21:00:00 (120), but
        // at 21:00:30 (120.5) the day label stays. A date later today gives a negative value and
        // keeps its label too.
        if (minutes >= 0 && minutes <= kMatchMinutes) b.label->setText(kMatchUnderWayText);
    }
    return b.header;
}

// The present still picks the wording, so a date today is labelled as today but keeps the kBadge
// colour.
std::shared_ptr<ui::View> getHistoryScheduleHeaderViewWith(base::Date date, float viewHeight, base::Date now) {
    return makeBadge(date, viewHeight, now).header;
}

std::shared_ptr<ui::View> getDressRoomInfoViewFrameWithImageSize(ui::Size imageSize, const std::string& imageNamed,
                                                                 const std::string& title) {
    return infoRow(imageSize, imageNamed, title, true);
}

std::shared_ptr<ui::View> getDressRoomInfoNoBottomLineViewWithImageSize(ui::Size imageSize,
                                                                        const std::string& imageNamed,
                                                                        const std::string& title) {
    return infoRow(imageSize, imageNamed, title, false);
}

std::shared_ptr<ui::View> getViewWithBottomLineHeight(float height, const ui::Color& backGroundColor) {
    // The width is read from the screen at the call; the caller sets the rest.
    auto view = ui::make<ui::View>(ui::Rect{0, 0, widget::screenWidth(), height});
    view->setBackgroundColor(backGroundColor);
    return view;
}
