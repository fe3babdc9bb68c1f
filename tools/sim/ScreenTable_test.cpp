/*
 * Builds screens from script words through the simulator's screen table and reads the finished
 * objects back. One test makes a screen from every row with no values at all; others give values
 * and compare the fields they landed in; the last feeds unusable words to both check and make and
 * compares their reasons. Typed access goes through open, which reports a failure but still
 * returns, so each caller asserts the pointer before using it.
 */
#include "ScreenTable.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <typeinfo>

#include "base/Calendar.h"
#include "base/WallClock.h"
#include "kivora/account/MineViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/match/KivoraDateChooseViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/TeamViewController.h"
#include "testing/UIFixture.h"

namespace {

// typeid on a reference to a polymorphic class gives the object's dynamic type, so this names the
// class a factory really made and not ui::ViewController.
std::string classOf(const ui::ViewController& screen) {
    int status = 0;
    // The demangler hands back a malloc'ed buffer, hence std::free as the deleter. When it fails,
    // the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(screen).name();
}

// The cast gives null both when make refused the words and when the row made some other class.
// EXPECT is used because gtest's ASSERT macros need a function that returns void.
template <class T>
std::shared_ptr<T> open(const std::vector<std::string>& words) {
    std::string error;
    auto screen = ScreenTable::make(words, error);
    EXPECT_TRUE(error.empty()) << error;
    auto typed = std::dynamic_pointer_cast<T>(screen);
    EXPECT_NE(typed, nullptr) << words[0];
    return typed;
}

class ScreenTableTest : public uitest::UIFixture {};

TEST_F(ScreenTableTest, EveryRowMakesTheClassItNamesAndNamesEachValueOnce) {
    std::set<std::string> names;
    for (const auto& row : ScreenTable::rows()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " has two rows";
        std::set<std::string> keys;
        for (const auto& entry : row.entries) EXPECT_TRUE(keys.insert(entry.key).second) << row.name << " " << entry.key;
        std::string error;
        // Only the class name is given, so each row's factory must cope with an empty set of
        // values.
        const auto screen = ScreenTable::make({row.name}, error);
        ASSERT_NE(screen, nullptr) << row.name << ": " << error;
        EXPECT_EQ(classOf(*screen), row.name);
    }
    // The script's open step compares its first word with this one before it asks the table, so a
    // row of the same name could not be reached from a script.
    EXPECT_FALSE(names.contains(ScreenTable::kMessageCentre));
}

TEST_F(ScreenTableTest, TheDateChooserTakesItsTimeAsOneWord) {
    using C = KivoraDateChooseViewController;
    // The "T" joins date and time because a script's open step is split at spaces; a space there
    // would make the time a separate word without a key.
    auto chooser = open<C>({"KivoraDateChooseViewController", "selectedTime=2016-03-05T19:00",
                            "notificationName=signUpEndTimeChanged"});
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->notificationName(), "signUpEndTimeChanged");
    EXPECT_EQ(chooser->presentDate(), base::Calendar().date(2016, 3, 5, 19, 0));
    EXPECT_EQ(chooser->presentTime(), "19:00");
    // The game form's name by default; a time that does not read opens on now.
    chooser = open<C>({"KivoraDateChooseViewController", "selectedTime=soon"});
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->notificationName(), "choosedTimeChanged");
    // The two clock readings are taken at different moments, so they are compared with an hour's
    // slack and not for equality.
    EXPECT_LT(std::chrono::abs(chooser->presentDate() - base::now()), std::chrono::hours(1));
}

