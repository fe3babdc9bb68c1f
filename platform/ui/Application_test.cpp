/*
 * Checks the shared application and applicationMain() through a delegate that writes down every
 * callback it overrides as a string. Tests compare the whole list, so a missing, extra or
 * misplaced call fails them. Application::shared() is one object for the whole process, so the
 * fixture resets it before and after each test. Blocks put on the main queue run either in drain()
 * or in the loop of applicationMain().
 */
#include "ui/Application.h"

#include <atomic>
#include <csignal>

#include "base/DeviceSettings.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "testing/core/Fixture.h"
#include "ui/ApplicationMain.h"

namespace ui {
namespace {

class RecordingDelegate : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application& app, const base::Dictionary& options) override {
        calls.push_back("didFinishLaunching");
        launchState = app.applicationState();
        launchOptions = options;
        if (onLaunch) onLaunch();
        return true;
    }
    void willResignActive(Application&) override { calls.push_back("willResignActive"); }
    void didEnterBackground(Application&) override { calls.push_back("didEnterBackground"); }
    void willEnterForeground(Application&) override { calls.push_back("willEnterForeground"); }
    void didBecomeActive(Application&) override { calls.push_back("didBecomeActive"); }
    void willTerminate(Application&) override { calls.push_back("willTerminate"); }
    bool openURL(Application&, const std::string& url, const std::string& source, const base::Value&) override {
        calls.push_back("openURL " + url + " from " + source);
        return url.rfind("wx", 0) == 0;
    }
    void didRegisterUserNotificationSettings(Application&, const UserNotificationSettings&) override {
        calls.push_back("didRegisterUserNotificationSettings");
    }
    void didRegisterForRemoteNotifications(Application&, const base::Bytes& token) override {
        calls.push_back("didRegisterForRemoteNotifications " + std::to_string(token.size()));
    }
    void didReceiveRemoteNotification(Application&, const base::Dictionary& payload) override {
        calls.push_back("didReceiveRemoteNotification " + payload.at("type").asString());
    }

    std::vector<std::string> calls;
    // Starts as Active, the opposite of what the test expects, so a launch that never stored the
    // state would be noticed.
    ApplicationState launchState = ApplicationState::Active;
    base::Dictionary launchOptions;
    // Called inside didFinishLaunching, before applicationMain() enters its loop; what it queues
    // therefore waits for the loop.
    std::function<void()> onLaunch;
};

class ApplicationTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Application::shared().reset();
        delegate = std::make_shared<RecordingDelegate>();
    }
    void TearDown() override {
        Application::shared().reset();
        Fixture::TearDown();
    }
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ApplicationTest, StateChangesRunInThePlatformOrder) {
    auto& app = Application::shared();
    app.setDelegate(delegate);
    std::vector<std::string> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        Application::kWillResignActiveNotification, [&](const base::Notification& n) {
            // any_cast needs the exact type: the object must hold an Application*, and a
            // notification posted with another type would throw here.
            EXPECT_EQ(std::any_cast<Application*>(n.object), &app);
            posted.push_back(n.name);
        });

    app.launch({{"push", base::Value(std::string("1"))}});
    EXPECT_EQ(delegate->launchState, ApplicationState::Inactive);
    EXPECT_EQ(delegate->launchOptions.count("push"), 1u);
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    app.enterBackground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Background);
    app.enterBackground();  // already there: nothing more
    app.enterForeground();
    EXPECT_EQ(app.applicationState(), ApplicationState::Active);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didFinishLaunching", "didBecomeActive", "willResignActive",
                                                         "didEnterBackground", "willEnterForeground", "didBecomeActive"}));
    // One entry although enterBackground() was called twice: the second call found the application
    // already in the background and posted nothing.
    EXPECT_EQ(posted, std::vector<std::string>{Application::kWillResignActiveNotification});
}

TEST_F(ApplicationTest, OpensHttpAlwaysAndOtherSchemesOnlyWhenInstalled) {
    base::DeviceSettings::setInstalledSchemes({"weixin", "mqq"});
    struct Case {
        const char* url;
        bool opens;
    };
    // The mixed-case rows show that schemes match without regard to case. "http:" is refused
    // although its scheme is http, and so are an empty scheme and one with a space in it.
    const Case cases[] = {
        {"http://kivora.example/a", true},  {"HTTPS://kivora.example", true}, {"weixin://app/123", true},
        {"mqq://im/chat", true},            {"WeiXin://x", true},             {"tel://10086", false},
        {"iosamap://path", false},          {"", false},                      {"://nothing", false},
        {"no scheme at all", false},        {"http:", false},                 {"we ixin://x", false},
    };
    auto& app = Application::shared();
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        EXPECT_EQ(app.canOpenURL(c.url), c.opens) << c.url;
        EXPECT_EQ(app.openURL(c.url), c.opens) << c.url;
        // Refused addresses must leave no trace, so only the accepted ones are expected, in call
        // order and with their original spelling.
        if (c.opens) expectedOpened.push_back(c.url);
    }
    EXPECT_EQ(app.openedURLs(), expectedOpened);
}

