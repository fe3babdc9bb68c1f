// Runs the simulator program as ./run does and checks what it reports and writes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    // its reason; a new one names its picture, view, text and frame.
    const bool shoots = std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.kind == Step::Kind::Shot; });
    if (shoots) {
        EXPECT_NE(run.output.find("\nlayout: "), std::string::npos) << run.output;
    }
    EXPECT_EQ(newLayoutFindings(run.output), "");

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
    EXPECT_GE(shots, 5u);
    EXPECT_GE(tabs, 3u);
    EXPECT_EQ(messageCentre, 1u);
    // ./run plays the tour, so it is among the scripts played.
    EXPECT_NE(std::find(bundledScripts.begin(), bundledScripts.end(), tourScript), bundledScripts.end());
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
        const SimRun run = simulate(script, shots,
                                    "--screen 320x568@1 --zone Europe/Berlin --location 39.93,116.47 --layout-allowed '" +
                                        allowed.string() + "'");
        ASSERT_EQ(run.code, 0) << run.output;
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

}  // namespace
