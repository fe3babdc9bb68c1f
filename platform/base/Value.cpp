/*
 * Converts a stored Value to the kind the caller asks for, and compares two values. The scalar
 * conversions switch on the stored type; texts go through parsers that read a leading part and
 * ignore the rest, and doubles become text through numberText(). No conversion reports failure: a
 * kind that does not convert gives false, zero or an empty result.
 */
#include "base/Value.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace base {

namespace {

// The cast is needed because isspace() is undefined for most negative values, which bytes of UTF-8
// text can be where char is signed. For a blank text the result is its size, so callers test the
// index before using it.
std::size_t skipBlanks(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return i;
}

}  // namespace

std::int64_t integerValueOfText(const std::string& text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Saturate rather than overflow, as the platform does for out-of-range texts.
    std::uint64_t magnitude = 0;
    // The negative range reaches one further: -9223372036854775808 is valid, while the largest
    // positive value is 9223372036854775807.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        magnitude = magnitude * 10 + std::uint64_t(text[i] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            break;
        }
    }
    // The magnitude of the minimum does not fit a positive int64, so the minimum is returned
    // directly instead of being negated.
    if (negative) return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}

// Tells a real number from the 0 that integerValueOfText() returns for a text without digits: "0"
// and "42abc" pass, "abc" and "-" do not.
bool textHoldsInteger(const std::string& text) {
    std::size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

double doubleValueOfText(const std::string& text) {
    const char* start = text.c_str() + skipBlanks(text);
    char* end = nullptr;
    double d = std::strtod(start, &end);
    if (end == start || std::isnan(d)) return 0.0;
    return d;
}

// "007" skips to 7 and is true, "-0" runs out of characters and is false, "no" stops at n and is
// false.
bool boolValueOfText(const std::string& text) {
    std::size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string numberText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    char buf[40];
    // Takes the fewest digits that read back as the same double, so 0.1 prints as 0.1; 17 digits
    // are enough for any double.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}

bool Value::asBool() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_);
    case Type::Integer: return std::get<std::int64_t>(v_) != 0;
    case Type::Double: return std::get<double>(v_) != 0.0;
    case Type::Text: return boolValueOfText(std::get<std::string>(v_));
    default: return false;
    }
}

std::int64_t Value::asInteger() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer: return std::get<std::int64_t>(v_);
    case Type::Double: {
        double d = std::get<double>(v_);
        // NaN fails both comparisons below and would reach the cast, which is undefined for it and
        // for values outside the int64 range.
        if (std::isnan(d)) return 0;
        if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    case Type::Text: return integerValueOfText(std::get<std::string>(v_));
    default: return 0;
    }
}

double Value::asDouble() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Double: return std::get<double>(v_);
    case Type::Text: return doubleValueOfText(std::get<std::string>(v_));
    default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type()) {
    case Type::Bool: return std::get<bool>(v_) ? "1" : "0";
    case Type::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Type::Double: return numberText(std::get<double>(v_));
    case Type::Text: return std::get<std::string>(v_);
    default: return {};
    }
}

Bytes Value::asData() const {
    if (type() == Type::Data) return std::get<Bytes>(v_);
    return {};
}

Date Value::asDate() const {
    if (type() == Type::Date) return std::get<Date>(v_);
    return {};
}

List Value::asList() const {
    const List* l = list();
    return l ? *l : List{};
}

Dictionary Value::asDictionary() const {
    const Dictionary* d = dictionary();
    return d ? *d : Dictionary{};
}

// The pointer is borrowed: it is valid only while this value, or another sharing the list, keeps
// it.
const List* Value::list() const {
    if (type() != Type::List) return nullptr;
    return std::get<std::shared_ptr<const List>>(v_).get();
}

const Dictionary* Value::dictionary() const {
    if (type() != Type::Dictionary) return nullptr;
    return std::get<std::shared_ptr<const Dictionary>>(v_).get();
}

// Lists and dictionaries are held by shared pointer, so comparing v_ would compare addresses;
// their contents are compared instead. Integer 1 and double 1.0 are unequal, since the type comes
// first.
bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
    case Type::List: return *list() == *other.list();
    case Type::Dictionary: return *dictionary() == *other.dictionary();
    default: return v_ == other.v_;
    }
}

}  // namespace base
