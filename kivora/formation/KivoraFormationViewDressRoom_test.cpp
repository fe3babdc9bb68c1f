/*
 * Runs the dressing-room board against the fixture's server, which answers both the request for
 * the picture's address and the download of the picture, so one request log covers the whole load.
 * The routes have to be in place before a board is built, because building it already starts the
 * first request. Most of the checks build a board through show(), which waits for a picture or an
 * empty state, then tap its views and read what the recording owner received. The rest drop a
 * board in the middle of a load and use weak pointers to see that it, or its overlay, is freed.
 * The image manager and the image host variable outlive a single test, so set-up and tear-down
 * reset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "kit/ImageManager.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/KivoraRoundProgressHud.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/LayoutCheck.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

// The ids in this path are the match 501 and team 7 that every board here is built with; other ids
// would miss the route.
constexpr const char* kInfo = "/vantor_api/apis/matches/501/formationInfo/7";
// The "/img/" part comes from the image host set in SetUp(); the rest is the path that the address
// reply carries.
constexpr const char* kPicture = "/img/images/uploads/formation-501-1.png";

// Records what the board asks of its owner. A share without a picture is dropped before anything
// is noted, so the three share fields change together.
struct Owner : KivoraFormationViewProtocol {
    int myFormation = 0;
    std::vector<std::string> shares;
    std::vector<bool> teamFormation;
    std::shared_ptr<ui::Image> shared;
    void myFormationBtnCicked() override { ++myFormation; }
    void shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform,
                             bool isTeamFormation) override {
        if (!image) return;
        shared = image;
        shares.push_back(platform);
        teamFormation.push_back(isTeamFormation);
    }
};

// The type stays image/png unless given, so the broken bytes in the table below are also announced
// as a picture.
uitest::Reply picture(const std::string& bytes, const std::string& type = "image/png") {
    uitest::Reply reply;
    reply.body = bytes;
    reply.contentType = type;
    return reply;
}

// One flat green, so that any pixel can be compared after the round trip: 150 of 255 is about
// 0.588.
std::string png(ui::Size pixels = {32, 32}) {
    const auto bytes = ui::Image::filled(pixels, ui::Color::rgb(0, 150, 0))->pngData();
    return {bytes.begin(), bytes.end()};
}

// The text goes into the JSON unescaped, so it must not contain quotes or backslashes. An empty
// text gives a successful reply with an empty path.
uitest::Reply path(const std::string& text) {
    return uitest::Reply::json(R"({"status":1,"data":")" + text + R"("})");
}

class DressRoomBoardTest : public NetTestFixture {
protected:
    // The base set-up comes first because the image host is built from the server's address. The
    // host ends in a slash since the board joins it to the path without adding one. Loads and
    // remembered failures sit in a shared manager and could otherwise reach into the next test.
    void SetUp() override {
        NetTestFixture::SetUp();
        setenv("KIVORA_IMAGE_HOST", (server().baseUrl() + "img/").c_str(), 1);
        kit::ImageManager::shared().cancelAll();
        kit::ImageManager::shared().forgetFailures();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
    }
    // Tests may already have dropped the board, hence the check. The base tear-down runs last,
    // after the loads are cancelled and the variable is removed.
    void TearDown() override {
        if (board) board->removeFromSuperview();
        board.reset();
        window.reset();
        kit::ImageManager::shared().cancelAll();
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }
    // Builds the board as the hub's table does and waits until its picture or empty state shows.
    void show(bool captain) {
        board = KivoraFormationView::initDressRoomForamtionViewWithIsCaptain(captain, 501, 7);
        board->setFormationViewProtocol(owner);
        window->addSubview(board);
        ASSERT_TRUE(advanceUntil([&] { return settled(); }));
    }
    // A failed load leaves imageDownLoaded() false, so the end of a load without a picture is
    // recognised by its label: one text for a member, another for the captain.
    bool settled() const {
        return board->imageDownLoaded() || uitest::find(*board, KivoraFormationView::kNoArrangement) ||
               uitest::find(*board, KivoraFormationView::kTapToEdit);
    }
    // Compares the whole path; each match adds one.
    std::size_t requests(const std::string& p) {
        std::size_t n = 0;
        for (const auto& r : server().requests()) n += r.path == p;
        return n;
    }
    // Reaches the bar through its title, the label's direct parent, so the title must stay a
    // direct child of the bar.
    ui::View* bottomBar() { return uitest::find(*board, KivoraFormationView::kMyFormation)->superview(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<KivoraFormationView> board;
};

TEST_F(DressRoomBoardTest, TheUploadedPictureComesFromTheImageHostAndIsKeptInMemoryOnly) {
    server().route("GET", kInfo, path("images/uploads/formation-501-1.png"));
    // The saved picture's shape: W × 0.63 H, here at a tenth of its pixels.
    const ui::Size screen = ui::Screen::main().bounds().size;
    // On a 375 × 667 screen this gives 75 × 84 pixels. The picture is not square, so stretching it
    // over the square area would show up in the aspect check below.
    const ui::Size pixels{std::round(screen.width * 0.2), std::round(screen.height * 0.63 * 0.2)};
    server().route("GET", kPicture, picture(png(pixels)));
    for (bool captain : {true, false}) {
        SCOPED_TRACE(captain ? "captain" : "member");
        *owner = Owner();
        show(captain);
        const double W = ui::Screen::main().bounds().width();
        // The 80 is the two bars of 40 above and below the square.
        EXPECT_EQ(board->frame(), (ui::Rect{0, 0, W, W + 80}));
        EXPECT_TRUE(board->isTeamFormation());
        EXPECT_TRUE(uitest::find(*board, captain ? KivoraFormationView::kCaptainTitle : KivoraFormationView::kMemberTitle));
        const std::string url = server().baseUrl() + "img/images/uploads/formation-501-1.png";
        EXPECT_EQ(board->formationImgUrlStirng(), url);
        ASSERT_TRUE(board->formationImage());
        EXPECT_EQ(board->formationImgView()->image(), board->formationImage());
        EXPECT_NEAR(board->formationImage()->pixelColor(5, 5).g, 150 / 255.0, 0.01);
        // Shown whole and in proportion in its square.
        for (const auto& finding : uitest::LayoutCheck::checkView(*board, ui::Screen::main().scale()))
            EXPECT_NE(finding.kind, uitest::LayoutFinding::Kind::OutOfAspect) << finding.describe();
        // The ring belongs to the download only and has to be gone once the picture is there.
        EXPECT_FALSE(board->roundProgress());
        EXPECT_FALSE(uitest::find(*board, KivoraFormationView::kAdd));
        // The cache is asked under the full address, host included; the same key has to be found
        // in memory and missing on disk.
        EXPECT_TRUE(kit::ImageManager::shared().cache().imageFromMemory(url));
        EXPECT_FALSE(kit::ImageManager::shared().cache().imageFromDisk(url));

        // A tap on the picture opens the own board for the captain only; the bar for everyone.
        uitest::tap(*board->formationImgView());
        EXPECT_EQ(owner->myFormation, captain ? 1 : 0);
        uitest::tap(*bottomBar());
        // The bar adds one tap to the count from the picture: 1 + 1 for the captain, 0 + 1 for a
        // member.
        EXPECT_EQ(owner->myFormation, captain ? 2 : 1);
        widget::writeShot(board, captain ? "dressroom-board-captain-picture" : "dressroom-board-member-picture");

        // The shared picture is the team's.
        uitest::tap(*uitest::find(*board, KivoraFormationView::kShareTitle));
        ASSERT_TRUE(board->optionBackView());
        // The label picks the platform name that the owner receives, here "weChatFriends".
        uitest::tap(*uitest::find(*board->optionBackView(), "微信"));
        EXPECT_EQ(owner->shares, std::vector<std::string>{"weChatFriends"});
        EXPECT_EQ(owner->teamFormation, std::vector<bool>{true});
        EXPECT_EQ(owner->shared, board->formationImage());
        board->removeFromSuperview();
        // Without this the member's round could take the picture from memory instead of loading it
        // from the server.
        kit::ImageManager::shared().cache().clearMemory();
    }
    // Two boards, two requests: the address is asked for again by each new board.
    EXPECT_EQ(requests(kInfo), 2u);
}

// Eight causes, each for both roles. In the first five the server has a good picture, so the empty
// state can only come from the address reply. The next two give a good address whose picture
// fails, and the last is turned away by the scheme of its host before any download.
TEST_F(DressRoomBoardTest, NoUsablePictureShowsTheEmptyStateAndNothingToShare) {
    const struct {
        const char* name;
        uitest::Reply info;
        uitest::Reply image;
        // Null keeps the server's own image host.
        const char* imageHost = nullptr;
    } cases[] = {
        {"no picture yet", uitest::Reply::json(R"({"status":1,"data":null})"), picture(png())},
        {"an empty path", path(""), picture(png())},
        {"a refusal", uitest::Reply::json(R"({"status":0,"msg":"无"})"), picture(png())},
        {"not json", uitest::Reply::json("<html>"), picture(png())},
        {"a lost connection", uitest::Reply::dropped(), picture(png())},
        {"no picture at the address", path("images/uploads/formation-501-1.png"), uitest::Reply::json("", 404)},
        {"bytes that are no picture", path("images/uploads/formation-501-1.png"), picture("GIF89a-broken")},
        {"an image host that is no web address", path("images/uploads/formation-501-1.png"), picture(png()),
         "ftp://img.example/"},
    };
    for (const auto& c : cases) {
        for (bool captain : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (captain ? ", captain" : ", member"));
            *owner = Owner();
            // The rounds share one picture address, so a failure remembered from one must not
            // decide the next.
            kit::ImageManager::shared().forgetFailures();
            // The host is read when the address reply arrives, so it has to be in place before
            // show() and may be restored once the board has settled.
            if (c.imageHost) setenv("KIVORA_IMAGE_HOST", c.imageHost, 1);
            server().route("GET", kInfo, c.info);
            server().route("GET", kPicture, c.image);
            show(captain);
            setenv("KIVORA_IMAGE_HOST", (server().baseUrl() + "img/").c_str(), 1);
            EXPECT_FALSE(board->imageDownLoaded());
            EXPECT_FALSE(board->roundProgress());
            // The two empty states exclude each other: the captain sees the button and the hint
            // but not the member's line, and a member the reverse.
            EXPECT_EQ(uitest::find(*board, KivoraFormationView::kAdd) != nullptr, captain);
            EXPECT_EQ(uitest::find(*board, KivoraFormationView::kTapToEdit) != nullptr, captain);
            EXPECT_EQ(uitest::find(*board, KivoraFormationView::kNoArrangement) != nullptr, !captain);
            if (std::string(c.name) == "no picture yet")
                widget::writeShot(board, captain ? "dressroom-board-captain-empty" : "dressroom-board-member-empty");
            if (captain) {
                uitest::tap(*uitest::find(*board, KivoraFormationView::kAdd));
                EXPECT_EQ(owner->myFormation, 1);
            }
            uitest::tap(*uitest::find(*board, KivoraFormationView::kShareTitle));
            // Without a picture the share tap opens no panel and shows a notice on the board
            // instead.
            EXPECT_FALSE(board->optionBackView());
            EXPECT_TRUE(uitest::find(*board, KivoraFormationView::kNoPicture));
            board->removeFromSuperview();
            advance(2);
        }
    }
}

// The first board is never put into a window, so the local pointer is its only owner besides
// anything the load might hold. That it expires at once shows that neither the request nor its
// completion keeps it alive.
TEST_F(DressRoomBoardTest, ABoardNobodyHoldsAnyMoreIsFreedWhileItsRequestsRun) {
    // Dropped before the address arrives.
    server().route("GET", kInfo, path("images/uploads/formation-501-1.png"));
    auto first = KivoraFormationView::initDressRoomForamtionViewWithIsCaptain(true, 501, 7);
    first->setFormationViewProtocol(owner);
    std::weak_ptr<KivoraFormationView> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    // The request still reaches the server after its board is gone; its answer then finds nobody
    // to show it to.
    ASSERT_TRUE(runUntil([&] { return server().requests().size() == 1; }));
    advance(1);

    // Dropped while its picture downloads: the round progress shows until then.
    auto slow = picture(png());
    // Keeps the download open long enough to look at the ring and to drop the board in the middle
    // of it.
    slow.delay = std::chrono::milliseconds(1500);
    server().route("GET", kPicture, slow);
    board = KivoraFormationView::initDressRoomForamtionViewWithIsCaptain(true, 501, 7);
    board->setFormationViewProtocol(owner);
    window->addSubview(board);
    // The address is stored in the same call that creates the ring, so once it is set the ring can
    // be expected too.
    ASSERT_TRUE(advanceUntil([&] { return !board->formationImgUrlStirng().empty(); }));
    ASSERT_TRUE(board->roundProgress());
    EXPECT_EQ(board->roundProgress()->superview(), board->formationImgView()->superview());
    const double W = ui::Screen::main().bounds().width();
    // The centre is in coordinates of the square picture area, not of the board, so the top bar
    // does not shift it.
    EXPECT_EQ(board->roundProgress()->center(), (ui::Point{W / 2, W / 2}));
    EXPECT_EQ(board->roundProgress()->progressTintColor(), ui::Color::rgb(199, 199, 199));
    // The picture's request has reached the server, which holds its answer back.
    ASSERT_TRUE(runUntil([&] { return server().requests().size() == 3; }));
    // The three requests are the first board's address, the second board's address and its
    // picture. The first board was gone before its answer, so it never asked for a picture.
    gone = board;
    board->removeFromSuperview();
    board.reset();
    EXPECT_TRUE(gone.expired());
    // Gives the delayed picture time to arrive, so its callbacks run, if at all, against a board
    // that no longer exists.
    advance(2);
    EXPECT_EQ(owner->myFormation, 0);
}

// Checks the overlay instead of the board: the running request may keep it alive for a while, but
// after the answer nothing may hold it.
TEST_F(DressRoomBoardTest, AnAddressLoadCutShortLeavesNothingBehind) {
    // Slow enough that the overlay is still up when the board goes.
    auto slow = path("images/uploads/formation-501-1.png");
    slow.delay = std::chrono::milliseconds(200);
    server().route("GET", kInfo, slow);
    board = KivoraFormationView::initDressRoomForamtionViewWithIsCaptain(true, 501, 7);
    window->addSubview(board);
    // The overlay can be found right after building, because the set-up adds it to the picture
    // area before it returns.
    auto* shown = uitest::findOfType<kit::ProgressOverlay>(*board);
    ASSERT_TRUE(shown);
    // Held weakly so that the test itself does not keep the overlay alive.
    const std::weak_ptr<ui::View> overlay = std::static_pointer_cast<ui::View>(shown->shared_from_this());
    board->removeFromSuperview();
    board.reset();
    // The address returns and the overlay starts fading out; the fade never ends, as when the app
    // quits: the overlay is still freed.
    base::dispatch::waitForGlobalIdle();
    drain();
    // Throws away what is still waiting on the main loop, so the end of the fade cannot be what
    // frees the overlay.
    base::RunLoop::main().reset();
    // The request ran through although its board was dropped, so the overlay was freed after a
    // finished load and not for lack of one.
    EXPECT_EQ(requests(kInfo), 1u);
    EXPECT_TRUE(overlay.expired());
}

// The user belongs to team 7, the team of the board, so a post that stored an arrangement for the
// user's own team would be caught here.
TEST_F(DressRoomBoardTest, APostOfTheTeamsPictureChangesNothingOnTheDevice) {
    auto user = logIn(13, "tok-secret");
    auto team = std::make_shared<ModelTeam>();
    team->teamId = 7;
    user->setTeamUserBelongToMainTeamInstance(team);
    user->save();
    server().route("GET", kInfo, path("images/uploads/formation-501-1.png"));
    server().route("GET", kPicture, picture(png()));
    show(false);
    uitest::tap(*uitest::find(*board, KivoraFormationView::kShareTitle));
    // This entry of the panel reaches the owner as "news".
    uitest::tap(*uitest::find(*board->optionBackView(), "动态"));
    EXPECT_EQ(owner->shares, std::vector<std::string>{"news"});
    EXPECT_EQ(owner->teamFormation, std::vector<bool>{true});
    // Leaves time for a late write before the stored keys are read.
    advance(1);
    // No arrangement is written for the match or the team.
    for (const std::string suffix : {"501", "team7", ""}) {
        // Each key is looked up with the match id, with the team's suffix and bare, and has to be
        // missing in all three forms.
        EXPECT_TRUE(base::UserDefaults::standard().objectForKey(KivoraFormationView::kCurrentFormationKey + suffix).isNull());
        for (const char* key : KivoraFormationView::kRowKeys)
            EXPECT_TRUE(base::UserDefaults::standard().objectForKey(key + suffix).isNull()) << key << suffix;
    }
    // The post closes neither the board nor the panel; both are still there afterwards.
    EXPECT_TRUE(board->superview());
    EXPECT_TRUE(board->optionBackView());
}

}  // namespace