TEST_F(ApplicationTest, DeliveriesReachTheDelegate) {
    auto& app = Application::shared();
    // Without a delegate nobody can handle the address, so the answer is false; afterwards the
    // answer is the delegate's own return value.
    EXPECT_FALSE(app.deliverOpenURL("wx123://oauth", "com.tencent.xin"));  // no delegate yet
    app.setDelegate(delegate);
    EXPECT_TRUE(app.deliverOpenURL("wx123://oauth?code=1", "com.tencent.xin"));
    EXPECT_FALSE(app.deliverOpenURL("other://x", "com.example"));
    app.deliverDeviceToken(base::Bytes(32, 7));
    app.deliverRemoteNotification({{"type", base::Value(std::string("match"))}});

    app.registerForRemoteNotifications();
    app.registerUserNotificationSettings({UserNotificationType::Badge | UserNotificationType::Alert});
    EXPECT_EQ(app.remoteNotificationRegistrations(), 1u);
    // The settings can be read back at once, while the delegate has not yet been told: the four
    // calls so far are two addresses, the token and the notification.
    ASSERT_TRUE(app.userNotificationSettings());
    // The system answers the settings later, on the main queue.
    EXPECT_EQ(delegate->calls.size(), 4u);
    drain();
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"openURL wx123://oauth?code=1 from com.tencent.xin", "openURL other://x from com.example",
                                        "didRegisterForRemoteNotifications 32", "didReceiveRemoteNotification match",
                                        "didRegisterUserNotificationSettings"}));

    bool completed = false;
    // RecordingDelegate does not override the action handler, so the base class runs the
    // completion straight away and no drain() is needed.
    app.deliverNotificationAction("reply", {}, [&] { completed = true; });
    EXPECT_TRUE(completed);
}

TEST_F(ApplicationTest, MainRunsUntilTerminateAndEndsOnASignalToo) {
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"terminate", [] { Application::shared().terminate(); }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
        {"SIGINT", [] { std::raise(SIGINT); }},
    };
    // Every way of stopping must give the same three calls, with willTerminate exactly once. A
    // raised signal gets there indirectly: the handler sets the flag and the loop then calls
    // terminate().
    for (const Case& c : cases) {
        Application::shared().reset();
        auto d = std::make_shared<RecordingDelegate>();
        bool ranInLoop = false;
        d->onLaunch = [&] {
            // Work queued while launching runs on the loop, then the stop request ends it.
            base::dispatch::main([&] { ranInLoop = true; });
            // Queued after the block that sets ranInLoop, so the stop request comes second and the
            // first block has had its turn.
            base::dispatch::main(c.stop);
        };
        const int result = applicationMain([&] { return d; });
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_TRUE(ranInLoop) << c.name;
        EXPECT_EQ(d->calls, (std::vector<std::string>{"didFinishLaunching", "didBecomeActive", "willTerminate"})) << c.name;
        // The test's own `d` still keeps the delegate alive here, so a null result proves that
        // applicationMain() detached it, not that the weak reference ran out.
        EXPECT_EQ(Application::shared().delegate(), nullptr) << c.name;
    }
    // A factory that returns null ends the call with 1 before anything is launched.
    EXPECT_EQ(applicationMain([] { return std::shared_ptr<ApplicationDelegate>(); }), 1);
}

// Whoever calls the main loop goes on afterwards (a test program runs many): the signals are
// handled as before and the worker pool still takes work.
TEST_F(ApplicationTest, MainLeavesTheProcessAsItFoundIt) {
    struct sigaction before {};
    // With a null new action, sigaction only reads the current handler; the same query after the
    // run gives the value to compare.
    sigaction(SIGTERM, nullptr, &before);
    auto d = std::make_shared<RecordingDelegate>();
    // Raised from the loop, while applicationMain() has its own handler in place; the default
    // action for SIGTERM would end the test program.
    d->onLaunch = [] { base::dispatch::main([] { std::raise(SIGTERM); }); };
    ASSERT_EQ(applicationMain([&] { return d; }), 0);

    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    std::atomic<bool> ran{false};
    // Waiting for the pool to go idle makes the check below meaningful, since the block runs on
    // another thread.
    base::dispatch::global([&] { ran = true; });
    base::dispatch::waitForGlobalIdle();
    EXPECT_TRUE(ran) << "the worker pool was closed";
}

}  // namespace
}  // namespace ui
