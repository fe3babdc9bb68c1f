#pragma once
// What a week page tells its owner: the day the user tapped.
#include "base/Value.h"

class KivoraCalendarProtocal {
public:
    virtual ~KivoraCalendarProtocal() = default;
    // The tapped cell's date (its time of day is the page's).
    virtual void calendarDateChoosed(base::Date /*date*/) {}
};
