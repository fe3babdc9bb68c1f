// The registry and the services that only record: analytics, push, feedback and chat.
#include "kit/Services.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "kit/Analytics.h"
#include "kit/CallLog.h"
#include "kit/Chat.h"
#include "kit/DeviceData.h"
#include "kit/Feedback.h"
#include "kit/KitTestFixture.h"
#include "kit/MapManager.h"
#include "kit/Push.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInChat.h"
#include "kit/StandInFeedback.h"
#include "kit/StandInLocationManager.h"
#include "kit/StandInPush.h"
#include "kit/StandInWeChat.h"

namespace kit {
namespace {

class ServicesTest : public KitTestFixture {};

// Ending the first page leaves just the second open, and ending a page that was never begun
// changes nothing.
TEST_F(ServicesTest, AnalyticsRecordsPagesAndEvents) {
    Analytics& a = Services::analytics();
    a.start("ANALYTICSKEY", 7, "Release");
    a.beginPage("主页面");
    a.beginPage("球评页面");
    a.endPage("主页面");
    a.endPage("从未开始");
    a.event("1");
    a.event("1", {{"比赛分享", "1"}});
    auto& standIn = Services::standInAnalytics();
    EXPECT_EQ(standIn.openPages(), std::vector<std::string>{"球评页面"});
    ASSERT_EQ(standIn.events().size(), 2u);
    EXPECT_TRUE(standIn.events()[0].attributes.empty());
    EXPECT_EQ(standIn.events()[1].attributes.at("比赛分享"), "1");
    Call start = Services::calls().last("analytics", "start");
    EXPECT_EQ(start.args.at("channel").asString(), "Release");
    EXPECT_EQ(start.args.at("reportPolicy").asInteger(), 7);
    // The logged text must not show the key given to start().
    EXPECT_EQ(start.text().find("ANALYTICSKEY"), std::string::npos);
    EXPECT_EQ(Services::calls().count("analytics"), 7u);
}

TEST_F(ServicesTest, PushKeepsTokenPayloadsAndAliases) {
    Push& push = Services::push();
    push.start("PUSHKEY", {{"launched", true}});
    // The three types combine as 1 | 2 | 4, the 7 expected below. Each action lists identifier,
    // title, foreground, authenticationRequired and destructive in that order, so only the second
    // is destructive.
    push.registerForRemoteNotifications(Push::Badge | Push::Sound | Push::Alert,
                                        {{"category1",
                                          {{"action1_identifier", "Accept", true, false, false},
                                           {"action2_identifier", "Reject", false, true, true}}}});
    push.registerDeviceToken({0xde, 0xad});
    push.didReceiveRemoteNotification({{"aps", base::Dictionary{{"alert", "hi"}}}});
    push.setAlias("42", "Kivora");
    push.setAlias("43", "Kivora");
    // Aliases are kept as pairs of alias and type, so removing 42 must leave 43 although both
    // share a type.
    push.removeAlias("42", "Kivora");
    auto& standIn = Services::standInPush();
    EXPECT_TRUE(standIn.started());
    EXPECT_EQ(standIn.registeredTypes(), 7u);
    ASSERT_EQ(standIn.categories().size(), 1u);
    EXPECT_TRUE(standIn.categories()[0].actions[1].destructive);
    EXPECT_EQ(standIn.deviceToken(), (std::vector<std::uint8_t>{0xde, 0xad}));
    ASSERT_EQ(standIn.payloads().size(), 1u);
    EXPECT_EQ(standIn.aliases(), (std::set<std::pair<std::string, std::string>>{{"43", "Kivora"}}));
    EXPECT_EQ(Services::calls().calls("push", "removeAlias").at(0).args.at("type").asString(), "Kivora");
}

TEST_F(ServicesTest, FeedbackAndChat) {
    Services::feedback().setAppKey("FBKEY");
    Services::feedback().setUserInfo({{"contact", base::Dictionary{{"电话", "13800000000"}}}});
    EXPECT_EQ(Services::standInFeedback().userInfo().at("contact").asDictionary().at("电话").asString(), "13800000000");
    EXPECT_EQ(Services::chat().totalUnreadCount(), 0);
    Services::standInChat().setTotalUnreadCount(5);
    EXPECT_EQ(Services::chat().totalUnreadCount(), 5);
    EXPECT_EQ(Services::calls().count("chat", "totalUnreadCount"), 2u);
}

// Changes something in several services and in the device data, then checks that one reset()
// undoes all of it. The address taken beforehand shows that the analytics object is not replaced.
TEST_F(ServicesTest, ResetForgetsRecordsAndStateButKeepsTheObjects) {
    Analytics* before = &Services::analytics();
    Services::analytics().event("5");
    Services::standInChat().setTotalUnreadCount(3);
    Services::weChat().registerApp("wxapp");
    Services::maps().start("key");
    DeviceData::setLocationFix(Location::at(1, 2));
    Services::reset();
    EXPECT_EQ(&Services::analytics(), before);
    // Has to come before the unread count is read below, because that read is itself logged.
    EXPECT_TRUE(Services::calls().calls().empty());
    EXPECT_TRUE(Services::standInAnalytics().events().empty());
    EXPECT_EQ(Services::chat().totalUnreadCount(), 0);
    EXPECT_TRUE(Services::standInWeChat().appId().empty());
    EXPECT_FALSE(Services::maps().isStarted());
    EXPECT_FALSE(DeviceData::locationFix());
}

// Collects what the location service reports. Fixes pile up over the whole test, so a late one
// after stop() would show in the count.
struct UserLocationAnswers : UserLocationDelegate {
    std::vector<Location> fixes;
    int starts = 0;
    void userLocationDidStart() override {
        // Told before any fix of this run.
        EXPECT_TRUE(fixes.empty());
        ++starts;
    }
    void userLocationDidUpdate(const Location& l) override { fixes.push_back(l); }
};

TEST_F(ServicesTest, MapUserLocationFollowsTheDevice) {
    // Permission and a position are set before the start, so the service has a fix to report
    // straight away.
    DeviceData::setLocationAuthorization(Authorization::AuthorizedWhenInUse);
    DeviceData::setLocationFix(Location::at(31, 121));
    auto service = Services::maps().makeUserLocationService();
    auto answers = std::make_shared<UserLocationAnswers>();
    service->setDelegate(answers);
    service->start();
    // Checked before drain(): the start is reported within start() itself, not through the queue.
    EXPECT_EQ(answers->starts, 1);
    drain();
    StandInLocationManager::deliver(Location::at(31.5, 121));
    drain();
    // The two fixes are the position the device had at the start and the one delivered afterwards;
    // the latter is the current location.
    ASSERT_EQ(answers->fixes.size(), 2u);
    EXPECT_EQ(service->userLocation()->coordinate, (Coordinate{31.5, 121}));
    service->stop();
    // Delivered after stop(), so the count must stay at 2.
    StandInLocationManager::deliver(Location::at(32, 121));
    drain();
    EXPECT_EQ(answers->fixes.size(), 2u);
    EXPECT_FALSE(service->isRunning());
}

// Arguments print in key order, not in the order written here: bytes comes before list. The value
// under appKey is masked while appId is shown, a byte array appears only as its size, and a list
// is written out in full.
TEST(CallLog, TextShowsArgumentsAndMasksSecrets) {
    Call call{"share", "setQQHandler", {{"appId", "1104"}, {"appKey", "k"}, {"list", base::List{1, "a"}},
                                         {"bytes", base::Bytes{1, 2, 3}}}};
    EXPECT_EQ(call.text(), "share.setQQHandler {appId: 1104, appKey: ***, bytes: <3 bytes>, list: [1, a]}");
}

}  // namespace
}  // namespace kit
