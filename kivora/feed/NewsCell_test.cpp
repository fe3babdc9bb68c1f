/*
 * Builds feed rows from hand-made posts, taps their parts and compares what the row shows, what it
 * reports and what it writes back into the post. cellFor() carries most tests: it lays a post out
 * through NewsFrame at the main screen's width, builds the row, hooks up the recorder and lays out
 * the root view. Expected places are design points times screen width / 375. One recorder lasts a
 * whole test, so loops clear it or look only at its latest entry. The last test puts the row into
 * a real table instead, to see which taps end as a row selection.
 */
#include "kivora/feed/NewsCell.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "base/WallClock.h"
#include "kivora/common/WidgetSupport.h"

#include "kivora/feed/NewsFrame.h"
#include "kivora/common/KRString.h"
#include "testing/ListDriver.h"
#include "ui/ImageView.h"
#include "ui/TableView.h"
#include "kivora/model/NewsModel.h"
#include "testing/UIDriver.h"
#include "testing/UIFixture.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

// Stands in for the screen that lists the row. The five callbacks share one list of names, so a
// test can check the order of reports and also that an unwanted one is missing.
struct Recorder : NewsListCellDelegate {
    std::vector<std::string> calls;
    std::vector<std::int32_t> praiseFlags;
    // The post's own flag when the row reported the tap.
    std::vector<std::int32_t> praisedAtCall;
    // Kept as the pointer itself, so a test can tell the row's own post from an equal copy.
    std::shared_ptr<NewsModel> lastPost;
    std::shared_ptr<NewsFrame> shownFrame;
    // Serves only for comparing addresses and does not keep the thumbnail alive.
    ui::View* shownImage = nullptr;
    std::size_t shownCount = 0;

    void iconClicked(const std::shared_ptr<NewsModel>& p) override { record("icon", p); }
    void teamAClicked(const std::shared_ptr<NewsModel>& p) override { record("teamA", p); }
    void teamBClicked(const std::shared_ptr<NewsModel>& p) override { record("teamB", p); }
    // The post's flag has to be read during the call. After the tap it is flipped whichever came
    // first, so only a reading taken here shows that the row reports before it changes the post.
    void praiseClicked(const std::shared_ptr<NewsModel>& p, std::int32_t praised) override {
        record("praise", p);
        praiseFlags.push_back(praised);
        praisedAtCall.push_back(p->praised);
    }
    // Does not go through record(), so a tap on a thumbnail leaves lastPost as it was.
    void pictureShow(const std::shared_ptr<NewsFrame>& f, ui::View* image,
                     const std::vector<std::shared_ptr<ui::View>>& all) override {
        calls.push_back("picture");
        shownFrame = f;
        shownImage = image;
        shownCount = all.size();
    }
    void record(const char* what, const std::shared_ptr<NewsModel>& p) {
        calls.push_back(what);
        lastPost = p;
    }
};

class NewsCellTest : public uitest::UIFixture {
protected:
    // Replaces both `frame` and `cell` but does not take an earlier row out of `root`; a test that
    // builds rows in a loop removes each one itself. The delegate is set after construction and
    // before any tap.
    std::shared_ptr<NewsCell> cellFor(std::shared_ptr<NewsModel> post) {
        frame = NewsFrame::frameFor(std::move(post), ui::Screen::main().bounds().width());
        cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, "NEWS", frame, 1);
        cell->setDelegate(recorder);
        root->addSubview(cell);
        root->layoutIfNeeded();
        return cell;
    }
    // The match id above 0 is what gives the row its strip. There are no photos, and a team id of
    // 0 or less stands for a team that cannot be opened.
    static std::shared_ptr<NewsModel> matchPost(std::int64_t teamA, std::int64_t teamB) {
        auto p = std::make_shared<NewsModel>();
        p->userName = "老王";
        p->content = "赛后合影";
        p->matchId = 9;
        p->teamAId = teamA;
        p->teamAName = "蓝队";
        p->teamBId = teamB;
        p->teamBName = "红队";
        return p;
    }

    // Screen points per design point, the same factor NewsFrame uses.
    static double scale() { return ui::Screen::main().bounds().width() / 375; }

    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Screen::main().bounds());
    // The row holds its delegate weakly, so this member is what keeps the recorder alive.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<NewsFrame> frame;
    std::shared_ptr<NewsCell> cell;
};

