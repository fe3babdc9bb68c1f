#include "kivora/formation/KivoraFormationView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/KivoraDiskImageCache.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/formation/KivoraFormationPlayerCell.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/Window.h"

namespace {

using Row = KivoraFormationView::Row;

struct Receiver : KivoraFormationViewProtocol {
    std::vector<std::string> shares;
    std::vector<bool> teamFormation;
    std::vector<bool> uploads;
    std::shared_ptr<ui::Image> uploaded;
    int dismissed = 0;
    void shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform,
                             bool isTeamFormation) override {
        if (!image) return;
        shares.push_back(platform);
        teamFormation.push_back(isTeamFormation);
    }
    void disMissFormationViewView() override { ++dismissed; }
    void uploadFormationImage(const std::shared_ptr<ui::Image>& image, bool pushNotification) override {
        uploaded = image;
        uploads.push_back(pushNotification);
    }
};

class FormationBoardTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        ui::TouchDispatcher::shared().reset();
        KivoraDiskImageCache::sharedInstance()->clearMemory();
        setenv("KIVORA_IMAGE_HOST", (server().baseUrl() + "img/").c_str(), 1);
    }
    void TearDown() override {
        if (board) board->removeFromSuperview();
        board.reset();
        ui::TouchDispatcher::shared().reset();
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }
    static std::vector<std::shared_ptr<ModelTeamPlayer>> members(int n, int firstId = 101) {
        std::vector<std::shared_ptr<ModelTeamPlayer>> list;
        for (int i = 0; i < n; ++i) {
            auto p = std::make_shared<ModelTeamPlayer>();
            p->usersId = firstId + i;
            p->userName = "队员" + std::to_string(firstId + i);
            list.push_back(p);
        }
        return list;
    }
    // As the home page opens it, then past the pitch's opening.
    void open(std::vector<std::shared_ptr<ModelTeamPlayer>> list, const std::string& key = "team42",
              bool settle = true) {
        const auto bounds = ui::Screen::main().bounds();
        board = KivoraFormationView::initFormationViewWithFrame(bounds, {0, bounds.height() / 2}, list, key);
        board->setFormationViewProtocol(receiver);
        root->addSubview(board);
        root->layoutIfNeeded();
        if (settle) advance(0.6);
    }
    double H() const { return ui::Screen::main().bounds().height(); }
    ui::Point centreOf(const KivoraFormationView::Marker& m) const { return {m.position().x, m.position().y + 0.1 * H()}; }
    KivoraFormationView::Marker& marker(Row r, int i) { return *board->row(r)[i]; }
    void tapMarker(Row r, int i) { uitest::tapAt(*root, centreOf(marker(r, i))); }
    KivoraFormationPlayerCell* cell(int item) {
        root->layoutIfNeeded();
        auto c = board->playerListCollectionView()->cellForItemAtIndexPath(ui::IndexPath(0, item));
        return dynamic_cast<KivoraFormationPlayerCell*>(c.get());
    }
    // Apart in time from the last tap, so that it is no double tap.
    void tapBench(int item) {
        advance(0.4);
        uitest::tap(*cell(item));
    }
    std::vector<std::string> bench() const {
        std::vector<std::string> names;
        for (const auto& r : board->playerList()) names.push_back(r->playerName.value_or("?"));
        return names;
    }
    static std::string onMarker(const KivoraFormationView::Marker& m) {
        return m.hasPlayerOnTop() ? m.playerNameSring().value_or("") : "-";
    }
    std::vector<int> rowSizesOnPitch() const {
        std::vector<int> sizes;
        for (int r = 0; r < KivoraFormationView::kRowCount; ++r) {
            int n = 0;
            for (const auto& m : board->row(static_cast<Row>(r))) n += board->isOnPitch(*m);
            sizes.push_back(n);
        }
        return sizes;
    }
    // A finger held on a bench cell until the press begins, moved to `to` and lifted (or cancelled).
    void pressBenchTo(int item, std::optional<ui::Point> to, bool cancel = false) {
        auto* c = cell(item);
        auto& d = ui::TouchDispatcher::shared();
        const ui::Point from = c->convertPointTo({c->bounds().width() / 2, c->bounds().height() / 2}, root.get());
        auto touch = d.touchBegan(*root, from);
        advance(0.6);
        if (to) d.touchMoved(touch, *to);
        if (cancel)
            d.touchCancelled(touch);
        else
            d.touchEnded(touch);
    }

    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Screen::main().bounds());
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<KivoraFormationView> board;
};

