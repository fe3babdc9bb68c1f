/*
 * Checks delivery by name, the lifetime of tokens and removal during delivery for the notification
 * center, and the change-only notices and token assignment of Observable. The notification tests
 * share the one default center of the process, so each uses names of its own and lets its tokens
 * end with the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Observable.h"

namespace {

TEST(NotificationCenter, DeliversObjectAndUserInfoToObserversOfThatNameOnly) {
    auto& center = base::NotificationCenter::defaultCenter();
    std::string seenName;
    int seenValue = 0;
    std::shared_ptr<std::string> seenObject;
    auto token = center.addObserver("picked", [&](const base::Notification& n) {
        seenName = n.name;
        // any_cast needs the exact stored type, here a shared pointer to a string, and throws on
        // another one.
        seenObject = std::any_cast<std::shared_ptr<std::string>>(n.object);
        seenValue = static_cast<int>(n.userInfo.at("k").asInteger());
    });
    int others = 0;
    auto other = center.addObserver("other", [&](const base::Notification&) { ++others; });
    center.post("picked", std::make_shared<std::string>("pitch"), {{"k", 7}});
    EXPECT_EQ(seenName, "picked");
    ASSERT_TRUE(seenObject);
    EXPECT_EQ(*seenObject, "pitch");
    EXPECT_EQ(seenValue, 7);
    EXPECT_EQ(others, 0);
}

TEST(NotificationCenter, TokenRemovesObservationAndDeliveryIsOnThePostingThread) {
    auto& center = base::NotificationCenter::defaultCenter();
    int count = 0;
    std::thread::id deliveredOn;
    {
        auto token = center.addObserver("n", [&](const base::Notification&) {
            ++count;
            deliveredOn = std::this_thread::get_id();
        });
        std::thread poster([&] { center.post("n"); });
        // Read before join, since a joined thread object reports an empty id. After join the
        // handler's writes to count and deliveredOn are visible here.
        std::thread::id posterId = poster.get_id();
        poster.join();
        EXPECT_EQ(deliveredOn, posterId);
    }
    center.post("n");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(center.observerCount("n"), 0u);
}

TEST(NotificationCenter, ObserverRemovedByAnEarlierHandlerIsNotCalled) {
    auto& center = base::NotificationCenter::defaultCenter();
    base::NotificationCenter::Token second;
    int secondCalls = 0;
    // Handlers run in the order added, so this one removes the second after post has already
    // picked both as targets.
    auto first = center.addObserver("x", [&](const base::Notification&) { second.reset(); });
    second = center.addObserver("x", [&](const base::Notification&) { ++secondCalls; });
    center.post("x");
    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, TokensMovedIntoAContainerKeepTheirObservation) {
    auto& center = base::NotificationCenter::defaultCenter();
    int count = 0;
    std::vector<base::NotificationCenter::Token> tokens;
    // Growing the vector moves the tokens; a moved-from token is empty, so destroying it removes
    // nothing.
    for (int i = 0; i < 3; ++i) tokens.push_back(center.addObserver("kept", [&](const base::Notification&) { ++count; }));
    center.post("kept");
    EXPECT_EQ(count, 3);
    tokens.clear();
    center.post("kept");
    EXPECT_EQ(count, 3);
}

TEST(Observable, ReassigningATokenEndsTheObservationItHeld) {
    base::Observable<int> value("v", 0);
    int first = 0, second = 0;
    auto token = value.observe([&](int, int) { ++first; });
    // The new observation is added first, then the assignment ends the old one, leaving one.
    token = value.observe([&](int, int) { ++second; });
    value = 1;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(value.observerCount(), 1u);
}

TEST(Observable, NotifiesOldAndNewOnChangeOnly) {
    base::Observable<double> offset("offSet", 0.0);
    std::vector<std::pair<double, double>> changes;
    auto token = offset.observe([&](double o, double n) { changes.emplace_back(o, n); });
    offset = 10.0;
    // Equal to the current value, so no change is recorded.
    offset = 10.0;
    offset.set(4.0);
    token.reset();
    offset = 1.0;
    EXPECT_EQ(changes, (std::vector<std::pair<double, double>>{{0.0, 10.0}, {10.0, 4.0}}));
}

}  // namespace
