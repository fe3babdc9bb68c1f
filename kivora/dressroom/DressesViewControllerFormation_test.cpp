// The hub's formation tab: its dressing-room board for a captain and a member, the own board it
// opens and the captain's upload from there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/RunLoop.h"
#include "kit/ImageManager.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressesHubTesting.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

using namespace hubtest;

namespace {

// Mean error per channel (0–255) of a board picture that still reads.
constexpr double kLegibleMeanError = 5;

const std::string kInfo = DressesViewController::kMatchPath + std::to_string(kMatch) + "/formationInfo/7";
const std::string kUpload = DressesViewController::kMatchPath + std::to_string(kMatch) + "/formation/7";
constexpr const char* kPicturePath = "images/uploads/formation-501-1.png";

uitest::Reply servedPicture() {
    const auto bytes = ui::Image::filled({64, 64}, ui::Color::rgb(46, 125, 50))->pngData();
    uitest::Reply reply;
    reply.body.assign(bytes.begin(), bytes.end());
    reply.contentType = "image/png";
    return reply;
}

}  // namespace

class HubFormationTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        setenv("KIVORA_IMAGE_HOST", (server().baseUrl() + "img/").c_str(), 1);
        kit::ImageManager::shared().forgetFailures();
        kit::ImageManager::shared().cache().clearMemory();
        server().route("GET", api(kInfo), uitest::Reply::json(R"({"status":1,"data":null})"));
    }
    void TearDown() override {
        if (hub && hub->myFormationView()) hub->myFormationView()->removeFromSuperview();
        HubTest::TearDown();
        kit::ImageManager::shared().cancelAll();
        unsetenv("KIVORA_IMAGE_HOST");
    }
    // A coming game with two signed-up members and one undecided; the viewer is team A's captain
    // by the match's record when `captain`.
    void answerAs(bool captain) {
        Reply r;
        r.members = {{kMe, 0}, {21, 0}, {22, 1}};
        std::string json = r.json();
        const std::string captainId = R"("teamACaptainId":)" + std::to_string(captain ? kMe : 99) + ",";
        json.insert(json.find(R"("teamA":7)"), captainId);
        server().route("GET", api(matchPath()), uitest::Reply::json(json));
    }
    // Taps the header's formation tab and waits for the board's picture or empty state.
    KivoraFormationView& openFormationTab() {
        uitest::tap(*uitest::find(*hub->eventHeaderView(), KivoraEventDetailView::kCurrentTabs[1]));
        hub->backTableView()->layoutIfNeeded();
        EXPECT_TRUE(advanceUntil([&] {
            auto* board = hub->matchFormationView();
            return board && (board->imageDownLoaded() || uitest::find(*board, KivoraFormationView::kNoArrangement) ||
                             uitest::find(*board, KivoraFormationView::kTapToEdit));
        }));
        return *hub->matchFormationView();
    }
    std::size_t infoRequests() { return requestsTo("GET", kInfo).size(); }

    // Opens the own board from the bar under the picture, past the pitch's opening.
    KivoraFormationView& openOwnBoard(KivoraFormationView& tabBoard) {
        uitest::tap(*uitest::find(tabBoard, KivoraFormationView::kMyFormation)->superview());
        EXPECT_TRUE(hub->myFormationView());
        advance(0.6);
        return *hub->myFormationView();
    }
};