TEST_F(FormationBoardTest, AFirstOpeningLaysOutTheDefaultOnceThePitchHasOpened) {
    open(members(3), "team42", false);
    EXPECT_EQ(board->saveKey(), "team42");
    EXPECT_EQ(board->playerList().size(), 3u);
    // Before the pitch has opened a touch finds nothing.
    uitest::tapAt(*root, {board->bounds().width() / 2, 0.8 * H() - 40});
    EXPECT_EQ(board->markersOnPitch().size(), 0u);
    EXPECT_FALSE(board->selectedLayer());
    advance(0.6);
    EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 4, 2, 3, 1}));
    EXPECT_EQ(board->currentFormationLabel()->text(), "4-2-3-1");
    const auto pitch = board->formationLayer()->frame();
    EXPECT_NEAR(pitch.minY(), 0.1 * H(), 1e-9);
    EXPECT_NEAR(pitch.height(), 0.7 * H(), 1e-9);
    EXPECT_EQ(pitch.minX(), 0);
    EXPECT_EQ(pitch.width(), board->bounds().width());
    uitest::tapAt(*root, centreOf(marker(Row::Defence, 0)));
    EXPECT_EQ(board->selectedLayer(), &marker(Row::Defence, 0));
    widget::writeShot(board, "formation-board-4-2-3-1");
}

TEST_F(FormationBoardTest, FormationChoicesReuseTheRowsMarkersAndSendExtrasToTheBench) {
    open(members(6));
    auto* mid0 = board->row(Row::MidFeildUnder)[0].get();
    auto* forward = board->row(Row::Forward)[0].get();
    // Players on a lower midfielder, an upper midfielder and the forward.
    tapBench(0);
    tapMarker(Row::MidFeildUnder, 0);
    advance(0.3);
    tapBench(0);
    tapMarker(Row::MidFeildUp, 1);
    advance(0.3);
    tapBench(0);
    tapMarker(Row::Forward, 0);
    advance(0.3);
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员104", "队员105", "队员106"}));

    board->formationChoosed("4-4-2");
    advance(0.3);
    EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 4, 4, 0, 2}));
    EXPECT_EQ(board->row(Row::MidFeildUnder)[0].get(), mid0);
    EXPECT_EQ(board->row(Row::Forward)[0].get(), forward);
    EXPECT_EQ(onMarker(*mid0), "队员101");
    EXPECT_EQ(onMarker(*forward), "队员103");
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员104", "队员105", "队员106", "队员102"}));
    EXPECT_EQ(board->row(Row::MidFeildUp).size(), 3u);  // kept, off the pitch
    EXPECT_FALSE(board->row(Row::MidFeildUp)[1]->hasPlayerOnTop());
    EXPECT_DOUBLE_EQ(board->row(Row::MidFeildUp)[1]->transform().a, 0.01);

    const std::vector<KivoraFormationView::Marker*> defence = {
        board->row(Row::Defence)[0].get(), board->row(Row::Defence)[1].get(), board->row(Row::Defence)[2].get(),
        board->row(Row::Defence)[3].get()};
    board->formationChoosed("0-2-2");
    EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 0, 2, 0, 2}));
    board->formationChoosed("4-4-2");
    advance(0.3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(board->row(Row::Defence)[i].get(), defence[i]);
        EXPECT_TRUE(board->isOnPitch(*defence[i]));
        EXPECT_FALSE(defence[i]->hasPlayerOnTop());
    }
    EXPECT_EQ(board->row(Row::Defence).size(), 4u);
}

TEST_F(FormationBoardTest, FormationTextsFollowTheirParts) {
    open(members(2));
    const struct {
        const char* formation;
        std::vector<int> rows;
    } cases[] = {
        {"2-0-2", {1, 2, 0, 0, 2}},
        {"4-2-3-1", {1, 4, 2, 3, 1}},
        {"3-5-2", {1, 3, 5, 0, 2}},
        {"5", {1, 5, 0, 0, 0}},          // neither three nor four parts: keeper and defence
        {"x-2-y", {1, 0, 2, 0, 0}},      // a part that is not a number counts 0
        {"1-2-3-4-5", {1, 1, 0, 0, 0}},
        {"", {1, 0, 0, 0, 0}},
        {"99999-1-1", {1, 11, 1, 0, 1}},  // no row beyond a team
    };
    for (const auto& c : cases) {
        board->formationChoosed(c.formation);
        advance(0.3);
        EXPECT_EQ(rowSizesOnPitch(), c.rows) << c.formation;
        EXPECT_EQ(board->currentFormationLabel()->text(), c.formation);
    }
}

