// The chat page: its address, the overlay around each load, the profile button and the token.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "kit/CallLog.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace {

using Chat = ContactCapitainViewController;
// The characters +, & and = have a meaning of their own in a query. Without escaping, this token
// would break at the & and leave en=1 as a separate parameter, so the comparison of the received
// query would fail.
constexpr const char* kToken = "s3cret+tok&en=1";

// A minimal page that loads successfully. The delay holds the reply back, for tests that look at
// the screen during the load.
uitest::Reply page(std::chrono::milliseconds delay = {}) {
    uitest::Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<html><head><title>聊天</title></head><body></body></html>";
    reply.delay = delay;
    return reply;
}

// User 77 is signed in and chats with user 1004, so a mix-up of the two ids in the address shows.
class ContactCapitainTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The page reads the stored session, as the app keeps it.
        auto user = std::make_shared<ModelUser>();
        user->usersId = 77;
        user->userName = "陈志远";
        user->userToken = kToken;
        user->save();
        CurrentUser::set(user);
        window = ui::make<ui::Window>(ui::Screen::main().bounds());
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // The default answer is an immediate page; tests that need a slow or broken load replace
        // this route before opening the chat.
        server().route("GET", api(Chat::kPagePath), page());
        drain();
    }
    // The chat page is left first and time is allowed to pass, so that its disappearance and what
    // it started run out while the window and the server still exist.
    void TearDown() override {
        nav->popToRootViewController(false);
        chat.reset();
        advance(3);
        nav.reset();
        window.reset();
        NetTestFixture::TearDown();
    }
    // The entry fields are filled before the push, because viewDidLoad reads the name and the
    // button flag, and the first appearance builds the address from the id.
    void open(bool profileButton) {
        chat = ui::make<Chat>();
        chat->capitainID = 1004;
        chat->capitainName = "赵子豪";
        chat->isShowRightButton = profileButton;
        uitest::push(*nav, chat);
        ASSERT_TRUE(chat->webView());
    }
    // Picks out the requests for the chat page, so that other calls to the API do not disturb the
    // counts.
    std::vector<uitest::RecordedRequest> chatRequests() {
        std::vector<uitest::RecordedRequest> out;
        for (auto& r : server().requests())
            if (r.path == api(Chat::kPagePath)) out.push_back(r);
        return out;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<Chat> chat;
};

TEST_F(ContactCapitainTest, TheAddressCarriesBothUsersAndTheSessionAndTheOverlayCoversTheLoad) {
    // The 200 ms leave time to see the overlay before the page has arrived.
    server().route("GET", api(Chat::kPagePath), page(std::chrono::milliseconds(200)));
    open(false);
    EXPECT_EQ(chat->navigationItem().title(), "赵子豪");
    EXPECT_FALSE(chat->navigationItem().rightBarButtonItem());
    // The overlay sits on the web view itself, not on the screen's view, and is taken off again
    // once the load ends.
    ASSERT_TRUE(runUntil([&] { return chat->progressHud()->superview() == chat->webView(); }));
    EXPECT_TRUE(chat->progressHud()->isShowing());
    ASSERT_TRUE(uitest::waitForLoad(*chat->webView()));
    drain();
    EXPECT_EQ(chat->progressHud()->superview(), nullptr);

    const auto sent = chatRequests();
    ASSERT_EQ(sent.size(), 1u);
    // fromUserId is the other user, 1004, and login_user_id the signed-in one, 77. The token has
    // to come back in one piece in spite of its special characters.
    EXPECT_EQ(sent[0].query, (uitest::Pairs{{"fromUserId", "1004"}, {"login_user_id", "77"}, {"login_token", kToken},
                                            {"deviceId", "ios"}}));
    // The web view takes the full width and the height that is left under the navigation bar and
    // the 20 points above it.
    EXPECT_EQ(chat->webView()->frame(), (ui::Rect{0, 0, ui::Screen::main().bounds().width(),
                                                  ui::Screen::main().bounds().height() - (chat->navigationBarHeight() + 20)}));
}

TEST_F(ContactCapitainTest, AFailedLoadSaysTheServerIsBusy) {
    server().route("GET", api(Chat::kPagePath), uitest::Reply::dropped());
    open(false);
    ASSERT_TRUE(advanceUntil([&] { return uitest::find(*chat->view(), Chat::kFailureText) != nullptr; }));
    EXPECT_EQ(chat->progressHud()->superview(), nullptr);
    // The web view stays in place after a failure; the message is laid over the screen and does
    // not replace it.
    EXPECT_TRUE(chat->webView()->superview());
}

// Goes to the other user's page and back, which gives the chat page two appearances.
TEST_F(ContactCapitainTest, TheProfileButtonOpensTheOtherUserAndComingBackLoadsAgain) {
    open(true);
    ASSERT_TRUE(uitest::waitForLoad(*chat->webView()));
    auto* first = chat->webView();
    // Held weakly: the old web view may be gone once the page makes a fresh one.
    const std::weak_ptr<ui::View> firstAlive = std::static_pointer_cast<ui::View>(first->shared_from_this());
    auto item = chat->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(uitest::tapBarButton(*nav, *item));
    advance(1);
    auto* profile = dynamic_cast<PlayerViewController*>(nav->topViewController());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userID, "1004");
    EXPECT_TRUE(profile->isSub);
    EXPECT_TRUE(profile->isFromFind);
    EXPECT_TRUE(profile->hidesBottomBarWhenPushed());

    nav->popViewController(false);
    advance(1);
    ASSERT_EQ(nav->topViewController(), chat.get());
    EXPECT_NE(chat->webView(), first) << "a fresh web view";
    if (const auto old = firstAlive.lock()) {
        // If something still holds the old web view, it must at least be out of the view tree, or
        // it would lie with the new one on the screen.
        EXPECT_EQ(old->superview(), nullptr);
    }
    ASSERT_TRUE(uitest::waitForLoad(*chat->webView()));
    // One request for each of the two appearances.
    EXPECT_EQ(chatRequests().size(), 2u);
}

TEST_F(ContactCapitainTest, TheTokenIsInNoLogLineAndNoAnalyticsRecord) {
    const auto level = base::log::level();
    // At Debug level the detailed lines are captured too; the former level is put back after the
    // capture.
    base::log::setLevel(base::log::Level::Debug);
    testing::internal::CaptureStderr();
    // The load is made to fail because an error line is a place where the request's address could
    // turn up.
    server().route("GET", api(Chat::kPagePath), uitest::Reply::dropped());
    open(true);
    ASSERT_TRUE(advanceUntil([&] { return uitest::find(*chat->view(), Chat::kFailureText) != nullptr; }));
    // The page is left before the log is read, so that the endPage record checked below exists.
    nav->popToRootViewController(false);
    advance(1);
    const std::string log = testing::internal::GetCapturedStderr();
    base::log::setLevel(level);

    // Without a request sent, a log free of the token would prove nothing.
    EXPECT_FALSE(chatRequests().empty());
    // The search uses the first part of the token, which has no special characters and so reads
    // the same escaped or plain.
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    for (const char* operation : {"beginPage", "endPage"}) {
        const auto pages = kit::Services::calls().calls("analytics", operation);
        ASSERT_EQ(pages.size(), 1u) << operation;
        EXPECT_EQ(pages[0].args.at("name").asString(), Chat::kAnalyticsPage);
    }
    const auto calls = kit::Services::calls().calls("analytics");
    for (const auto& call : calls) EXPECT_EQ(call.text().find("s3cret"), std::string::npos) << call.text();
}

}  // namespace
