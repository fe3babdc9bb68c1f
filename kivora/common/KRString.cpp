#include "kivora/common/KRString.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "base/Calendar.h"
#include "base/DateFormatter.h"
#include "base/DeviceSettings.h"
#include "base/Text.h"

namespace {

// Zones the labels are computed in besides the device's.
constexpr const char* kWallClockZone = "GMT+0:00";
constexpr const char* kEightHoursBehind = "GMT-8:00";

// One formatter per pattern and zone; each reads the device zone and locale at every use, so a
// shared one gives the same result as one built for the call, without rebuilding ICU's.
struct Formats {
    base::DateFormatter day{"yyyy-MM-dd"};
    base::DateFormatter daySecond{"yyyy-MM-dd HH:mm:ss"};
    base::DateFormatter minute{"yyyy-MM-dd HH:mm"};
    base::DateFormatter minuteWeekday{"yyyy-MM-dd ccc HH:mm"};
    base::DateFormatter monthDayMinute{"MM-dd HH:mm"};
    // Two blanks match one or more; "ssss" reads two-digit seconds.
    base::DateFormatter looseSecond{"yyyy-MM-dd  HH:mm:ssss"};
    base::DateFormatter wallClockMinute{"yyyy-MM-dd  HH:mm", kWallClockZone};
    base::DateFormatter wallClockWeekday{"yyyy-MM-dd ccc HH:mm", kWallClockZone};
    base::DateFormatter minuteEightHoursBehind{"yyyy-MM-dd HH:mm", kEightHoursBehind};
    // The instant's text form as the platform writes it, always in UTC.
    base::DateFormatter utcDescription{"yyyy-MM-dd HH:mm:ss '+0000'", "UTC", "en_US_POSIX"};
};

const Formats& formats() {
    static const Formats all;
    return all;
}

std::string weekdayCharacter(const std::array<const char*, 7>& table, int index) {
    return index >= 1 && index <= 7 ? table[static_cast<std::size_t>(index - 1)] : "";
}

std::string printf1(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string monthDayLabel(int month, int day, const std::string& suffix) {
    return std::to_string(month) + "月" + std::to_string(day) + "日 " + suffix;
}

}  // namespace

std::string translateWeekDay(int weekday) {
    return weekdayCharacter({"日", "一", "二", "三", "四", "五", "六"}, weekday);
}

std::string translateWeekDayToChineseStyle(int weekday) {
    return weekdayCharacter({"一", "二", "三", "四", "五", "六", "日"}, weekday);
}

std::string determinToDayAndTomorrow(base::Date date, base::Date now) {
    const base::DateComponents parts = base::Calendar().components(date);
    const std::vector<std::string> today = base::split(formats().day.format(now), "-");
    const std::vector<std::string> that = base::split(formats().day.format(date), "-");
    if (today.size() >= 3 && that.size() >= 3 && today[0] == that[0] && today[1] == that[1]) {
        if (today[2] == that[2]) return monthDayLabel(parts.month, parts.day, "今天");
        // Same month only: the last day of a month is never followed by a "明天".
        if (base::integerValue(that[2]) - base::integerValue(today[2]) == 1)
            return monthDayLabel(parts.month, parts.day, "明天");
    }
    return monthDayLabel(parts.month, parts.day, "周" + translateWeekDay(parts.weekday));
}

std::string getDateWeekDayString(base::Date date) {
    const std::optional<base::Date> wallClock = getDateFromString(formats().minuteEightHoursBehind.format(date));
    if (!wallClock) return {};
    return translateWeekDay(base::Calendar().components(*wallClock).weekday);
}

std::string getCurrentTimeTillSecond(base::Date now) { return formats().daySecond.format(now); }

std::optional<base::Date> getDateFromString(std::string_view text) { return formats().wallClockMinute.parse(text); }

std::optional<base::Date> getNormalDateFromString(std::string_view text) {
    return formats().looseSecond.parse(text);
}

std::string getTweetDateFromString(std::string_view text, base::Date now) {
    const std::optional<base::Date> posted = getNormalDateFromString(text);
    if (!posted) return std::string(text);

    // Calendar days are compared in UTC, so a post of a few hours ago can read "昨天".
    const auto utcDay = [](base::Date d) { return base::utf16Substr(formats().utcDescription.format(d), 0, 10); };
    const std::string postedDay = utcDay(*posted);
    if (postedDay == utcDay(now - std::chrono::seconds(172800))) return "前天";
    if (postedDay == utcDay(now - std::chrono::seconds(86400))) return "昨天";

    const float seconds = static_cast<float>(base::secondsSince1970(now) - base::secondsSince1970(*posted));
    if (seconds > 0 && seconds <= 3600) return printf1("%.0f 分钟前", seconds / 60);
    if (seconds > 3600 && seconds < 86400) return printf1("%.0f 小时前", seconds / 3600);
    return std::string(text);
}

namespace {

// The signs the check has always refused, one code unit alone: letterlike symbols, arrows,
// dingbats and the like.
bool isRefusedSign(char16_t c) {
    if ((c >= 0x2100 && c <= 0x27FF) || (c >= 0x2B05 && c <= 0x2B07) || (c >= 0x2934 && c <= 0x2935) ||
        (c >= 0x3297 && c <= 0x3299))
        return true;
    for (char16_t sign : {0x00A9, 0x00AE, 0x303D, 0x3030, 0x2B55, 0x2B1C, 0x2B1B, 0x2B50})
        if (c == sign) return true;
    return false;
}

// One grapheme cluster as Unicode's emoji data sees it: a pictograph, anything asked to be drawn
// as emoji (U+FE0F), a keycap or a flag. Digits, "#" and "*" alone stay text.
bool isEmojiCluster(std::u16string_view units) {
    int regionalIndicators = 0;
    for (std::size_t i = 0; i < units.size();) {
        char32_t c = units[i++];
        if (U16_IS_LEAD(c) && i < units.size() && U16_IS_TRAIL(units[i])) c = U16_GET_SUPPLEMENTARY(c, units[i++]);
        if (c == 0xFE0F || c == 0x20E3 || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EXTENDED_PICTOGRAPHIC))
            return true;
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_REGIONAL_INDICATOR) && ++regionalIndicators == 2)
            return true;
    }
    return false;
}

}  // namespace

