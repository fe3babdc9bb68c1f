/*
 * Reads and writes XML property lists, converts base64 and replaces files atomically. Reader walks
 * the text once by recursive descent and builds a Value; Writer goes the other way and appends
 * text to one string. Both report trouble by throwing PlistError, which parse and serialize turn
 * into an empty optional and a message for the caller. The file functions put reading and atomic
 * writing around those two. The writer refuses what the format cannot carry, such as null values,
 * NUL characters and years outside 0000 to 9999.
 */
#include "base/PropertyList.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace base {

namespace fs = std::filesystem;

namespace {

// Deep enough for any real document, shallow enough that recursion cannot exhaust the stack.
constexpr int kMaxDepth = 512;

struct PlistError {
    std::string message;
};

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The caller must pass a code point up to 0x10FFFF that is no surrogate, as entity() checks.
// Example: 0xE9 takes two bytes, 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Seconds since 1970 that a system_clock time point can hold without overflow.
bool representable(std::int64_t seconds) {
    using Tick = std::chrono::system_clock::duration;
    // Dividing before multiplying keeps the constant itself from overflowing. With nanosecond
    // ticks it is 9223372036 seconds, a moment in the year 2262, so later dates are refused.
    constexpr std::int64_t limit = std::numeric_limits<Tick::rep>::max() / Tick::period::den * Tick::period::num;
    return seconds > -limit && seconds < limit;
}

std::optional<Date> parseDate(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SSZ
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    if (t.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        bool digit = t[i] >= '0' && t[i] <= '9';
        // Checking every position against the shape lets num() below convert without any checks of
        // its own; signs and blanks are refused here.
        if (shape[i] == 'd' ? !digit : t[i] != shape[i]) return std::nullopt;
    }
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (t[i] - '0');
        return v;
    };
    using namespace std::chrono;
    year_month_day ymd{year(num(0, 4)), month(unsigned(num(5, 2))), day(unsigned(num(8, 2)))};
    int h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    sys_seconds at = sys_days(ymd) + hours(h) + minutes(mi) + seconds(s);
    // Tested while still in whole seconds, because the conversion to finer clock ticks is what
    // could overflow.
    if (!representable(at.time_since_epoch().count())) return std::nullopt;
    return Date(at);
}

std::optional<std::string> formatDate(Date d) {
    using namespace std::chrono;
    // floor rounds towards the past, also before 1970: half a second before the epoch becomes
    // 1969-12-31T23:59:59Z, where a cast would give 1970. The fraction is lost, so a date comes
    // back in whole seconds.
    sys_seconds s = floor<seconds>(d);
    sys_days dayStart = floor<days>(s);
    year_month_day ymd{dayStart};
    hh_mm_ss hms{s - dayStart};
    int y = int(ymd.year());
    // parseDate takes exactly four year digits, so other years could not be read back.
    if (y < 0 || y > 9999) return std::nullopt;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", y, unsigned(ymd.month()), unsigned(ymd.day()),
                  int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()));
    return std::string(buf);
}

// Recursive-descent parser over a view it does not own, so the text must outlive it. p_ is the
// next unread byte, and a method that accepts something leaves p_ just behind it. The first error
// throws through all levels, so a half-built value never gets out.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    Value document() {
        if (startsWith("\xEF\xBB\xBF")) p_ += 3;
        for (;;) {
            skipSpace();
            // A DOCTYPE is accepted only in this prolog; skipMisc, used later, does not know it,
            // so one further down fails.
            if (startsWith("<?")) skipPast("?>", "processing instruction");
            else if (startsWith("<!--")) skipPast("-->", "comment");
            else if (startsWith("<!DOCTYPE")) skipDoctype();
            else break;
        }
        if (atEnd()) fail("no value");
        Tag tag = openTag();
        Value result;
        // The plist wrapper is optional: a bare dict or string element is read as the root itself.
        if (tag.name == "plist") {
            if (tag.empty) fail("empty plist");
            result = value(1);
            skipMisc();
            closeTag("plist");
        } else {
            result = valueOf(tag, 0);
        }
        skipMisc();
        if (!atEnd()) fail("content after the value");
        return result;
    }

