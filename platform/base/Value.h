#pragma once
// A property-list style value: what the key-value store, notification user-info and keyed
// archives hold. Reading converts the way the platform does (a text "1" read as a boolean is
// true, a boolean read as an integer is 1, a number read as text is its decimal text).
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace base {

class Value;
using Bytes = std::vector<std::uint8_t>;
using List = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;
using Date = std::chrono::system_clock::time_point;

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, Text, Data, Date, List, Dictionary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Bytes b) : v_(std::move(b)) {}
    Value(Date d) : v_(d) {}
    Value(List l) : v_(std::make_shared<List>(std::move(l))) {}
    Value(Dictionary d) : v_(std::make_shared<Dictionary>(std::move(d))) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Bool || type() == Type::Integer || type() == Type::Double; }

    // Conversions on reading; a value of an unconvertible type gives the empty value.
    bool asBool() const;
    std::int64_t asInteger() const;
    double asDouble() const;
    std::string asString() const;
    Bytes asData() const;
    Date asDate() const;
    List asList() const;
    Dictionary asDictionary() const;

    // Direct access for a value known to be of that type (nullptr otherwise).
    const List* list() const;
    const Dictionary* dictionary() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, Date,
                 std::shared_ptr<const List>, std::shared_ptr<const Dictionary>> v_;
};

// The platform's reading of a number in a text: leading blanks, optional sign, digits.
std::int64_t integerValueOfText(const std::string& text);
// Whether that reading finds a number at all (a digit after the blanks and sign): "abc" and ""
// read as 0 but hold none.
bool textHoldsInteger(const std::string& text);
double doubleValueOfText(const std::string& text);
bool boolValueOfText(const std::string& text);
// A double as the platform writes a number: shortest text that reads back the same.
std::string numberText(double d);

}  // namespace base