bool stringContainsEmoji(std::string_view text) {
    const std::u16string units = base::toUtf16(text);
    for (const base::Utf16Range& range : base::composedCharacterRanges(text)) {
        if (range.length == 0 || range.location >= units.size()) continue;
        const std::u16string_view cluster = std::u16string_view(units).substr(range.location, range.length);
        if (cluster.size() == 1 && isRefusedSign(cluster[0])) return true;
        if (U16_IS_LEAD(cluster[0]) && cluster.size() > 1) {
            // Symbols and pictographs the check has always refused, whatever emoji data says.
            const char32_t codePoint = U16_GET_SUPPLEMENTARY(cluster[0], cluster[1]);
            if (codePoint >= 0x1D000 && codePoint <= 0x1F77F) return true;
        }
        if (isEmojiCluster(cluster)) return true;
    }
    return false;
}

namespace {

// The full reading: parsed and written back through ICU.
std::optional<std::string> dayOfSecondText(std::string_view text) {
    const std::optional<base::Date> date = formats().daySecond.parse(text);
    if (!date) return std::nullopt;
    return formats().day.format(*date);
}

// The key of the day of a text in the layout servers send, "yyyy-MM-dd HH:mm:ss" with ASCII
// digits and a time of day in range; nothing for any other text. The day itself is not checked.
std::optional<int> fixedLayoutDayKey(std::string_view text) {
    static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    const auto number = [text](std::size_t at, std::size_t length) {
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + length, value);
        return value;
    };
    if (number(11, 2) > 23 || number(14, 2) > 59 || number(17, 2) > 59) return std::nullopt;
    return number(0, 4) * 10000 + number(5, 2) * 100 + number(8, 2);
}

