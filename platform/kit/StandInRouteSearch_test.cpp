/*
 * Sends route searches through the map kit that Services hands out and checks what comes back and
 * when. searchOnce() covers the plain case: it sends one search and runs the main loop until
 * Answers has recorded the callback. Tests about missing or reordered answers drain the loop
 * themselves. The kit must be started with a key before a search can bring routes.
 */
#include "kit/StandInRouteSearch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/RunLoop.h"
#include "kit/CallLog.h"
#include "kit/KitTestFixture.h"
#include "kit/MapManager.h"
#include "kit/RoutePlanner.h"
#include "kit/StandInMapManager.h"

namespace kit {
namespace {

// Copies each result, because the reference passed in belongs to the posted answer and does not
// outlast it.
struct Answers : RouteSearchDelegate {
    struct Answer {
        RouteResult result;
        RouteError error;
        bool onMain;
    };
    std::vector<Answer> answers;
    void routeSearchDidFinish(RouteSearch&, const RouteResult& r, RouteError e) override {
        answers.push_back({r, e, base::RunLoop::isMainThread()});
    }
};

class RouteSearchTest : public KitTestFixture {
protected:
    std::shared_ptr<Answers> delegate = std::make_shared<Answers>();
    const Coordinate from{31.2304, 121.4737}, to{31.2000, 121.4400};