TEST_F(HubFormationTest, WithoutAPictureTheCaptainMayEditAndAMemberIsToldThereIsNone) {
    for (bool captain : {true, false}) {
        SCOPED_TRACE(captain ? "captain" : "member");
        answerAs(captain);
        open(1);
        const auto before = infoRequests();
        auto& board = openFormationTab();
        // Held, so that a later board cannot take its place in memory.
        const auto first = std::dynamic_pointer_cast<KivoraFormationView>(board.shared_from_this());
        const double W = ui::Screen::main().bounds().width();
        EXPECT_EQ(board.superview(), hub->backTableView());
        EXPECT_DOUBLE_EQ(board.frame().height(), W + 80);
        EXPECT_EQ(board.isCaptain(), captain);
        EXPECT_EQ(board.teamId(), kTeam);
        EXPECT_EQ(board.matchId(), kMatch);
        EXPECT_EQ(uitest::find(board, KivoraFormationView::kAdd) != nullptr, captain);
        EXPECT_EQ(uitest::find(board, KivoraFormationView::kTapToEdit) != nullptr, captain);
        EXPECT_EQ(uitest::find(board, KivoraFormationView::kNoArrangement) != nullptr, !captain);
        EXPECT_TRUE(widget::writeShot(hub->view(), captain ? "hub-formation-captain-empty" : "hub-formation-member-empty"));

        // One request per reload: scrolling the board away and back makes no new one.
        hub->backTableView()->setContentOffset({0, -1000});
        hub->backTableView()->layoutIfNeeded();
        hub->backTableView()->setContentOffset({0, 0});
        hub->backTableView()->layoutIfNeeded();
        drain();
        EXPECT_EQ(infoRequests(), before + 1);
        EXPECT_EQ(hub->matchFormationView(), &board);

        uitest::tap(*uitest::find(board, KivoraFormationView::kShareTitle));
        EXPECT_TRUE(uitest::find(board, KivoraFormationView::kNoPicture));
        EXPECT_FALSE(board.optionBackView());
        advance(2);  // the toast goes

        // The bar opens the own board for everyone, with the signed-up then the undecided players.
        auto& own = openOwnBoard(board);
        EXPECT_EQ(own.formationMatchId(), std::to_string(kMatch));
        EXPECT_EQ(own.isCaptain(), captain);
        EXPECT_FALSE(own.isTeamFormation());
        std::vector<std::string> players, expected;
        for (const auto& p : own.playerList()) players.push_back(p->playerId.value_or(""));
        for (const auto* list : {&hub->signedList(), &hub->pendingList()})
            for (std::int64_t id : ids(*list)) expected.push_back(std::to_string(id));
        EXPECT_EQ(players.size(), 3u);
        EXPECT_EQ(players, expected);
        hub->disMissFormationViewView();
        advance(0.5);

        // Another visit to the tab is another reload and another board.
        uitest::tap(*uitest::find(*hub->eventHeaderView(), KivoraEventDetailView::kCurrentTabs[0]));
        auto& again = openFormationTab();
        EXPECT_NE(&again, first.get());
        EXPECT_EQ(infoRequests(), before + 2);
        uitest::pop(*nav);
        drain();
        hub.reset();
    }
}

TEST_F(HubFormationTest, TheUploadedPictureShowsToEveryoneAndATapOnItOpensTheOwnBoardForTheCaptain) {
    server().route("GET", api(kInfo), uitest::Reply::json(std::string(R"({"status":1,"data":")") + kPicturePath + "\"}"));
    const struct {
        const char* name;
        bool captain;
        bool served;
    } cases[] = {
        {"captain", true, true},
        {"member", false, true},
        {"captain, picture gone", true, false},
        {"member, picture gone", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::ImageManager::shared().forgetFailures();
        kit::ImageManager::shared().cache().clearMemory();
        server().route("GET", std::string("/img/") + kPicturePath, c.served ? servedPicture() : uitest::Reply::json("", 404));
        answerAs(c.captain);
        open(1);
        auto& board = openFormationTab();
        EXPECT_EQ(board.imageDownLoaded(), c.served);
        EXPECT_EQ(uitest::find(board, KivoraFormationView::kAdd) != nullptr, !c.served && c.captain);
        EXPECT_EQ(uitest::find(board, KivoraFormationView::kNoArrangement) != nullptr, !c.served && !c.captain);
        // Off the "+" of an empty board: only a shown picture takes the tap, and only the captain's.
        uitest::tapAt(*window, board.formationImgView()->convertPointTo({10, 10}, window.get()));
        EXPECT_EQ(hub->myFormationView() != nullptr, c.served && c.captain);
        if (hub->myFormationView()) hub->disMissFormationViewView();
        advance(0.5);
        if (c.served) {
            EXPECT_TRUE(widget::writeShot(hub->view(), c.captain ? "hub-formation-captain-picture" : "hub-formation-member-picture"));
        }
        uitest::pop(*nav);
        drain();
        hub.reset();
    }
}

TEST_F(HubFormationTest, TheCaptainsSaveUploadsWithTheAnswerAndAFreshBoardFollows) {
    const struct {
        const char* answer;
        uitest::Reply reply;
        const char* isPush;
        const char* toast;
    } cases[] = {
        {KivoraFormationView::kNotifyYes, uitest::Reply::json(R"({"status":1})"), "1", DressesViewController::kUploadedToast},
        {KivoraFormationView::kNotifyNo, uitest::Reply::json(R"({"status":1})"), "0", DressesViewController::kUploadedToast},
        {KivoraFormationView::kNotifyYes, uitest::Reply::json(R"({"status":0,"msg":"上传失败"})"), "1", "上传失败"},
    };
    answerAs(true);
    open(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast + std::string(" ") + c.answer);
        server().route("POST", api(kUpload), c.reply);
        base::UserDefaults::standard().removeObjectForKey("currentFormation" + std::to_string(kMatch));
        auto& tabBoard = openFormationTab();
        const auto held = std::dynamic_pointer_cast<KivoraFormationView>(tabBoard.shared_from_this());
        const auto infos = infoRequests();
        auto& own = openOwnBoard(tabBoard);
        uitest::tap(*own.saveButtonImageView());
        EXPECT_EQ(uitest::visibleAlertMessage(), KivoraFormationView::kNotifyQuestion);
        ASSERT_TRUE(uitest::pressAlertButton(c.answer));
        ASSERT_TRUE(advanceUntil([&] { return uitest::find(*hub->view(), c.toast) != nullptr; }));
        const auto uploads = requestsTo("POST", kUpload);
        ASSERT_FALSE(uploads.empty());
        EXPECT_EQ(uploads.back().queryValue("isPush"), c.isPush);
        ASSERT_EQ(uploads.back().parts.size(), 1u);
        EXPECT_EQ(uploads.back().parts[0].name, "formationImg");
        EXPECT_FALSE(uploads.back().parts[0].content.empty());
        // The board saved and closed whatever the server answered.
        ASSERT_TRUE(advanceUntil([&] { return hub->myFormationView() == nullptr; }));
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("currentFormation" + std::to_string(kMatch)), "4-2-3-1");
        hub->backTableView()->layoutIfNeeded();
        const bool uploaded = std::string(c.toast) == DressesViewController::kUploadedToast;
        EXPECT_EQ(hub->matchFormationView() != held.get(), uploaded);
        ASSERT_TRUE(advanceUntil([&] { return infoRequests() == infos + (uploaded ? 1 : 0); }));
        base::RunLoop::main().advance(3);
        drain();
    }
}

