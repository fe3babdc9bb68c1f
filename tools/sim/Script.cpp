/*
 * Turns a script's text into a list of checked steps, one line at a time. parseScript cuts off the
 * comment, finds the verb in a table that also says how the rest of the line splits into
 * arguments, and passes the step to check, which validates it and fills in parsed numbers and
 * defaults. The first bad line ends the parse with its number and the reason.
 */
#include "Script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "ScreenTable.h"
#include "SimOptions.h"

namespace {

// "\r" is stripped too, so a script with Windows line ends reads the same; getline removes only
// the "\n".
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool toNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "5s" is refused. isfinite turns away "inf", "nan" and
    // overflow such as "1e999", which strtod accepts.
    return *end == '\0' && std::isfinite(out);
}

enum class Rest {
    Words,   // one argument a word
    Text,    // the rest of the line is one argument (spaces kept)
    Places,  // PLACE [to PLACE]: one or two arguments, spaces kept in each
};

// "A to B" as {A, B}, "A" as {A}; a "to" inside a text (no spaces round it) stays part of it.
std::vector<std::string> places(const std::string& rest) {
    if (rest.empty()) return {};
    // A missing side is returned as an empty string and not dropped, so that check can refuse "to
    // B" or "A to" instead of taking the "to" as part of a place.
    if (rest == "to" || rest.rfind("to ", 0) == 0) return {"", trimmed(rest.substr(2))};
    if (rest.size() >= 3 && rest.compare(rest.size() - 3, 3, " to") == 0) return {trimmed(rest.substr(0, rest.size() - 3)), ""};
    // The last " to " splits, so "A to B to C" gives {"A to B", "C"}.
    const auto at = rest.rfind(" to ");
    if (at == std::string::npos) return {rest};
    return {trimmed(rest.substr(0, at)), trimmed(rest.substr(at + 4))};
}

struct Verb {
    const char* name;
    Step::Kind kind;
    Rest rest;
};

// A new step needs a row here and a case in check; without the case it is refused as an unknown
// step. The third column must suit that case, which counts the arguments.
constexpr Verb verbs[] = {
    {"user", Step::Kind::User, Rest::Words},  {"location", Step::Kind::Location, Rest::Words},
    {"now", Step::Kind::Now, Rest::Text},      {"installed", Step::Kind::Installed, Rest::Words},
    {"tap", Step::Kind::Tap, Rest::Text},
    {"tap-image", Step::Kind::TapImage, Rest::Text}, {"type", Step::Kind::Type, Rest::Text},
    {"scroll", Step::Kind::Scroll, Rest::Words}, {"press", Step::Kind::Press, Rest::Places},
    {"drag", Step::Kind::Drag, Rest::Places},  {"wait", Step::Kind::Wait, Rest::Words},
    {"tab", Step::Kind::Tab, Rest::Text},      {"shot", Step::Kind::Shot, Rest::Text},
    {"open", Step::Kind::Open, Rest::Words},   {"pick", Step::Kind::Pick, Rest::Words},
    {"photo", Step::Kind::Photo, Rest::Text},
};

// A count from `least` up, written in a few digits.
bool toCount(const std::string& text, int least, int& out) {
    // Four digits at most, so stoi cannot overflow; signs and spaces are refused by the digit
    // test.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return out >= least;
}

// ROW [WHEEL] [on N] as {ROW, WHEEL, N}.
std::string checkPick(std::vector<std::string>& a) {
    const char* usage = "pick wants a row and, if you like, a wheel and which picker (pick ROW [WHEEL] [on N])";
    std::vector<std::string> numbers = a;
    std::string picker = "1";
    // The "on N" tail is taken off first, leaving only the row and wheel to count. "3 1 on 2"
    // becomes {3, 1, 2}, and a plain "3" becomes {3, 0, 1}: wheel 0 of picker 1.
    if (numbers.size() >= 2 && numbers[numbers.size() - 2] == "on") {
        picker = numbers.back();
        numbers.resize(numbers.size() - 2);
    }
    int n = 0;
    if (numbers.empty() || numbers.size() > 2) return usage;
    if (!toCount(numbers[0], 0, n)) return "a picker's row is a whole number from 0";
    if (numbers.size() == 2 && !toCount(numbers[1], 0, n)) return "a picker's wheel is a whole number from 0";
    if (!toCount(picker, 1, n)) return "pickers are counted from 1 (on 1 is the leftmost)";
    // The arguments are rewritten only once all have passed, and then there are three of them, so
    // whoever runs the step need not handle the short forms.
    a = {numbers[0], numbers.size() == 2 ? numbers[1] : "0", picker};
    return "";
}

