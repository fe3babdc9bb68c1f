/*
 * Tests the table reader on small texts, then holds the real table against the bundled scripts.
 * That last test joins three parsers: MangleChecks for the rows, parseScript for the shots a
 * script takes, and ReplyMangler for the names of the kinds. A shot renamed in a script but not in
 * the table therefore fails here.
 */
#include "MangleChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ReplyMangler.h"
#include "Script.h"

namespace {

TEST(MangleChecks, TakesTheRowsOfItsScript) {
    // Mixes a comment, a blank line and rows of other scripts between those of team. Its failure
    // texts come from two rows and must join in table order; "a|b" must stay whole.
    const std::string text =
        "# a table\n"
        "team | failure | 加载失败 | 服务器忙，请稍后再试\n"
        "\n"
        "schedule | empty | 没有日程，快去创建吧\n"
        "team | empty | 加入/创建球队\n"
        "team | failure | 请求失败 a|b\n"
        "team | saves | user.userHeight | isCaptain\n"
        "team | known | html-500 | 02-captain-menu | 05-roster\n"
        "feed | known | never | 01-square\n"
        "team | known | never | 01-team-page\n";
    MangleChecks checks;
    std::string error;
    ASSERT_TRUE(checks.parse(text, "team", error)) << error;
    EXPECT_EQ(checks.failure, (std::vector<std::string>{"加载失败", "服务器忙，请稍后再试", "请求失败 a|b"}));
    EXPECT_EQ(checks.empty, (std::vector<std::string>{"加入/创建球队"}));
    EXPECT_EQ(checks.saves, (std::vector<std::string>{"user.userHeight", "isCaptain"}));
    EXPECT_EQ(checks.known, (std::map<std::string, std::vector<std::string>>{
                                {"html-500", {"02-captain-menu", "05-roster"}}, {"never", {"01-team-page"}}}));
    MangleChecks none;
    ASSERT_TRUE(none.parse(text, "profile", error)) << error;
    EXPECT_TRUE(none.failure.empty() && none.empty.empty() && none.saves.empty() && none.known.empty());
}

TEST(MangleChecks, RefusesARowItCannotUseWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"team | failure", "line 1: a row is SCRIPT | failure, empty or saves | TEXT"},
        {"# fine\nteam | empty |  | 空", "line 2: a row is SCRIPT"},
        {"team | shown | 加载失败", "line 1: \"shown\" is none of failure, empty, saves or known"},
        {"team | known | never", "line 1: a row is SCRIPT | known | KIND | SHOT"},
    };
    for (const auto& [text, expected] : cases) {
        MangleChecks checks;
        std::string error;
        // None of the rows belongs to this script, yet each must be refused.
        EXPECT_FALSE(checks.parse(text, "other", error)) << text;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " gave: " << error;
    }
}

// Every bundled script has its failure texts, and a known silent failure names a shot the
// script takes, under a kind of mangled reply.
TEST(MangleChecks, TheReviewedTableReadsAndNamesEveryScript) {
    static const std::vector<std::string> scripts = {
#include "SimScripts.inc"
    };
    ASSERT_FALSE(scripts.empty());
    for (const std::string& file : scripts) {
        // The table names a script by its file name without folder and extension, as "team" for
        // team.txt.
        const std::string script = std::filesystem::path(file).stem().string();
        MangleChecks checks;
        std::string error;
        ASSERT_TRUE(checks.load(kMangleChecksFile, script, error)) << error;
        EXPECT_FALSE(checks.failure.empty()) << script << " has no failure row";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<Step> steps;
        ASSERT_TRUE(parseScript(text.str(), steps, error)) << file << ": " << error;
        // Gathered from the parsed steps, so a shot counts as taken when the script has a step for
        // it, without a run of the simulator.
        std::set<std::string> shots;
        for (const Step& step : steps)
            if (step.kind == Step::Kind::Shot) shots.insert(step.args[0]);
        for (const auto& [kind, named] : checks.known) {
            EXPECT_TRUE(ReplyMangler::parse(kind, 1, error)) << script << " | known | " << kind << ": " << error;
            for (const std::string& shot : named)
                EXPECT_TRUE(shots.count(shot)) << script << " | known | " << kind << ": no shot " << shot;
        }
    }
    MangleChecks checks;
    std::string error;
    EXPECT_FALSE(checks.load("/no/such/table.txt", "team", error));
    EXPECT_EQ(error, "cannot read /no/such/table.txt");
}

}  // namespace
