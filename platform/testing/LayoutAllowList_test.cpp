#include "testing/LayoutAllowList.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

using Kind = LayoutFinding::Kind;

const char* const reviewed =
    "# shot | view | kind | \"text\" | reason\n"
    "\n"
    "score/03-final-score | ui::Label | cut | \"0\" | pending: issue 65 item 1\n"
    "home/* | KivoraPageDots | off-screen | \"\" | pending: issue 65 item 9\n"
    "team/05-roster | ui::Label | overlap | \"管理员 / *\" | the row's geometry\n"
    "team/06-attendance | ui::Button.title | low-contrast | \"say \"hi\"\" | quotes inside the text\n";

TEST(LayoutAllowListTest, AllowsByShotViewKindAndTextWhateverTheFrame) {
    LayoutAllowList list;
    std::string error;
    ASSERT_TRUE(list.parse(reviewed, error)) << error;
    ASSERT_EQ(list.entries().size(), 4u);
    EXPECT_EQ(list.entries()[3].text, "say \"hi\"");
    EXPECT_EQ(list.entries()[0].line, 3);

    const struct {
        const char* shot;
        LayoutFinding finding;
        int allowedBy;  // the entry's line, 0 for none
    } cases[] = {
        {"score/03-final-score", {Kind::Cut, "ui::Label", "0", {10, 20, 30, 40}, ""}, 3},
        {"score/03-final-score", {Kind::Cut, "ui::Label", "0", {12, 21, 31, 40}, ""}, 3},  // moved a little
        {"score/03-final-score", {Kind::Cut, "ui::Label", "1", {10, 20, 30, 40}, ""}, 0},
        {"score/03-final-score", {Kind::Overlap, "ui::Label", "0", {10, 20, 30, 40}, ""}, 0},
        {"score/03-final-score", {Kind::Cut, "KivoraLabel", "0", {10, 20, 30, 40}, ""}, 0},
        {"score/04-three-to-one", {Kind::Cut, "ui::Label", "0", {10, 20, 30, 40}, ""}, 0},
        {"home/02-home", {Kind::OffScreen, "KivoraPageDots", "", {}, ""}, 4},
        {"homework/02", {Kind::OffScreen, "KivoraPageDots", "", {}, ""}, 0},
        {"team/05-roster", {Kind::Overlap, "ui::Label", "管理员 / 王浩然", {}, ""}, 5},
        {"team/05-roster", {Kind::Overlap, "ui::Label", "王浩然 / 管理员", {}, ""}, 0},
        {"team/06-attendance", {Kind::LowContrast, "ui::Button.title", "say \"hi\"", {}, ""}, 6},
    };
    for (const auto& c : cases) {
        const auto* entry = list.allow(c.shot, c.finding);
        EXPECT_EQ(entry ? entry->line : 0, c.allowedBy) << c.shot << " " << c.finding.describe();
    }
}

TEST(LayoutAllowListTest, AnEntryNothingMatchedIsListedAsUnusedForItsOwnScriptOnly) {
    LayoutAllowList list;
    std::string error;
    ASSERT_TRUE(list.parse(reviewed, error)) << error;
    list.allow("score/03-final-score", {Kind::Cut, "ui::Label", "0", {}, ""});
    EXPECT_TRUE(list.unused("score").empty());
    const auto team = list.unused("team");
    ASSERT_EQ(team.size(), 2u);
    EXPECT_EQ(team[0].line, 5);
    EXPECT_TRUE(list.unused("sco").empty());
}

TEST(LayoutAllowListTest, APictureCheckedAloneFailsOnlyTheEntriesThatNameIt) {
    LayoutAllowList list;
    std::string error;
    ASSERT_TRUE(list.parse("widget/row | ui::Label | cut | \"0\" | the row's own\n"
                           "widget/row | ui::Label | overlap | \"a / b\" | the row's own\n"
                           "widget/* | ui::ImageView | scaled-up | \"48x48px\" | every placeholder\n"
                           "widget/other | ui::Label | cut | \"0\" | another picture's\n",
                           error))
        << error;
    const std::vector<LayoutFinding> findings = {{Kind::Cut, "ui::Label", "0", {}, ""}};
    // The overlap entry names the row and matched nothing there; the starred and the other
    // picture's entries are not the row's to answer for.
    const auto stale = list.unusedFor("widget/row", findings);
    ASSERT_EQ(stale.size(), 1u);
    EXPECT_EQ(stale[0].line, 2);
    EXPECT_EQ(list.unusedFor("widget/row", {findings[0], {Kind::Overlap, "ui::Label", "a / b", {}, ""}}).size(), 0u);
    // The tree's own list reads.
    LayoutAllowList::tree(error);
    EXPECT_EQ(error, "");
}

TEST(LayoutAllowListTest, ALineThatDoesNotReadIsRefusedWithItsNumber) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a | b | cut | text without quotes | why\n", "line 1: wants SHOT | VIEW | KIND | \"TEXT\" | REASON"},
        {"# fine\na | b | cut | \"x\"\n", "line 2: wants"},
        {"a | b | cut | \"x\" | \n", "line 1: wants"},
        {"a | b | squashed | \"x\" | why\n", "line 1: no kind of finding \"squashed\""},
    };
    for (const auto& c : cases) {
        LayoutAllowList list;
        std::string error;
        EXPECT_FALSE(list.parse(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
    LayoutAllowList list;
    std::string error;
    EXPECT_FALSE(list.load("/nonexistent/layout-allowed.txt", error));
    EXPECT_EQ(error, "cannot read /nonexistent/layout-allowed.txt");
}

TEST(LayoutAllowListTest, AStarStandsForAnyRunOfCharacters) {
    const struct {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"", "", true},          {"*", "", true},         {"*", "任何", true},      {"a*c", "abbbc", true},
        {"a*c", "abbb", false},  {"*03*", "score/03-x", true}, {"a", "ab", false}, {"a*b*c", "aXbYbZc", true},
        {"12*km", "12204km", true}, {"12*km", "12204m", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayoutAllowList::matches(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

}  // namespace
}  // namespace uitest
