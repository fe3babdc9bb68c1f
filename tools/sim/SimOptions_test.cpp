/*
 * Pins down how the simulator's command line becomes a SimOptions. parseSimOptions takes the
 * arguments as a list, fills the options it is handed and, when it refuses, returns false and
 * leaves a message in the error string. Some tests parse several times into the same SimOptions,
 * so the order of their calls and checks matters there. Accepted forms and defaults come first; a
 * table of refusals closes the tests and compares only the beginning of each message.
 */
#include "SimOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(SimOptions, ReadsEveryOption) {
    SimOptions o;
    std::string error;
    // Fatal on refusal, since the values below would mean nothing then; streaming error puts the
    // parser's own reason into the test's output.
    ASSERT_TRUE(parseSimOptions({"--script", "tour.txt", "--shots", "out", "--home", "/tmp/h", "--server",
                                 "http://10.0.0.2:9000/vantor_api", "--fixtures", "fx", "--screen", "320x568@2",
                                 "--zone", "Europe/Berlin", "--locale", "de_DE", "--location", "39.93,116.47", "--time-limit", "45.5"},
                                o, error))
        << error;
    EXPECT_EQ(o.script, "tour.txt");
    EXPECT_EQ(o.shots, "out");
    EXPECT_EQ(o.home, "/tmp/h");
    EXPECT_EQ(o.server, "http://10.0.0.2:9000/vantor_api/");  // a base address ends in "/"
    EXPECT_EQ(o.fixtures, "fx");
    EXPECT_EQ(o.screen, "320x568@2");
    EXPECT_EQ(o.zone, "Europe/Berlin");
    EXPECT_EQ(o.locale, "de_DE");
    // Has to be ASSERT: the next two lines dereference the optional, which is undefined behaviour
    // when it is empty.
    ASSERT_TRUE(o.location);
    EXPECT_DOUBLE_EQ(o.location->first, 39.93);
    EXPECT_DOUBLE_EQ(o.location->second, 116.47);
    EXPECT_DOUBLE_EQ(o.timeLimit, 45.5);
    EXPECT_FALSE(o.help);
}

TEST(SimOptions, TheWindowTakesAScaleAndAStatusFile) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimOptions({"--window", "--window-scale", "1.5", "--status", "s.json", "--offscreen"}, o, error))
        << error;
    EXPECT_TRUE(o.window);
    EXPECT_TRUE(o.offscreen);
    EXPECT_DOUBLE_EQ(o.windowScale, 1.5);
    EXPECT_EQ(o.status, "s.json");
    // Simulator::run() relies on this flag to tell a limit that was asked for from the default:
    // with a window and no given limit it starts no watchdog.
    EXPECT_FALSE(o.timeLimitGiven) << "a window stays open as long as it is used";
}

TEST(SimOptions, ManglingTakesAKindAPatternAndASeed) {
    SimOptions o;
    std::string error;
    // The option stays one string after it is checked: here the kind delay, 2500 milliseconds and
    // the path pattern ^apis/team/. Simulator::startServer() parses it again, together with the
    // seed.
    ASSERT_TRUE(parseSimOptions({"--mangle", "delay:2500:^apis/team/", "--seed", "42"}, o, error)) << error;
    EXPECT_EQ(o.mangle, "delay:2500:^apis/team/");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(o.settleLimit, 20);
    ASSERT_TRUE(parseSimOptions({"--mangle", "null-values", "--settle-limit", "60"}, o, error)) << error;
    EXPECT_DOUBLE_EQ(o.settleLimit, 60);
    EXPECT_DOUBLE_EQ(o.requestTimeout, 0) << "the app's own time-outs unless asked";
    EXPECT_FALSE(o.keepGoing);
    ASSERT_TRUE(parseSimOptions({"--mangle", "never", "--request-timeout", "1.5", "--keep-going"}, o, error)) << error;
    EXPECT_DOUBLE_EQ(o.requestTimeout, 1.5);
    EXPECT_TRUE(o.keepGoing);
}

