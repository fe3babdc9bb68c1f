#include "kivora/formation/KivoraFormationView.h"

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "kit/KitTestFixture.h"
#include "kit/ProgressOverlay.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

struct Receiver : KivoraFormationViewProtocol {
    struct Share {
        std::shared_ptr<ui::Image> image;
        std::string platform;
        bool team;
    };
    std::vector<Share> shares;
    int dismissed = 0;
    void shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform,
                             bool isTeamFormation) override {
        shares.push_back({image, platform, isTeamFormation});
    }
    void disMissFormationViewView() override { ++dismissed; }
};

class KivoraFormationViewTest : public kit::KitTestFixture {
protected:
    void SetUp() override {
        KitTestFixture::SetUp();
        base::UserDefaults::resetStandardForTesting();
        for (int i = 1; i <= 13; ++i) {
            auto p = std::make_shared<ModelTeamPlayer>();
            p->usersId = 100 + i;
            p->userName = "队员" + std::to_string(i);
            players.push_back(p);
        }
    }
    std::shared_ptr<KivoraFormationView> open(const std::string& key) {
        const auto bounds = ui::Screen::main().bounds();
        auto board = KivoraFormationView::initFormationViewWithFrame(bounds, {0, bounds.height() / 2}, players, key);
        board->setFormationViewProtocol(receiver);
        root->addSubview(board);
        root->layoutIfNeeded();
        return board;
    }
    // A stored session: the board reads it when the post button is tapped.
    static void storeUser(bool loggedIn, std::int64_t mainTeam) {
        ModelUser user;
        user.usersId = loggedIn ? 7 : 0;
        user.userToken = loggedIn ? "token-7" : "";
        user.userBelongToMainTeam = mainTeam;
        user.save();
    }
    kit::ProgressOverlay* toastOn(ui::View& view) {
        for (const auto& sub : view.subviews())
            if (auto* overlay = dynamic_cast<kit::ProgressOverlay*>(sub.get())) return overlay;
        return nullptr;
    }

    std::vector<std::shared_ptr<ModelTeamPlayer>> players;
    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Screen::main().bounds());
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

TEST_F(KivoraFormationViewTest, TheKeyKeepsTheFormationBetweenOpenings) {
    auto board = open("team42");
    EXPECT_EQ(board->saveKey(), "team42");
    EXPECT_TRUE(board->isTeamFormation());
    ASSERT_EQ(board->placements().size(), players.size());
    const auto before = *board->placementOf(105);

    board->movePlayer(105, {0.3, 0.4});
    board->movePlayer(999, {0.9, 0.9});  // nobody on this board
    EXPECT_EQ(*board->placementOf(105), (ui::Point{0.3, 0.4}));
    board->removeFromSuperview();

    auto again = open("team42");
    EXPECT_EQ(*again->placementOf(105), (ui::Point{0.3, 0.4}));
    EXPECT_FALSE(again->placementOf(999));
    // Another team's board starts from the default line-up.
    auto other = open("team43");
    EXPECT_EQ(*other->placementOf(105), before);
}

TEST_F(KivoraFormationViewTest, DraggingAMarkerMovesThePlayer) {
    auto board = open("team42");
    auto* pitch = board->pitchView();
    const auto start = *board->placementOf(101);
    const auto size = pitch->bounds().size;
    const ui::Point from = pitch->convertPointTo({start.x * size.width, start.y * size.height}, root.get());
    const ui::Point to = pitch->convertPointTo({size.width * 0.5, size.height * 0.3}, root.get());
    uitest::drag(*root, from, to);
    const auto moved = *board->placementOf(101);
    EXPECT_NEAR(moved.x, 0.5, 0.01);
    EXPECT_NEAR(moved.y, 0.3, 0.01);
    EXPECT_EQ(*open("team42")->placementOf(101), moved);
}

TEST_F(KivoraFormationViewTest, AStoredValueOfTheWrongShapeGivesTheDefaultLineUp) {
    const auto defaults = open("team1")->placements();
    for (const base::Value& stored : {base::Value("garbage"),
                                      base::Value(base::List{base::Value(3), base::Value(base::Dictionary{{"x", 1}})}),
                                      base::Value(base::List{base::Value(base::Dictionary{
                                          {"userId", 101}, {"x", "left"}, {"y", 0.5}})})}) {
        base::UserDefaults::standard().setObject("team9", stored);
        auto board = open("team9");
        ASSERT_EQ(board->placements().size(), defaults.size());
        for (std::size_t i = 0; i < defaults.size(); ++i)
            EXPECT_EQ(board->placements()[i].position, defaults[i].position);
    }
    // Positions off the pitch come back on it.
    base::UserDefaults::standard().setObject(
        "team9", base::List{base::Value(base::Dictionary{{"userId", 101}, {"x", 7.0}, {"y", -2.0}})});
    EXPECT_EQ(*open("team9")->placementOf(101), (ui::Point{1, 0}));
}

