#include "MangleChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(MangleChecks, TakesTheRowsOfItsScript) {
    const std::string text =
        "# a table\n"
        "team | failure | 加载失败 | 服务器忙，请稍后再试\n"
        "\n"
        "schedule | empty | 没有日程，快去创建吧\n"
        "team | empty | 加入/创建球队\n"
        "team | failure | 请求失败 a|b\n"
        "team | saves | user.userHeight | isCaptain\n";
    MangleChecks checks;
    std::string error;
    ASSERT_TRUE(checks.parse(text, "team", error)) << error;
    EXPECT_EQ(checks.failure, (std::vector<std::string>{"加载失败", "服务器忙，请稍后再试", "请求失败 a|b"}));
    EXPECT_EQ(checks.empty, (std::vector<std::string>{"加入/创建球队"}));
    EXPECT_EQ(checks.saves, (std::vector<std::string>{"user.userHeight", "isCaptain"}));
    MangleChecks none;
    ASSERT_TRUE(none.parse(text, "feed", error)) << error;
    EXPECT_TRUE(none.failure.empty() && none.empty.empty() && none.saves.empty());
}

TEST(MangleChecks, RefusesARowItCannotUseWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"team | failure", "line 1: a row is SCRIPT | failure, empty or saves | TEXT"},
        {"# fine\nteam | empty |  | 空", "line 2: a row is SCRIPT"},
        {"team | shown | 加载失败", "line 1: \"shown\" is none of failure, empty or saves"},
    };
    for (const auto& [text, expected] : cases) {
        MangleChecks checks;
        std::string error;
        EXPECT_FALSE(checks.parse(text, "other", error)) << text;
        EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " gave: " << error;
    }
}

TEST(MangleChecks, TheReviewedTableReadsAndNamesEveryScriptTheSuitePlays) {
    for (const char* script : {"sign-in", "team", "schedule", "feed", "profile", "finance"}) {
        MangleChecks checks;
        std::string error;
        ASSERT_TRUE(checks.load(kMangleChecksFile, script, error)) << error;
        EXPECT_FALSE(checks.failure.empty()) << script;
    }
    MangleChecks checks;
    std::string error;
    EXPECT_FALSE(checks.load("/no/such/table.txt", "team", error));
    EXPECT_EQ(error, "cannot read /no/such/table.txt");
}

}  // namespace