TEST(SimOptions, TheStartDateIsReadInTheDevicesZone) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimOptions({"--now", "2027-01-09 14:30"}, o, error)) << error;
    EXPECT_EQ(o.now, "2027-01-09 14:30");
    ASSERT_TRUE(parseSimOptions({"--now", "system"}, o, error)) << error;
    // Shanghai is eight hours ahead of UTC, so 14:30 there is 06:30 UTC. The same wall time read
    // in UTC therefore comes eight hours later, which is the difference checked below.
    const auto shanghai = simStartDate("2027-01-09 14:30", "Asia/Shanghai");
    const auto utc = simStartDate("2027-01-09 14:30", "UTC");
    ASSERT_TRUE(shanghai && utc);
    EXPECT_EQ(*utc - *shanghai, std::chrono::hours(8));
}

TEST(SimOptions, ALaterOptionWinsSoRunCanPlayAnotherScript) {
    // ./run names the tour and its shots folder first, then the caller's arguments.
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimOptions({"--script", "tour.txt", "--shots", "out", "--script", "scripts/open-screens.txt"}, o,
                                error))
        << error;
    EXPECT_EQ(o.script, "scripts/open-screens.txt");
    EXPECT_EQ(o.shots, "out");
}

TEST(SimOptions, DefaultsLeaveTheDeviceAndServerToTheSimulator) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(parseSimOptions({}, o, error));
    // Empty means unset for these two: Simulator starts a demo server of its own, and makes a
    // temporary sandbox folder that it removes at the end.
    EXPECT_TRUE(o.server.empty());
    EXPECT_TRUE(o.home.empty());
    EXPECT_EQ(o.shots, "shots");
    EXPECT_FALSE(o.location);
    EXPECT_EQ(o.now, SimOptions::kDefaultNow);  // a script shows the same days whenever it runs
    ASSERT_TRUE(parseSimOptions({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

TEST(SimOptions, RefusesWhatItCannotUse) {
    // Each row pairs the arguments with the start of the expected message. Rows with several
    // arguments also cover rules between options, such as --mangle together with --server. Every
    // row needs at least one argument, because the failure output below reads args[0].
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--speed", "2"}, "unknown option --speed"},
        {{"--script"}, "--script needs a value"},
        {{"--home", ""}, "--home needs a value"},
        {{"--screen", "big"}, "--screen wants"},
        {{"--screen", "0x0"}, "--screen wants"},
        {{"--location", "39.9"}, "--location wants"},
        {{"--location", "91,10"}, "--location wants"},
        {{"--location", "a,b"}, "--location wants"},
        {{"--time-limit", "0"}, "--time-limit wants seconds above 0"},
        {{"--time-limit", "soon"}, "--time-limit wants seconds above 0"},
        {{"--settle-limit", "0"}, "--settle-limit wants seconds above 0"},
        {{"--request-timeout", "-1"}, "--request-timeout wants seconds above 0"},
        {{"--request-timeout", "0"}, "--request-timeout wants seconds above 0"},
        {{"--server", "ftp://host/"}, "--server wants an http or https address"},
        {{"--server", "127.0.0.1:8080"}, "--server wants an http or https address"},
        {{"--now", "2026-12-16"}, "--now wants"},
        {{"--now", "2026-13-40 25:00"}, "--now wants"},
        {{"--now", "tomorrow"}, "--now wants"},
        {{"--mangle", "shuffle"}, "--mangle wants one of"},
        {{"--mangle", "delay"}, "--mangle delay wants the milliseconds"},
        {{"--mangle", "delay:soon"}, "--mangle delay wants the milliseconds"},
        {{"--mangle", "never:(team"}, "--mangle: the path pattern (team does not compile"},
        {{"--mangle", "never", "--server", "http://h/"}, "--mangle changes the demo server's replies"},
        {{"--seed", "-3"}, "--seed wants a whole number"},
        {{"--seed", "x1"}, "--seed wants a whole number"},
        {{"--window", "--window-scale", "0"}, "--window-scale wants a factor"},
        {{"--window-scale", "2"}, "--window-scale needs --window"},
        {{"--status", "s.json"}, "--status needs --window"},
        {{"--offscreen"}, "--offscreen needs --window"},
    };
    for (const auto& [args, expected] : cases) {
        // Fresh for each row, so an option set by one row cannot make the next one pass or fail.
        SimOptions o;
        std::string error;
        EXPECT_FALSE(parseSimOptions(args, o, error)) << args[0];
        // rfind with position 0 can match only at the start of the message, so 0 means "begins
        // with expected" and any other message gives npos. "--screen wants" thus holds whatever
        // wording follows it.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << args[0] << " gave: " << error;
    }
}

}  // namespace