// The upload goes as JPEG at the phone toolkit's strongest compression; the team must still read
// the names and rings off it. Its mean error against the board drawn stays near what a legible
// JPEG of it shows (libjpeg's quality 1 leaves 8-pixel blocks of one colour).
TEST_F(HubFormationTest, TheUploadedPictureIsTheBoardDrawnStillLegible) {
    answerAs(true);
    open(1);
    server().route("POST", api(kUpload), uitest::Reply::json(R"({"status":1})"));
    auto& own = openOwnBoard(openFormationTab());
    const auto drawn = own.renderUploadPicture();
    ASSERT_TRUE(drawn);
    uitest::tap(*own.saveButtonImageView());
    ASSERT_TRUE(uitest::pressAlertButton(KivoraFormationView::kNotifyNo));
    ASSERT_TRUE(advanceUntil([&] { return !requestsTo("POST", kUpload).empty(); }));
    const auto sent = ui::Image::decode(requestsTo("POST", kUpload).back().parts[0].content);
    ASSERT_TRUE(sent);
    ASSERT_EQ(sent->pixelWidth(), drawn->pixelWidth());
    ASSERT_EQ(sent->pixelHeight(), drawn->pixelHeight());
    // Premultiplied channels are the colour over black, which is how JPEG takes a transparent corner.
    double error = 0;
    for (std::size_t i = 0; i < drawn->pixels().size(); ++i)
        for (int shift : {0, 8, 16})
            error += std::abs(int((drawn->pixels()[i] >> shift) & 0xff) - int((sent->pixels()[i] >> shift) & 0xff));
    error /= 3.0 * drawn->pixels().size();
    EXPECT_LT(error, kLegibleMeanError);
    ASSERT_TRUE(advanceUntil([&] { return uitest::find(*hub->view(), DressesViewController::kUploadedToast) != nullptr; }));
    ASSERT_TRUE(advanceUntil([&] { return hub->myFormationView() == nullptr; }));
    base::RunLoop::main().advance(3);
    drain();
}

TEST_F(HubFormationTest, AMembersSaveAsksNothingAndUploadsNothing) {
    answerAs(false);
    open(1);
    auto& own = openOwnBoard(openFormationTab());
    uitest::tap(*own.saveButtonImageView());
    EXPECT_FALSE(uitest::visibleAlert());
    ASSERT_TRUE(advanceUntil([&] { return hub->myFormationView() == nullptr; }));
    advance(1);
    EXPECT_TRUE(requestsTo("POST", kUpload).empty());
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("currentFormation" + std::to_string(kMatch)), "4-2-3-1");
}
