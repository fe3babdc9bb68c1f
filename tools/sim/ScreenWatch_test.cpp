/*
 * Drives the watch as a run would, with look for the time between shots and atShot for the shot
 * itself, and takes a non-empty answer as a silent failure. A table covers single shots, and a
 * second test covers what carries over from one shot to the next.
 */
#include "ScreenWatch.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

MangleChecks checks() {
    MangleChecks c;
    c.failure = {"失败", "服务器忙"};
    c.empty = {"没有日程，快去创建吧", "创建/加入球队"};
    return c;
}

TEST(ScreenWatch, AnEmptyStateAfterAMangledReplyNeedsAFailureOnTheScreenOrSinceTheLastShot) {
    const Texts empty = {"球队日程", "没有日程，快去创建吧"};
    const Texts full = {"球队日程", "星河FC"};
    struct Case {
        const char* what;
        Texts shown;      // at the shot
        Texts meanwhile;  // what a tick saw before it
        unsigned long mangled;
        bool silent;
    } cases[] = {
        {"empty, nothing said", empty, {}, 1, true},
        {"empty, with the failure on the screen", {"没有日程，快去创建吧", "加载失败"}, {}, 1, false},
        {"empty, the toast gone by the shot", empty, {"服务器忙，请稍后再试"}, 1, false},
        {"empty with no mangled reply since the last shot", empty, {}, 0, false},
        {"a screen with its data", full, {}, 1, false},
        {"the empty text inside a longer one", {"球队: 创建/加入球队"}, {}, 1, true},
    };
    for (const auto& c : cases) {
        // A new watch for each case starts with a count of 0, so mangled = 1 reads as a new
        // mangled reply and 0 as none.
        ScreenWatch watch(checks());
        watch.look(c.meanwhile);
        const std::string why = watch.atShot("01-past", "ScheduleViewController", c.shown, c.mangled);
        EXPECT_EQ(!why.empty(), c.silent) << c.what << ": " << why;
        if (c.silent) {
            EXPECT_NE(why.find("shot 01-past (ScheduleViewController) shows"), std::string::npos) << why;
            EXPECT_NE(why.find("with no failure message"), std::string::npos) << why;
        }
    }
}

TEST(ScreenWatch, EachShotStartsAfreshFromTheOneBefore) {
    const Texts empty = {"没有日程，快去创建吧"};
    ScreenWatch watch(checks());
    watch.look({"加载失败"});
    EXPECT_TRUE(watch.atShot("01", "ScheduleViewController", empty, 1).empty());
    // The failure told before the first shot does not cover a later mangled load.
    EXPECT_FALSE(watch.atShot("02", "ScheduleViewController", empty, 2).empty());
    // No further mangled reply: the same screen is not judged again.
    EXPECT_TRUE(watch.atShot("03", "ScheduleViewController", empty, 2).empty());
}

}  // namespace
