// Runs the simulator program as ./run does and checks what it reports and writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ContactSheet.h"
#include "Script.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;

const char* const tourScript = KIVORA_SOURCE_DIR "/tools/sim/scripts/tour.txt";

struct SimRun {
    int code = -1;
    std::string output;
};

class Tour : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivora-tour-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    SimRun simulate(const std::string& script, const std::string& shots = "shots", const std::string& extra = "") {
        const std::string command = std::string("'") + KIVORA_SIM_PROGRAM + "' --script '" + script + "' --shots '" +
                                    (dir / shots).string() + "' " + extra + " 2>&1";
        SimRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string writeScript(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }

    std::string readFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    static std::size_t count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    fs::path dir;
};

// The findings the simulator listed as not in the reviewed list, one a line.
std::string newLayoutFindings(const std::string& output) {
    std::istringstream lines(output);
    std::string line, previous, found;
    while (std::getline(lines, line)) {
        if (line == "      not in the reviewed list") found += previous + "\n";
        previous = line;
    }
    return found;
}

// The reviewed entries of the script that allowed nothing, as the run names them.
std::string unusedAllowances(const std::string& output) {
    std::istringstream lines(output);
    std::string found;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("layout: unused allowed entry", 0) == 0) found += line + "\n";
    return found;
}

std::vector<Step> stepsOf(const std::string& script) {
    std::ifstream in(script);
    EXPECT_TRUE(in) << script;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Step> steps;
    std::string error;
    EXPECT_TRUE(parseScript(text.str(), steps, error)) << script << ": " << error;
    return steps;
}

// Each script of tools/sim/scripts/, found when the tests were built.
const std::vector<std::string> bundledScripts = {
#include "SimScripts.inc"
};

class EveryScript : public Tour, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryScript, EveryStepPassesAndEveryScreenshotDecodes) {
    const std::string script = GetParam();
    const std::vector<Step> steps = stepsOf(script);
    ASSERT_FALSE(steps.empty()) << script;

    const SimRun run = simulate(script);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(count(run.output, "FAILED"), 0u) << run.output;
    EXPECT_EQ(count(run.output, "\n    ok\n"), steps.size()) << run.output;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_NE(run.output.find("step " + std::to_string(i + 1) + " (line " + std::to_string(steps[i].line) + "): "),
                  std::string::npos)
            << "step " << i + 1;
    // The requests the server received are shown, and a password never is.
    EXPECT_NE(run.output.find("-> 200 GET account/launch"), std::string::npos) << run.output;
    for (const Step& step : steps) {
        if (step.kind != Step::Kind::User) continue;
        EXPECT_NE(run.output.find("-> 200 GET account/login"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(step.args[1]), std::string::npos);
    }
    // Every picture the tour's screens ask for is bundled; the line names the one that is not.
    if (const auto at = run.output.find("missing bundled image"); at != std::string::npos)
        ADD_FAILURE() << run.output.substr(at, run.output.find("\nall ", at) - at);
    // Each layout finding on the script's pictures is one tools/sim/layout-allowed.txt keeps, with
    // its reason; a new one names its picture, view, text and frame. An entry of the script that
    // allows nothing fails too: a stale one would hide the next fault of its kind.
    const bool shoots = std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::Kind::Shot; });
    if (shoots) {
        EXPECT_NE(run.output.find("\nlayout: "), std::string::npos) << run.output;
    }
    EXPECT_EQ(newLayoutFindings(run.output), "");
    EXPECT_EQ(unusedAllowances(run.output), "");

    for (const Step& step : steps) {
        if (step.kind != Step::Kind::Shot) continue;
        const fs::path file = dir / "shots" / (step.args[0] + ".png");
        EXPECT_NE(run.output.find("wrote " + file.string()), std::string::npos) << file;
        std::ifstream png(file, std::ios::binary);
        ASSERT_TRUE(png) << file;
        const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
        const auto image = ui::Image::decode(bytes);
        ASSERT_NE(image, nullptr) << file;
        // The default screen, 375 × 667 points at scale 2.
        EXPECT_EQ(image->pixelWidth(), 750) << file;
        EXPECT_EQ(image->pixelHeight(), 1334) << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, EveryScript, ::testing::ValuesIn(bundledScripts),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(BundledScripts, TheTourPhotographsEachTabAndTheMessageCentre) {
    std::size_t shots = 0, tabs = 0, messageCentre = 0;
    for (const Step& step : stepsOf(tourScript)) {
        shots += step.kind == Step::Kind::Shot;
        tabs += step.kind == Step::Kind::Tab;
        messageCentre += step.kind == Step::Kind::Open && step.args[0] == "消息";
    }
    EXPECT_GE(shots, 15u);
    EXPECT_GE(tabs, 3u);
    EXPECT_EQ(messageCentre, 1u);
    // Each shot carries its caption for the contact sheet ./run draws.
    std::ifstream in(tourScript);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<SheetShot> captioned = ContactSheet::shotsOf(text.str());
    EXPECT_EQ(captioned.size(), shots);
    for (const SheetShot& shot : captioned) EXPECT_NE(shot.caption, shot.name) << shot.name << " has no caption";
    // ./run plays the tour, so it is among the scripts played.
    EXPECT_NE(std::find(bundledScripts.begin(), bundledScripts.end(), tourScript), bundledScripts.end());
}

// The requests the server received, as the console shows them: "200 POST apis/tweet/publish …".
std::vector<std::string> requestsOf(const std::string& output) {
    std::vector<std::string> requests;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("    -> ", 0) == 0) requests.push_back(line.substr(7));
    return requests;
}

