// Pictures of the home page for a person to look at; nothing compares them.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Sandbox.h"
#include "base/UserDefaults.h"
#include "kivora/app/KivoraViewTesting.h"
#include "kivora/app/OSAppDelegate.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"

namespace {

// The extension is added here, so callers pass a bare name: "home-guest" becomes home-guest.png in
// the folder for "home-shots". Two tests that passed the same name would share one path.
std::filesystem::path shotPath(const std::string& name) { return uitest::pictureFolder("home-shots") / (name + ".png"); }

}  // namespace

// Starts the page through the app delegate instead of the base fixture's open(), so home, nav and
// tabs stay null here and helpers that use them, such as leaveAndReturn(), cannot be called.
class HomePictureTest : public KivoraViewTest {
protected:
    // The delegate is unhooked and released before the base class takes the window down and ends
    // the network fixture.
    void TearDown() override {
        ui::Application::shared().setDelegate({});
        app.reset();
        KivoraViewTest::TearDown();
    }
    // The real start-up, so the picture has the app's own tab bar.
    void start() {
        base::UserDefaults::standard().setBool(base::Bundle::shortVersion(), true);
        app = std::make_shared<OSAppDelegate>();
        ui::Application::shared().setDelegate(app);
        app->didFinishLaunching(ui::Application::shared(), {});
        // The base fixture works on its own window member: settle() lays it out and close()
        // removes its root, so the delegate's window is handed over before settling.
        window = app->window;
        settle();
    }
    std::shared_ptr<OSAppDelegate> app;
};

TEST_F(HomePictureTest, PictureOfTheGuestsHomePage) {
    start();
    const auto path = shotPath("home-guest");
    ASSERT_TRUE(uitest::snapshotPNG(*window, path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST_F(HomePictureTest, PictureOfACaptainsHomePage) {
    auto user = storeUser();
    const std::string matches =
        R"({"matchId":300,"teamA":42,"matchType":7,"matchRunState":1,"teamAStatus":1,"teamAScore":3,"teamBScore":1,)"
        R"("teamAname":"星河FC","teamBname":"蓝鲸","pitchName":"朝阳公园","matchTime":"2026-12-12 15:00:00"},)"
        R"({"matchId":301,"teamA":42,"matchType":7,"matchRunState":0,"userState":404,"signUpCount":8,)"
        R"("upperLimitOfMember":14,"teamAname":"星河FC","teamBname":"红山","pitchName":"奥体中心",)"
        R"("matchTime":"2026-12-19 09:30:00","teamAColor":"红"})";
    const std::string tweets =
        R"({"tId":1,"content":"周六赢了红山，三比一！大家辛苦了。","imgUrl":"","userId":1002,"userName":"小李","matchId":0},)"
        R"({"tId":2,"content":"下周训练改到周日上午。","imgUrl":"","userId":1003,"userName":"阿强"})";
    routeChain(kUserId, "[]", 3, R"({"status":1,"matchdatas":[)" + matches + R"(],"tweetdatas":[)" + tweets + "]}");
    // This route replaces the empty object that unrouted requests get. It has to exist before
    // start(), which sends the requests and waits for them.
    server().route("GET", api("apis/user/getUserClockState"),
                   uitest::Reply::json(R"({"status":-1,"data":{"totalScore":35,"clockDays":"5天"}})"));
    start();
    const auto path = shotPath("home-captain");
    ASSERT_TRUE(uitest::snapshotPNG(*window, path));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
}
