/*
 * Reads the simulator's command line into a SimOptions, over the defaults already there.
 * parseSimOptions first walks the arguments: switches set a bool, plain texts go through a table
 * of member pointers, and numbers and positions are checked as they are met. Rules that join two
 * options wait until the walk is over, so the order of the options does not matter. The first
 * problem ends the reading with a reason, and `out` may then be half filled.
 */
#include "SimOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ReplyMangler.h"
#include "base/DateFormatter.h"
#include "ui/Screen.h"

namespace {

// `text` broken after a comma once a line passes `width` bytes, the lines after the first indented.
std::string wrapped(const std::string& text, std::size_t width, std::size_t indent) {
    std::string out;
    std::size_t line = 0;
    for (std::size_t from = 0; from < text.size();) {
        // A word runs up to and including its comma, without the space: "aa, bb, cc" is read as
        // "aa,", "bb," and "cc". At width 8 the first two fill 7 bytes, "cc" would make 9, and so
        // it starts a new line.
        const auto comma = text.find(", ", from);
        const std::string word = text.substr(from, comma == std::string::npos ? std::string::npos : comma + 1 - from);
        if (line > 0 && line + word.size() > width) {
            out += "\n" + std::string(indent, ' ');
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
        from = comma == std::string::npos ? text.size() : comma + 2;
    }
    return out;
}

bool parseNumber(const std::string& text, double& out) {
    // strtod reads nothing from an empty text and leaves `end` on its terminator, so without this
    // test it would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The number must be the whole text: "20s" stops at the "s". strtod also reads "nan" and "inf"
    // and turns "1e999" into infinity, which isfinite refuses. `out` is already written by then.
    return *end == '\0' && std::isfinite(out);
}

}  // namespace

bool parseSimLocation(const std::string& text, std::pair<double, double>& out) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    double lat = 0, lon = 0;
    // Only the first comma splits, so a third number stays in the second half and fails there.
    // `out` is set once both halves and their ranges have passed.
    if (!parseNumber(text.substr(0, comma), lat) || !parseNumber(text.substr(comma + 1), lon)) return false;
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180) return false;
    out = {lat, lon};
    return true;
}

std::optional<base::Date> simStartDate(const std::string& text, const std::string& zone) {
    // Ten characters of date, a space and five of time make 16, so a date alone or a time with
    // seconds is refused before the formatter sees it.
    if (text.size() != 16) return std::nullopt;
    return base::DateFormatter("yyyy-MM-dd HH:mm", zone).parse(text);
}

std::string simUsage() {
    // The kinds of --mangle come from ReplyMangler, with wrapped lines indented to column 23,
    // where the descriptions begin. The defaults are typed out by hand, so a change to one, such
    // as kDefaultNow, has to be made in this text too.
    return "usage: kivora-sim [options]\n"
           "  --script FILE        steps to run (see tools/sim/README.md)\n"
           "  --shots DIR          where screenshots go (default: shots)\n"
           "  --home DIR           the app's sandbox (default: a fresh temporary folder)\n"
           "  --server URL         the API server's base address, ending in /\n"
           "                       (default: the demo server, started on a free loopback port)\n"
           "  --fixtures DIR       the demo server's data set (default: tools/demo-server/fixtures)\n"
           "  --screen WxH@S       the device's screen (default: 375x667@2)\n"
           "  --zone ZONE          the device's time zone (default: Asia/Shanghai)\n"
           "  --locale LOCALE      the device's locale (default: zh_CN)\n"
           "  --location LAT,LON   the device's position fix (default: none)\n"
           "  --now 'DATE TIME'    the app's clock at start, yyyy-MM-dd HH:mm in the device's zone,\n"
           "                       or system for the machine's clock (default: 2026-12-16 20:00)\n"
           "  --time-limit SECONDS the longest the whole run may take (default: 300)\n"
           "  --settle-limit SECONDS the longest one step may wait for the app and the server (default: 20)\n"
           "  --layout-allowed FILE the reviewed layout findings (default: tools/sim/layout-allowed.txt)\n"
           "  --mangle KIND[:PATH-REGEX]\n"
           "                       change each demo-server reply to a request with a session whose path\n"
           "                       matches, in one way: " + wrapped(ReplyMangler::kindNames(), 44, 23) + "\n"
           "  --seed N             the seed of the random kinds of --mangle (default: 1)\n"
           "  --stored-state FILE  write the stored user and settings as they were before the first\n"
           "                       mangled reply (or the start) and at the end, as JSON\n"
           "  --request-timeout SECONDS\n"
           "                       every request of the app times out after this (default: the app's\n"
           "                       own, 15 s for a GET); a reply that never comes is waited for so long\n"
           "  --keep-going         a step that fails is reported and the next one played; the run still\n"
           "                       ends as failed (a time limit or a step that does not settle stops it)\n"
           "  --contact-sheet FILE after a passed run, its shots as one picture, captioned by their\n"
           "                       lines' comments\n"
           "  --window             after the script, show the app in a desktop window until it is closed\n"
           "  --window-scale F     the window's size in desktop units per point (default: as large as\n"
           "                       fits the desktop's height, at most the screen's scale)\n"
           "  --status FILE        with --window: what the screen shows, rewritten each time the app\n"
           "                       comes to rest, as JSON\n"
           "  --offscreen          with --window: the window on no display (SDL's off-screen driver);\n"
           "                       without it, a window needs DISPLAY or WAYLAND_DISPLAY\n";
}

