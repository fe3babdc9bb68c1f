/*
 * Checks the property list reader and writer from both sides: trees are serialized, parsed back
 * and compared whole, hand-written documents are compared value by value, and malformed ones must
 * give no value together with a reason. Base64 is checked on its own, and the file functions run
 * in the folder home() gives. An optional that is dereferenced directly is first guarded by an
 * ASSERT, so a failed parse ends that test with its error text instead of reading an empty
 * optional.
 */
#include "base/PropertyList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include "testing/core/Fixture.h"

namespace {

using base::Dictionary;
using base::List;
using base::PropertyList;
using base::Value;
using namespace std::chrono;

// Builds a UTC time from calendar fields. The day is not checked against the month: 30 February
// 2016 would count on to 1 March, so pass real dates.
base::Date dateAt(int y, unsigned m, unsigned d, int h, int mi, int s) {
    return base::Date(sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(mi) + seconds(s));
}

// The fixture supplies home(), which the file test uses as its root.
class PropertyListTest : public uitest::Fixture {};

TEST_F(PropertyListTest, NestedTreeRoundTrips) {
    // Each entry aims at one way to lose data: markup characters and the CDATA end mark in text,
    // bytes that are not valid UTF-8, a leap day, control characters in both a key and a value, an
    // empty key, and empty containers beside nested ones.
    Value tree = Dictionary{
        {"teamName", "星火联队 & <friends> \"quoted\" 'apos' ]]>"},
        {"teamID", 9007199254740993LL},
        {"negative", -17},
        {"ratio", 0.1},
        {"whole", 3.0},
        {"yes", true},
        {"no", false},
        {"logo", base::Bytes{0, 1, 2, 0xFE, 0xFF, '<', '&'}},
        {"empty data", base::Bytes{}},
        {"lastGameTime", dateAt(2016, 2, 29, 23, 59, 58)},
        {"control\tchars", "line\nbreak\rreturn\x01"},
        {"", ""},
        {"history", List{Dictionary{{"teamID", 1}, {"teamName", "一队"}}, List{}, Dictionary{}, List{List{"深"}}}},
    };
    std::string error;
    auto text = PropertyList::serialize(tree, &error);
    ASSERT_TRUE(text) << error;
    auto back = PropertyList::parse(*text, &error);
    ASSERT_TRUE(back) << error << "\n" << *text;
    // Equality over the whole tree also catches entries that were added or dropped, which lookups
    // by key would miss.
    EXPECT_EQ(*back, tree) << *text;
    // Types survive: a whole real stays a real, a big integer stays exact.
    EXPECT_EQ(back->asDictionary()["whole"].type(), Value::Type::Double);
    // This is 2^53 + 1, the first positive integer a double cannot hold. A path through double
    // would give 9007199254740992.
    EXPECT_EQ(back->asDictionary()["teamID"].asInteger(), 9007199254740993LL);
}

TEST_F(PropertyListTest, ReadsWhatOtherWritersProduce) {
    // Comments, a doctype with an internal subset, CRLF, wrapped base64, CDATA, references,
    // attributes in either quote and a bare value without the plist element.
    const char* doc =
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?>\r\n"
        "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x.dtd\" [ <!ENTITY e \">\"> ]>\r\n"
        "<!-- saved by hand -->\n"
        "<plist version=\"1.0\" extra='a>b'>\n"
        "<dict>\n"
        "  <key>a&#x4E2D;&#25991;</key> <!-- between --> <string>x&lt;y&amp;z&gt;&quot;&apos;</string>\n"
        "  <key>c</key><string><![CDATA[<raw & text>]]> tail</string>\n"
        "  <key>d</key><data>\n\tAAEC\n\t/w==\n</data>\n"
        "  <key>i</key><integer> +42 </integer>\n"
        "  <key>r</key><real>-1.5e3</real>\n"
        "  <key>inf</key><real>+infinity</real>\n"
        "  <key>t</key><true></true>\n"
        "  <key>s</key><string/>\n"
        "  <key>dup</key><integer>1</integer><key>dup</key><integer>2</integer>\n"
        "</dict>\n"
        "</plist >\n";
    std::string error;
    auto v = PropertyList::parse(doc, &error);
    ASSERT_TRUE(v) << error;
    Dictionary d = v->asDictionary();
    // Hexadecimal 4E2D and decimal 25991 name the two Chinese characters, so both reference forms
    // must decode inside a key. The comment between the key and its value must not break the pair.
    EXPECT_EQ(d["a中文"], Value("x<y&z>\"'"));
    // CDATA content is taken literally, then joined with the ordinary text after it into one
    // string.
    EXPECT_EQ(d["c"], Value("<raw & text> tail"));
    // The tabs and line breaks inside the element are skipped: AAEC decodes to 0, 1, 2 and /w== to
    // 0xFF.
    EXPECT_EQ(d["d"], Value(base::Bytes{0, 1, 2, 0xFF}));
    // Spaces around the number and a leading plus sign are accepted.
    EXPECT_EQ(d["i"], Value(42));
    EXPECT_EQ(d["r"], Value(-1500.0));
    EXPECT_TRUE(std::isinf(d["inf"].asDouble()));
    EXPECT_EQ(d["t"], Value(true));
    EXPECT_EQ(d["s"], Value(""));
    // A repeated key is not an error; the later value replaces the earlier one.
    EXPECT_EQ(d["dup"], Value(2));

    auto bare = PropertyList::parse("<array><integer>1</integer><date>1970-01-01T00:00:00Z</date></array>");
    ASSERT_TRUE(bare);
    // A default Date is the epoch, so it equals the 1970 date in the document.
    EXPECT_EQ(*bare, Value(List{1, base::Date{}}));
}

TEST_F(PropertyListTest, MalformedInputIsAnError) {
    std::string deep;
    // 100000 unclosed arrays, 700000 characters in all. A reader that recursed once per level
    // without a limit could exhaust the stack here and crash instead of reporting an error.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    // The rows go from documents with no value, through structural mistakes, to bad content in
    // single elements. Several sit right at a limit: 9223372036854775808 is one above the largest
    // signed 64-bit integer, February 2016 had 29 days, and AAE is one character short of a base64
    // group of four.
    struct Case {
        const char* why;
        std::string xml;
    } cases[] = {
        {"empty", ""},
        {"only whitespace", "  \n "},
        {"not xml", "\x89PNG\r\n\x1a\n garbage \xff\xfe"},
        {"plain text", "hello"},
        {"empty plist", "<plist/>"},
        {"plist without value", "<plist></plist>"},
        {"unterminated dict", "<plist><dict><key>a</key><string>b</string>"},
        {"mismatched close", "<plist><array></dict></plist>"},
        {"key without value", "<dict><key>a</key></dict>"},
        {"value without key", "<dict><string>a</string></dict>"},
        {"key outside dict", "<key>a</key>"},
        {"two roots", "<plist><true/><false/></plist>"},
        {"trailing content", "<plist><true/></plist><x/>"},
        {"unknown element", "<plist><float>1</float></plist>"},
        {"element in string", "<string>a<b/>c</string>"},
        {"text between values", "<array>x<true/></array>"},
        {"bad integer", "<integer>12a</integer>"},
        {"empty integer", "<integer/>"},
        {"integer overflow", "<integer>9223372036854775808</integer>"},
        {"bad real", "<real>1.2.3</real>"},
        {"bad base64", "<data>AB$=</data>"},
        {"short base64", "<data>AAE</data>"},
        {"bad date", "<date>2016-02-30T00:00:00Z</date>"},
        {"date without zone", "<date>2016-02-01T00:00:00</date>"},
        {"date out of range", "<date>9999-12-31T23:59:59Z</date>"},
        {"unknown entity", "<string>&nbsp;</string>"},
        {"bare ampersand", "<string>a & b</string>"},
        {"bad reference", "<string>&#xD800;</string>"},
        {"nul reference", "<string>&#0;</string>"},
        {"unterminated comment", "<plist><!-- <true/></plist>"},
        {"unterminated cdata", "<string><![CDATA[abc</string>"},
        {"unterminated attribute", "<plist version=\"1.0><true/></plist>"},
        {"unterminated doctype", "<!DOCTYPE plist [ <true/>"},
        {"text inside true", "<true>yes</true>"},
        {"truncated tag", "<plist><dict"},
        {"too deep", deep},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a reason left by the previous one cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(PropertyList::parse(c.xml, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
}

TEST_F(PropertyListTest, EveryControlCharacterRoundTripsOrIsRefusedAtTheWrite) {
    // Covers 0 to 31. Carriage return, 13, is a telling case: standard XML line-end handling turns
    // a raw one into a line feed, so the round trip fails unless the writer gives it another form.
    for (int c = 0; c < 0x20; ++c) {
        const std::string text = std::string("a") + char(c) + "b";
        // The same text is tried once as a value and once as a key, since both must survive.
        for (const Value& tree : {Value(Dictionary{{"v", text}}), Value(Dictionary{{text, "v"}})}) {
            std::string error;
            auto written = PropertyList::serialize(tree, &error);
            if (c == 0) {
                // U+0000 has no XML form: refused here rather than written as something unreadable.
                EXPECT_FALSE(written);
                // The reason has to name the NUL, so an unrelated failure does not pass for this
                // refusal.
                EXPECT_NE(error.find("NUL"), std::string::npos) << error;
                continue;
            }
            ASSERT_TRUE(written) << c << ": " << error;
            auto back = PropertyList::parse(*written, &error);
            ASSERT_TRUE(back) << c << ": " << error << "\n" << *written;
            EXPECT_EQ(*back, tree) << c;
        }
    }
    // A raw NUL is refused by the reader too, so whatever it accepts can be written back.
    for (std::string xml : {std::string("<string>a\0b</string>", 20), std::string("<string><![CDATA[a\0b]]></string>", 32),
                            std::string("<dict><key>a\0</key><true/></dict>", 33)}) {
        // The lengths given above are needed because a string built from a bare literal would stop
        // at the NUL. The document would then be refused as cut short, and the NUL itself would go
        // untested.
        std::string error;
        EXPECT_FALSE(PropertyList::parse(xml, &error)) << xml;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(PropertyListTest, NullValuesAreRefusedNotDropped) {
    std::string error;
    EXPECT_FALSE(PropertyList::serialize(Value()));
    // The null sits inside a list inside a dictionary, so the refusal has to travel up from the
    // inner levels.
    EXPECT_FALSE(PropertyList::serialize(Dictionary{{"a", List{1, Value()}}}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PropertyListTest, Base64MatchesTheStandardAlphabet) {
    struct Case {
        // Inputs of one to four bytes cover both padding lengths and none. The last row reaches
        // the end of the alphabet: FB FF splits into 62, 63 and 60, which are +, / and 8.
        std::string bytes, text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                 {"\xfb\xff", "+/8="}};
    for (const auto& c : cases) {
        base::Bytes bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(PropertyList::encodeBase64(bytes), c.text);
        EXPECT_EQ(PropertyList::decodeBase64(c.text), bytes) << c.text;
    }
}

TEST_F(PropertyListTest, FileWriteReplacesAtomically) {
    // The Documents folder must already exist, because writeFile fails when the parent folder is
    // missing, as the last write below shows.
    auto path = home() / "Documents" / "historyTeamFile.plist";
    Value first = List{Dictionary{{"teamID", 1}, {"teamName", "一队"}}};
    Value second = List{Dictionary{{"teamID", 2}}};
    std::string error;
    ASSERT_TRUE(PropertyList::writeFile(path, first, &error)) << error;
    ASSERT_TRUE(PropertyList::writeFile(path, second, &error)) << error;
    EXPECT_EQ(PropertyList::readFile(path), second);
    // No temporary file is left beside it.
    int files = 0;
    // Adding the bool counts regular files, so a leftover temporary file would make the total 2.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    // A tree that cannot be written leaves the old file alone.
    EXPECT_FALSE(PropertyList::writeFile(path, List{Value()}));
    EXPECT_EQ(PropertyList::readFile(path), second);

    EXPECT_FALSE(PropertyList::readFile(home() / "missing.plist", &error));
    EXPECT_FALSE(PropertyList::writeFile(home() / "no-such-folder" / "x.plist", first, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