TEST_F(NewsCellTest, ShowsThePostAndTakesTheRecordsHeight) {
    auto p = matchPost(1, 2);
    // Two photos make one row of thumbnails, so strip, text, grid and footer are all present at
    // once.
    p->imgUrl = "a.jpg,b.jpg";
    cellFor(p);
    EXPECT_EQ(cell->reuseIdentifier(), "NEWS");
    EXPECT_EQ(cell->memberType(), 1);
    // The row takes its height from the layout record by itself; no table sets it here.
    EXPECT_EQ(cell->frame().height(), frame->cellHeight);
    EXPECT_EQ(cell->nameLabel()->text(), "老王");
    EXPECT_EQ(cell->contentLabel()->text(), "赛后合影");
    EXPECT_EQ(cell->teamANameLabel()->text(), "蓝队");
    EXPECT_EQ(cell->teamBNameLabel()->text(), "红队");
    EXPECT_EQ(cell->thumbnails().size(), 2u);
    // Everything the row shows lies inside its height.
    for (const auto& v : cell->thumbnails())
        EXPECT_LE(v->convertRectTo(v->bounds(), cell.get()).maxY(), frame->cellHeight);
    // Both rectangles are turned into the row's coordinates first, since a frame is relative to
    // its direct parent and could not be compared with the row's height.
    EXPECT_LE(cell->praiseButton()->convertRectTo(cell->praiseButton()->bounds(), cell.get()).maxY(),
              frame->cellHeight);
}

// The name counts as the author just as the icon does. Ids 0 and -1 both silence a team, each side
// on its own: 0/6 still reports team B.
TEST_F(NewsCellTest, AuthorAndTeamsReachTheDelegateOnlyForRealTeams) {
    struct Case {
        std::int64_t teamA, teamB;
        std::vector<std::string> expected;  // after tapping icon, name, team A, team B
    } cases[] = {
        {5, 6, {"icon", "icon", "teamA", "teamB"}},
        {0, 6, {"icon", "icon", "teamB"}},
        {5, 0, {"icon", "icon", "teamA"}},
        {-1, 0, {"icon", "icon"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.teamA) + "/" + std::to_string(c.teamB));
        recorder->calls.clear();
        auto p = matchPost(c.teamA, c.teamB);
        cellFor(p);
        uitest::tap(*cell->iconButton());
        uitest::tap(*cell->nameLabel());
        uitest::tap(*cell->teamANameLabel());
        uitest::tap(*cell->teamBNameLabel());
        EXPECT_EQ(recorder->calls, c.expected);
        // The author taps are reported in every case, so lastPost is set by this case's row even
        // when neither team can be opened.
        EXPECT_EQ(recorder->lastPost, p);
        cell->removeFromSuperview();
    }
}

