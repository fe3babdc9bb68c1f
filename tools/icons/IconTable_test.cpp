#include "IconTable.h"

#include <gtest/gtest.h>

#include "IconFont.h"

namespace {

const char* const kHeader = "# name points scale glyph size colour ground\n";

// The table's text: the header, then `rows`. (Built by appending: gcc 12 reports a false
// array-bounds warning for header + long literal.)
std::string tableText(std::string_view rows) {
    std::string text(kHeader);
    text.append(rows);
    return text;
}

TEST(IconTable, ReadsEveryColumnOfARow) {
    std::string error;
    const auto table = IconTable::parse(tableText("\n"
                                            "addTweets@2x.png   40x40  2  plus     30  #1f1e20    disc:#fdbc07\n"
                                            "  # an indented comment\n"
                                            "icon_line_red@2x.png 16x0.5 2 -       0   #000000    fill:#e14659\n"
                                            "icon－ZhenRong－CF@2x.png 30x30 2 text:CF 12 #ffffff80 badge:#d84a3a\n"
                                            "guide_3.jpg        320x568 1 trophy   160 #fdbc07    plain\n"
                                            "bg_sex_nv@2x.png   30x12  2  gender-female@left 10 #ffffff rounded:#e14659\n"),
                                        error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->rows().size(), 5u);
    EXPECT_EQ(table->rows()[4].glyph, "gender-female");
    EXPECT_TRUE(table->rows()[4].glyphAtLeft);
    EXPECT_FALSE(table->rows()[0].glyphAtLeft);
    const IconRow& add = table->rows()[0];
    EXPECT_EQ(add.name, "addTweets@2x.png");
    EXPECT_EQ(add.points, (ui::Size{40, 40}));
    EXPECT_EQ(add.scale, 2);
    EXPECT_EQ(add.glyph, "plus");
    EXPECT_EQ(add.glyphSize, 30);
    EXPECT_EQ(add.ground, IconRow::Ground::Disc);
    EXPECT_EQ(add.groundColour.red8(), 0xfd);
    EXPECT_EQ(add.line, 3);
    EXPECT_EQ(table->rows()[1].points, (ui::Size{16, 0.5}));
    EXPECT_TRUE(table->rows()[1].glyph.empty());
    EXPECT_EQ(table->rows()[2].text, "CF");
    EXPECT_EQ(table->rows()[2].name, "icon－ZhenRong－CF@2x.png");
    EXPECT_NEAR(table->rows()[2].colour.a, 128 / 255.0, 1e-9);
    EXPECT_EQ(table->rows()[3].ground, IconRow::Ground::Plain);
}

TEST(IconTable, ABadRowIsRefusedWithItsLine) {
    const struct {
        const char* row;
        const char* message;
    } cases[] = {
        {"a.png 10x10 1 plus 10 #ffffff", "expected 7 columns"},
        {"a 10x10 1 plus 10 #ffffff plain", "needs .png"},
        {"a.png 10 1 plus 10 #ffffff plain", "not WIDTHxHEIGHT"},
        {"a.png 0x10 1 plus 10 #ffffff plain", "not WIDTHxHEIGHT"},
        {"a.png 10x10 4 plus 10 #ffffff plain", "not 1, 2 or 3"},
        {"a.png 10x10 2 plus 10 #ffffff plain", "at scale 1, the row says 2"},
        {"a@2x.png 10x10 1 plus 10 #ffffff plain", "at scale 2, the row says 1"},
        {"a.png 10x10 1 plus 0 #ffffff plain", "a glyph needs a size"},
        {"a.png 10x10 1 plus big #ffffff plain", "not a number"},
        {"a.png 10x10 1 plus 10 white plain", "not #rrggbb"},
        {"a.png 10x10 1 plus 10 #ffffff star:#000000", "unknown ground"},
        {"a.png 10x10 1 plus 10 #ffffff disc", "needs :#rrggbb"},
        {"x.png 1x1 1 - 0 #000000 plain\nx.png 1x1 1 - 0 #000000 plain", "\"x.png\" has a row already"},
        {"a.png 10x10 1 plus 10 #ffffff plain words:Title||line", "has an empty line"},
        {"a.png 10x10 1 plus 10 #ffffff plain words:", "has an empty line"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(IconTable::parse(std::string(kHeader) + c.row + "\n", error)) << c.row;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.row << " -> " << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    }
}

TEST(IconTable, FindsTheRowNamedLoadsForANameAsCodeAsksForIt) {
    std::string error;
    const auto table = IconTable::parse(
        "square.png 10x10 1 - 0 #000000 plain\n"
        "square@2x.png 10x10 2 - 0 #000000 plain\n"
        "only1x.png 8x4 1 - 0 #000000 plain\n"
        "guide_3.jpg 320x568 1 - 0 #000000 plain\n",
        error);
    ASSERT_TRUE(table) << error;
    const struct {
        const char* asked;
        const char* row;  // nullptr: none
    } cases[] = {
        {"square", "square@2x.png"},   {"square.png", "square@2x.png"}, {"square@2x.png", "square@2x.png"},
        {"only1x", "only1x.png"},      {"guide_3", "guide_3.jpg"},      {"guide_3.jpg", "guide_3.jpg"},
        {"guide_3.png", nullptr},      {"squa", nullptr},               {"square.gif", nullptr},
        {"square@2x", "square@2x.png"},  // found as a 1x file, as named() does
    };
    for (const auto& c : cases) {
        const IconRow* row = table->rowFor(c.asked);
        if (!c.row) {
            EXPECT_EQ(row, nullptr) << c.asked;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.asked;
        EXPECT_EQ(row->name, c.row) << c.asked;
    }
    EXPECT_EQ(table->rowFor("square", 1)->name, "square.png");
}

TEST(IconFont, ReadsNamesAndCodePointsFromTheShippedCss) {
    const auto map = IconFont::parseCss(
        ".mdi-soccer:before {\n  content: \"\\F4B8\";\n}\n"
        ".mdi-plus:before { content: \"\\F415\"; }\n"
        ".mdi-broken:before { content: \"\\D800\"; }\n"
        ".mdi-18px.mdi-set { font-size: 18px; }\n");
    EXPECT_EQ(map, (std::map<std::string, char32_t>{{"soccer", 0xF4B8}, {"plus", 0xF415}}));

    std::string error;
    const auto font = IconFont::load(IconFont::defaultFontFile(), IconFont::defaultCssFile(), error);
    ASSERT_TRUE(font) << error;
    EXPECT_GT(font->size(), 1000u);
    EXPECT_EQ(font->glyphText("soccer"), "\xEF\x92\xB8");  // U+F4B8
    EXPECT_EQ(font->glyphText("no-such-icon"), "");
    EXPECT_FALSE(IconFont::load("/nonexistent.ttf", IconFont::defaultCssFile(), error));
    EXPECT_NE(error.find("install-deps"), std::string::npos);
}

}  // namespace

TEST(IconTable, APageOfWordsIsTheLastColumn) {
    std::string error;
    auto table = IconTable::parse("guide 1@2x.png 375x667 2 soccer 160 #fdbc07 fill:#1f1e20 words:欢迎|第一行|第二行\n"
                                  "plain.png 10x10 1 plus 10 #ffffff plain\n",
                                  error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->rows()[0].name, "guide 1@2x.png");
    EXPECT_EQ(table->rows()[0].words, (std::vector<std::string>{"欢迎", "第一行", "第二行"}));
    EXPECT_EQ(table->rows()[0].ground, IconRow::Ground::Fill);
    EXPECT_TRUE(table->rows()[1].words.empty());
}

TEST(IconTable, ANameMayHoldSpaces) {
    std::string error;
    auto table = IconTable::parse("User_ schedule@2x.png 18x18 2 calendar 18 #d5d5d5 plain", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->rows()[0].name, "User_ schedule@2x.png");
    EXPECT_EQ(table->rows()[0].glyph, "calendar");
}
