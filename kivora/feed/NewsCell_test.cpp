#include "kivora/feed/NewsCell.h"

#include <gtest/gtest.h>

#include "kivora/feed/NewsFrame.h"
#include "kivora/model/NewsModel.h"
#include "testing/UIDriver.h"
#include "testing/UIFixture.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

struct Recorder : NewsListCellDelegate {
    std::vector<std::string> calls;
    std::vector<std::int32_t> praiseFlags;
    std::shared_ptr<NewsModel> lastPost;
    std::shared_ptr<NewsFrame> shownFrame;
    ui::View* shownImage = nullptr;
    std::size_t shownCount = 0;

    void iconClicked(const std::shared_ptr<NewsModel>& p) override { record("icon", p); }
    void teamAClicked(const std::shared_ptr<NewsModel>& p) override { record("teamA", p); }
    void teamBClicked(const std::shared_ptr<NewsModel>& p) override { record("teamB", p); }
    void praiseClicked(const std::shared_ptr<NewsModel>& p, std::int32_t praised) override {
        record("praise", p);
        praiseFlags.push_back(praised);
    }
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
    std::shared_ptr<NewsCell> cellFor(std::shared_ptr<NewsModel> post) {
        frame = NewsFrame::frameFor(std::move(post), ui::Screen::main().bounds().width());
        cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, "NEWS", frame, 1);
        cell->setDelegate(recorder);
        root->addSubview(cell);
        root->layoutIfNeeded();
        return cell;
    }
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

    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Screen::main().bounds());
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<NewsFrame> frame;
    std::shared_ptr<NewsCell> cell;
};

TEST_F(NewsCellTest, ShowsThePostAndTakesTheRecordsHeight) {
    auto p = matchPost(1, 2);
    p->imgUrl = "a.jpg,b.jpg";
    cellFor(p);
    EXPECT_EQ(cell->reuseIdentifier(), "NEWS");
    EXPECT_EQ(cell->memberType(), 1);
    EXPECT_EQ(cell->frame().height(), frame->cellHeight);
    EXPECT_EQ(cell->nameLabel()->text(), "老王");
    EXPECT_EQ(cell->contentLabel()->text(), "赛后合影");
    EXPECT_EQ(uitest::textOf(*cell->teamAButton()), "蓝队");
    EXPECT_EQ(uitest::textOf(*cell->teamBButton()), "红队");
    EXPECT_EQ(cell->thumbnails().size(), 2u);
    // Everything the row shows lies inside its height.
    for (const auto& v : cell->thumbnails()) EXPECT_LE(v->frame().maxY(), frame->cellHeight);
    EXPECT_LE(cell->praiseButton()->frame().maxY(), frame->cellHeight);
}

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
        uitest::tap(*cell->teamAButton());
        uitest::tap(*cell->teamBButton());
        EXPECT_EQ(recorder->calls, c.expected);
        EXPECT_EQ(recorder->lastPost, p);
        cell->removeFromSuperview();
    }
}

TEST_F(NewsCellTest, PraiseSendsTheFormerStateAndTheRowUpdatesItself) {
    auto p = matchPost(1, 2);
    p->praiseCount = 4;
    cellFor(p);
    auto& button = *cell->praiseButton();
    EXPECT_EQ(button.titleLabel()->textColor(), NewsCell::unpraisedColor());

    uitest::tap(button);
    EXPECT_EQ(recorder->praiseFlags, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(p->praised, 1);
    EXPECT_EQ(p->praiseCount, 5);
    EXPECT_NE(uitest::textOf(button).find('5'), std::string::npos);
    EXPECT_EQ(button.titleLabel()->textColor(), NewsCell::praisedColor());

    uitest::tap(button);
    EXPECT_EQ(recorder->praiseFlags, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(p->praised, 0);
    EXPECT_EQ(p->praiseCount, 4);
    EXPECT_EQ(button.titleLabel()->textColor(), NewsCell::unpraisedColor());

    // A count the server got wrong never goes below zero.
    p->praised = 1;
    p->praiseCount = 0;
    cellFor(p);
    uitest::tap(*cell->praiseButton());
    EXPECT_EQ(recorder->praiseFlags.back(), 1);
    EXPECT_EQ(p->praiseCount, 0);
}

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

        auto* last = cell->thumbnails().back().get();
        uitest::tap(*last);
        EXPECT_EQ(recorder->calls.back(), "picture");
        EXPECT_EQ(recorder->shownFrame, frame);
        EXPECT_EQ(recorder->shownImage, last);
        EXPECT_EQ(recorder->shownCount, c.shown);
        cell->removeFromSuperview();
    }
}

TEST_F(NewsCellTest, ARowWithoutAPostShowsNothingToTap) {
    cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, "NEWS", nullptr, 1);
    cell->setDelegate(recorder);
    EXPECT_EQ(cell->iconButton(), nullptr);
    EXPECT_EQ(cell->praiseButton(), nullptr);
    EXPECT_TRUE(cell->thumbnails().empty());
    EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