private:
    struct Tag {
        std::string name;
        bool empty = false;
    };

    std::string_view s_;
    std::size_t p_ = 0;

    [[noreturn]] void fail(const std::string& what) const {
        auto end = s_.begin() + std::ptrdiff_t(std::min(p_, s_.size()));
        throw PlistError{what + " (line " + std::to_string(1 + std::count(s_.begin(), end, '\n')) + ")"};
    }
    bool atEnd() const { return p_ >= s_.size(); }
    // p_ may equal the size, which gives an empty view and no match, but must not pass it, as
    // substr would throw.
    bool startsWith(std::string_view t) const { return s_.substr(p_).substr(0, t.size()) == t; }
    void skipSpace() {
        while (!atEnd() && isXmlSpace(s_[p_])) ++p_;
    }
    void skipPast(std::string_view terminator, const char* what) {
        std::size_t at = s_.find(terminator, p_ + 2);
        if (at == std::string_view::npos) fail(std::string("unterminated ") + what);
        p_ = at + terminator.size();
    }
    // Whitespace, comments and processing instructions between elements.
    void skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) skipPast("-->", "comment");
            else if (startsWith("<?")) skipPast("?>", "processing instruction");
            else return;
        }
    }
    // The document type is skipped, internal subset included; its entities are never expanded.
    void skipDoctype() {
        char quote = 0;
        int brackets = 0;
        // A '>' ends the declaration only outside quotes and brackets. With an entity declared in
        // the internal subset as "x>y", the first '>' is hidden by the quotes and the one closing
        // the entity by the open bracket.
        for (++p_; !atEnd(); ++p_) {
            char c = s_[p_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++p_;
                return;
            }
        }
        fail("unterminated DOCTYPE");
    }

    static bool isNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
               c == '-' || c == '.';
    }
    std::string name() {
        std::size_t start = p_;
        while (!atEnd() && isNameChar(s_[p_])) ++p_;
        return std::string(s_.substr(start, p_ - start));
    }

    // Attributes must be well-formed but are otherwise dropped, so the version of a plist element
    // has no effect. For a self-closing tag empty is set, and the caller must not look for a
    // closing tag.
    Tag openTag() {
        if (!startsWith("<") || startsWith("</")) fail("expected an element");
        ++p_;
        Tag tag{name()};
        if (tag.name.empty()) fail("expected an element name");
        for (;;) {
            skipSpace();
            if (startsWith("/>")) {
                p_ += 2;
                tag.empty = true;
                return tag;
            }
            if (startsWith(">")) {
                ++p_;
                return tag;
            }
            if (name().empty()) fail("malformed <" + tag.name + "> tag");
            skipSpace();
            if (!startsWith("=")) fail("attribute without a value in <" + tag.name + ">");
            ++p_;
            skipSpace();
            if (atEnd() || (s_[p_] != '"' && s_[p_] != '\'')) fail("unquoted attribute in <" + tag.name + ">");
            std::size_t close = s_.find(s_[p_], p_ + 1);
            if (close == std::string_view::npos) fail("unterminated attribute in <" + tag.name + ">");
            p_ = close + 1;
        }
    }

    void closeTag(const std::string& tagName) {
        if (!startsWith("</" + tagName)) fail("expected </" + tagName + ">");
        p_ += 2 + tagName.size();
        skipSpace();
        // The prefix test above also matches a longer name, such as dictx for dict; requiring '>'
        // here refuses it.
        if (!startsWith(">")) fail("expected </" + tagName + ">");
        ++p_;
    }

    void entity(std::string& out) {
        std::size_t semi = s_.find(';', p_);
        // Keeps a stray '&' from taking a distant ';' as its end. The longest reference without
        // leading zeros, to 10FFFF in hex, has its ';' 9 bytes after the '&', within the limit of
        // 12.
        if (semi == std::string_view::npos || semi - p_ > 12) fail("bare '&'");
        std::string_view ref = s_.substr(p_ + 1, semi - p_ - 1);
        p_ = semi + 1;
        static const struct {
            std::string_view name;
            char c;
        } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& n : named)
            if (ref == n.name) {
                out += n.c;
                return;
            }
        if (ref.size() < 2 || ref[0] != '#') fail("unknown entity &" + std::string(ref) + ";");
        bool hex = ref[1] == 'x';
        // For the reference #x41 the digits are 41 in base 16, and for #65 they are 65 in base 10;
        // both give 'A'.
        std::string_view digits = ref.substr(hex ? 2 : 1);
        std::uint32_t cp = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || cp == 0 || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            fail("bad character reference &" + std::string(ref) + ";");
        appendUtf8(out, cp);
    }

    // Character data up to </tagName>, with references decoded and CDATA taken as it is.
    std::string text(const std::string& tagName) {
        std::string out;
        for (;;) {
            if (atEnd()) fail("unterminated <" + tagName + ">");
            char c = s_[p_];
            if (c == '&') {
                entity(out);
            } else if (c == '\0') {
                fail("NUL character inside <" + tagName + ">");
            } else if (c != '<') {
                // Copies a whole run at once. The length 3 is needed because the NUL in the
                // literal would otherwise end the set after two characters.
                std::size_t stop = s_.find_first_of(std::string_view("<&\0", 3), p_);
                if (stop == std::string_view::npos) stop = s_.size();
                out.append(s_.substr(p_, stop - p_));
                p_ = stop;
            } else if (startsWith("</")) {
                closeTag(tagName);
                return out;
            } else if (startsWith("<!--")) {
                skipPast("-->", "comment");
            } else if (startsWith("<![CDATA[")) {
                // 9 is the length of the opening marker. References inside are left alone, but NUL
                // is still refused.
                std::size_t end = s_.find("]]>", p_ + 9);
                if (end == std::string_view::npos) fail("unterminated CDATA");
                std::string_view cdata = s_.substr(p_ + 9, end - p_ - 9);
                if (cdata.find('\0') != std::string_view::npos) fail("NUL character inside <" + tagName + ">");
                out.append(cdata);
                p_ = end + 3;
            } else {
                fail("element inside <" + tagName + ">");
            }
        }
    }

    // A self-closing element counts as empty text, which is a valid string or data but fails as an
    // integer, real or date.
    std::string content(const Tag& tag) { return tag.empty ? std::string() : text(tag.name); }

    Value value(int depth) {
        skipMisc();
        if (atEnd()) fail("expected a value");
        if (!startsWith("<")) fail("text outside an element");
        return valueOf(openTag(), depth);
    }

    Value valueOf(const Tag& tag, int depth) {
        // The root inside a plist element has depth 1 and each array or dict adds one, so 512
        // levels pass and the next one throws.
        if (depth > kMaxDepth) fail("nesting too deep");
        const std::string& n = tag.name;
        if (n == "dict") return dict(tag, depth);
        if (n == "array") return array(tag, depth);
        if (n == "string") return content(tag);
        if (n == "true" || n == "false") {
            if (!trimmed(content(tag)).empty()) fail("text inside <" + n + ">");
            return n == "true";
        }
        if (n == "integer") return integer(trimmed(content(tag)));
        if (n == "real") return real(trimmed(content(tag)));
        if (n == "data") {
            auto bytes = PropertyList::decodeBase64(content(tag));
            if (!bytes) fail("bad base64 in <data>");
            return std::move(*bytes);
        }
        if (n == "date") {
            auto d = parseDate(trimmed(content(tag)));
            if (!d) fail("bad <date>");
            return *d;
        }
        fail("unexpected <" + n + ">");
    }

    Value dict(const Tag& tag, int depth) {
        Dictionary d;
        if (tag.empty) return d;
        for (;;) {
            skipMisc();
            if (startsWith("</")) {
                closeTag("dict");
                return d;
            }
            if (atEnd()) fail("unterminated <dict>");
            Tag key = openTag();
            if (key.name != "key") fail("expected <key> in <dict>, found <" + key.name + ">");
            std::string k = content(key);
            skipMisc();
            if (startsWith("</")) fail("key \"" + k + "\" without a value");
            // A repeated key overwrites the earlier value: the last one wins.
            d.insert_or_assign(std::move(k), value(depth + 1));
        }
    }

    Value array(const Tag& tag, int depth) {
        List l;
        if (tag.empty) return l;
        for (;;) {
            skipMisc();
            if (startsWith("</")) {
                closeTag("array");
                return l;
            }
            l.push_back(value(depth + 1));
        }
    }

    Value integer(std::string_view t) {
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // Catches empty text, values outside 64 bits and leftovers such as 12abc, where end stops
        // before the last character.
        if (t.empty() || ec != std::errc() || end != t.data() + t.size()) fail("bad <integer>");
        return v;
    }

    Value real(std::string_view t) {
        std::string lower(t);
        // Lower case is used only to look up the special names; the list covers the three forms
        // that realText writes.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        static const struct {
            std::string_view text;
            double value;
        } special[] = {{"nan", std::numeric_limits<double>::quiet_NaN()},
                       {"inf", HUGE_VAL},
                       {"+inf", HUGE_VAL},
                       {"infinity", HUGE_VAL},
                       {"+infinity", HUGE_VAL},
                       {"-inf", -HUGE_VAL},
                       {"-infinity", -HUGE_VAL}};
        for (const auto& s : special)
            if (lower == s.text) return s.value;
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double v = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size()) fail("bad <real>");
        return v;
    }
};

