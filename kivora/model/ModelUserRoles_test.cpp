/*
 * Checks the role tests of ModelUser against flags placed in the key-value store and a main team
 * set on the record. A table of flag pairs covers texts, numbers, booleans and absent values, and
 * a second test covers a user without a main team. The store is reset before each test because the
 * flags live there and not in the user.
 */
#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "testing/core/Fixture.h"

// Gives each test a newly reset standard store and a short way to reach it.
class ModelUserRoles : public uitest::Fixture {
protected:
    void SetUp() override {
        uitest::Fixture::SetUp();
        // Runs after the base set-up, so the store is reopened in the surroundings which that
        // prepares.
        base::UserDefaults::resetStandardForTesting();
    }
    base::UserDefaults& store() { return base::UserDefaults::standard(); }
};

// Runs each flag pair through all four role tests, with team 4 as the main team.
TEST_F(ModelUserRoles, RoleTestsReadTheStoredFlagsAndTheMainTeam) {
    ModelUser user;
    auto team = std::make_shared<ModelTeam>();
    team->teamId = 4;
    user.setTeamUserBelongToMainTeamInstance(team);

    // A null Value stands for a flag that is not set. The rows with captain "0" isolate the admin
    // flag: true, 1 and "1" pass as the integer 1, while 2 fails.
    struct Case {
        base::Value isCaptain, isAdmin;
        bool captain, captainOrAdmin;
    } cases[] = {
        {"1", base::Value(), true, true},
        {"0", true, false, true},
        {"0", 1, false, true},
        {"0", "1", false, true},
        {true, base::Value(), false, false},  // only the text "1" makes a captain
        {1, false, false, false},
        {base::Value(), base::Value(), false, false},
        {"0", 2, false, false},
    };
    for (const auto& c : cases) {
        // Both flags are written in each round, so nothing from the row before can leak into the
        // next.
        store().setObject("isCaptain", c.isCaptain);
        store().setObject("isAdmin", c.isAdmin);
        EXPECT_EQ(user.isCaptain(), c.captain) << c.isCaptain.asString() << "/" << c.isAdmin.asString();
        EXPECT_EQ(user.isCaptainOrAdmin(), c.captainOrAdmin) << c.isCaptain.asString() << "/" << c.isAdmin.asString();
        EXPECT_EQ(user.isCaptainOfTeam(4), c.captain);
        // Team 5 is never the main team here, so the answer is no even in the rows where the user
        // is a captain.
        EXPECT_FALSE(user.isCaptainOfTeam(5));
        EXPECT_EQ(user.isCaptainOrAdminOfTeam(4), c.captainOrAdmin);
        EXPECT_FALSE(user.isCaptainOrAdminOfTeam(5));
    }
}

// Pins down the default id: the first query creates an empty team with teamId 0, so 4 differs from
// it and 0 equals it.
TEST_F(ModelUserRoles, WithoutAMainTeamOnlyTeamZeroMatches) {
    ModelUser user;
    store().setString("isCaptain", "1");
    EXPECT_FALSE(user.isCaptainOfTeam(4));
    EXPECT_TRUE(user.isCaptainOfTeam(0));
}