TEST_F(FormationBoardTest, TheChooserOpensOverThePitchAndAFormationTapLaysItOut) {
    open(members(5));
    auto* chooser = board->formationChooseView();
    uitest::tap(*chooser->tabView(2));
    advance(0.3);
    ASSERT_TRUE(chooser->formationCellView());
    EXPECT_EQ(chooser->formationCellView()->superview(), board.get());
    widget::writeShot(board, "formation-board-chooser-11");
    advance(0.4);
    uitest::tap(*chooser->formationCellView()->viewWithTag(KivoraFormationChooseView::kCellTag + 1));
    advance(0.3);
    EXPECT_EQ(board->currentFormationString(), "4-4-2");
    EXPECT_EQ(board->currentFormationLabel()->text(), "4-4-2");
    EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 4, 4, 0, 2}));
}

TEST_F(FormationBoardTest, ARowOfFourOnA320PointScreenSitsAtTheColumnCentres) {
    ui::Screen::main().setBounds({320, 568}, 2);
    open(members(1));
    std::vector<double> xs;
    for (const auto& m : board->row(Row::Defence)) xs.push_back(m->position().x);
    EXPECT_EQ(xs, (std::vector<double>{40, 120, 200, 280}));
    EXPECT_DOUBLE_EQ(board->row(Row::GoalKeeper)[0]->position().x, 160);
    ui::Screen::main().reset();
}

TEST_F(FormationBoardTest, AnEmptyMemberListShowsTheNoPlayersLine) {
    open({});
    EXPECT_TRUE(uitest::find(*board, KivoraFormationView::kNoPlayers));
    EXPECT_FALSE(board->playerListCollectionView());
    EXPECT_EQ(board->markersOnPitch().size(), 11u);
}

// ---- moves

