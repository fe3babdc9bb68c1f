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
    // The user reply too: one without "userBelongToMainTeam" is a failed load, never a user
    // without a team.
    {"drop-keys", false},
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

// A reply that never comes is waited for as long as the app's own time-out, 15 s for a GET, in
// real time: a run shortens it to this, well above what a loopback reply takes on a loaded machine.
constexpr const char* kNeverTimeout = "2";

// The simulator's arguments for replies mangled as `kind`.
std::string mangleArguments(const std::string& kind) {
    std::string arguments = "--mangle '" + kind + "'";
    if (kind.rfind("never", 0) == 0) arguments += std::string(" --request-timeout ") + kNeverTimeout;
    return arguments;
}

// The kind of a --mangle option, without its pattern.
std::string mangleKind(const std::string& option) { return option.substr(0, option.find(':')); }

// A scratch folder per test, and the simulator run with the limits above on the given arguments.
template <class Param>
class SimulatorRuns : public ::testing::TestWithParam<Param> {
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

    SimRun run(const std::string& arguments) const {
        const std::string command = "timeout -k 10 " + std::to_string(kOuterLimit) + " '" + KIVORA_SIM_PROGRAM + "' " +
                                    arguments + " --time-limit " + std::to_string(kTimeLimit) + " --settle-limit " +
                                    std::to_string(kSettleLimit) + " 2>&1";
        SimRun result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.exited = WIFEXITED(status);
        result.code = result.exited ? WEXITSTATUS(status) : -1;
        return result;
    }

    fs::path dir;
};

class MangledReplies : public SimulatorRuns<Case> {
protected:
    SimRun simulate(const std::string& name, const std::string& extra) const {
        return run("--script '" + scriptsDir + GetParam().script + ".txt' --shots '" + (dir / name).string() +
                   "' --stored-state '" + (dir / (name + ".json")).string() + "' " + extra);
    }

    json stored(const std::string& name) const {
        std::ifstream in(dir / (name + ".json"), std::ios::binary);
        return json::parse(in, nullptr, false);
    }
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

// The shots a run reported as silent failures, and its lines that say so.
std::vector<std::string> silentShots(const std::string& output, std::string& lines) {
    std::vector<std::string> shots;
    std::istringstream in(output);
    const std::string mark = "    SILENT FAILURE: shot ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(mark, 0) != 0) continue;
        const std::string rest = line.substr(mark.size());
        shots.push_back(rest.substr(0, rest.find(' ')));
        lines += line + "\n";
    }
    std::sort(shots.begin(), shots.end());
    return shots;
}