TEST_F(ScreenTableTest, EntryValuesLandOnTheScreenAsItsOwnerSetsThem) {
    // An id kept as text, a number, a text that holds "=".
    auto team = open<TeamViewController>({"TeamViewController", "teamID=7", "sourceVC=1", "isfromeMessage=a=b"});
    ASSERT_TRUE(team);
    EXPECT_EQ(team->teamID, "7");
    EXPECT_EQ(team->sourceVC, 1);
    EXPECT_EQ(team->isfromeMessage, "a=b");

    // Constructor arguments, given and left out.
    auto finance = open<KivoraTeamFinanceViewController>({"KivoraTeamFinanceViewController", "teamId=9000000000", "isCaptainOrAdmin=1"});
    ASSERT_TRUE(finance);
    EXPECT_EQ(finance->teamId, 9000000000);
    EXPECT_TRUE(finance->isCaptainOrAdmin);
    auto bare = open<KivoraTeamFinanceViewController>({"KivoraTeamFinanceViewController"});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->teamId, 0);
    EXPECT_FALSE(bare->isCaptainOrAdmin);
    auto roster = open<KivoraNewPlayerListViewController>({"KivoraNewPlayerListViewController", "tableType=2", "teamID=1"});
    ASSERT_TRUE(roster);
    EXPECT_EQ(roster->tableType, 2);
    EXPECT_EQ(roster->teamID, 1);

    // A pushed player's page is not the tab's root unless asked.
    auto player = open<PlayerViewController>({"PlayerViewController", "userID=1002"});
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->isSub);
    EXPECT_EQ(player->userID, "1002");
    auto root = open<PlayerViewController>({"PlayerViewController", "isSub=false"});
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->isSub);

    // Records made from their ids.
    auto hub = open<DressesViewController>({"DressesViewController", "matchId=501", "dressRoomType=1"});
    // The nested record is tested along with the screen, so the reads below cannot go through a
    // null pointer.
    ASSERT_TRUE(hub && hub->match);
    EXPECT_EQ(hub->match->matchId, 501);
    EXPECT_EQ(hub->dressRoomType, 1);
    auto editor = open<MineViewController>({"MineViewController", "usersId=1001"});
    ASSERT_TRUE(editor && editor->mUser && editor->mUser->data);
    EXPECT_EQ(editor->mUser->data->usersId, 1001);

    // A value set through the screen's own setter.
    auto about = open<AboutViewContrller>({"AboutViewContrller", "titleStr=关于我们", "openUrl=http://127.0.0.1/about/"});
    ASSERT_TRUE(about);
    EXPECT_EQ(about->titleStr, "关于我们");
    EXPECT_EQ(about->openUrl, "http://127.0.0.1/about/");
}

TEST_F(ScreenTableTest, WordsItCannotUseAreRefusedWithTheReason) {
    // Each expected text is only the start of the reason, so a case may leave out the tail. The
    // large numbers lie past their type's limit: 3000000000 is above the 32-bit maximum of
    // 2147483647, and 99999999999999999999 is above the 64-bit maximum of 9223372036854775807.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "open wants a screen's class name"},
        {{"NoSuchViewController"}, "no screen \"NoSuchViewController\" in the simulator's table"},
        {{"teamviewcontroller"}, "no screen \"teamviewcontroller\""},
        {{"TeamViewController", "teamId=7"},
         "TeamViewController takes no value \"teamId\" (it takes teamID, isfromeMessage, sourceVC)"},
        {{"CreatTeamController", "teamID=7"}, "CreatTeamController takes no value \"teamID\" (it takes none)"},
        {{"TeamViewController", "teamID=abc"}, "teamID wants an id (a whole number above 0), not \"abc\""},
        {{"TeamViewController", "teamID="}, "teamID wants an id"},
        {{"TeamViewController", "teamID=0"}, "teamID wants an id"},
        {{"TeamViewController", "teamID=-7"}, "teamID wants an id"},
        {{"TeamViewController", "teamID=7x"}, "teamID wants an id"},
        {{"TeamViewController", "teamID=99999999999999999999"}, "teamID wants an id"},
        {{"TeamViewController", "sourceVC=1.5"}, "sourceVC wants a whole number, not \"1.5\""},
        {{"TeamViewController", "sourceVC=3000000000"}, "sourceVC wants a whole number"},
        {{"PlayerViewController", "isSub=yes"}, "isSub wants true or false, not \"yes\""},
        {{"TeamViewController", "teamID"}, "an entry value is key=value, not \"teamID\""},
        {{"TeamViewController", "=7"}, "an entry value is key=value, not \"=7\""},
        {{"TeamViewController", "teamID=7", "teamID=8"}, "teamID is given twice"},
    };
    for (const auto& [words, expected] : cases) {
        const std::string why = ScreenTable::check(words);
        // rfind with a start of 0 can match only at index 0, which makes this a prefix test.
        EXPECT_EQ(why.rfind(expected, 0), 0u) << (words.empty() ? "" : words[0]) << " gave: " << why;
        std::string error;
        // make must refuse whatever check refuses and give the very same reason, so a script
        // checked early and a screen made later agree.
        EXPECT_EQ(ScreenTable::make(words, error), nullptr);
        EXPECT_EQ(error, why);
    }
    EXPECT_EQ(ScreenTable::check({"TeamViewController", "teamID=7"}), "");
}

}  // namespace
