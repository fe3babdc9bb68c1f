// Plays the bundled tour over broken copies of the demo data set: whatever the data holds, the run
// ends in time, the application never crashes and every screen it reaches is drawn.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Simulator.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path bundledFixtures = KIVORA_SOURCE_DIR "/tools/demo-server/fixtures";
const char* const tourScript = KIVORA_SOURCE_DIR "/tools/sim/scripts/tour.txt";

// Well above what the tour takes on a loaded machine; the outer limit only catches a simulator
// that ignores its own.
constexpr int kTimeLimit = 120;
constexpr int kOuterLimit = kTimeLimit + 90;

json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return json::parse(in);
}

void writeJson(const fs::path& file, const json& value) {
    std::ofstream(file, std::ios::binary) << value.dump(1, ' ', false, json::error_handler_t::replace);
}

// Breaks about one value in `rate` of a fixture file: a wrong type, null, an empty list, a
// removed key, a number past 64 bits, a very long text or a NUL inside a text. `spared` values
// stay as they are.
class Mangler {
public:
    Mangler(std::uint64_t seed, unsigned rate) : random_(seed), rate_(rate) {}

    void mangle(json& root, const std::set<std::string>& spared) {
        std::vector<json::json_pointer> nodes;
        collect(root, json::json_pointer(), nodes);
        // Last first, so a removal leaves the places still to visit where they were.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            if (spared.count(it->to_string()) || next(rate_) != 0) continue;
            breakAt(root, *it);
        }
    }

private:
    std::uint64_t next(std::uint64_t below) { return random_() % below; }

    static void collect(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& into) {
        if (!at.empty()) into.push_back(at);
        if (value.is_object())
            for (const auto& [key, v] : value.items()) collect(v, at / key, into);
        else if (value.is_array())
            for (std::size_t i = 0; i < value.size(); ++i) collect(value[i], at / i, into);
    }

    void breakAt(json& root, const json::json_pointer& at) {
        json& value = root[at];
        switch (next(7)) {
            case 0:  // the wrong type
                if (value.is_number()) value = value.dump();
                else if (value.is_string()) value = 7;
                else if (value.is_boolean()) value = "true";
                else value = "x";
                break;
            case 1: value = nullptr; break;
            case 2: value = json::array(); break;
            case 3: {
                json& parent = root[at.parent_pointer()];
                if (parent.is_object()) parent.erase(at.back());
                else parent.erase(static_cast<std::size_t>(std::stoul(at.back())));
                break;
            }
            case 4: value = json::parse(next(2) ? "123456789012345678901234567890" : "-9223372036854775809"); break;
            case 5: {
                std::string longText;
                for (int i = 0; i < 4000; ++i) longText += "长";
                value = longText;
                break;
            }
            default:
                value = (value.is_string() ? value.get<std::string>() : std::string("值")) + std::string(1, '\0') + "尾";
                break;
        }
    }

    std::mt19937_64 random_;
    unsigned rate_;
};

struct SimRun {
    bool exited = false;
    int code = -1;
    std::string output;
};

class MangledTour : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivora-mangled-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fixtures = dir / "fixtures";
        fs::create_directories(fixtures);
        for (const auto& entry : fs::directory_iterator(bundledFixtures))
            fs::copy_file(entry.path(), fixtures / entry.path().filename());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    SimRun tour() const {
        const std::string command = "timeout -k 10 " + std::to_string(kOuterLimit) + " '" + KIVORA_SIM_PROGRAM +
                                    "' --script '" + tourScript + "' --shots '" + (dir / "shots").string() +
                                    "' --fixtures '" + fixtures.string() + "' --time-limit " +
                                    std::to_string(kTimeLimit) + " 2>&1";
        SimRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
        const int status = pclose(pipe);
        run.exited = WIFEXITED(status);
        run.code = run.exited ? WEXITSTATUS(status) : -1;
        return run;
    }

    fs::path dir;
    fs::path fixtures;
};

// The screenshots the run wrote, as its output lists them.
std::vector<std::string> writtenShots(const std::string& output) {
    std::vector<std::string> files;
    std::istringstream lines(output);
    const std::string mark = "    wrote ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(mark, 0) == 0) files.push_back(line.substr(mark.size()));
    return files;
}

void expectDrawn(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto image = ui::Image::decode(bytes);
    ASSERT_NE(image, nullptr) << file;
    EXPECT_EQ(image->pixelWidth(), 750) << file;
    EXPECT_EQ(image->pixelHeight(), 1334) << file;
    // A drawn screen has more than one colour on it.
    const auto& pixels = image->pixels();
    EXPECT_NE(std::find_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != pixels.front(); }),
              pixels.end())
        << file << " is a single colour";
}

// Ended by itself, in time, without a crash: passed, or a step failed on what the data showed.
void expectEndedCleanly(const SimRun& run) {
    ASSERT_TRUE(run.exited) << "the simulator was killed by a signal\n" << run.output;
    ASSERT_NE(run.code, 124) << "the simulator did not end within " << kOuterLimit << " s\n" << run.output;
    EXPECT_TRUE(run.code == Simulator::kPassed || run.code == Simulator::kStepFailed) << run.output;
    EXPECT_EQ(run.output.find("did not settle"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("time limit"), std::string::npos) << run.output;
    for (const std::string& file : writtenShots(run.output)) expectDrawn(file);
}

class EverySeed : public MangledTour, public ::testing::WithParamInterface<int> {};

TEST_P(EverySeed, TheTourEndsInTimeWithoutACrashAndDrawsEveryScreenItReaches) {
    Mangler mangler(static_cast<std::uint64_t>(GetParam()), 8);
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        json data = readJson(entry.path());
        // The demo player's sign-in stays usable, so the tour gets past it to the screens.
        std::set<std::string> spared;
        if (entry.path().filename() == "users.json")
            for (std::size_t i = 0; i < data.size(); ++i)
                if (data[i].value("usersId", 0) == 1001)
                    for (const char* key : {"", "/usersId", "/telphone", "/passwordDigest", "/token", "/rcToken"})
                        spared.insert("/" + std::to_string(i) + key);
        mangler.mangle(data, spared);
        writeJson(entry.path(), data);
    }
    const SimRun run = tour();
    expectEndedCleanly(run);
    // The demo player signed in on this data.
    EXPECT_NE(run.output.find("-> 200 GET account/login"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Seeds, EverySeed, ::testing::Range(1, 25));

TEST_F(MangledTour, AHandlerThatFailsAnswers500AndTheTourGoesOn) {
    // The feed's lists write each post's time; a time of the wrong type on the other teams' posts
    // trips their handler (the home page's own team's posts stay sound, so the road goes on).
    json tweets = readJson(fixtures / "tweets.json");
    for (auto& tweet : tweets)
        if (tweet.value("teamId", 0) != 1) tweet["createTime"] = 5;
    writeJson(fixtures / "tweets.json", tweets);
    // A file that is not JSON and a record without its id are reported at start.
    std::ofstream(fixtures / "championships.json") << "[{\"championshipId\": 1,";
    json teams = readJson(fixtures / "teams.json");
    teams[2].erase("teamId");
    writeJson(fixtures / "teams.json", teams);

    const SimRun run = tour();
    expectEndedCleanly(run);
    EXPECT_NE(run.output.find("fixtures: championships.json: not a JSON list; served as empty"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("fixtures: teams.json record 3: \"teamId\" is missing; left out"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("-> 500 GET apis/tweet/getlist"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("handler failed: [json.exception.type_error.302]"), std::string::npos) << run.output;
    EXPECT_EQ(run.code, Simulator::kPassed) << run.output;
}

}  // namespace