TEST_F(KivoraFormationViewTest, ShareButtonsSendTheirPlatformWithThePicture) {
    auto board = open("team42");
    for (const char* platform : {"weChatMoment", "weChatFriends"}) {
        SCOPED_TRACE(platform);
        ASSERT_TRUE(board->buttonFor(platform));
        uitest::tap(*board->buttonFor(platform));
        ASSERT_FALSE(receiver->shares.empty());
        EXPECT_EQ(receiver->shares.back().platform, platform);
        ASSERT_TRUE(receiver->shares.back().image);
        EXPECT_EQ(receiver->shares.back().image->size(), board->pitchView()->bounds().size);
        EXPECT_TRUE(receiver->shares.back().team);
    }
    EXPECT_EQ(receiver->dismissed, 0);
    EXPECT_EQ(board->superview(), root.get());
}

TEST_F(KivoraFormationViewTest, PostingNeedsALoggedInUserWithAMainTeam) {
    struct Case {
        bool loggedIn;
        std::int64_t mainTeam;
        const char* toast;
    } cases[] = {
        {false, 0, KivoraFormationView::kNotLoggedIn},
        {false, 42, KivoraFormationView::kNotLoggedIn},
        {true, 0, KivoraFormationView::kNoTeam},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        storeUser(c.loggedIn, c.mainTeam);
        auto board = open("team42");
        uitest::tap(*board->buttonFor("news"));
        auto* toast = toastOn(*board);
        ASSERT_TRUE(toast);
        EXPECT_EQ(toast->labelText(), c.toast);
        EXPECT_TRUE(receiver->shares.empty());
        EXPECT_EQ(receiver->dismissed, 0);
        advance(5);
        board->removeFromSuperview();
    }

    storeUser(true, 42);
    auto board = open("team42");
    board->movePlayer(103, {0.2, 0.2});
    base::UserDefaults::standard().removeObjectForKey("team42");
    uitest::tap(*board->buttonFor("news"));
    ASSERT_EQ(receiver->shares.size(), 1u);
    EXPECT_EQ(receiver->shares[0].platform, "news");
    EXPECT_TRUE(receiver->shares[0].image);
    EXPECT_EQ(receiver->dismissed, 1);
    EXPECT_EQ(*open("team42")->placementOf(103), (ui::Point{0.2, 0.2})) << "saved on the way out";
}

TEST_F(KivoraFormationViewTest, ClosingSavesAndAsksTheReceiverToRemoveTheBoard) {
    auto board = open("team42");
    base::UserDefaults::standard().removeObjectForKey("team42");
    uitest::tap(*uitest::find(*board, KivoraFormationView::kClose));
    EXPECT_EQ(receiver->dismissed, 1);
    EXPECT_FALSE(base::UserDefaults::standard().arrayForKey("team42").empty());
    // The receiver removes it; the board does not remove itself while one is there.
    EXPECT_EQ(board->superview(), root.get());

    receiver.reset();
    uitest::tap(*uitest::find(*board, KivoraFormationView::kClose));
    EXPECT_EQ(board->superview(), nullptr);
}

TEST_F(KivoraFormationViewTest, ABoardWithoutPlayersOrRoomStillRendersAndSaves) {
    players.push_back(nullptr);  // a hole in the list gets no marker
    auto tiny = KivoraFormationView::initFormationViewWithFrame({0, 0, 0, 0}, {0, 0}, players, "team5");
    EXPECT_EQ(tiny->placements().size(), players.size() - 1);
    tiny->formationImage();
    tiny->movePlayer(101, {0.5, 0.5});
    EXPECT_EQ(*tiny->placementOf(101), (ui::Point{0.5, 0.5}));

    auto empty = KivoraFormationView::initFormationViewWithFrame(ui::Screen::main().bounds(), {0, 0}, {}, "team0");
    EXPECT_TRUE(empty->placements().empty());
    EXPECT_TRUE(empty->formationImage());
}

}  // namespace