bool parseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    struct Valued {
        const char* name;
        std::string SimOptions::*field;
    };
    // These values are stored as given, so a new one needs only a row here and a line in the usage
    // text.
    static const Valued valued[] = {
        {"--server", &SimOptions::server}, {"--fixtures", &SimOptions::fixtures}, {"--home", &SimOptions::home},
        {"--shots", &SimOptions::shots},   {"--script", &SimOptions::script},     {"--screen", &SimOptions::screen},
        {"--zone", &SimOptions::zone},     {"--locale", &SimOptions::locale},
        {"--layout-allowed", &SimOptions::layoutAllowed}, {"--now", &SimOptions::now},
        {"--mangle", &SimOptions::mangle}, {"--stored-state", &SimOptions::storedState},
        {"--contact-sheet", &SimOptions::contactSheet},
        {"--status", &SimOptions::status},
    };
    struct Flag {
        const char* name;
        bool SimOptions::*field;
    };
    static const Flag flags[] = {
        {"--help", &SimOptions::help},     {"-h", &SimOptions::help},
        {"--window", &SimOptions::window}, {"--keep-going", &SimOptions::keepGoing},
        {"--offscreen", &SimOptions::offscreen},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (const auto flag = std::find_if(std::begin(flags), std::end(flags), [&](const Flag& f) { return arg == f.name; });
            flag != std::end(flags)) {
            // --help is only recorded: the walk goes on, and a later unknown option still fails.
            out.*(flag->field) = true;
            continue;
        }
        // Options with a branch of their own are named here because no table holds them; one left
        // out would be refused as unknown before its branch is reached.
        const bool known = arg == "--location" || arg == "--time-limit" || arg == "--settle-limit" || arg == "--seed" ||
                           arg == "--window-scale" || arg == "--request-timeout" ||
                           std::any_of(std::begin(valued), std::end(valued), [&](const Valued& v) { return arg == v.name; });
        if (!known) {
            error = "unknown option " + arg;
            return false;
        }
        // An empty value counts as missing, as an empty `screen` or `server` stands for the
        // default. A value may begin with a dash, so "--location -33.87,151.21" is read.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        if (arg == "--location") {
            std::pair<double, double> at;
            if (!parseSimLocation(value, at)) {
                error = "--location wants LAT,LON in degrees, not " + value;
                return false;
            }
            out.location = at;
            continue;
        }
        if (arg == "--time-limit") {
            double seconds = 0;
            if (!parseNumber(value, seconds) || seconds <= 0) {
                error = "--time-limit wants seconds above 0, not " + value;
                return false;
            }
            out.timeLimit = seconds;
            // Tells a limit of 300 that was asked for from the default 300, which does not limit
            // how long a window stays open.
            out.timeLimitGiven = true;
            continue;
        }
        if (arg == "--settle-limit") {
            // Parsed straight into the field, so a refused value such as -5 is left in it; the
            // caller must go by the return value.
            if (!parseNumber(value, out.settleLimit) || out.settleLimit <= 0) {
                error = "--settle-limit wants seconds above 0, not " + value;
                return false;
            }
            continue;
        }
        if (arg == "--request-timeout") {
            if (!parseNumber(value, out.requestTimeout) || out.requestTimeout <= 0) {
                error = "--request-timeout wants seconds above 0, not " + value;
                return false;
            }
            continue;
        }
        if (arg == "--window-scale") {
            // The lower bound also keeps a given scale above 0, which the check for --window below
            // takes to mean that it was given.
            if (!parseNumber(value, out.windowScale) || out.windowScale < 0.25 || out.windowScale > 8) {
                error = "--window-scale wants a factor from 0.25 to 8, not " + value;
                return false;
            }
            continue;
        }
        if (arg == "--seed") {
            char* end = nullptr;
            out.seed = std::strtoull(value.c_str(), &end, 10);
            // strtoull takes a minus sign and wraps, so "-1" would become the largest seed; the
            // sign is therefore tested apart.
            if (*end != '\0' || value[0] == '-') {
                error = "--seed wants a whole number, not " + value;
                return false;
            }
            continue;
        }
        for (const auto& v : valued)
            if (arg == v.name) out.*(v.field) = value;
    }
    if (!out.screen.empty()) {
        ui::Size size;
        double scale = 0;
        // The size and scale are dropped: this only proves the text readable, and `out.screen`
        // keeps it as written.
        if (!ui::Screen::parse(out.screen.c_str(), size, scale)) {
            error = "--screen wants WxH or WxH@S, not " + out.screen;
            return false;
        }
    }
    // UTC is only there to test the form: the date found is dropped and the text kept, so --zone
    // has no part in this check.
    if (out.now != "system" && !simStartDate(out.now, "UTC")) {
        error = "--now wants yyyy-MM-dd HH:mm or system, not " + out.now;
        return false;
    }
    // If several of the three are given without --window, the message names one: the scale first,
    // then --offscreen, then --status.
    if (!out.window && (out.windowScale > 0 || !out.status.empty() || out.offscreen)) {
        error = std::string(out.windowScale > 0 ? "--window-scale" : out.offscreen ? "--offscreen" : "--status") +
                " needs --window";
        return false;
    }
    if (!out.server.empty() && out.server.rfind("http://", 0) != 0 && out.server.rfind("https://", 0) != 0) {
        error = "--server wants an http or https address, not " + out.server;
        return false;
    }
    if (!out.server.empty() && out.server.back() != '/') out.server += '/';
    if (!out.mangle.empty()) {
        if (!out.server.empty()) {
            error = "--mangle changes the demo server's replies; it cannot be used with --server";
            return false;
        }
        // A trial parse whose result is not kept. It comes after the walk because --seed may
        // follow --mangle.
        if (!ReplyMangler::parse(out.mangle, out.seed, error)) return false;
    }
    return true;
}
