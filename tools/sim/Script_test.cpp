/*
 * Feeds script text to parseScript and compares what comes back: the steps' kinds, arguments,
 * numbers and lines, or the start of the error. Steps are only read here, so no app, server or
 * screen takes part. isSetupStep and installedSchemes are then applied to steps that were parsed.
 * An ASSERT guards the parse and the step count before steps are indexed, since it ends the test
 * where an EXPECT would go on into a vector that may be too short.
 */
#include "Script.h"

#include <gtest/gtest.h>

namespace {

// Fourteen lines give twelve steps, as the opening comment and the blank line yield none. The text
// mixes what the parser must tell apart: a comment after a text, an optional number, a "#" within
// a word and words parted by several spaces.
TEST(Script, ReadsEachKindOfStep) {
    const std::string text =
        "# a tour\n"
        "user 13800138001 qiuchang88\n"
        "\n"
        "tap 开始 凯沃   # the start button\n"
        "tap-image icon_main_notice\n"
        "type 13800138001\n"
        "scroll down\n"
        "scroll left 120.5\n"
        "wait 1.5\n"
        "tab 2\n"
        "shot 01-home\n"
        "tap No.#1\n"
        "open 消息\n"
        "open  TeamViewController   teamID=7 sourceVC=1\n";
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(parseScript(text, steps, error)) << error;
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[0].kind, Step::Kind::User);
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"13800138001", "qiuchang88"}));
    EXPECT_EQ(steps[0].line, 2);
    // A text keeps its inner spaces; the comment after it goes.
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"开始 凯沃"}));
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(steps[2].kind, Step::Kind::TapImage);
    EXPECT_EQ(steps[3].kind, Step::Kind::Type);
    EXPECT_EQ(steps[4].kind, Step::Kind::Scroll);
    EXPECT_EQ(steps[4].number, 0);  // the screen decides
    EXPECT_DOUBLE_EQ(steps[5].number, 120.5);
    EXPECT_DOUBLE_EQ(steps[6].number, 1.5);
    EXPECT_EQ(steps[7].args[0], "2");
    EXPECT_EQ(steps[8].args[0], "01-home");
    // "#" inside a word is part of the text.
    EXPECT_EQ(steps[9].args[0], "No.#1");
    EXPECT_EQ(steps[10].kind, Step::Kind::Open);
    EXPECT_EQ(steps[10].args, (std::vector<std::string>{"消息"}));
    // A screen's class name, then its entry values, one word each.
    EXPECT_EQ(steps[11].args, (std::vector<std::string>{"TeamViewController", "teamID=7", "sourceVC=1"}));
    EXPECT_TRUE(isSetupStep(steps[0]));
    EXPECT_FALSE(isSetupStep(steps[1]));
}

TEST(Script, APhotoNamesABundledPicture) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(parseScript("photo bg_pitch_withbg.jpg\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Photo);
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"bg_pitch_withbg.jpg"}));
    // A photo without a name is an error rather than a step with no arguments. Only the return
    // value is checked, as `steps` and `error` are reused from the parse above.
    EXPECT_FALSE(parseScript("photo\n", steps, error));
}

TEST(Script, AScrollMayStartOnAText) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(parseScript("scroll left from 三\nscroll right 150 from 四\n", steps, error)) << error;
    ASSERT_EQ(steps.size(), 2u);
    // The word "from" stays in the arguments between the direction and the start text; `number` is
    // 0 because no points were given.
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"left", "from", "三"}));
    EXPECT_EQ(steps[0].number, 0);
    EXPECT_DOUBLE_EQ(steps[1].number, 150);
    EXPECT_EQ(steps[1].args.back(), "四");
}

