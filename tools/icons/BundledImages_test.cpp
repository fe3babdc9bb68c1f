// The pictures of assets/images/ against their table, and the names the code asks for against both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "IconPainter.h"
#include "IconTable.h"
#include "base/Sandbox.h"
#include "ui/Image.h"

namespace {

namespace fs = std::filesystem;

const char* const kRedraw = "cmake --build build --target kivora-icons && build/tools/kivora-icons";

class BundledImages : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto loaded = IconTable::load(IconTable::defaultPath(), error);
        ASSERT_TRUE(loaded) << error;
        table = std::move(*loaded);
    }
    static fs::path imagesDir() { return base::Bundle::resourceDirectory() / "images"; }
    IconTable table;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(BundledImages, EveryFileIsWhatItsRowDraws) {
    std::string error;
    auto font = IconFont::load(IconFont::defaultFontFile(), IconFont::defaultCssFile(), error);
    ASSERT_TRUE(font) << error;
    const IconPainter painter(std::move(*font));
    for (const IconRow& row : table.rows()) {
        SCOPED_TRACE(row.name);
        const auto drawn = painter.paint(row, error);
        ASSERT_NE(drawn, nullptr) << error;
        const auto file = ui::Image::decode(readFile(imagesDir() / row.name), row.scale);
        ASSERT_NE(file, nullptr) << "assets/images/" << row.name << " is missing or not a picture: run " << kRedraw;
        ASSERT_EQ(file->pixelWidth(), drawn->pixelWidth()) << "row changed: run " << kRedraw;
        ASSERT_EQ(file->pixelHeight(), drawn->pixelHeight()) << "row changed: run " << kRedraw;
        // A rasteriser update may move an edge pixel by a few levels; a changed row changes many.
        int differing = 0;
        for (std::size_t i = 0; i < drawn->pixels().size(); ++i) {
            const std::uint32_t a = drawn->pixels()[i], b = file->pixels()[i];
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 24) {
                    ++differing;
                    break;
                }
        }
        EXPECT_LE(differing, int(drawn->pixels().size() / 200)) << "row changed: run " << kRedraw;
    }
}

TEST_F(BundledImages, EveryFileOfTheFolderHasARow) {
    std::set<std::string> named;
    for (const IconRow& row : table.rows()) named.insert(row.name);
    for (const auto& entry : fs::directory_iterator(imagesDir()))
        EXPECT_TRUE(named.count(entry.path().filename().string()))
            << "assets/images/" << entry.path().filename().string()
            << " has no row in tools/icons/images.txt: add one (or remove the file)";
}

// Literal names in calls such as ui::Image::named("…") or showImageNamed("…") across the app and
// the tools; names that reach named() through a variable are checked by the tour, which records
// every name the screens it visits asked for.
TEST_F(BundledImages, EveryNameTheCodeAsksForHasARow) {
    // Font::named takes family names, so a bare named( counts only outside it.
    static const std::regex call(R"re((?:^|[^:A-Za-z]|Image::)(?:named|ImageNamed)\(\s*"([^"]+)")re");
    std::size_t found = 0;
    for (const char* top : {"kivora", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(KIVORA_SOURCE_DIR) / top)) {
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file() || file.find("_test.") != std::string::npos) continue;
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
            const std::string text = readFile(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
                ++found;
                const std::string name = (*it)[1].str();
                const auto line = std::count(text.begin(), text.begin() + it->position(), '\n') + 1;
                EXPECT_NE(table.rowFor(name), nullptr)
                    << fs::relative(entry.path(), KIVORA_SOURCE_DIR).string() << ":" << line << " asks for \"" << name
                    << "\", which tools/icons/images.txt has no row for: add one (file name, points, scale, glyph, "
                       "size, colour, ground) and run "
                    << kRedraw;
            }
        }
    }
    EXPECT_GT(found, 20u);  // the scan still sees the calls
}

// The first screen a new user sees tells what the app is for: each guide page has words under
// its glyph.
TEST_F(BundledImages, TheGuidePagesCarryTheirWords) {
    for (const char* name : {"guide_1@2x.png", "guide_2.png", "guide_3.jpg", "guide_4.png", "guide_5.png", "guide_6.png"}) {
        const IconRow* row = table.rowFor(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_GE(row->words.size(), 2u) << name;
        const auto page = ui::Image::decode(readFile(imagesDir() / name), row->scale);
        ASSERT_NE(page, nullptr) << name;
        // Light text on the page's dark ground, in the band below the glyph.
        int lit = 0;
        const int top = int(page->pixelHeight() * 0.58), bottom = int(page->pixelHeight() * 0.8);
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < page->pixelWidth(); ++x) lit += page->pixelColor(x, y).g > 0.5;
        EXPECT_GT(lit, page->pixelWidth()) << name;
    }
}