// Why the step cannot be used, or empty.
std::string check(Step& step) {
    // A reference, not a copy. The step is taken as non-const because some cases write to it: pick
    // rewrites the arguments, while wait and scroll store their number.
    const auto& a = step.args;
    switch (step.kind) {
        case Step::Kind::User:
            return a.size() == 2 ? "" : "user wants a phone number and a password";
        case Step::Kind::Location: {
            std::pair<double, double> at;
            return a.size() == 1 && parseSimLocation(a[0], at) ? "" : "location wants LAT,LON in degrees";
        }
        case Step::Kind::Now:
            // Only whether the text reads as a date matters here; the date made with UTC is thrown
            // away.
            return a.size() == 1 && simStartDate(a[0], "UTC") ? "" : "now wants a date and time, yyyy-MM-dd HH:mm";
        case Step::Kind::Installed:
            return a.size() == 1 && installedSchemes(a[0]) ? "" : "installed wants URL schemes such as weixin,mqq, or none";
        case Step::Kind::Tap:
        case Step::Kind::TapImage:
        case Step::Kind::Type:
        case Step::Kind::Tab:
        case Step::Kind::Photo:
            return a.size() == 1 && !a[0].empty() ? "" : "this step wants a text";
        case Step::Kind::Press:
        case Step::Kind::Drag: {
            const bool drag = step.kind == Step::Kind::Drag;
            const bool shape = drag ? a.size() == 2 : a.size() == 1 || a.size() == 2;
            // An empty place comes from a "to" with nothing on one side of it.
            if (!shape || std::any_of(a.begin(), a.end(), [](const std::string& p) { return p.empty(); }))
                return drag ? "drag wants a place to start and one to end (drag FROM to TO)"
                            : "press wants a place and, if you like, where to move to (press PLACE to PLACE)";
            return "";
        }
        case Step::Kind::Pick:
            return checkPick(step.args);
        case Step::Kind::Open:
            // This word is tested before the table is asked because it has no row there and would
            // be refused as an unknown screen.
            if (!a.empty() && a[0] == ScreenTable::kMessageCentre)
                return a.size() == 1 ? "" : std::string(ScreenTable::kMessageCentre) + " takes no values";
            return ScreenTable::check(a);
        case Step::Kind::Shot:
            if (a.size() != 1 || a[0].empty()) return "shot wants a name";
            // The name becomes a file name in the shots folder, never a path out of it.
            if (a[0].find('/') != std::string::npos || a[0] == "." || a[0] == "..") return "a shot's name is a plain file name";
            return "";
        case Step::Kind::Wait:
            if (a.size() != 1 || !toNumber(a[0], step.number) || step.number < 0 || step.number > 600)
                return "wait wants seconds from 0 to 600";
            return "";
        case Step::Kind::Scroll: {
            // DIRECTION [POINTS] [from TEXT]
            if (!a.empty() && a.back() == "from") return "scroll from wants the text to start on";
            // The starting text is a single word, the last one. "down 300 from X" has "from" next
            // to last and leaves two plain words, the direction and the points; "down from X"
            // leaves one.
            const bool from = a.size() >= 3 && a[a.size() - 2] == "from";
            const std::size_t plain = from ? a.size() - 2 : a.size();
            if (plain < 1 || plain > 2 || (a.size() > 2 && !from))
                return "scroll wants a direction and, if you like, points and where to start (from TEXT)";
            if (a[0] != "down" && a[0] != "up" && a[0] != "left" && a[0] != "right")
                return "scroll goes down, up, left or right";
            step.number = 0;  // a default distance chosen from the screen
            // Points are parsed straight into the step, replacing the 0 that stands for the
            // default distance.
            if (plain == 2 && (!toNumber(a[1], step.number) || step.number <= 0 || step.number > 10000))
                return "scroll points must be above 0";
            return "";
        }
    }
    return "unknown step";
}

}  // namespace

// Steps are appended as they pass, so when this returns false the list still holds those from
// before the bad line.
bool parseScript(const std::string& text, std::vector<Step>& steps, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A "#" opens a comment only at the start of a line or after a space, so texts may hold one.
        std::string line = raw;
        // "tap a#b" keeps its "#", while "tap a # note" is cut to "tap a" once trimmed. A line
        // that starts with "#" becomes empty and is skipped, though it still counts in the line
        // numbers.
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.resize(i);
                break;
            }
        line = trimmed(line);
        if (line.empty()) continue;
        const auto space = line.find_first_of(" \t");
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : trimmed(line.substr(space));
        const Verb* found = nullptr;
        // Whole names are compared, so "tap" does not match "tap-image".
        for (const auto& v : verbs)
            if (verb == v.name) found = &v;
        if (!found) {
            error = "line " + std::to_string(lineNo) + ": unknown step \"" + verb + "\"";
            return false;
        }
        Step step;
        step.kind = found->kind;
        step.line = lineNo;
        step.source = line;
        if (found->rest == Rest::Text) {
            // With nothing after the verb no argument is added, and check then refuses the step by
            // its count.
            if (!rest.empty()) step.args.push_back(rest);
        } else if (found->rest == Rest::Places) {
            step.args = places(rest);
        } else {
            std::istringstream words(rest);
            for (std::string w; words >> w;) step.args.push_back(w);
        }
        // check must run before the step is moved into the list, since it may change the arguments
        // and the number.
        if (const std::string why = check(step); !why.empty()) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

bool isSetupStep(const Step& step) {
    return step.kind == Step::Kind::User || step.kind == Step::Kind::Location || step.kind == Step::Kind::Now ||
           step.kind == Step::Kind::Installed;
}

// "none" gives a list that is present but empty, which differs from nullopt for a list that does
// not read; check relies on this to accept "none".
std::optional<std::vector<std::string>> installedSchemes(const std::string& list) {
    if (list == "none") return std::vector<std::string>{};
    std::vector<std::string> out;
    std::istringstream in(list);
    // Characters go through unsigned char because the ctype functions are undefined for negative
    // values, which bytes of non-ASCII text can be.
    for (std::string scheme; std::getline(in, scheme, ',');) {
        // A scheme as URLs spell one: a letter, then letters, digits, "+", "-" or ".".
        const bool ok = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                        std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                            return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                        });
        if (!ok) return std::nullopt;
        out.push_back(scheme);
    }
    // getline yields no empty last item for "a,", so the trailing comma is looked for here; "a,,b"
    // already failed above on its empty middle item. out.empty() is tested first, so back() is not
    // called on an empty list.
    if (out.empty() || list.back() == ',') return std::nullopt;
    return out;
}
