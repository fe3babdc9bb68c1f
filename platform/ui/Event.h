#pragma once
// A touch event: the touches that changed and every touch on the screen at that moment.
#include <memory>
#include <vector>

#include "ui/Responder.h"

namespace ui {

class View;

class Event {
public:
    Event(Touches all, double timestamp) : all_(std::move(all)), timestamp_(timestamp) {}

    const Touches& allTouches() const { return all_; }
    double timestamp() const { return timestamp_; }
    // The touches that went down on `view`.
    Touches touchesForView(const View* view) const;

private:
    Touches all_;
    double timestamp_;
};

}  // namespace ui
