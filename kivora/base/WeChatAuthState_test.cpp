#include "kivora/base/WeChatAuthState.h"

#include <gtest/gtest.h>

#include <set>

TEST(WeChatAuthState, EachAttemptHasAFreshStateAcceptedOnce) {
    WeChatAuthState states;
    EXPECT_FALSE(states.accept(""));  // nothing pending

    const std::string first = states.begin();
    const std::string second = states.begin();
    EXPECT_EQ(first.size(), 2 * WeChatAuthState::kRandomBytes);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_NE(first, second);

    // The newer attempt replaced the older one; a near miss does not end it.
    EXPECT_FALSE(states.accept(first));
    EXPECT_FALSE(states.accept(second.substr(1)));
    EXPECT_FALSE(states.accept(second + "x"));
    EXPECT_TRUE(states.accept(second));
    // A replayed answer finds nothing pending.
    EXPECT_FALSE(states.hasPending());
    EXPECT_FALSE(states.accept(second));
}

TEST(WeChatAuthState, StatesDoNotRepeat) {
    WeChatAuthState states;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(states.begin());
    EXPECT_EQ(seen.size(), 1000u);
}