// XML has no form for U+0000, not even as a reference, so a text holding one cannot be written
// in a way any reader takes back; refusing it keeps the file readable.
void escapeInto(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '\0': throw PlistError{"a text with a NUL character has no property-list form"};
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // Control characters go out as references; a raw carriage return would be turned into
            // a newline by a conforming XML reader. The cast keeps UTF-8 bytes from 0x80 up,
            // negative where char is signed, out of this branch.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                out += "&#" + std::to_string(int(c)) + ";";
            } else {
                out += c;
            }
        }
    }
}

std::string realText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "+infinity" : "-infinity";
    char buf[64];
    // Gives the shortest digits that read back as the same double, whatever the locale: 0.1 stays
    // 0.1 and 1.0 becomes 1, kept a double by its real tag.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

class Writer {
public:
    std::string out;

    // Writes one value with its leading tabs and closing newline, so containers only add their own
    // tags and go one level deeper. After a throw, out holds a partial text, which serialize
    // discards.
    void value(const Value& v, int indent) {
        out.append(std::size_t(indent), '\t');
        switch (v.type()) {
        case Value::Type::Null: throw PlistError{"a null value has no property-list form"};
        case Value::Type::Bool: out += v.asBool() ? "<true/>\n" : "<false/>\n"; break;
        case Value::Type::Integer: out += "<integer>" + std::to_string(v.asInteger()) + "</integer>\n"; break;
        case Value::Type::Double: out += "<real>" + realText(v.asDouble()) + "</real>\n"; break;
        case Value::Type::Text:
            out += "<string>";
            escapeInto(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::Data: out += "<data>" + PropertyList::encodeBase64(v.asData()) + "</data>\n"; break;
        case Value::Type::Date: {
            auto text = formatDate(v.asDate());
            if (!text) throw PlistError{"a date outside the years 0000-9999"};
            out += "<date>" + *text + "</date>\n";
            break;
        }
        case Value::Type::List: {
            const List& l = *v.list();
            if (l.empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const Value& item : l) value(item, indent + 1);
            out.append(std::size_t(indent), '\t');
            out += "</array>\n";
            break;
        }
        case Value::Type::Dictionary: {
            const Dictionary& d = *v.dictionary();
            if (d.empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : d) {
                out.append(std::size_t(indent + 1), '\t');
                out += "<key>";
                escapeInto(out, key);
                out += "</key>\n";
                value(item, indent + 1);
            }
            out.append(std::size_t(indent), '\t');
            out += "</dict>\n";
            break;
        }
        }
    }
};

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

std::optional<Value> PropertyList::parse(std::string_view xml, std::string* error) {
    try {
        return Reader(xml).document();
    } catch (const PlistError& e) {
        setError(error, e.message);
    } catch (const std::exception& e) {
        setError(error, e.what());
    }
    return std::nullopt;
}

std::optional<std::string> PropertyList::serialize(const Value& root, std::string* error) {
    try {
        Writer w;
        w.out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
        w.value(root, 0);
        w.out += "</plist>\n";
        return std::move(w.out);
    } catch (const PlistError& e) {
        setError(error, e.message);
    } catch (const std::exception& e) {
        setError(error, e.what());
    }
    return std::nullopt;
}

std::optional<Value> PropertyList::readFile(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        setError(error, "cannot read " + path.string());
        return std::nullopt;
    }
    return parse(buffer.view(), error);
}

