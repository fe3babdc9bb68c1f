// Plays a handful of scripts with every kind of mangled reply after the sign-in: each run ends by
// itself within its bound (the app's own time-outs end what never comes), no shot after a mangled
// reply shows an empty state without a failure message (the simulator judges that from the
// script's rows in tools/sim/mangle-checks.txt), and what the app stored is, key by key, either what it held before the
// first mangled reply or what a run on good replies stores.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "MangleChecks.h"
#include "Simulator.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const std::string scriptsDir = KIVORA_SOURCE_DIR "/tools/sim/scripts/";

const char* const scripts[] = {"sign-in", "team", "schedule", "feed", "profile", "finance"};

struct Kind {
    const char* option;
    // A reply of well-formed data (texts only longer, or only late) may change what is stored as
    // a good one does; the others must not.
    bool storesAsGood;
};
const Kind kinds[] = {
    {"null-values", false}, {"wrong-types", false}, {"truncate", false}, {"not-json", false},
    {"html-500", false},    {"empty", false},       {"deep", false},     {"close-mid-body", false},
    {"never", false},       {"huge-text", true},
    // Well inside the app's time-outs (10 s and 15 s): a late reply that still comes.
    {"delay:2000", true},
    // Not the user reply: the first one after a sign-in that lacks "userBelongToMainTeam" leaves
    // the user without a main team (nothing stored to keep), so the home page shows the
    // create-or-join state and writes "isCaptain" "0"; whether such a reply is a failed load is
    // open. Every other reply loses keys.
    {"drop-keys:^(?!api/v1/users/)", false},
};

// A run waits out at most a few of the app's 15 s time-outs; the outer limit only catches a
// simulator that ignores its own.
constexpr int kTimeLimit = 150;
// A huge-text run moves megabytes of text through the mangler, the server and the app: on a
// machine running the whole suite a step of it can take longer than the usual 20 s settle. A step
// that hangs still fails, since every wait of the app ends within 15 s.
constexpr int kSettleLimit = 60;
constexpr int kOuterLimit = kTimeLimit + 60;

struct SimRun {
    bool exited = false;
    int code = -1;
    std::string output;
};

struct Case {
    std::string script;
    Kind kind;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.script << " with " << c.kind.option; }

class MangledReplies : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivora-mangled-replies-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    SimRun simulate(const std::string& name, const std::string& extra) const {
        const std::string command = "timeout -k 10 " + std::to_string(kOuterLimit) + " '" + KIVORA_SIM_PROGRAM +
                                    "' --script '" + scriptsDir + GetParam().script + ".txt' --shots '" +
                                    (dir / name).string() + "' --stored-state '" + (dir / (name + ".json")).string() +
                                    "' --time-limit " + std::to_string(kTimeLimit) +
                                    " --settle-limit " + std::to_string(kSettleLimit) + " " + extra + " 2>&1";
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

    json stored(const std::string& name) const {
        std::ifstream in(dir / (name + ".json"), std::ios::binary);
        return json::parse(in, nullptr, false);
    }

    fs::path dir;
};

MangleChecks checksOf(const std::string& script) {
    MangleChecks checks;
    std::string error;
    EXPECT_TRUE(checks.load(kMangleChecksFile, script, error)) << error;
    return checks;
}

std::string valueAt(const json& state, const std::string& key) {
    return state.contains(key) ? state[key].get<std::string>() : std::string("(none)");
}

// Nothing stored reads as the default of its kind, which a null kept over nothing gives.
bool isDefault(const std::string& value) {
    static const std::set<std::string> defaults = {"0", "0.0", "false", "\"\"", "null", "[]", "{}"};
    return defaults.count(value) > 0;
}

TEST_P(MangledReplies, TheRunEndsInTimeTellsEveryFailedLoadAndStoresNothingWrong) {
    const Case& c = GetParam();

    const SimRun good = simulate("good", "");
    ASSERT_EQ(good.code, Simulator::kPassed) << "the script fails on good replies\n" << good.output;

    const SimRun run = simulate("mangled", std::string("--mangle '") + c.kind.option + "'");
    ASSERT_TRUE(run.exited) << "the simulator was killed by a signal\n" << run.output;
    ASSERT_NE(run.code, 124) << "the simulator did not end within " << kOuterLimit << " s\n" << run.output;
    EXPECT_NE(run.code, Simulator::kTimedOut) << run.output;
    EXPECT_NE(run.code, Simulator::kSilentFailure) << run.output;
    // Passed, or a step failed on what the replies left on the screen.
    EXPECT_TRUE(run.code == Simulator::kPassed || run.code == Simulator::kStepFailed) << run.output;
    EXPECT_EQ(run.output.find("did not settle"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("mangled 0 replies"), std::string::npos) << "nothing was mangled\n" << run.output;
    EXPECT_NE(run.output.find("mangled "), std::string::npos) << run.output;

    if (c.kind.storesAsGood) return;
    const json before = stored("mangled")["before"];
    const json after = stored("mangled")["after"];
    const json wanted = stored("good")["after"];
    ASSERT_TRUE(before.is_object() && after.is_object() && wanted.is_object()) << run.output;
    const MangleChecks checks = checksOf(c.script);
    std::set<std::string> keys;
    for (const json* state : {&before, &after, &wanted})
        for (const auto& [key, value] : state->items()) keys.insert(key);
    for (const std::string& key : keys) {
        if (std::find(checks.saves.begin(), checks.saves.end(), key) != checks.saves.end()) continue;
        const std::string now = valueAt(after, key), then = valueAt(before, key);
        EXPECT_TRUE(now == then || now == valueAt(wanted, key) || (then == "(none)" && isDefault(now)))
            << "the stored " << key << " is " << now << ", neither " << valueAt(before, key)
            << " as before the mangled replies nor " << valueAt(wanted, key) << " as good replies leave it";
    }
}

std::vector<Case> everyCase() {
    std::vector<Case> cases;
    for (const char* script : scripts)
        for (const Kind& kind : kinds) cases.push_back({script, kind});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.script + "_" + info.param.kind.option;
    name = name.substr(0, name.find(":^"));  // the pattern is no part of the name
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MangledReplies, ::testing::ValuesIn(everyCase()), caseName);

}  // namespace
