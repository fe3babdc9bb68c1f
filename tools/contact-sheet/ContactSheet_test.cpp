/*
 * Checks the contact sheet from script text to finished pixels. The parsing test needs no files;
 * the others write small one-colour pictures into the fixture's home folder, draw them and probe
 * single pixels of the result. Positions are worked out from the class's own constants, so a
 * change of gap or thumbnail width moves the probes with it.
 */
#include "ContactSheet.h"

#include <fstream>

#include "testing/core/Fixture.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;

class ContactSheetTest : public uitest::Fixture {
protected:
    // A picture of one colour, 20 × 36 pixels, as NAME.png.
    void writeShot(const std::string& name, std::uint32_t argb) {
        const ui::Image image(20, 36, std::vector<std::uint32_t>(20 * 36, argb), 1);
        const auto bytes = image.pngData();
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test draws from it.
        std::ofstream(home() / (name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The pixel at a point of the sheet.
    static std::uint32_t at(const ui::Image& image, double x, double y) {
        // Pixels lie row after row, and a point between two pixels falls to the lower one. The
        // point must lie on the sheet, as the index is not checked.
        const auto px = static_cast<int>(x * ContactSheet::kScale), py = static_cast<int>(y * ContactSheet::kScale);
        return image.pixels()[static_cast<std::size_t>(py) * image.pixelWidth() + px];
    }
};

TEST(ContactSheetShots, AreTheScriptsShotLinesInOrderCaptionedByTheirComment) {
    const std::string script =
        "# the tour\n"
        "user 13800138001 qiuchang88\n"
        "shot 01-guide\n"
        "tap 开始凯沃   # shot not-this\n"
        "  shot 02-home  # 首页：本周的比赛\n"
        "shot 03-feed#2\n"
        "shot\n"
        "screenshot 04-no\n";
    // Only a "#" after a space opens a comment, as in the script itself.
    const std::vector<SheetShot> expected = {
        {"01-guide", "01-guide"}, {"02-home", "首页：本周的比赛"}, {"03-feed#2", "03-feed#2"}};
    // The "tap" line has "shot" only in its comment, and the "#" in "03-feed#2" follows no space,
    // so it stays part of the name.
    EXPECT_EQ(ContactSheet::shotsOf(script), expected);
}

TEST_F(ContactSheetTest, PutsEachShotInItsCellOfTheGridAndGivesTheSameBytesTwice) {
    // No two colours are alike, so a picture drawn in the wrong cell shows up.
    const std::uint32_t colours[] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffff00u, 0xff00ffffu,
                                     0xffff00ffu, 0xff808080u, 0xff000000u};
    std::vector<SheetShot> shots;
    // Eight shots fill one row of six and start a second with two.
    for (int i = 0; i < 8; ++i) {
        const std::string name = "shot-" + std::to_string(i);
        writeShot(name, colours[i]);
        shots.push_back({name, "第" + std::to_string(i + 1) + "张"});
    }
    std::string error;
    const auto sheet = ContactSheet::draw(shots, home(), error);
    ASSERT_NE(sheet, nullptr) << error;
    // Six columns and two rows; the thumbnails keep the pictures' shape.
    const double thumbHeight = ContactSheet::kThumbWidth * 36 / 20;
    const double cellW = ContactSheet::kThumbWidth + ContactSheet::kGap;
    const double cellH = thumbHeight + ContactSheet::kCaptionHeight + ContactSheet::kGap;
    // With the 14-point gap this is 14 + 6 * 174 = 1058 pixels, and the height below is 14 + 2 *
    // 324 = 662.
    EXPECT_EQ(sheet->pixelWidth(), static_cast<int>((ContactSheet::kGap + 6 * cellW) * ContactSheet::kScale));
    EXPECT_EQ(sheet->pixelHeight(), static_cast<int>((ContactSheet::kGap + 2 * cellH) * ContactSheet::kScale));
    for (int i = 0; i < 8; ++i) {
        // The middle of the thumbnail, far from its border and from any blending at the edges.
        const double x = ContactSheet::kGap + (i % 6) * cellW + ContactSheet::kThumbWidth / 2;
        const double y = ContactSheet::kGap + (i / 6) * cellH + thumbHeight / 2;
        EXPECT_EQ(at(*sheet, x, y), colours[i]) << "shot " << i;
    }
    // Something is written under each picture: its caption.
    const double captionY = ContactSheet::kGap + thumbHeight + ContactSheet::kCaptionHeight / 2 + 2;
    // Follows one line at 14 + 288 + 11 + 2 = 315 points down, through the first caption, and
    // compares it with the bare margin at (2, 2).
    bool inked = false;
    for (double x = ContactSheet::kGap; x < ContactSheet::kGap + ContactSheet::kThumbWidth; x += 0.5)
        inked = inked || at(*sheet, x, captionY) != at(*sheet, 2, 2);
    EXPECT_TRUE(inked);

    const auto again = ContactSheet::draw(shots, home(), error);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(sheet->pngData() == again->pngData());
}

TEST_F(ContactSheetTest, AMissingOrBrokenPictureOrNoShotIsAnError) {
    writeShot("good", 0xff336699u);
    // The file exists and opens, so this case fails in decoding, unlike "gone", which has no file.
    std::ofstream(home() / "broken.png") << "not a picture";
    const struct {
        std::vector<SheetShot> shots;
        std::string says;
    } cases[] = {
        {{{"good", "good"}, {"gone", "gone"}}, "cannot read the picture " + (home() / "gone.png").string()},
        {{{"broken", "broken"}}, "cannot read the picture " + (home() / "broken.png").string()},
        {{}, "no shots to draw"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message cannot linger from the one before.
        std::string error;
        EXPECT_EQ(ContactSheet::draw(c.shots, home(), error), nullptr) << c.says;
        EXPECT_EQ(error, c.says);
    }
}

}  // namespace