// Starting from 4 unpraised, the first tap reports 0 and leaves 1 and 5; the second reports 1 and
// returns to 0 and 4. Count, button state and colour have to follow without the row being rebuilt.
TEST_F(NewsCellTest, PraiseSendsTheFormerStateAndTheRowUpdatesItself) {
    auto p = matchPost(1, 2);
    p->praiseCount = 4;
    cellFor(p);
    auto& button = *cell->praiseButton();
    auto& count = *cell->praiseLabel();
    EXPECT_EQ(count.textColor(), NewsCell::unpraisedColor());

    uitest::tap(button);
    EXPECT_EQ(recorder->praiseFlags, (std::vector<std::int32_t>{0}));
    // The post itself changes, not just the view, so a row built later from the same post shows
    // the new state.
    EXPECT_EQ(p->praised, 1);
    EXPECT_EQ(p->praiseCount, 5);
    EXPECT_EQ(count.text(), "5");
    EXPECT_TRUE(button.isSelected());
    EXPECT_EQ(count.textColor(), NewsCell::praisedColor());

    uitest::tap(button);
    EXPECT_EQ(recorder->praiseFlags, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(p->praised, 0);
    EXPECT_EQ(p->praiseCount, 4);
    EXPECT_EQ(count.text(), "4");
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(count.textColor(), NewsCell::unpraisedColor());

    // A count the server got wrong never goes below zero.
    p->praised = 1;
    // Taking praise back from a count of 0 would give -1; the row has to stop at 0.
    p->praiseCount = 0;
    // A row reads its post while it is built, so the fields changed above need a new row to show.
    cellFor(p);
    uitest::tap(*cell->praiseButton());
    EXPECT_EQ(recorder->praiseFlags.back(), 1);
    EXPECT_EQ(p->praiseCount, 0);
}

// The tag carries the row count in its hundreds and the photo index in the rest. Four photos need
// two rows and get 200 to 203; eleven would need four rows, are held to three, and get 300 to 308.
TEST_F(NewsCellTest, ThumbnailsAreTaggedByLayoutAndTapsShowThem) {
    struct Case {
        int photos;
        int firstTag;
        std::size_t shown;
    } cases[] = {{1, 100, 1}, {3, 100, 3}, {4, 200, 4}, {6, 200, 6}, {7, 300, 7}, {9, 300, 9}, {11, 300, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photos);
        auto p = std::make_shared<NewsModel>();
        for (int i = 0; i < c.photos; ++i) p->imgUrl += (i ? ",p" : "p") + std::to_string(i);
        cellFor(p);
        ASSERT_EQ(cell->thumbnails().size(), c.shown);
        for (std::size_t i = 0; i < c.shown; ++i) EXPECT_EQ(cell->thumbnails()[i]->tag(), c.firstTag + int(i));

        // The last thumbnail has the highest index, so a wrong offset or a missing cell of the
        // grid shows here first.
        auto* last = cell->thumbnails()[c.shown - 1].get();
        uitest::tap(*last);
        EXPECT_EQ(recorder->calls.back(), "picture");
        EXPECT_EQ(recorder->shownFrame, frame);
        EXPECT_EQ(recorder->shownImage, last);
        // The delegate gets the thumbnails on show, not the photos of the post: 9 for a post with
        // 11.
        EXPECT_EQ(recorder->shownCount, c.shown);
        cell->removeFromSuperview();
    }
}

// Building from a null frame has to succeed and leave the parts unbuilt, so their accessors return
// null instead of an empty view.
TEST_F(NewsCellTest, ARowWithoutAPostShowsNothingToTap) {
    cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, "NEWS", nullptr, 1);
    cell->setDelegate(recorder);
    EXPECT_EQ(cell->iconButton(), nullptr);
    EXPECT_EQ(cell->praiseButton(), nullptr);
    EXPECT_TRUE(cell->thumbnails().empty());
    EXPECT_TRUE(recorder->calls.empty());
}