TEST_F(FormationBoardTest, TapsMoveAndSwapPlayersBetweenMarkersAndTheBench) {
    enum Kind { TapA, TapB, TapBench0, TapPitchEmpty, PlaceXOnA, PlaceYOnB };
    const struct {
        const char* name;
        std::vector<Kind> steps;
        std::string a, b;
        std::vector<std::string> bench;
        int selected;  // 0 none, 1 A, 2 B
    } cases[] = {
        {"empty A then empty B", {TapA, TapB}, "-", "-", {"X", "Y", "Z"}, 2},
        {"A with X then empty B", {PlaceXOnA, TapA, TapB}, "-", "X", {"Y", "Z"}, 0},
        {"A with X then B with Y", {PlaceXOnA, PlaceYOnB, TapA, TapB}, "Y", "X", {"Z"}, 0},
        {"A twice", {TapA, TapA}, "-", "-", {"X", "Y", "Z"}, 1},
        {"A with X then bench player Y", {PlaceXOnA, TapA, TapBench0}, "Y", "-", {"Z", "X"}, 0},
        {"bench Y then empty pitch", {TapBench0, TapPitchEmpty}, "-", "-", {"X", "Y", "Z"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<ModelTeamPlayer>> list;
        for (const char* n : {"X", "Y", "Z"}) {
            auto p = std::make_shared<ModelTeamPlayer>();
            p->usersId = 200 + static_cast<int>(list.size());
            p->userName = n;
            list.push_back(p);
        }
        open(list);
        auto& A = marker(Row::Defence, 0);
        auto& B = marker(Row::Defence, 1);
        for (Kind k : c.steps) {
            switch (k) {
            case TapA: tapMarker(Row::Defence, 0); break;
            case TapB: tapMarker(Row::Defence, 1); break;
            case TapBench0: tapBench(0); advance(0.3); break;
            case TapPitchEmpty: uitest::tapAt(*root, {5, 0.1 * H() + 60}); break;
            case PlaceXOnA: tapBench(0); tapMarker(Row::Defence, 0); advance(0.3); break;
            case PlaceYOnB: tapBench(0); tapMarker(Row::Defence, 1); advance(0.3); break;
            }
        }
        EXPECT_EQ(onMarker(A), c.a);
        EXPECT_EQ(onMarker(B), c.b);
        EXPECT_EQ(bench(), c.bench);
        EXPECT_EQ(board->selectedLayer(), c.selected == 1 ? &A : c.selected == 2 ? &B : nullptr);
        EXPECT_FALSE(board->positionAllHightLighted());
        for (const auto& m : board->markersOnPitch())
            if (m.get() != board->selectedLayer()) { EXPECT_DOUBLE_EQ(m->transform().a, 1); }
        board->removeFromSuperview();
    }
}

TEST_F(FormationBoardTest, AMarkerFollowsAFingerOnlyAfterATenthOfASecond) {
    open(members(2));
    auto& a = marker(Row::Defence, 0);
    const ui::Point start = centreOf(a), before = a.position();
    // Moves that come too soon after the touch began move nothing.
    uitest::drag(*root, start, start + ui::Point{10, 10}, 5);
    EXPECT_EQ(a.position(), before);
    EXPECT_EQ(board->selectedLayer(), &a);  // tapped, not dragged: still selected
    uitest::tapAt(*root, {5, 0.1 * H() + 60});
    // Spaced moves drag it; it stays where the finger lifted and is deselected.
    uitest::dragSlowly(*root, start, start + ui::Point{12, -12}, 6, 0.05);
    EXPECT_EQ(a.position(), (before + ui::Point{12, -12}));
    EXPECT_FALSE(board->selectedLayer());
    EXPECT_DOUBLE_EQ(a.transform().a, 1);
    widget::writeShot(board, "formation-board-dragged");

    // Dragged onto its neighbour: it lies over it, both keep their players.
    tapBench(0);
    tapMarker(Row::Defence, 0);
    advance(0.3);
    auto& b = marker(Row::Defence, 1);
    tapBench(0);
    tapMarker(Row::Defence, 1);
    advance(0.3);
    const ui::Point from = centreOf(a), to = centreOf(b);
    uitest::dragSlowly(*root, from, to, 20, 0.02);
    EXPECT_NEAR(a.position().x, b.position().x, 1e-9);
    EXPECT_EQ(onMarker(a), "队员101");
    EXPECT_EQ(onMarker(b), "队员102");
}

TEST_F(FormationBoardTest, ALongPressCarriesABenchPlayerToAMarkerOrBackToItsCell) {
    open(members(3));
    tapBench(0);
    tapMarker(Row::Defence, 0);
    advance(0.3);
    ASSERT_EQ(onMarker(marker(Row::Defence, 0)), "队员101");

    // Released over nothing: the head flies back and the cell shows it again.
    pressBenchTo(0, ui::Point{5, 0.1 * H() + 60});
    advance(0.6);
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员102", "队员103"}));
    ASSERT_TRUE(cell(0)->playerHeadImageView());
    EXPECT_TRUE(cell(0)->playerHeadImageView()->superview());
    EXPECT_DOUBLE_EQ(cell(0)->playerHeadImageView()->alpha(), 1);

    // A cancelled press does the same and changes nothing else.
    pressBenchTo(0, centreOf(marker(Row::Defence, 1)), true);
    advance(0.6);
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员102", "队员103"}));
    EXPECT_FALSE(marker(Row::Defence, 1).hasPlayerOnTop());
    EXPECT_FALSE(board->selectedLayer());
    EXPECT_TRUE(cell(0)->playerHeadImageView()->superview());

    // Released over the marker carrying 队员101: he goes to the end of the bench.
    pressBenchTo(1, centreOf(marker(Row::Defence, 0)));
    EXPECT_TRUE(board->isFlying());
    advance(0.35);
    EXPECT_EQ(onMarker(marker(Row::Defence, 0)), "队员103");
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员102", "队员101"}));
    EXPECT_FALSE(board->isFlying());
}

TEST_F(FormationBoardTest, TouchesDuringAFlightChangeNeitherItsMarkerNorItsPlayer) {
    open(members(3));
    tapBench(1);
    tapMarker(Row::Defence, 2);
    ASSERT_TRUE(board->isFlying());
    // Taps on another marker and on the bench while the head flies.
    tapMarker(Row::Forward, 0);
    uitest::tap(*cell(0));
    advance(0.3);
    EXPECT_EQ(onMarker(marker(Row::Defence, 2)), "队员102");
    EXPECT_FALSE(marker(Row::Forward, 0).hasPlayerOnTop());
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员101", "队员103"}));
    EXPECT_FALSE(board->selectedLayer());
}

TEST_F(FormationBoardTest, ABenchOfNineFillsAPageOfEightAndOneOfOne) {
    open(members(9));
    auto* list = board->playerListCollectionView();
    const double W = board->bounds().width();
    EXPECT_EQ(list->numberOfItemsInSection(0), 9);
    for (int i = 0; i < 8; ++i) EXPECT_LT(list->frameForItem(ui::IndexPath(0, i)).minX(), W) << i;
    EXPECT_GE(list->frameForItem(ui::IndexPath(0, 8)).minX(), W);
    EXPECT_EQ(list->frameForItem(ui::IndexPath(0, 0)).size, (ui::Size{W / 4, 0.1 * H()}));
    // Every reload builds new cells.
    auto first = list->cellForItemAtIndexPath(ui::IndexPath(0, 0));
    tapMarker(Row::Defence, 0);
    EXPECT_NE(list->cellForItemAtIndexPath(ui::IndexPath(0, 0)), first);
    EXPECT_TRUE(cell(0)->highLighted());
}

// ---- saving and restoring

struct Other : base::Archivable {
    std::string archiveClassName() const override { return "Other"; }
    void encode(base::KeyedArchiver& a) const override { a.encodeValue("playerName", "x"); }
};

class SavedFormationTest : public FormationBoardTest {
protected:
    void saveAndClose() {
        uitest::tap(*board->saveButtonImageView());
        ASSERT_TRUE(advanceUntil([&] { return receiver->dismissed > 0; }));
        board->removeFromSuperview();
    }
    static std::optional<std::vector<std::shared_ptr<KRFormationPlayerModel>>> stored(const std::string& key) {
        return KRFormationPlayerModel::unarchiveList(base::UserDefaults::standard().dataForKey(key));
    }
};

TEST_F(SavedFormationTest, ASaveStoresEachRowAndTheNextOpeningRestoresIt) {
    open(members(4));
    board->formationChoosed("3-5-2");
    advance(0.3);
    tapBench(0);
    tapMarker(Row::Defence, 1);
    advance(0.3);
    tapBench(0);
    tapMarker(Row::Forward, 0);
    advance(0.3);
    // The goalkeeper dragged to the pitch's centre.
    const ui::Point centre{board->bounds().width() / 2, 0.1 * H() + 0.35 * H()};
    uitest::dragSlowly(*root, centreOf(marker(Row::GoalKeeper, 0)), centre, 60, 0.02);
    saveAndClose();

    const char* keys[] = {"goalKeeperArray", "defenceArray", "midFeildArrayUnder", "midFeildArrayUp", "forwardArray"};
    const std::size_t sizes[] = {1, 3, 5, 0, 2};
    for (int r = 0; r < 5; ++r) {
        auto list = stored(std::string(keys[r]) + "team42");
        ASSERT_TRUE(list) << keys[r];
        EXPECT_EQ(list->size(), sizes[r]) << keys[r];
    }
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("currentFormationteam42"), "3-5-2");
    auto keeper = stored("goalKeeperArrayteam42");
    EXPECT_NEAR((*keeper)[0]->relativeX, 0.5, 1e-4);
    EXPECT_NEAR((*keeper)[0]->relativeY, 0.5, 1e-4);
    auto defence = *stored("defenceArrayteam42");
    EXPECT_EQ(defence[0]->playerName, "");
    EXPECT_FALSE(defence[0]->playerId);
    EXPECT_EQ(defence[1]->playerId, "101");
    EXPECT_TRUE(base::UserDefaults::standard().objectForKey("team42").isNull());

    // A member who joined since is on the bench, the saved ones are not.
    auto list = members(4);
    list.push_back(members(1, 120)[0]);
    open(list);
    EXPECT_TRUE(board->hasSavedData());
    EXPECT_EQ(bench(), (std::vector<std::string>{"队员103", "队员104", "队员120"}));
    EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 3, 5, 0, 2}));
    EXPECT_EQ(board->currentFormationLabel()->text(), "3-5-2");
    EXPECT_NEAR(marker(Row::GoalKeeper, 0).position().x, board->bounds().width() / 2, 1e-3);
    EXPECT_NEAR(marker(Row::GoalKeeper, 0).position().y, 0.35 * H(), 1e-3);
    EXPECT_EQ(onMarker(marker(Row::Defence, 1)), "队员101");
    // A restored empty marker counts as occupied and takes part in a swap.
    auto& empty = marker(Row::Defence, 0);
    EXPECT_TRUE(empty.hasPlayerOnTop());
    EXPECT_FALSE(empty.userModel());
    tapMarker(Row::Defence, 1);
    tapMarker(Row::Defence, 0);
    EXPECT_EQ(onMarker(marker(Row::Defence, 0)), "队员101");
    EXPECT_EQ(onMarker(marker(Row::Defence, 1)), "");
    widget::writeShot(board, "formation-board-restored");
}