// ICU's parse is most of a finance page's decoding, so the reading is kept per day: a day whose
// every second exists in the device zone (no daylight-saving change inside it) reads as its first
// second does. Days with a change, and texts in any other layout, take the full reading.
class DayReadings {
public:
    std::optional<std::string> read(std::string_view text) {
        const std::optional<int> key = fixedLayoutDayKey(text);
        if (!key) return dayOfSecondText(text);
        std::string zone = base::DeviceSettings::timeZone(), locale = base::DeviceSettings::locale();
        {
            std::lock_guard lock(mutex_);
            if (zone != zone_ || locale != locale_ || days_.size() > kMaxDays) {
                days_.clear();
                zone_ = zone;
                locale_ = locale;
            }
            if (const auto it = days_.find(*key); it != days_.end())
                return it->second ? it->second : dayOfSecondText(text);
        }
        const std::optional<std::string> whole = wholeDay(text.substr(0, 10));
        // A zone or locale that changed during the reading leaves nothing behind.
        if (base::DeviceSettings::timeZone() == zone && base::DeviceSettings::locale() == locale) {
            std::lock_guard lock(mutex_);
            if (zone == zone_ && locale == locale_) days_.emplace(*key, whole);
        }
        return whole ? whole : dayOfSecondText(text);
    }

private:
    static constexpr std::size_t kMaxDays = 4096;

    // The day's reading when its last second is 86,399 seconds after its first, else nothing.
    static std::optional<std::string> wholeDay(std::string_view day) {
        const std::string first = std::string(day) + " 00:00:00", last = std::string(day) + " 23:59:59";
        const std::optional<base::Date> start = formats().daySecond.parse(first);
        const std::optional<base::Date> end = formats().daySecond.parse(last);
        if (!start || !end || *end - *start != std::chrono::seconds(86399)) return std::nullopt;
        return formats().day.format(*start);
    }

    std::mutex mutex_;
    std::string zone_, locale_;
    std::unordered_map<int, std::optional<std::string>> days_;
};

}  // namespace

std::optional<std::string> getDateTillDay(std::string_view text) {
    static DayReadings readings;
    return readings.read(text);
}

std::string getDateStringFromDate(base::Date date) { return formats().wallClockWeekday.format(date); }
std::string getNormalDateStringFromDate(base::Date date) { return formats().minute.format(date); }
std::string getNormalDateWeekStringFromDate(base::Date date) { return formats().minuteWeekday.format(date); }
std::string getDateAndTimeFormatString(base::Date date) { return formats().monthDayMinute.format(date); }

std::string encodeString(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string convertParamDictionaryToString(const ParamList& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += encodeString(key);
        out += '=';
        out += encodeString(value);
    }
    return out;
}

std::string stringValue(const base::Value& value) {
    switch (value.type()) {
    case base::Value::Type::Text:
    case base::Value::Type::Bool:
    case base::Value::Type::Integer:
        return value.asString();
    case base::Value::Type::Double: {
        // The integer part, in full 64 bits so large ids survive; out-of-range values clamp.
        const double d = value.asDouble();
        if (std::isnan(d)) return "0";
        if (d >= 0x1p63) return std::to_string(std::numeric_limits<std::int64_t>::max());
        if (d < -0x1p63) return std::to_string(std::numeric_limits<std::int64_t>::min());
        return std::to_string(static_cast<std::int64_t>(d));
    }
    default:
        return {};
    }
}

std::map<std::string, std::string> getDateComponent(std::string_view text) {
    std::map<std::string, std::string> parts = {{"year", ""}, {"month", ""}, {"day", ""}, {"hour", ""}, {"minute", ""}};
    const std::size_t blank = text.find(' ');
    const std::vector<std::string> day = base::split(text.substr(0, blank), "-");
    const std::vector<std::string> time =
        blank == std::string_view::npos ? std::vector<std::string>{} : base::split(text.substr(blank + 1), ":");
    const char* dayKeys[] = {"year", "month", "day"};
    const char* timeKeys[] = {"hour", "minute"};
    for (std::size_t i = 0; i < 3 && i < day.size(); ++i) parts[dayKeys[i]] = day[i];
    for (std::size_t i = 0; i < 2 && i < time.size(); ++i) parts[timeKeys[i]] = time[i];
    return parts;
}