bool PropertyList::writeFile(const fs::path& path, const Value& root, std::string* error) {
    // Serializing comes first, so a value that cannot be written leaves the existing file as it
    // was.
    auto text = serialize(root, error);
    return text && writeFileAtomically(path, *text, error);
}

std::string PropertyList::encodeBase64(const Bytes& data) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes make 24 bits, cut into four groups of 6. Bytes 0, 1, 255 give 0x0001FF, the
        // groups 0, 0, 7, 63 and the text AAH/.
        std::uint32_t n = std::uint32_t(data[i]) << 16 | std::uint32_t(data[i + 1]) << 8 | data[i + 2];
        for (int shift : {18, 12, 6, 0}) out += alphabet[(n >> shift) & 63];
    }
    if (std::size_t rest = data.size() - i) {
        // One or two bytes are left, and missing bits count as zero. The single byte 255 gives the
        // groups 63 and 48, so the text is /w==.
        std::uint32_t n = std::uint32_t(data[i]) << 16 | (rest == 2 ? std::uint32_t(data[i + 1]) << 8 : 0);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> PropertyList::decodeBase64(std::string_view text) {
    auto sextet = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t buffer = 0;
    int held = 0, padding = 0;
    for (char c : text) {
        if (isXmlSpace(c)) continue;
        if (c == '=') {
            if (++padding > 2) return std::nullopt;
            continue;
        }
        int v = sextet(c);
        // Once a '=' was seen, no further data may follow; a character outside the alphabet fails
        // as well.
        if (v < 0 || padding) return std::nullopt;
        buffer = buffer << 6 | std::uint32_t(v);
        if (++held == 4) {
            out.push_back(std::uint8_t(buffer >> 16));
            out.push_back(std::uint8_t(buffer >> 8));
            out.push_back(std::uint8_t(buffer));
            held = 0;
            buffer = 0;
        }
    }
    if (held == 0 && padding == 0) return out;
    // Two characters hold 12 bits, of which the upper 8 are the byte: /w== gives 63 << 6 | 48 =
    // 4080, and 4080 >> 4 is 255. The spare low bits are dropped.
    if (held == 2 && padding == 2) {
        out.push_back(std::uint8_t(buffer >> 4));
        return out;
    }
    if (held == 3 && padding == 1) {
        out.push_back(std::uint8_t(buffer >> 10));
        out.push_back(std::uint8_t(buffer >> 2));
        return out;
    }
    // Missing or wrong padding ends here, as does a single leftover character, whose 6 bits cannot
    // make a byte.
    return std::nullopt;
}

// writeFileAtomically builds its temporary names from this, so the cleanup has to be given the
// same prefix. For a.plist it is ".a.plist." with both dots.
std::string temporaryFilePrefix(const fs::path& path) { return "." + path.filename().string() + "."; }

// A temporary file still being written looks the same as a stale one, so call this only while no
// write with that prefix is running. A folder that cannot be opened gives 0.
int removeStaleTemporaryFiles(const fs::path& folder, const std::string& prefix) {
    constexpr std::size_t kRandomPart = 6;  // mkstemp's XXXXXX
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool random = std::all_of(name.begin() + std::ptrdiff_t(prefix.size()), name.end(),
                                  [](unsigned char c) { return std::isalnum(c) != 0; });
        // Separate from ec, so that trouble with one entry does not end the loop.
        std::error_code kind;
        if (!random || !it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool writeFileAtomically(const fs::path& path, std::string_view contents, std::string* error) {
    // The temporary file goes into the target's own folder because rename cannot cross file
    // systems.
    fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string temporary = (folder / (temporaryFilePrefix(path) + "XXXXXX")).string();
    auto failWith = [&](const std::string& what) {
        setError(error, what + " " + path.string() + ": " + std::strerror(errno));
        return false;
    };
    // mkstemp replaces the X characters in place, so temporary then holds the real name. It
    // creates the file with mode 0600, which the renamed file keeps.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failWith("cannot create a temporary file for");
    bool ok = true;
    for (std::size_t done = 0; ok && done < contents.size();) {
        ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        // A signal before any byte was written is no error; a short write simply continues at the
        // new offset.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += std::size_t(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failure.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // unlink may change errno, which failWith still needs.
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return failWith("cannot write");
    }
    // The rename itself is durable only once the folder is synced.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // A failed folder sync does not change the result, since the new contents are already in place
    // under the name.
    return true;
}

}  // namespace base