TEST_F(SavedFormationTest, AnEmptyDefenceStillCountsAndKeysKeepTeamsAndMatchesApart) {
    open(members(1), "team56");
    board->formationChoosed("0-2-2");
    saveAndClose();
    auto defence = stored("defenceArrayteam56");
    ASSERT_TRUE(defence);
    EXPECT_TRUE(defence->empty());
    open(members(1), "team56");
    EXPECT_TRUE(board->hasSavedData());
    EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 0, 2, 0, 2}));
    board->removeFromSuperview();
    open(members(1), "56");
    EXPECT_FALSE(board->hasSavedData());
    EXPECT_EQ(board->currentFormationString(), "4-2-3-1");
}

TEST_F(SavedFormationTest, EntriesThatDoNotDecodeReadAsNoSavedFormation) {
    auto& store = base::UserDefaults::standard();
    const struct {
        const char* name;
        std::function<void()> write;
    } cases[] = {
        {"damaged bytes", [&] { store.setData("defenceArrayteam42", base::Bytes{'<', 'x'}); }},
        {"a text", [&] { store.setString("defenceArrayteam42", "oops"); }},
        {"a foreign class", [&] {
             Other other;
             store.setData("defenceArrayteam42", *base::KeyedArchiver::archivedData(std::vector<const base::Archivable*>{&other}));
         }},
        {"the old bare key", [&] { store.setObject("team42", base::List{base::Value(1)}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.removeObjectForKey("defenceArrayteam42");
        c.write();
        store.setObject("currentFormationteam42", base::Value(7));  // not a text either
        open(members(2));
        EXPECT_FALSE(board->hasSavedData());
        EXPECT_EQ(rowSizesOnPitch(), (std::vector<int>{1, 4, 2, 3, 1}));
        EXPECT_EQ(board->playerList().size(), 2u);
        board->removeFromSuperview();
    }
}

TEST_F(FormationBoardTest, TheBackArrowClosesOnce) {
    open(members(1));
    board->formationChooseViewBackBtnCliecked();
    EXPECT_EQ(receiver->dismissed, 1);
    board->formationChooseViewBackBtnCliecked();
    EXPECT_EQ(receiver->dismissed, 1);
}

// ---- the captain's save, the pictures and the share panel

// The board inside a key window, as the hub and the home page show it (toasts go to the window).
class BoardInWindowTest : public SavedFormationTest {
protected:
    void SetUp() override {
        SavedFormationTest::SetUp();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
        window->addSubview(root);
    }
    void TearDown() override {
        if (board) board->removeFromSuperview();
        root->removeFromSuperview();
        window.reset();
        SavedFormationTest::TearDown();
    }
    void openInWindow(const std::string& key, bool captain) {
        root->setFrame(ui::Screen::main().bounds());
        open(members(3), key);
        board->setIsCaptain(captain);
    }
    // Average difference of the colour channels over a grid of pixels of two pictures, `b` read
    // `rowOffset` pixel rows lower.
    static double difference(const ui::Image& a, const ui::Image& b, int rowOffset) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < a.pixelHeight(); y += 7)
            for (int x = 0; x < a.pixelWidth(); x += 7) {
                const ui::Color p = a.pixelColor(x, y), q = b.pixelColor(x, y + rowOffset);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                ++n;
            }
        return n ? sum / (3 * n) : 1;
    }
    std::shared_ptr<ui::Window> window;
};

TEST_F(BoardInWindowTest, TheCaptainIsAskedAndEitherAnswerHandsThePictureOverThenSaves) {
    const struct {
        const char* answer;
        bool push;
    } cases[] = {{KivoraFormationView::kNotifyYes, true}, {KivoraFormationView::kNotifyNo, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        base::UserDefaults::standard().removeObjectForKey("currentFormation501");
        receiver = std::make_shared<Receiver>();
        openInWindow("501", true);
        uitest::tap(*board->saveButtonImageView());
        EXPECT_EQ(uitest::visibleAlertTitle(), KivoraFormationView::kNotifyTitle);
        EXPECT_EQ(uitest::visibleAlertMessage(), KivoraFormationView::kNotifyQuestion);
        EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"否", "通知"}));
        EXPECT_TRUE(receiver->uploads.empty());
        ASSERT_TRUE(uitest::pressAlertButton(c.answer));
        EXPECT_EQ(receiver->uploads, std::vector<bool>{c.push});
        EXPECT_EQ(board->formationImage(), receiver->uploaded);
        EXPECT_FALSE(board->imageDownLoaded());  // only a share makes a picture to share
        ASSERT_TRUE(advanceUntil([&] { return receiver->dismissed > 0; }));
        EXPECT_EQ(base::UserDefaults::standard().stringForKey("currentFormation501"), "4-2-3-1");
        board->removeFromSuperview();
        drain();
    }
}