    // Old answers are cleared first, so at(0) belongs to this search. The search has to stay alive
    // until the loop has run, because its answer is dropped once it is released.
    Answers::Answer searchOnce(TravelMode mode, Coordinate a, Coordinate b) {
        auto search = Services::maps().makeRouteSearch(mode);
        search->setDelegate(delegate);
        delegate->answers.clear();
        EXPECT_TRUE(search->search(a, b));
        EXPECT_TRUE(delegate->answers.empty()) << "answered later, on the main queue";
        EXPECT_TRUE(runUntil([&] { return !delegate->answers.empty(); }));
        return delegate->answers.at(0);
    }
};

TEST_F(RouteSearchTest, StraightLineAtEachModesSpeed) {
    ASSERT_TRUE(Services::maps().start("ABCDEFGHIJKLMNOPQRSTUVWX"));
    const double metres = distance(from, to);
    struct Case {
        TravelMode mode;
        double kmPerHour;
    } cases[] = {{TravelMode::Walking, 5}, {TravelMode::Transit, 20}, {TravelMode::Driving, 40}};
    for (const auto& c : cases) {
        auto answer = searchOnce(c.mode, from, to);
        EXPECT_TRUE(answer.onMain);
        EXPECT_EQ(answer.error, RouteError::None);
        EXPECT_EQ(answer.result.mode, c.mode);
        ASSERT_EQ(answer.result.routes.size(), 1u);
        const Route& route = answer.result.routes[0];
        EXPECT_NEAR(route.distance, metres, 1e-6);
        // Dividing by 3.6 turns km/h into m/s: at 5 km/h, 1000 m take 720 s.
        EXPECT_NEAR(route.duration, metres / (c.kmPerHour / 3.6), 1e-6);
        EXPECT_EQ(route.polyline, (std::vector<Coordinate>{from, to}));
        ASSERT_EQ(route.steps.size(), 1u);
        EXPECT_EQ(route.steps[0].entrance, from);
    }
}

// Both parts are cut, not rounded, and the hours run past a day: 7322 s is 2 h with 122 s left, so
// 2 minutes, and 90000 s is 25 h. A negative or NaN duration gives zero for both.
TEST_F(RouteSearchTest, DurationSplitsIntoHoursAndMinutes) {
    struct Case {
        double seconds;
        int hours, minutes;
    } cases[] = {{0, 0, 0}, {59, 0, 0}, {61, 0, 1}, {3600, 1, 0}, {7322, 2, 2}, {90000, 25, 0}, {-5, 0, 0}, {NAN, 0, 0}};
    for (const auto& c : cases) {
        Route r;
        r.duration = c.seconds;
        EXPECT_EQ(r.hours(), c.hours) << c.seconds;
        EXPECT_EQ(r.minutes(), c.minutes) << c.seconds;
    }
}

TEST_F(RouteSearchTest, PlannerErrorsAndAnUnstartedKit) {
    // An unstarted kit still accepts the search; the refusal arrives as an ordinary answer.
    auto answer = searchOnce(TravelMode::Driving, from, to);
    EXPECT_EQ(answer.error, RouteError::NotAuthorized) << "the kit was never started";
    EXPECT_TRUE(answer.result.routes.empty());

    Services::maps().start("key");
    // One planner serves both checks: walking throws, which plan() turns into NotFound, and the
    // other modes return an error together with a route that has to be removed.
    Services::standInMaps().setPlanner([](TravelMode mode, const Coordinate&, const Coordinate&) {
        if (mode == TravelMode::Walking) throw std::runtime_error("planner broke");
        return RoutePlan{RouteError::TooClose, {Route{}}};
    });
    answer = searchOnce(TravelMode::Transit, from, to);
    EXPECT_EQ(answer.error, RouteError::TooClose);
    EXPECT_TRUE(answer.result.routes.empty()) << "an error carries no route";
    EXPECT_EQ(searchOnce(TravelMode::Walking, from, to).error, RouteError::NotFound);
}

// One bad end is enough, whether out of range (latitude 200) or NaN. The drain shows that a
// refused search posts no answer either.
TEST_F(RouteSearchTest, RefusesPositionsThatAreNone) {
    auto search = Services::maps().makeRouteSearch(TravelMode::Walking);
    search->setDelegate(delegate);
    EXPECT_FALSE(search->search({200, 0}, to));
    EXPECT_FALSE(search->search(from, {NAN, 0}));
    drain();
    EXPECT_TRUE(delegate->answers.empty());
}

TEST_F(RouteSearchTest, KeyIsKeptButNeverShown) {
    EXPECT_FALSE(Services::maps().start(""));
    EXPECT_FALSE(Services::maps().isStarted());
    EXPECT_TRUE(Services::maps().start("SECRETKEY123"));
    EXPECT_EQ(Services::standInMaps().key(), "SECRETKEY123");
    Call start = Services::calls().last("maps", "start");
    // The logged arguments hold the key itself so that a test can compare it, while the entry's
    // printable text must leave it out.
    EXPECT_EQ(start.args.at("key").asString(), "SECRETKEY123");
    EXPECT_EQ(start.text().find("SECRETKEY123"), std::string::npos);
}

// The answer is already queued when the search is released, and finds the search gone when it
// runs.
TEST_F(RouteSearchTest, SearchOutlivedByItsAnswerIsSafe) {
    Services::maps().start("key");
    auto search = Services::maps().makeRouteSearch(TravelMode::Driving);
    search->setDelegate(delegate);
    search->search(from, to);
    search.reset();
    drain();
    EXPECT_TRUE(delegate->answers.empty());
}

TEST_F(RouteSearchTest, AHeldModeAnswersOnlyWhenReleasedInTheOrderSent) {
    Services::maps().start("key");
    Services::standInMaps().holdAnswers(TravelMode::Driving);
    auto driving = Services::maps().makeRouteSearch(TravelMode::Driving);
    auto walking = Services::maps().makeRouteSearch(TravelMode::Walking);
    driving->setDelegate(delegate);
    walking->setDelegate(delegate);
    ASSERT_TRUE(driving->search(from, to));
    // The ends are swapped so that the two driving answers can be told apart: the first released
    // must start at `from`, the second at `to`.
    ASSERT_TRUE(driving->search(to, from));
    ASSERT_TRUE(walking->search(from, to));
    drain();
    ASSERT_EQ(delegate->answers.size(), 1u) << "only the walking answer came";
    EXPECT_EQ(delegate->answers[0].result.mode, TravelMode::Walking);
    Services::standInMaps().releaseAnswers(TravelMode::Driving);
    drain();
    ASSERT_EQ(delegate->answers.size(), 3u);
    EXPECT_EQ(delegate->answers[1].result.from, from);
    EXPECT_EQ(delegate->answers[2].result.from, to);
    // Sent after the release, so it needs no second one to be answered.
    ASSERT_TRUE(driving->search(from, to));
    drain();
    EXPECT_EQ(delegate->answers.size(), 4u) << "the hold ended with the release";
}

}  // namespace
}  // namespace kit
