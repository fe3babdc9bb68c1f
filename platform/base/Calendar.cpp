/*
 * Converts between Date, Unix time in floating point and calendar fields in a named time zone,
 * using ICU. A Calendar keeps just the zone's name; each operation builds a fresh ICU calendar
 * from it through effectiveTimeZone, so no ICU state is shared between calls. ICU counts in
 * milliseconds as a double, so the results pass through the conversion helpers, after a check that
 * Date can hold them.
 */
#include "base/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>

#include "base/DeviceSettings.h"
#include "base/Log.h"

namespace base {

namespace {

bool knownZone(const std::string& zone, std::string& canonical) {
    if (zone.empty()) return false;
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    icu::UnicodeString id;
    tz->getID(id);
    if (id == UNICODE_STRING_SIMPLE(UCAL_UNKNOWN_ZONE_ID)) return false;
    canonical.clear();
    id.toUTF8String(canonical);
    return true;
}

// The set lives as long as the process and is guarded by the mutex, so a bad name used on many
// threads or in a loop is logged once.
void warnOnce(const std::string& zone) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(zone).second) log::warning("unknown time zone \"" + zone + "\", using the device zone");
}

std::unique_ptr<icu::Calendar> makeCalendar(const std::string& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of tz, so it is not deleted here. The root locale keeps the
    // device's language and region out of it.
    auto* tz = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(effectiveTimeZone(zone)));
    auto cal = std::make_unique<icu::GregorianCalendar>(tz, icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return nullptr;
    return cal;
}

}  // namespace

// Tries the given zone, then the device's, then UTC. An empty name means the device zone and is
// not warned about.
std::string effectiveTimeZone(const std::string& zone) {
    std::string canonical;
    if (knownZone(zone, canonical)) return canonical;
    if (!zone.empty()) warnOnce(zone);
    if (knownZone(DeviceSettings::timeZone(), canonical)) return canonical;
    return "UTC";
}

// Whole units are converted in integers, so a date on an exact second or millisecond stays on it.
double secondsSince1970(Date date) {
    // Floor keeps the remainder from being negative: −1.25 s splits into −2 and 0.75, which add up
    // to −1.25 again.
    const auto whole = std::chrono::floor<std::chrono::seconds>(date.time_since_epoch());
    return static_cast<double>(whole.count()) +
           std::chrono::duration<double>(date.time_since_epoch() - whole).count();
}

double millisecondsSince1970(Date date) {
    const auto whole = std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch());
    return static_cast<double>(whole.count()) +
           std::chrono::duration<double, std::milli>(date.time_since_epoch() - whole).count();
}

namespace {

// NaN gives the epoch, and infinities are clamped to the limit. The whole units are converted as
// integers and just the fraction is rounded to ticks, so 1.5 seconds becomes 1 second plus a
// rounded half.
template <typename Unit>
Date dateFromUnits(double units) {
    using Ticks = Date::duration;
    if (std::isnan(units)) return Date{};
    // A little inside the range, so the sum below cannot overflow.
    constexpr double limit = std::chrono::duration<double, typename Unit::period>(Ticks::max()).count() * 0.999;
    units = std::clamp(units, -limit, limit);
    const double whole = std::floor(units);
    return Date(std::chrono::duration_cast<Ticks>(Unit(static_cast<typename Unit::rep>(whole))) +
                std::chrono::round<Ticks>(std::chrono::duration<double, typename Unit::period>(units - whole)));
}

}  // namespace

Date dateFromSecondsSince1970(double seconds) { return dateFromUnits<std::chrono::seconds>(seconds); }

Date dateFromMillisecondsSince1970(double milliseconds) {
    return dateFromUnits<std::chrono::milliseconds>(milliseconds);
}

// The conversion above clamps silently; callers use this check first to treat a date out of range
// as a failure instead.
static bool dateCanHoldMilliseconds(double milliseconds) {
    constexpr double limit = std::chrono::duration<double, std::milli>(Date::duration::max()).count() * 0.999;
    return !std::isnan(milliseconds) && milliseconds > -limit && milliseconds < limit;
}

// The name is stored unresolved, so a calendar on the device zone follows a later change of that
// setting.
Calendar::Calendar(std::string timeZone) : zone_(std::move(timeZone)) {}

DateComponents Calendar::components(Date date) const {
    DateComponents c;
    auto cal = makeCalendar(zone_);
    if (!cal) return c;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(millisecondsSince1970(date), status);
    // The extended year has no era: 1 BC is 0 and 2 BC is −1.
    c.year = cal->get(UCAL_EXTENDED_YEAR, status);
    // ICU counts months from 0, so January comes out as 1 here; date() subtracts the 1 again.
    c.month = cal->get(UCAL_MONTH, status) + 1;
    c.day = cal->get(UCAL_DATE, status);
    c.hour = cal->get(UCAL_HOUR_OF_DAY, status);
    c.minute = cal->get(UCAL_MINUTE, status);
    c.second = cal->get(UCAL_SECOND, status);
    // Sunday is 1 and Saturday is 7.
    c.weekday = cal->get(UCAL_DAY_OF_WEEK, status);
    // ICU calls do nothing once status holds a failure, so one check at the end covers them all,
    // and no half-filled result gets out.
    if (U_FAILURE(status)) return DateComponents{};
    return c;
}

std::optional<Date> Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
    auto cal = makeCalendar(zone_);
    if (!cal) return std::nullopt;
    // A new ICU calendar starts at the current time; without clearing, its milliseconds would end
    // up in the result.
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, year);
    cal->set(UCAL_MONTH, month - 1);
    cal->set(UCAL_DATE, day);
    cal->set(UCAL_HOUR_OF_DAY, hour);
    cal->set(UCAL_MINUTE, minute);
    cal->set(UCAL_SECOND, second);
    UErrorCode status = U_ZERO_ERROR;
    // ICU is lenient by default, so fields out of range roll over: 30 February 2023 becomes 2
    // March.
    const UDate ms = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    if (!dateCanHoldMilliseconds(ms)) return std::nullopt;
    return dateFromMillisecondsSince1970(ms);
}

// Moves by calendar days in the zone, so the local time of day is kept across a daylight saving
// change, where a day lasts 23 or 25 hours.
Date Calendar::addingDays(Date date, int days) const {
    auto cal = makeCalendar(zone_);
    UErrorCode status = U_ZERO_ERROR;
    if (cal) {
        // ICU works in whole milliseconds; the rest is carried over as it is.
        const auto whole = std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch());
        cal->setTime(static_cast<UDate>(whole.count()), status);
        cal->add(UCAL_DATE, days, status);
        const UDate moved = cal->getTime(status);
        if (U_SUCCESS(status) && dateCanHoldMilliseconds(moved))
            return dateFromMillisecondsSince1970(moved) + (date.time_since_epoch() - whole);
    }
    // Without a usable ICU result, days count as 24 hours each: 2 days add 172800 seconds.
    return dateFromSecondsSince1970(secondsSince1970(date) + days * 86400.0);
}

}  // namespace base