TEST_F(BoardInWindowTest, AMembersSaveAsksNothingAndUploadsNothing) {
    openInWindow("501", false);
    uitest::tap(*board->saveButtonImageView());
    EXPECT_FALSE(uitest::visibleAlert());
    ASSERT_TRUE(advanceUntil([&] { return receiver->dismissed > 0; }));
    EXPECT_TRUE(receiver->uploads.empty());
    EXPECT_EQ(base::UserDefaults::standard().stringForKey("currentFormation501"), "4-2-3-1");
}

TEST_F(BoardInWindowTest, ASaveCutShortLeavesNothingBehind) {
    openInWindow("501", false);
    uitest::tap(*board->saveButtonImageView());
    auto* shown = uitest::findOfType<kit::ProgressOverlay>(*board);
    ASSERT_TRUE(shown);
    const std::weak_ptr<ui::View> overlay = std::static_pointer_cast<ui::View>(shown->shared_from_this());
    const std::weak_ptr<KivoraFormationView> closed = board;
    board->removeFromSuperview();
    board.reset();
    // The save returns and its overlay starts fading out; the fade never ends, as when the app
    // quits: the overlay is still freed.
    base::dispatch::waitForGlobalIdle();
    drain();
    base::RunLoop::main().reset();
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(overlay.expired());
}