// The texts a shot showed, from the texts.txt the simulator writes beside the pictures.
std::vector<std::string> textsOf(const fs::path& texts, const std::string& shot) {
    std::ifstream in(texts);
    std::vector<std::string> found;
    bool inShot = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  ", 0) != 0) {
            inShot = line == shot;
            continue;
        }
        if (inShot) found.push_back(line.substr(2));
    }
    return found;
}

// The match day reaches the server once per deed: one game made, one answer per member, one
// formation, one score, one expense shared once, one post; and its last pictures show what came
// of them.
TEST_F(Tour, TheMatchDaySendsEachDeedOnceAndEndsShowingTheScoreTheFeeAndThePost) {
    const SimRun run = simulate(KIVORA_SOURCE_DIR "/tools/sim/scripts/match-day.txt");
    ASSERT_EQ(run.code, 0) << run.output;
    const std::vector<std::string> requests = requestsOf(run.output);
    const auto count = [&](const char* pattern) {
        const std::regex re(pattern);
        return std::count_if(requests.begin(), requests.end(), [&](const std::string& r) { return std::regex_search(r, re); });
    };
    EXPECT_EQ(count(R"(^\d+ POST apis/matches/warmUp )"), 1);
    std::map<std::string, int> answers;
    std::set<std::string> answered;
    const std::regex answer(R"(^200 (POST|PUT|DELETE) apis/matches/(\d+)/users/(\d+) )");
    for (const std::string& r : requests)
        if (std::smatch m; std::regex_search(r, m, answer)) {
            ++answers[m[3]];
            answered.insert(m[2]);
        }
    // 陈志远 and 王浩然 sign up, 赵子豪 takes leave, 李明轩 is undecided: each once, on the new game.
    EXPECT_EQ(answers, (std::map<std::string, int>{{"1001", 1}, {"1002", 1}, {"1003", 1}, {"1004", 1}}));
    EXPECT_EQ(answered.size(), 1u);
    EXPECT_EQ(count(R"(^200 DELETE apis/matches/\d+/users/1004 .*reason=)"), 1) << "leave with its reason";
    EXPECT_EQ(count(R"(^200 GET apis/championship/upDataMatchState )"), 1) << "the check-in at the pitch";
    EXPECT_EQ(count(R"(^200 POST apis/matches/\d+/beLated/1003 )"), 1) << "王浩然 marked late";
    EXPECT_EQ(count(R"(^200 POST apis/matches/\d+/formation/1 .*isPush=1)"), 1) << "the formation, told to the team";
    // The formation's picture handed to the share stand-in, once.
    EXPECT_EQ(Tour::count(run.output, "\n    -- shared to wxsession: 阵型 (a picture of "), 1u) << run.output;
    EXPECT_EQ(count(R"(^\d+ PUT apis/matches/\d+/(events|score) )"), 1);
    EXPECT_EQ(count(R"(^\d+ POST api/v1/teams/1/funds .*type=[1-9])"), 1) << "the expense";
    EXPECT_EQ(count(R"(^\d+ POST api/v1/teams/1/funds .*type=0)"), 1) << "its sharing among those who came";
    EXPECT_EQ(count(R"(^\d+ POST api/v1/teams/1/funds/arrearage/remind )"), 1);
    EXPECT_EQ(count(R"(^\d+ POST apis/tweet/publish )"), 1);
    EXPECT_EQ(count(R"(^\d+ POST apis/tweet/praise )"), 1);
    EXPECT_EQ(count(R"(^[^2]\d\d )"), 0) << "every request answered 200";

    const fs::path texts = dir / "shots" / "texts.txt";
    const auto shows = [&](const std::string& shot, const std::vector<std::string>& wanted) {
        const std::vector<std::string> shown = textsOf(texts, shot);
        for (const std::string& text : wanted)
            EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << shot << " does not show " << text;
    };
    shows("12-score-tab", {"2 － 1", "陈志远", "(23‘) 1球", "王浩然", "(67‘) 1球"});
    shows("16-member-fees", {"订场", "状态：未交", "150"});
    shows("20-praised", {"王浩然", "周四友谊赛2比1拿下，感谢大家！", "1"});
    // The new post is on the feed's first screen, above the older posts: the texts come in the
    // order of the views, not of the screen, so what shows is the test (the newest fixture posts
    // fill the rest of the screen, a post four back does not show).
    const std::vector<std::string> feed = textsOf(texts, "19-feed-post-first");
    EXPECT_NE(std::find(feed.begin(), feed.end(), "周四友谊赛2比1拿下，感谢大家！"), feed.end());
    EXPECT_NE(std::find(feed.begin(), feed.end(), "2026-12-17 22:00:00"), feed.end());
    EXPECT_EQ(std::find(feed.begin(), feed.end(), "对青松联队的比分录好了，大家看看。"), feed.end());
}

