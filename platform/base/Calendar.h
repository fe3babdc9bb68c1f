#pragma once
// The device's Gregorian calendar: the parts of a date and dates from parts, in the device zone
// (read at each use) unless a zone is given. Plus the seconds and milliseconds since 1970 that
// texts and the server carry.
#include <optional>
#include <string>

#include "base/Value.h"

namespace base {

struct DateComponents {
    int year = 0;
    int month = 0;    // 1 = January
    int day = 0;
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 = Sunday ... 7 = Saturday
};

class Calendar {
public:
    // `timeZone`: an ICU zone id or a "GMT+0800" style id; empty = the device zone at each use.
    explicit Calendar(std::string timeZone = {});

    DateComponents components(Date date) const;
    // Out-of-range parts roll over as the platform's calendar does (month 13 = January of the
    // next year, day 0 = the last day of the month before). Nothing when the result is beyond
    // what a Date can hold.
    std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0) const;
    // Calendar days: the wall-clock time is kept across daylight-saving changes.
    Date addingDays(Date date, int days) const;

    const std::string& timeZone() const { return zone_; }

private:
    std::string zone_;
};

// The zone dates are computed in: `zone` when it names a zone ICU knows, else the device zone
// (and UTC when even that is unknown).
std::string effectiveTimeZone(const std::string& zone);

double secondsSince1970(Date date);
double millisecondsSince1970(Date date);
// Not-a-number gives 1970; values beyond what a Date can hold are clamped to its range.
Date dateFromSecondsSince1970(double seconds);
Date dateFromMillisecondsSince1970(double milliseconds);

}  // namespace base