TEST_F(NewsCellTest, PhotoGridPlacesPhotosRowByRowAndShowsNoneTheCardCannotHold) {
    const double s = scale();
    const double side = NewsFrame::thumbnailSide(ui::Screen::main().bounds().width());
    // One pitch serves both directions. On a 375-point screen a side is 107 and the step 113, so
    // three columns end at 2 * 113 + 107 = 333, inside the 363-point card.
    const double step = side + 6 * s;
    struct Case {
        const char* name;
        int photos;  // -1: the post's dictionary has no imgUrl
        int rows;
        int shown;
    } cases[] = {{"empty text", 0, 0, 0}, {"missing", -1, 0, 0}, {"one", 1, 1, 1},     {"four", 4, 2, 4},
                 {"seven", 7, 3, 7},      {"nine", 9, 3, 9},     {"ten", 10, 3, 9}, {"twelve", 12, 3, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<NewsModel>();
        // The post is filled through its dictionary, as a server reply would fill it, so that a
        // missing key and an empty text can be tried separately. Both must count as no photos.
        nlohmann::json d = {{"content", "看图"}};
        if (c.photos >= 0) {
            std::string paths;
            for (int i = 0; i < c.photos; ++i) paths += (i ? ",p" : "p") + std::to_string(i);
            d["imgUrl"] = paths;
        }
        p->setValuesForKeysWithDictionary(d);
        cellFor(p);
        // The record counts all photos, twelve included; only the thumbnails stop at nine.
        ASSERT_EQ(frame->imageCount, std::max(0, c.photos));
        ASSERT_EQ(cell->thumbnails().size(), std::size_t(c.shown));
        if (c.shown == 0) {
            // Without photos no grid view is made at all, not one of zero height.
            EXPECT_EQ(cell->imageBgView(), nullptr);
            cell->removeFromSuperview();
            continue;
        }
        auto* grid = cell->imageBgView();
        ASSERT_TRUE(grid);
        EXPECT_DOUBLE_EQ(grid->frame().y(), cell->contentLabel()->frame().maxY() + 10 * s);
        // The height includes the gap under the last row, so two rows take 2 * 113 = 226 points at
        // 375.
        EXPECT_DOUBLE_EQ(grid->frame().height(), c.rows * step);
        for (int k = 0; k < c.shown; ++k) {
            const auto& thumb = *cell->thumbnails()[k];
            EXPECT_EQ(thumb.tag(), 100 * c.rows + k) << k;
            // For example k = 5 is the third column of the second row: at 375 it sits at x = 226,
            // y = 113.
            EXPECT_EQ(thumb.frame(), (ui::Rect{(k % 3) * step, (k / 3) * step, side, side})) << k;
            // Whole inside the grid and the card: never a sliver at an edge.
            EXPECT_TRUE(grid->bounds().contains(thumb.frame())) << k;
            EXPECT_TRUE(cell->card()->bounds().contains(thumb.convertRectTo(thumb.bounds(), cell->card()))) << k;
        }
        cell->removeFromSuperview();
    }
}

TEST_F(NewsCellTest, AnEmptyPostHasTheSmallestCardAndItsPartsSitWhereTheDesignSays) {
    const double s = scale();
    cellFor(std::make_shared<NewsModel>());
    // The record gives an empty post 5 + 125 = 130 design points; the card starts 15 down and
    // takes the remaining 115.
    EXPECT_DOUBLE_EQ(cell->card()->frame().height(), 115 * s);
    EXPECT_EQ(cell->card()->frame(), (ui::Rect{6 * s, 15 * s, ui::Screen::main().bounds().width() - 12 * s, 115 * s}));
    // With no text the label keeps a height of one point, unscaled, rather than zero.
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().height(), 1);
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().y(), 64 * s);
    // That is 33 design points above the card's lower edge, 115 - 33 = 82, which is where the
    // footer buttons start.
    EXPECT_DOUBLE_EQ(cell->commentButton()->frame().y(), 82 * s);
    EXPECT_DOUBLE_EQ(cell->praiseButton()->frame().y(), 82 * s);
    // The comment button takes no touches of its own, so a tap on it can reach the row and select
    // it.
    EXPECT_FALSE(cell->commentButton()->isUserInteractionEnabled());
    EXPECT_EQ(cell->commentLabel()->text(), "0");

    // With a match strip the text moves down by the strip.
    cellFor(matchPost(1, 2));
    ASSERT_TRUE(cell->matchView());
    // The strip adds 30. A post with text starts one design point lower than an empty one, hence
    // 95 here and 94 below, against 64 without strip or text.
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().y(), 95 * s);
    auto p = matchPost(1, 2);
    p->content.clear();
    cellFor(p);
    EXPECT_DOUBLE_EQ(cell->contentLabel()->frame().y(), 94 * s);
}

// NewsFrame measures the text in a column of screen width less 48 design points, 327 at 375. The
// label may be up to 333 wide there, so the text should need no more lines than were measured.
TEST_F(NewsCellTest, TheTextIsSetWiderThanItWasMeasuredSoItNeverOverflowsTheCard) {
    const double s = scale();
    std::string text;
    for (int i = 0; i < 12; ++i) text += "周末的比赛大家准时到场，不见不散 ";
    auto p = std::make_shared<NewsModel>();
    p->content = text;
    cellFor(p);
    const auto& label = *cell->contentLabel();
    // The label's font is named differently from the system font NewsFrame measures with; the
    // size, 13, is unscaled in both.
    EXPECT_EQ(label.font(), widget::helveticaNeue(13));
    EXPECT_DOUBLE_EQ(label.frame().x(), 15 * s);
    EXPECT_LE(label.frame().width(), cell->card()->frame().width() - 30 * s);
    EXPECT_GT(label.frame().height(), 40);  // several lines
    // The check that matters to a reader: even a long text ends at least 10 design points above
    // the footer.
    EXPECT_LE(label.frame().maxY() + 10 * s, cell->commentButton()->frame().y());
}