TEST(Script, APressOrADragNamesItsPlacesAroundTo) {
    // Each case pairs a step with its places: one for a finger held still, two for a start and an
    // end. The spaces around "to" belong to neither, so "46,395   to   王浩然" gives "46,395" and
    // "王浩然", while the "to" inside Toronto or tonight splits nothing.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"press 陈志远", {"陈志远"}},
        {"press 开始 凯沃 to 140,395", {"开始 凯沃", "140,395"}},
        {"press 46,395   to   王浩然", {"46,395", "王浩然"}},
        {"drag 140,395 to 150.5,380", {"140,395", "150.5,380"}},
        // Only the last " to " splits: a text may hold the word.
        {"drag 去 to 客场 to 1,2", {"去 to 客场", "1,2"}},
        {"drag Toronto to tonight", {"Toronto", "tonight"}},
    };
    for (const auto& [text, places] : cases) {
        std::vector<Step> steps;
        std::string error;
        ASSERT_TRUE(parseScript(text, steps, error)) << text << ": " << error;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].kind, text[0] == 'p' ? Step::Kind::Press : Step::Kind::Drag) << text;
        EXPECT_EQ(steps[0].args, places) << text;
    }
}

TEST(Script, APickNamesItsRowWheelAndPickerWithDefaults) {
    // The arguments come in the fixed order row, wheel, picker, whatever was written: "pick 0 on
    // 2" leaves the wheel out and gives 0, 0, 2. Wheels count from 0 but pickers from 1, so the
    // defaults are "0" and "1".
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"pick 3", {"3", "0", "1"}},
        {"pick 3 1", {"3", "1", "1"}},
        {"pick 0 on 2", {"0", "0", "2"}},
        {"pick 15 2 on 3", {"15", "2", "3"}},
    };
    for (const auto& [text, args] : cases) {
        std::vector<Step> steps;
        std::string error;
        ASSERT_TRUE(parseScript(text, steps, error)) << text << ": " << error;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].kind, Step::Kind::Pick) << text;
        EXPECT_EQ(steps[0].args, args) << text;
    }
}

TEST(Script, RefusesWhatItCannotRunWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", "line 1: unknown step \"jump\""},
        {"wait\n", "line 1: wait wants seconds"},
        {"wait soon", "line 1: wait wants seconds"},
        {"wait -1", "line 1: wait wants seconds"},
        {"wait nan", "line 1: wait wants seconds"},
        {"# fine\nscroll sideways", "line 2: scroll goes down, up, left or right"},
        {"scroll down 0", "line 1: scroll points must be above 0"},
        {"scroll", "line 1: scroll wants a direction"},
        {"scroll left 100 三", "line 1: scroll wants a direction"},
        {"scroll left from", "line 1: scroll from wants the text to start on"},
        {"scroll left 1 2 from 三", "line 1: scroll wants a direction"},
        {"scroll left nope from 三", "line 1: scroll points must be above 0"},
        {"tap", "line 1: this step wants a text"},
        {"press", "line 1: press wants a place"},
        {"press to 1,2", "line 1: press wants a place"},
        {"press 陈志远 to", "line 1: press wants a place"},
        {"drag 1,2", "line 1: drag wants a place to start and one to end"},
        {"drag to 1,2", "line 1: drag wants a place to start and one to end"},
        {"drag", "line 1: drag wants a place to start and one to end"},
        {"pick", "line 1: pick wants a row"},
        {"pick 1 2 3", "line 1: pick wants a row"},
        {"pick on 2", "line 1: pick wants a row"},
        {"pick -1", "line 1: a picker's row is a whole number from 0"},
        {"pick three", "line 1: a picker's row is a whole number from 0"},
        {"pick 99999999999", "line 1: a picker's row is a whole number from 0"},
        {"pick 3 x", "line 1: a picker's wheel is a whole number from 0"},
        {"pick 3 on 0", "line 1: pickers are counted from 1"},
        {"pick 3 on", "line 1: a picker's wheel is a whole number from 0"},
        {"user 13800138001", "line 1: user wants a phone number and a password"},
        {"shot", "line 1: shot wants a name"},
        {"open 设置", "line 1: no screen \"设置\" in the simulator's table"},
        {"open", "line 1: open wants a screen's class name"},
        {"open 消息 userId=1", "line 1: 消息 takes no values"},
        {"open TeamViewController teamID=abc", "line 1: teamID wants an id (a whole number above 0), not \"abc\""},
        {"open TeamViewController team=7", "line 1: TeamViewController takes no value \"team\""},
        {"shot ../../etc/x", "line 1: a shot's name is a plain file name"},
        {"shot ..", "line 1: a shot's name is a plain file name"},
        {"location 39.9", "line 1: location wants LAT,LON in degrees"},
        {"location 91,116.4", "line 1: location wants LAT,LON in degrees"},
        {"location 39.9, 116.4", "line 1: location wants LAT,LON in degrees"},
        {"now 2026-12-17", "line 1: now wants a date and time, yyyy-MM-dd HH:mm"},
        {"now tomorrow 19:00", "line 1: now wants a date and time, yyyy-MM-dd HH:mm"},
        {"installed", "line 1: installed wants URL schemes"},
        {"installed weixin mqq", "line 1: installed wants URL schemes"},
        {"installed weixin,,mqq", "line 1: installed wants URL schemes"},
        {"installed weixin,", "line 1: installed wants URL schemes"},
        {"installed 9app", "line 1: installed wants URL schemes"},
        {"installed wei/xin", "line 1: installed wants URL schemes"},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(parseScript(text, steps, error)) << text;
        // rfind from position 0 can match only at the start, so this is a prefix test: the parser
        // may add detail after the expected words, but the line number and the reason must come
        // first. Rewording an error in the parser means changing its case here.
        EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " gave: " << error;
    }
}

