#pragma once
// The simulator's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"

struct SimOptions {
    std::string server;     // API base URL; empty: the demo server in-process
    std::string fixtures;   // the demo server's data set
    std::string home;       // the sandbox; empty: a fresh temporary folder
    std::string shots = "shots";
    std::string script;     // empty: start, settle and end
    std::string screen;     // "WxH@S"; empty: the default screen
    std::string zone;       // time zone; empty: the device default
    std::string locale;
    std::string layoutAllowed;  // the reviewed layout findings; empty: tools/sim/layout-allowed.txt
    // The app's wall clock at start, "yyyy-MM-dd HH:mm" in the device's zone, or "system" for the
    // machine's clock. Fixed by default, so a script shows the same days and times whenever it runs.
    std::string now = kDefaultNow;
    static constexpr const char* kDefaultNow = "2026-12-16 20:00";
    std::optional<std::pair<double, double>> location;  // latitude, longitude
    double timeLimit = 300;  // seconds of real time the whole run may take
    double settleLimit = 20;  // seconds of real time one step may wait for the app and the server
    std::string mangle;      // "KIND[:PATH-REGEX]": the demo server's replies changed so; empty: none
    std::uint64_t seed = 1;  // for the random kinds of mangling
    std::string storedState; // where the stored user and settings go at the end; empty: nowhere
    std::string contactSheet;  // where the run's shots go as one picture after a passed run; empty: nowhere
    // Seconds of real time every request of the app may take; 0: the app's own time-outs.
    double requestTimeout = 0;
    // A step that fails on what the screen shows is reported and the run goes on with the next
    // (a run under --mangle then still reaches the screens after one whose load failed).
    bool keepGoing = false;
    bool help = false;
    // Shows the app in a desktop window after the script, until the window is closed.
    bool window = false;
    double windowScale = 0;  // desktop units per point; 0: as large as fits the desktop's height
    std::string status;      // with --window: rewritten each time the app comes to rest; empty: none
    bool offscreen = false;  // with --window: on SDL's off-screen driver, no display needed
    bool timeLimitGiven = false;  // a window stays as long as it is used unless --time-limit says
};

// Fills `out` from the arguments; false with the reason in `error` for anything it cannot use.
bool parseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

std::string simUsage();

// "LAT,LON" in degrees (latitude −90 to 90, longitude −180 to 180) as {latitude, longitude}.
bool parseSimLocation(const std::string& text, std::pair<double, double>& out);

// The date `text` ("yyyy-MM-dd HH:mm") names in `zone` (empty: the device's); none when it names none.
std::optional<base::Date> simStartDate(const std::string& text, const std::string& zone = {});