// Any mark above 0 becomes 1 and any other becomes 0. The post is corrected while the row is
// built, before a tap, so the delegate receives only 0 or 1.
TEST_F(NewsCellTest, ServerPraiseMarksAreNormalisedAndTheOwnerHearsTheOldStateFirst) {
    struct Case {
        std::int32_t fromServer, stored;
    } cases[] = {{2, 1}, {1, 1}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromServer);
        auto p = matchPost(1, 2);
        p->praised = c.fromServer;
        p->praiseCount = 3;
        cellFor(p);
        EXPECT_EQ(p->praised, c.stored);
        EXPECT_EQ(cell->praiseButton()->isSelected(), c.stored == 1);
        recorder->praiseFlags.clear();
        recorder->praisedAtCall.clear();
        uitest::tap(*cell->praiseButton());
        EXPECT_EQ(recorder->praiseFlags, (std::vector<std::int32_t>{c.stored}));
        // Equal to the reported flag only because the row calls the delegate first and flips the
        // post afterwards.
        EXPECT_EQ(recorder->praisedAtCall, (std::vector<std::int32_t>{c.stored}));
        // From a count of 3, a praised post drops to 2 and an unpraised one rises to 4.
        EXPECT_EQ(p->praiseCount, c.stored ? 2 : 4);
        cell->removeFromSuperview();
    }
}

// Scores appear only when the entered flag is exactly 1: a flag of 2 still reads VS although both
// scores are set. A goalless result is a real score and reads 0 - 0.
TEST_F(NewsCellTest, TheMatchStripShowsScoresPlaceholdersAndDissolvedTeams) {
    struct Case {
        const char* name;
        std::int32_t entered, a, b;
        std::int32_t dissolvedA, dissolvedB;
        bool named;
        const char* score;
    } cases[] = {
        {"entered nil all", 1, 0, 0, 0, 0, true, "0 - 0"},
        {"entered", 1, 3, 12, 0, 1, true, "3 - 12"},
        {"not entered", 0, 3, 2, 1, 0, false, "VS"},
        {"entered flag 2", 2, 3, 2, 0, 0, true, "VS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = matchPost(1, 2);
        p->isScoreEntered = c.entered;
        p->teamAScore = c.a;
        p->teamBScore = c.b;
        p->isTeamAState = c.dissolvedA;
        p->isTeamBState = c.dissolvedB;
        // Empty names, not missing ones, are what bring up the placeholder on both sides.
        if (!c.named) p->teamAName = p->teamBName = "";
        cellFor(p);
        EXPECT_EQ(cell->scoreLabel()->text(), c.score);
        EXPECT_EQ(cell->teamANameLabel()->text(), c.named ? "蓝队" : NewsCell::kUnknownTeam);
        EXPECT_EQ(cell->teamBNameLabel()->text(), c.named ? "红队" : NewsCell::kUnknownTeam);
        // Each name takes its colour from its own team's flag, so one dissolved team does not grey
        // the other.
        EXPECT_EQ(cell->teamANameLabel()->textColor(), c.dissolvedA ? NewsCell::dissolvedColor() : ui::Color::white());
        EXPECT_EQ(cell->teamBNameLabel()->textColor(), c.dissolvedB ? NewsCell::dissolvedColor() : ui::Color::white());
        // A dissolved team is still reported; the owner decides what to show.
        recorder->calls.clear();
        // The images are tapped here, where the author and team test taps the names; both lead to
        // the same report.
        uitest::tap(*cell->teamAView());
        uitest::tap(*cell->teamBView());
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"teamA", "teamB"}));
        cell->removeFromSuperview();
    }
}