TEST_P(MangledReplies, TheRunEndsInTimeTellsEveryFailedLoadAndStoresNothingWrong) {
    const Case& c = GetParam();

    const SimRun good = simulate("good", "");
    ASSERT_EQ(good.code, Simulator::kPassed) << "the script fails on good replies\n" << good.output;

    const SimRun run = simulate("mangled", mangleArguments(c.kind.option));
    ASSERT_TRUE(run.exited) << "the simulator was killed by a signal\n" << run.output;
    ASSERT_NE(run.code, 124) << "the simulator did not end within " << kOuterLimit << " s\n" << run.output;
    EXPECT_NE(run.code, Simulator::kTimedOut) << run.output;
    // Passed, or a step failed on what the replies left on the screen; a silent failure only at
    // a shot the table knows (the run stops at a failed step, so it may not reach them all).
    EXPECT_TRUE(run.code == Simulator::kPassed || run.code == Simulator::kStepFailed ||
                run.code == Simulator::kSilentFailure)
        << run.output;
    std::string lines;
    const std::vector<std::string> known = checksOf(c.script).known[mangleKind(c.kind.option)];
    for (const std::string& shot : silentShots(run.output, lines))
        EXPECT_NE(std::find(known.begin(), known.end(), shot), known.end())
            << "shot " << shot << " is a silent failure the table does not know\n"
            << lines;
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

// Every script under each kind of reply that fails a load, played to its end (a step that fails on
// what the failed loads left is passed over, so the screens after it are still reached): the run
// ends by itself, and no shot after a failed load shows one of the script's empty texts without a
// failure text. The shots a "known" row of the table names are silent failures of screens whose
// mend is under way: they must still show as such, so a mended one has its row removed.
const char* const failedLoadKinds[] = {"html-500", "not-json", "empty", "wrong-types", "never"};

struct ScriptUnder {
    std::string script;
    std::string kind;
};

void PrintTo(const ScriptUnder& c, std::ostream* os) { *os << c.script << " with " << c.kind; }

class MangledRepliesOnEveryScript : public SimulatorRuns<ScriptUnder> {};

TEST_P(MangledRepliesOnEveryScript, NoScreenShowsAFailedLoadAsEmpty) {
    const ScriptUnder& c = GetParam();
    const SimRun run = this->run("--script '" + scriptsDir + c.script + ".txt' --shots '" + (dir / "shots").string() +
                                 "' --keep-going " + mangleArguments(c.kind));
    ASSERT_TRUE(run.exited) << "the simulator was killed by a signal\n" << run.output;
    ASSERT_NE(run.code, 124) << "the simulator did not end within " << kOuterLimit << " s\n" << run.output;
    EXPECT_NE(run.code, Simulator::kTimedOut) << run.output;
    EXPECT_TRUE(run.code == Simulator::kPassed || run.code == Simulator::kStepFailed ||
                run.code == Simulator::kSilentFailure)
        << run.output;
    EXPECT_EQ(run.output.find("did not settle"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("mangled 0 replies"), std::string::npos) << "nothing was mangled\n" << run.output;
    EXPECT_NE(run.output.find("mangled "), std::string::npos) << run.output;

    std::string lines;
    const std::vector<std::string> silent = silentShots(run.output, lines);
    std::vector<std::string> known = checksOf(c.script).known[c.kind];
    std::sort(known.begin(), known.end());
    EXPECT_EQ(silent, known) << "the silent failures are not the known ones (" << c.script << " | known | "
                             << c.kind << " | SHOT ... in " << kMangleChecksFile << ")\n"
                             << lines;
}

std::vector<ScriptUnder> everyScriptUnderFailedLoads() {
    static const std::vector<std::string> scripts = {
#include "SimScripts.inc"
    };
    std::vector<ScriptUnder> cases;
    for (const std::string& file : scripts)
        for (const char* kind : failedLoadKinds) cases.push_back({fs::path(file).stem().string(), kind});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FailedLoads, MangledRepliesOnEveryScript, ::testing::ValuesIn(everyScriptUnderFailedLoads()),
                         [](const ::testing::TestParamInfo<ScriptUnder>& info) {
                             std::string name = info.param.script + "_" + info.param.kind;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A used sandbox: a run on good replies signs in and stores the user with his main team; a second
// start on the same sandbox gets the user reply mangled. A reply with nulls or keys left out is
// read over the stored user, or is a failed load when it leaves out the main team: either way the
// user record, its main team included, stays as stored.
class MangledRepliesOnAUsedSandbox : public SimulatorRuns<const char*> {
protected:
    // The simulator on the sandbox the runs share.
    SimRun simulate(const std::string& extra) const {
        return run("--home '" + (dir / "home").string() + "' --shots '" + (dir / "shots").string() + "' " + extra);
    }
};

TEST_P(MangledRepliesOnAUsedSandbox, TheStoredUserAndHisMainTeamStayAsStored) {
    const fs::path script = dir / "sign-in.txt";
    std::ofstream(script) << "user 13800138001 qiuchang88\n"
                          << "scroll right\nscroll right\nscroll right\nscroll right\nscroll right\n"
                          << "tap 开始凯沃\nwait 1\n";
    const SimRun good = simulate("--script '" + script.string() + "'");
    ASSERT_EQ(good.code, Simulator::kPassed) << good.output;

    const fs::path stateFile = dir / "stored.json";
    const SimRun mangled =
        simulate("--stored-state '" + stateFile.string() + "' --mangle '" + GetParam() + ":^api/v1/users/'");
    ASSERT_EQ(mangled.code, Simulator::kPassed) << mangled.output;
    EXPECT_EQ(mangled.output.find("mangled 0 replies"), std::string::npos) << "nothing was mangled\n" << mangled.output;
    std::ifstream in(stateFile, std::ios::binary);
    const json state = json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object() && state["before"].is_object() && state["after"].is_object()) << mangled.output;
    const json& before = state["before"];
    const json& after = state["after"];
    const std::string team = "user.teamUserBelongToMainTeamInstance.";
    ASSERT_EQ(valueAt(before, team + "teamId"), "1") << "the sandbox holds no main team\n" << before.dump(1);
    ASSERT_NE(valueAt(before, team + "teamName"), "(none)") << before.dump(1);
    std::set<std::string> keys;
    for (const json* s : {&before, &after})
        for (const auto& [key, value] : s->items())
            if (key.rfind("user.", 0) == 0) keys.insert(key);
    for (const std::string& key : keys)
        EXPECT_EQ(valueAt(after, key), valueAt(before, key)) << "the stored " << key << " changed";
}

INSTANTIATE_TEST_SUITE_P(UserReply, MangledRepliesOnAUsedSandbox, ::testing::Values("null-values", "drop-keys"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
