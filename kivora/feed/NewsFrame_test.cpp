/*
 * Checks the height arithmetic of NewsFrame against sums written out with literal numbers, so a
 * changed constant in the class makes a test fail. Screens of 375 and 320 points are used because
 * at 375 the scale is 1 and a forgotten factor would not show.
 */
#include "kivora/feed/NewsFrame.h"

#include <gtest/gtest.h>

#include "kivora/model/NewsModel.h"
#include "testing/core/Fixture.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"
#include "ui/TextStyle.h"

namespace {

class NewsFrameTest : public uitest::Fixture {
protected:
    // A match id of 0, the default, adds no strip. With 0 photos the image text stays empty.
    static std::shared_ptr<NewsModel> post(const std::string& content, int photos, std::int64_t matchId = 0) {
        auto p = std::make_shared<NewsModel>();
        p->content = content;
        for (int i = 0; i < photos; ++i) p->imgUrl += (i ? ",p" : "p") + std::to_string(i) + ".jpg";
        p->matchId = matchId;
        return p;
    }
    // The text's own height as the row's font sets it, within the text column of a screen W wide.
    static double measured(const std::string& content, double width) {
        // Must match the font and column NewsFrame measures with; 48 is the 24-point inset on both
        // sides.
        ui::TextStyle style;
        style.font = ui::Font::systemFont(13);
        return ui::TextLayout::measure(content, style, {width - 48 * width / 375, 1000}).height;
    }
};

TEST_F(NewsFrameTest, HeightsFollowTextPhotoRowsAndMatch) {
    // The photo counts sit on both sides of each row change, 3 and 4, 6 and 7, and twelve goes
    // past the cap. A match id of -1 counts as no match.
    struct Case {
        const char* name;
        int photos;
        std::int64_t matchId;
        int rows;
    } cases[] = {
        {"plain", 0, 0, 0},      {"one photo", 1, 0, 1},   {"three photos", 3, 0, 1},
        {"four photos", 4, 0, 2}, {"six photos", 6, 0, 2},  {"seven photos", 7, 0, 3},
        {"nine photos", 9, 0, 3}, {"twelve photos", 12, 0, 3}, {"match", 0, 8, 0},
        {"match and four photos", 4, 8, 2}, {"no match id", 0, -1, 0},
    };
    for (double width : {375.0, 320.0}) {
        const double s = width / 375;
        // 54 is two text insets of 24 and two gaps of 3.
        const double side = (width - 54 * s) / 3;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            // The empty text keeps font metrics out of the sum.
            auto frame = NewsFrame::frameFor(post("", c.photos, c.matchId), width);
            EXPECT_EQ(frame->imageCount, c.photos);
            EXPECT_EQ(NewsFrame::photoRows(frame->imageCount), c.rows);
            // 130 is 5 of text padding plus the fixed 125. The last 5 is added once for the whole
            // grid, not per row.
            double expected = 130 * s + (c.matchId > 0 ? 30 * s : 0) + c.rows * (side + 6 * s) + (c.rows ? 5 * s : 0);
            EXPECT_DOUBLE_EQ(frame->cellHeight, expected);
        }
    }
}

TEST_F(NewsFrameTest, TextAddsItsMeasuredHeightAndLongTextWraps) {
    const std::string shortText = "今天训练";
    std::string longText;
    for (int i = 0; i < 30; ++i) longText += "周末的比赛大家准时到场，";
    for (double width : {375.0, 320.0}) {
        const double s = width / 375;
        auto shortFrame = NewsFrame::frameFor(post(shortText, 0), width);
        auto longFrame = NewsFrame::frameFor(post(longText, 0), width);
        // Only the padding and fixed part scale here; the measured height is already in screen
        // points.
        EXPECT_DOUBLE_EQ(shortFrame->cellHeight, measured(shortText, width) + 5 * s + 125 * s);
        EXPECT_DOUBLE_EQ(longFrame->cellHeight, measured(longText, width) + 5 * s + 125 * s);
        // Many lines, so a real wrap and not one long line.
        EXPECT_GT(longFrame->cellHeight - shortFrame->cellHeight, 5 * measured(shortText, width));
    }
}

TEST_F(NewsFrameTest, PhotoPathsSplitAtCommasAndNoPostLeavesTheRecordAlone) {
    NewsModel p;
    EXPECT_TRUE(NewsFrame::photoPaths(p).empty());
    p.imgUrl = "a.jpg";
    EXPECT_EQ(NewsFrame::photoPaths(p), (std::vector<std::string>{"a.jpg"}));
    p.imgUrl = "a.jpg,b.jpg,c.jpg";
    EXPECT_EQ(NewsFrame::photoPaths(p), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));

    NewsFrame empty;
    // Without a post the layout returns early, so the record keeps its initial zeros.
    empty.layoutFor(375);
    EXPECT_EQ(empty.cellHeight, 0);
    EXPECT_EQ(empty.imageCount, 0);
}

}  // namespace