TEST_F(BoardInWindowTest, ThePicturesAreRoundedToWholePixelsOnceAtTheScreenScale) {
    // On 320 × 568 points: the upload picture 320 × 357.84, the share picture 320 × 454.4.
    const struct {
        double scale;
        int uploadRows, shareRows;
    } cases[] = {
        {2, 716, 909},    // 715.68 and 908.8 pixels
        {3, 1074, 1363},  // 1073.52 and 1363.2: rounded, not rounded up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        ui::Screen::main().setBounds({320, 568}, c.scale);
        receiver = std::make_shared<Receiver>();
        openInWindow("501", true);
        const double H = 568;

        uitest::tap(*board->shareButtonImageView());
        const auto share = board->formationImage();
        ASSERT_TRUE(share);
        EXPECT_TRUE(board->imageDownLoaded());
        EXPECT_EQ(share->pixelWidth(), 320 * c.scale);
        EXPECT_EQ(share->pixelHeight(), c.shareRows);
        EXPECT_NEAR(share->size().height, 0.8 * H, 0.5 / c.scale);
        // The buttons were hidden for it and are back.
        EXPECT_FALSE(board->shareButtonImageView()->isHidden());
        EXPECT_FALSE(board->saveButtonImageView()->isHidden());
        board->dismissShareOptionView();
        const auto withButtons = ui::Renderer::render(board->layer(), {320, 0.8 * H}, c.scale);
        // Beside the share button's glyph, on its yellow ground (moved down to the pitch's top).
        const int x = static_cast<int>(8 * c.scale), y = static_cast<int>((0.1 * H + 17.5) * c.scale);
        const auto yellow = [&](const ui::Image& image) {
            const ui::Color p = image.pixelColor(x, y), q = ui::Color::rgb(0xfd, 0xbc, 0x07);
            return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.05;
        };
        EXPECT_TRUE(yellow(*withButtons));
        EXPECT_FALSE(yellow(*share));

        uitest::tap(*board->saveButtonImageView());
        ASSERT_TRUE(uitest::pressAlertButton(KivoraFormationView::kNotifyNo));
        ASSERT_TRUE(receiver->uploaded);
        const auto& upload = *receiver->uploaded;
        EXPECT_EQ(upload.pixelWidth(), 320 * c.scale);
        EXPECT_EQ(upload.pixelHeight(), c.uploadRows);
        EXPECT_NEAR(upload.size().height, 0.63 * H, 0.5 / c.scale);
        // The pitch from 0.06 H down: the same pixels as the pitch drawn alone, that far lower.
        const auto pitch = ui::Renderer::render(*board->formationLayer(), c.scale);
        const int offset = static_cast<int>(std::lround(0.06 * H * c.scale));
        EXPECT_LT(difference(upload, *pitch, offset), 0.03);
        EXPECT_GT(difference(upload, *pitch, 0), 2 * difference(upload, *pitch, offset));
        if (c.scale == 2) {
            widget::writeShot(ui::make<ui::ImageView>(share), "formation-share-picture");
            widget::writeShot(ui::make<ui::ImageView>(receiver->uploaded), "formation-upload-picture");
        }
        ASSERT_TRUE(advanceUntil([&] { return receiver->dismissed > 0; }));
        board->removeFromSuperview();
        drain();
    }
    ui::Screen::main().reset();
}

