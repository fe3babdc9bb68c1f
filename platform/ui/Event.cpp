/*
 * Filters an event's touches by view pointer, keeping their order.
 */
#include "ui/Event.h"

#include "ui/Touch.h"

namespace ui {

Touches Event::touchesForView(const View* view) const {
    Touches out;
    for (const auto& t : all_)
        if (t->view() == view) out.push_back(t);
    return out;
}

}  // namespace ui