TEST_F(Tour, TheSameScriptOnTheSameDataGivesTheSamePicturesOnTheDeviceAsked) {
    const std::string script = writeScript(
        "user 13800138001 qiuchang88\n"
        "scroll right\nscroll right\nscroll right\nscroll right\nscroll right\n"
        "tap 开始凯沃\nwait 2\nshot home\n"
        "tab 动态\nwait 1\nshot feed\n");
    // A reviewed list of its own, whose one entry matches nothing on these pictures.
    const fs::path allowed = dir / "allowed.txt";
    std::ofstream(allowed) << "script/home | ui::Label | cut | \"不在这里\" | a test entry\n";
    for (const char* shots : {"first", "second"}) {
        const fs::path sheet = dir / shots / "sheet.png";
        const SimRun run = simulate(script, shots,
                                    "--screen 320x568@1 --zone Europe/Berlin --location 39.93,116.47 --layout-allowed '" +
                                        allowed.string() + "' --contact-sheet '" + sheet.string() + "'");
        ASSERT_EQ(run.code, 0) << run.output;
        // The contact sheet comes first in the list of pictures.
        EXPECT_NE(run.output.find("screenshots:\n  " + sheet.string() + "\n"), std::string::npos) << run.output;
        // The layout findings are listed after the run and beside the shots; an entry that
        // allowed nothing is named, and fails nothing.
        const auto at = run.output.find("\nlayout: ");
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_NE(run.output.find("layout: unused allowed entry (line 1): script/home | ui::Label | cut | \"不在这里\""),
                  std::string::npos)
            << run.output;
        const std::string written = readFile(dir / shots / "layout.txt");
        EXPECT_EQ(written.rfind("layout: ", 0), 0u);
        EXPECT_NE(run.output.find(written), std::string::npos);
    }
    // The two shots side by side on the sheet, the same bytes both times.
    const std::string sheet = readFile(dir / "first" / "sheet.png");
    const auto sheetImage = ui::Image::decode(sheet);
    ASSERT_NE(sheetImage, nullptr);
    EXPECT_GT(sheetImage->pixelWidth(), 2 * static_cast<int>(ContactSheet::kThumbWidth));
    EXPECT_TRUE(sheet == readFile(dir / "second" / "sheet.png")) << "the contact sheet differs between two runs";
    for (const char* name : {"home.png", "feed.png"}) {
        const std::string first = readFile(dir / "first" / name), second = readFile(dir / "second" / name);
        const auto image = ui::Image::decode(first);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->pixelWidth(), 320);
        EXPECT_EQ(image->pixelHeight(), 568);
        EXPECT_TRUE(first == second) << name << " differs between two runs";
    }
}

