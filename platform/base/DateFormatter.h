#pragma once
// Formats and parses dates with a Unicode date pattern ("yyyy-MM-dd HH:mm:ss", "MM月dd日 HH:mm",
// "yyyy-MM-dd ccc HH:mm"), in a time zone and a locale. An empty zone or locale means the
// device's, read at each use, so a formatter kept across a zone change follows the device.
//
// Parsing reads as the platform's formatter does for the patterns the app uses:
// - numbers may have fewer digits than the pattern ("2016-3-5 5:00" reads with
//   "yyyy-MM-dd HH:mm", "00" with "ssss");
// - a run of blanks in the pattern matches a run of one or more blanks in the text, so
//   "yyyy-MM-dd  HH:mm" reads "2016-03-05 10:30";
// - the whole text must be read, and every field the pattern names must be there: a date
//   without its time fails for a date-time pattern, and so does trailing text;
// - a value out of range (February 30, hour 24, a minute of 60, a wall-clock time skipped by a
//   daylight-saving change) fails rather than rolling over.
// Safe to use from several threads at once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"

namespace base {

class DateFormatter {
public:
    // `timeZone`: an ICU zone id ("Asia/Shanghai", "UTC") or an offset id ("GMT+0800",
    // "GMT-8:00", "GMT+0:00"); an unknown id means the device zone. `locale`: "zh_CN", "en_US".
    explicit DateFormatter(std::string pattern, std::string timeZone = {}, std::string locale = {});
    DateFormatter(const DateFormatter& other);
    DateFormatter& operator=(const DateFormatter& other);
    ~DateFormatter();

    const std::string& pattern() const { return pattern_; }
    const std::string& timeZone() const { return zone_; }
    const std::string& locale() const { return locale_; }

    // The empty text (and no date) when ICU cannot build a formatter for the pattern.
    std::string format(Date date) const;
    std::optional<Date> parse(std::string_view text) const;

private:
    struct Cache;
    std::string pattern_, zone_, locale_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace base