TEST_F(BoardInWindowTest, TheSharePanelOffersThreeOptionsAndStaysUntilItsBackdropIsTapped) {
    openInWindow("team42", false);
    uitest::tap(*board->shareButtonImageView());
    auto* back = board->optionBackView();
    ASSERT_TRUE(back);
    // Held weakly: the board lets the panel go once its backdrop is tapped.
    const std::weak_ptr<ui::View> backAlive = std::static_pointer_cast<ui::View>(back->shared_from_this());
    EXPECT_EQ(back->frame(), board->bounds());
    EXPECT_DOUBLE_EQ(back->alpha(), 1);
    for (const char* text : {"分享", "朋友圈", "微信", "动态"}) EXPECT_TRUE(uitest::find(*back, text)) << text;
    auto* panel = uitest::find(*back, "分享")->superview();
    const double W = board->bounds().width(), Hb = board->bounds().height();
    EXPECT_EQ(panel->frame(), (ui::Rect{W / 2 - 120, Hb / 2 - 60, 240, 120}));
    widget::writeShot(board, "formation-share-panel");

    uitest::tap(*uitest::find(*back, "朋友圈"));
    uitest::tap(*uitest::find(*back, "微信"));
    EXPECT_EQ(receiver->shares, (std::vector<std::string>{"weChatMoment", "weChatFriends"}));
    // The home page's board shares its own arrangement, not the team's.
    EXPECT_EQ(receiver->teamFormation, (std::vector<bool>{false, false}));
    EXPECT_EQ(board->optionBackView(), back);
    uitest::tapAt(*root, {5, 5});
    EXPECT_FALSE(board->optionBackView());
    if (const auto old = backAlive.lock()) {
        EXPECT_FALSE(old->superview());
    }
    EXPECT_EQ(receiver->dismissed, 0);
}

// Escape goes to the frontmost pop-up: the share panel first, then the chooser's back arrow,
// which closes the board through its owner.
TEST_F(BoardInWindowTest, TheCancelKeyClosesTheSharePanelThenTheBoard) {
    openInWindow("team42", false);
    uitest::tap(*board->shareButtonImageView());
    ASSERT_TRUE(board->optionBackView());
    const struct {
        const char* after;
        bool sharePanel;
        int dismissed;
    } steps[] = {{"the share panel goes", false, 0}, {"the board closes", false, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
        EXPECT_EQ(board->optionBackView() != nullptr, step.sharePanel);
        EXPECT_EQ(receiver->dismissed, step.dismissed);
    }
    EXPECT_TRUE(receiver->shares.empty());
}

TEST_F(BoardInWindowTest, APostToTheFeedNeedsASignedInMemberOfATeamAndThenSavesAndCloses) {
    const struct {
        const char* name;
        bool logged, team;
        const char* toast;
    } cases[] = {
        {"signed out", false, false, KivoraFormationView::kNotLoggedIn},
        {"without a team", true, false, KivoraFormationView::kNoTeam},
        {"a member of a team", true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::UserDefaults::standard().removeObjectForKey("currentFormationteam42");
        receiver = std::make_shared<Receiver>();
        ModelUser::clear();
        if (c.logged) {
            auto user = logIn(13, "tok-secret");
            // The old flag alone is no team: the main team's record decides.
            user->userBelongToMainTeam = 42;
            if (c.team) {
                auto team = std::make_shared<ModelTeam>();
                team->teamId = 42;
                user->setTeamUserBelongToMainTeamInstance(team);
            }
            user->save();
        }
        openInWindow("team42", false);
        uitest::tap(*board->shareButtonImageView());
        uitest::tap(*uitest::find(*board->optionBackView(), "动态"));
        if (c.toast) {
            EXPECT_TRUE(uitest::find(*window, c.toast));
            EXPECT_TRUE(receiver->shares.empty());
            advance(0.5);
            EXPECT_EQ(receiver->dismissed, 0);
            EXPECT_TRUE(base::UserDefaults::standard().objectForKey("currentFormationteam42").isNull());
        } else {
            EXPECT_EQ(receiver->shares, std::vector<std::string>{"news"});
            ASSERT_TRUE(advanceUntil([&] { return receiver->dismissed > 0; }));
            EXPECT_EQ(base::UserDefaults::standard().stringForKey("currentFormationteam42"), "4-2-3-1");
        }
        board->removeFromSuperview();
        advance(3);
    }
}

}  // namespace