TEST(Script, ALocationIsASetupStepBesideTheUser) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(parseScript("location 39.93,116.47\nuser 13800138001 qiuchang88\ntap 开始凯沃", steps, error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Location);
    // Latitude and longitude stay one argument; the parser checks the pair but does not split it.
    EXPECT_EQ(steps[0].args, std::vector<std::string>{"39.93,116.47"});
    EXPECT_TRUE(isSetupStep(steps[0]));
    EXPECT_TRUE(isSetupStep(steps[1]));
    EXPECT_FALSE(isSetupStep(steps[2]));
}

// Later in a script they act on the running app: another member takes the phone, the phone
// moves, the day moves on.
TEST(Script, UserLocationAndNowMayComeAfterOtherSteps) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(parseScript("tap 开始凯沃\nuser 13800138003 qiuchang88\nlocation 39.93,116.47\nnow 2026-12-17 21:30",
                            steps, error))
        << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].kind, Step::Kind::User);
    EXPECT_EQ(steps[2].kind, Step::Kind::Location);
    EXPECT_EQ(steps[3].kind, Step::Kind::Now);
    // Date and time are two words in the script but one argument of the step.
    EXPECT_EQ(steps[3].args, std::vector<std::string>{"2026-12-17 21:30"});
}

// The share sheets offer only the platforms whose app is installed, so a script says which are.
TEST(Script, TheInstalledAppsAreASetupStep) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(parseScript("installed weixin,mqq\nuser 13800138001 qiuchang88\ninstalled none", steps, error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, Step::Kind::Installed);
    EXPECT_TRUE(isSetupStep(steps[0]));
    EXPECT_EQ(installedSchemes(steps[0].args[0]), (std::vector<std::string>{"weixin", "mqq"}));
    // The result holds an empty list, which differs from no result: "none" is a valid list without
    // apps, and a nullopt would fail this comparison.
    EXPECT_EQ(installedSchemes(steps[2].args[0]), std::vector<std::string>{});
}

TEST(Script, AnEmptyOrCommentOnlyScriptHasNoSteps) {
    // The last text also has an indented comment and a "\r\n" ending, so neither leading spaces
    // nor the carriage return may turn into a step.
    for (const char* text : {"", "\n\n", "# nothing\n   # at all\r\n"}) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_TRUE(parseScript(text, steps, error)) << error;
        EXPECT_TRUE(steps.empty());
    }
}

}  // namespace
