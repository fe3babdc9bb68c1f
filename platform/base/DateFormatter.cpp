#include "base/DateFormatter.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "base/Calendar.h"
#include "base/DeviceSettings.h"
#include "base/Log.h"

namespace base {

namespace {

// Zone, fraction-of-second and era fields may be written with other digits than they were read
// with ("GMT+8" formats as "GMT+08:00"); patterns with them skip the range check.
bool patternAllowsValueCheck(const icu::UnicodeString& pattern) {
    static const icu::UnicodeString unchecked = UNICODE_STRING_SIMPLE("zZOvVXxSAG");
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern.charAt(i);
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && unchecked.indexOf(c) >= 0) return false;
    }
    return true;
}

// The numbers of a text, each as its digits without leading zeros.
std::vector<std::string> numbersOf(const icu::UnicodeString& text) {
    std::vector<std::string> numbers;
    bool inNumber = false;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        const int32_t digit = u_charDigitValue(c);
        if (digit < 0) {
            inNumber = false;
            continue;
        }
        if (!inNumber) numbers.emplace_back();
        inNumber = true;
        if (digit != 0 || !numbers.back().empty()) numbers.back() += static_cast<char>('0' + digit);
    }
    return numbers;
}

}  // namespace

struct DateFormatter::Cache {
    std::mutex mutex;
    std::string zoneKey, locale;  // the settings `format` was built for
    std::unique_ptr<icu::SimpleDateFormat> format;
    bool failed = false;
    bool valueCheck = false;  // whether `format`'s pattern allows the range check of a parse

    // The ICU formatter for the zone and locale in force now, built when they changed; nullptr
    // when ICU cannot build one. Called with `mutex` held.
    icu::SimpleDateFormat* formatter(const std::string& pattern, const std::string& zoneSetting,
                                     const std::string& localeSetting);
};

DateFormatter::DateFormatter(std::string pattern, std::string timeZone, std::string locale)
    : pattern_(std::move(pattern)), zone_(std::move(timeZone)), locale_(std::move(locale)),
      cache_(std::make_unique<Cache>()) {}

DateFormatter::DateFormatter(const DateFormatter& other)
    : DateFormatter(other.pattern_, other.zone_, other.locale_) {}

DateFormatter& DateFormatter::operator=(const DateFormatter& other) {
    if (this != &other) {
        pattern_ = other.pattern_;
        zone_ = other.zone_;
        locale_ = other.locale_;
        cache_ = std::make_unique<Cache>();
    }
    return *this;
}

DateFormatter::~DateFormatter() = default;

namespace {

UDate icuDate(Date date) {
    return static_cast<UDate>(std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

icu::SimpleDateFormat* DateFormatter::Cache::formatter(const std::string& pattern, const std::string& zoneSetting,
                                                      const std::string& localeSetting) {
    // The device zone is part of the key also for a named zone: an unknown name follows it.
    std::string key = zoneSetting + "\n" + DeviceSettings::timeZone();
    std::string wantedLocale = localeSetting.empty() ? DeviceSettings::locale() : localeSetting;
    if ((format || failed) && key == zoneKey && wantedLocale == locale) return format.get();
    zoneKey = std::move(key);
    locale = std::move(wantedLocale);
    format.reset();
    failed = false;

    icu::Locale icuLocale(locale.c_str());
    if (icuLocale.isBogus()) icuLocale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    auto built = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), icuLocale, status);
    if (U_FAILURE(status)) {
        log::warning("invalid date pattern \"" + pattern + "\"");
        failed = true;
        return nullptr;
    }
    built->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(effectiveTimeZone(zoneSetting))));
    // Lenient so numbers may be shorter than their field; literals must still match (no partial
    // or alternative-pattern matching). Values that rolled over are refused after the parse.
    built->setLenient(true);
    built->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
    built->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
    icu::UnicodeString builtPattern;
    built->toPattern(builtPattern);
    valueCheck = patternAllowsValueCheck(builtPattern);
    format = std::move(built);
    return format.get();
}

std::string DateFormatter::format(Date date) const {
    std::lock_guard lock(cache_->mutex);
    auto* f = cache_->formatter(pattern_, zone_, locale_);
    if (!f) return {};
    icu::UnicodeString out;
    f->format(icuDate(date), out);
    std::string text;
    return out.toUTF8String(text);
}

std::optional<Date> DateFormatter::parse(std::string_view text) const {
    std::lock_guard lock(cache_->mutex);
    auto* f = cache_->formatter(pattern_, zone_, locale_);
    // No date text is long; a huge one is refused before ICU sees it.
    if (!f || text.empty() || text.size() > 4096) return std::nullopt;
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    icu::ParsePosition position(0);
    const UDate parsed = f->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    static const double limit = base::millisecondsSince1970(Date::max()) * 0.999;
    if (!(std::abs(parsed) < limit)) return std::nullopt;  // NaN, or beyond what a Date holds

    // The lenient calendar rolls February 30 over to March 1; written back, its numbers differ.
    if (cache_->valueCheck) {
        icu::UnicodeString written;
        f->format(parsed, written);
        if (numbersOf(written) != numbersOf(input)) return std::nullopt;
    }
    return dateFromMillisecondsSince1970(parsed);
}

}  // namespace base