TEST_F(Tour, AFailedStepEndsTheRunWithAnError) {
    const struct {
        const char* script;
        int code;
        const char* says;
        const char* neverRuns;
    } cases[] = {
        {"tap 没有这个按钮\nshot never\n", 1, "FAILED: nothing on the screen shows \"没有这个按钮\"", "step 2"},
        {"type 123\n", 1, "FAILED: no field has the focus", nullptr},
        {"tab 9\n", 1, "FAILED: no tab", nullptr},
        {"user 13800138001 wrong-password\nshot never\n", 1, "FAILED: the server refused the login", "step 2"},
        // The phone changing hands on the running app goes through the same login.
        {"wait 1\nuser 13800138003 wrong-password\nshot never\n", 1, "FAILED: the server refused the login", "step 3"},
        {"wait forever\n", 2, "line 1: wait wants seconds", "step 1"},
        {"user 13800138001 qiuchang88\ntap 开始凯沃\nopen NoSuchViewController\nshot never\n", 2,
         "script.txt: line 3: no screen \"NoSuchViewController\" in the simulator's table", "step 1"},
        {"open TeamViewController teamID=abc\n", 2, "line 1: teamID wants an id (a whole number above 0), not \"abc\"",
         "step 1"},
        // The guide is on the screen, not the tab bar.
        {"open TeamViewController teamID=1\nshot never\n", 1, "FAILED: no tab bar to open TeamViewController on",
         "step 2"},
    };
    for (const auto& c : cases) {
        const SimRun run = simulate(writeScript(c.script));
        EXPECT_EQ(run.code, c.code) << c.script << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.script << run.output;
        if (c.neverRuns) {
            EXPECT_EQ(run.output.find(c.neverRuns), std::string::npos) << c.script << run.output;
        }
        EXPECT_FALSE(fs::exists(dir / "shots" / "never.png"));
    }
    // No data set for the demo server: nothing starts.
    const SimRun noData = simulate(writeScript("shot never\n"), "shots", "--fixtures /nonexistent/fixtures");
    EXPECT_EQ(noData.code, 3) << noData.output;
    EXPECT_NE(noData.output.find("cannot read /nonexistent/fixtures/users.json"), std::string::npos) << noData.output;
    EXPECT_FALSE(fs::exists(dir / "shots" / "never.png"));
    // No reviewed list of layout findings: nothing starts either.
    const SimRun noList = simulate(writeScript("shot never\n"), "shots", "--layout-allowed /nonexistent/allowed.txt");
    EXPECT_EQ(noList.code, 2) << noList.output;
    EXPECT_NE(noList.output.find("cannot read /nonexistent/allowed.txt"), std::string::npos) << noList.output;
    EXPECT_FALSE(fs::exists(dir / "shots" / "never.png"));
}

// Past a failed step the run goes on with the next one, and still ends as failed.
TEST_F(Tour, KeepGoingPlaysTheStepsAfterAFailedOne) {
    const SimRun run = simulate(writeScript("tap 没有这个按钮\nshot after\ntype 123\nshot last\n"), "shots", "--keep-going");
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("FAILED: nothing on the screen shows \"没有这个按钮\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FAILED: no field has the focus"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir / "shots" / "after.png")) << run.output;
    EXPECT_TRUE(fs::exists(dir / "shots" / "last.png")) << run.output;
    EXPECT_EQ(run.output.find("steps passed"), std::string::npos) << run.output;
}

// The team page's replies never come. With the app's own time-out (15 s for a GET) the step does
// not settle within 12 s; with the run's shorter one (5 s) it does. The run's time-out holds for
// every request of the run, the sign-in included: 5 s leaves room for a loaded 2-core machine.
TEST_F(Tour, ARequestTimeOutOfTheRunEndsTheWaitForAReplyThatNeverComes) {
    const std::string script = writeScript(
        "user 13800138001 qiuchang88\nscroll right\nscroll right\nscroll right\nscroll right\nscroll right\n"
        "tap 开始凯沃\nwait 1\nopen TeamViewController teamID=1\nshot team\n");
    const std::string never = "--mangle 'never:^apis/team/getTeamInfoById' --settle-limit 12";
    const SimRun ownTimeOut = simulate(script, "own", never);
    EXPECT_EQ(ownTimeOut.code, 1) << ownTimeOut.output;
    EXPECT_NE(ownTimeOut.output.find("the app did not settle within 12 s"), std::string::npos) << ownTimeOut.output;

    const SimRun shorter = simulate(script, "shorter", never + " --request-timeout 5");
    EXPECT_EQ(shorter.code, 0) << shorter.output;
    EXPECT_NE(shorter.output.find("-- mangled: never"), std::string::npos) << shorter.output;
    EXPECT_EQ(shorter.output.find("did not settle"), std::string::npos) << shorter.output;
}

}  // namespace
