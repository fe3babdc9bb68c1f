/*
 * Stateless helpers that change lists of views in place, skipping null entries, plus an age text
 * worked out from two dates. Rounding reads the frame width at the time of the call, so it belongs
 * after rescaling; a radius set earlier stays at half the old width.
 */
#include "kivora/common/BaseViewFromXib.h"

#include <typeinfo>

#include "base/Calendar.h"
#include "ui/Label.h"
#include "ui/Layer.h"

void BaseViewFromXib::autoLayoutWith(const std::vector<std::shared_ptr<ui::View>>& views, double scale) {
    for (const auto& view : views) {
        if (!view) continue;
        const ui::Rect frame = view->frame();
        // Scales the current frame, so repeated calls compound: 1.5 applied twice gives 2.25.
        view->setFrame({frame.x() * scale, frame.y() * scale, frame.width() * scale, frame.height() * scale});
        if (typeid(*view) == typeid(ui::Label)) {
            auto& label = static_cast<ui::Label&>(*view);
            label.setFont(ui::Font::systemFont(label.font().pointSize() * scale));
        }
    }
}

void BaseViewFromXib::setcornerRadius(const std::vector<std::shared_ptr<ui::View>>& views) {
    for (const auto& view : views) {
        if (!view) continue;
        view->setClipsToBounds(true);
        view->layer().setCornerRadius(view->frame().width() / 2);
    }
}

std::string BaseViewFromXib::ageWithDateOfBirth(std::optional<base::Date> dateOfBirth, base::Date now) {
    if (!dateOfBirth) return "未知";
    const base::Calendar calendar;
    const auto birth = calendar.components(*dateOfBirth);
    const auto today = calendar.components(now);
    long age = today.year - birth.year;
    // Before this year's birthday one year comes off: born 1990-06-16, on 2026-06-15 the 36
    // becomes 35.
    if (birth.month > today.month || (birth.month == today.month && today.day < birth.day)) --age;
    return std::to_string(age);
}