// The map's callout stands over the pitch's pin: its bubble narrows to a tail at the middle of
// its lower edge, clear on either side of it.
TEST_F(BundledImages, TheMapCalloutsBubbleHasATailAtItsPin) {
    const auto bubble = ui::Image::decode(readFile(imagesDir() / "map_popbackView@2x.png"), 2);
    ASSERT_NE(bubble, nullptr);
    const int w = bubble->pixelWidth(), h = bubble->pixelHeight(), nearBottom = h - 8;
    EXPECT_GT(bubble->pixelColor(w / 2, nearBottom).a, 0.9);
    EXPECT_EQ(bubble->pixelColor(w / 4, nearBottom).a, 0);
    EXPECT_EQ(bubble->pixelColor(3 * w / 4, nearBottom).a, 0);
    EXPECT_GT(bubble->pixelColor(w / 4, h / 3).a, 0.9);
}

// A picked photo's delete mark lies over the photo: a solid disc with a solid cross, so no part of
// the photo shows through it.
TEST_F(BundledImages, ThePhotoDeleteMarkIsSolidOverThePhoto) {
    const auto mark = ui::Image::decode(readFile(imagesDir() / "release_del@2x.png"), 2);
    ASSERT_NE(mark, nullptr);
    const int w = mark->pixelWidth(), h = mark->pixelHeight();
    const ui::Color cross = mark->pixelColor(w / 2, h / 2), disc = mark->pixelColor(w / 2, h / 8);
    EXPECT_GT(cross.a, 0.9);
    EXPECT_GT(cross.g, 0.9);  // white
    EXPECT_GT(disc.a, 0.9);
    EXPECT_GT(disc.r, 0.8);
    EXPECT_LT(disc.g, 0.4);  // the red of the disc
}

// A followed team or player shows a filled heart in the house accent on a dark button, so it reads
// as on, not as a greyed-out button.
TEST_F(BundledImages, AFollowedButtonShowsTheHeartFilledInTheAccent) {
    const auto followed = ui::Image::decode(readFile(imagesDir() / "btn_follow_negative@2x.png"), 2);
    ASSERT_NE(followed, nullptr);
    const int w = followed->pixelWidth(), h = followed->pixelHeight();
    const ui::Color heart = followed->pixelColor(w / 2, h / 2), ground = followed->pixelColor(8, h / 2);
    EXPECT_GT(heart.r, 0.9);
    EXPECT_GT(heart.g, 0.6);
    EXPECT_LT(heart.b, 0.2);
    EXPECT_GT(ground.a, 0.9);
    EXPECT_LT(ground.r, 0.3);
}

TEST_F(BundledImages, IconsAreTheFontsGlyphsNotBlankPictures) {
    // The add button: a yellow disc with a dark plus through its centre.
    const auto add = ui::Image::decode(readFile(imagesDir() / "addTweets@2x.png"), 2);
    ASSERT_NE(add, nullptr);
    const ui::Color centre = add->pixelColor(40, 40), ring = add->pixelColor(40, 8), corner = add->pixelColor(1, 1);
    EXPECT_LT(centre.r, 0.3);
    EXPECT_GT(ring.r, 0.9);
    EXPECT_GT(ring.g, 0.6);
    EXPECT_EQ(corner.a, 0);
    // Each pair of tab pictures is one shape in two colours, and the four shapes differ.
    const char* const tabs[] = {"icon－menu－kivora－", "icon－menu－zuqiuyuan－", "icon_find_", "icon－menu－me－"};
    std::vector<std::vector<bool>> shapes;
    for (const char* tab : tabs) {
        const auto active = ui::Image::decode(readFile(imagesDir() / (std::string(tab) + "active@2x.png")));
        ASSERT_NE(active, nullptr) << tab;
        std::vector<bool> shape;
        for (int y = 0; y < active->pixelHeight(); ++y)
            for (int x = 0; x < active->pixelWidth(); ++x) shape.push_back(active->pixelColor(x, y).a > 0.5);
        EXPECT_GT(std::count(shape.begin(), shape.end(), true), 100) << tab;
        for (const auto& other : shapes) EXPECT_NE(shape, other) << tab;
        shapes.push_back(shape);
    }
}

}  // namespace