TEST_F(NewsCellTest, TheAgeReadsJustNowForAFreshPostOnAPinnedClock) {
    // Between whole seconds, as a running clock reads; the posted times carry whole seconds.
    const base::Date now = base::now() + std::chrono::milliseconds(400);
    // The row is given no time, it reads the clock itself, so the clock has to be pinned before
    // the row is built.
    base::setNow(now);
    struct Case {
        int secondsAgo;
        const char* shown;
    } cases[] = {{20, "刚刚"}, {0, "刚刚"}, {5 * 60 + 10, "5 分钟前"}};
    for (const auto& c : cases) {
        auto p = std::make_shared<NewsModel>();
        // The age is cut to whole minutes: 310 seconds read as 5, and anything under a minute
        // reads as just now.
        p->createTime = getCurrentTimeTillSecond(now - std::chrono::seconds(c.secondsAgo));
        cellFor(p);
        EXPECT_EQ(cell->timeLabel()->text(), c.shown) << c.secondsAgo;
        cell->removeFromSuperview();
    }
    // A text that is no time comes back unchanged instead of being dropped.
    EXPECT_EQ(NewsCell::ageText("不是时间", now), "不是时间");
}

// Covers the edges of each hundred: 199 still belongs to the first range and gives 99, 200 starts
// again at 0. A tag below 100 falls to the last rule, 42 - 300 = -258, and showPhotos() raises
// such a negative index to 0.
TEST_F(NewsCellTest, ThumbnailTagsTurnBackIntoPhotoIndexes) {
    struct Case {
        int tag, index;
    } cases[] = {{100, 0}, {102, 2}, {199, 99}, {200, 0}, {203, 3}, {300, 0}, {306, 6}, {311, 11}, {42, -258}};
    for (const auto& c : cases) EXPECT_EQ(NewsCell::photoIndexForTag(c.tag), c.index) << c.tag;
}

// Taps on what has no handler of its own select the row in a real table.
struct OneRowTable : ui::TableViewDataSource, ui::TableViewDelegate {
    std::shared_ptr<NewsFrame> frame;
    // The row built last, kept so the test can reach its parts once the table has asked for it.
    std::shared_ptr<NewsCell> cell;
    std::weak_ptr<NewsListCellDelegate> rowDelegate;
    int selections = 0;
    int numberOfRows(ui::TableView&, int) override { return 1; }
    // Makes a new row at each request. `frame` and `rowDelegate` are read here, so both must be
    // set before the table is laid out.
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
        cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, "NEWS", frame, 1);
        cell->setDelegate(rowDelegate);
        return cell;
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath&) override { return frame->cellHeight; }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& ip) override {
        ++selections;
        // Cleared at once, so the next tap finds the row unselected.
        table.deselectRow(ip, false);
    }
};

TEST_F(NewsCellTest, TapsOnTheTextCardScoreTimeAndCommentCountSelectTheRow) {
    auto p = matchPost(1, 2);
    p->createTime = "2016-03-05 10:30:00";
    p->commentCount = 12;
    auto table = ui::make<ui::TableView>(ui::Screen::main().bounds(), ui::TableViewStyle::Plain);
    auto rows = std::make_shared<OneRowTable>();
    rows->frame = NewsFrame::frameFor(p, ui::Screen::main().bounds().width());
    rows->rowDelegate = recorder;
    table->setDataSource(rows);
    table->setDelegate(rows);
    root->addSubview(table);
    // Layout is what makes the table ask for its row; until then rows->cell is null.
    root->layoutIfNeeded();
    ASSERT_TRUE(rows->cell);
    auto& c = *rows->cell;
    // In root coordinates, because the tap on the bare card is given as a point in `root`, 5
    // points in from the right edge.
    const ui::Rect card = c.card()->convertRectTo(c.card()->bounds(), root.get());
    // The closures refer to the row and the card's rectangle by reference, so they may run only
    // within this test.
    struct Target {
        const char* name;
        std::function<void()> tap;
    } targets[] = {
        {"text", [&] { uitest::tap(*c.contentLabel()); }},
        {"card", [&] { uitest::tapAt(*root, {card.maxX() - 5, card.y() + card.height() / 2}); }},
        {"score", [&] { uitest::tap(*c.scoreLabel()); }},
        {"time", [&] { uitest::tap(*c.timeLabel()); }},
        {"comment count", [&] { uitest::tap(*c.commentButton()); }},
        {"area", [&] { uitest::tap(*c.locationLabel()); }},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        // Counted from the previous value, so one tap that selects nothing or selects twice fails
        // under its own name.
        const int before = rows->selections;
        t.tap();
        drain();
        EXPECT_EQ(rows->selections, before + 1);
    }
    // None of these taps may also reach the delegate, or one touch would cause two actions.
    EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
