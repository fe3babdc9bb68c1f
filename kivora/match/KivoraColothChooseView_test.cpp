/*
 * Checks the picker against its history file in the sandbox: the tests prepare that file or a
 * bundled seed, make a picker, and compare its rows, its picks or what is left in the file. The
 * fixture's helpers write and read the file, while Owner records the picks. The seed is found
 * through an environment variable, which useSeed sets and TearDown clears.
 */
#include "kivora/match/KivoraColothChooseView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/UIDriver.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Window.h"

namespace {

using Texts = std::vector<std::string>;

// Records each pick in order, so a test can tell one call from none or several.
struct Owner : KivoraClothChooseViewDelegate {
    Texts picks;
    void clothDescClicked(const std::string& description) override { picks.push_back(description); }
};

class ClothChooseTest : public NetTestFixture {
protected:
    void TearDown() override {
        // The variable belongs to the whole process, so left set it would point later tests at
        // this bundle.
        unsetenv("KIVORA_ASSETS_DIR");
        NetTestFixture::TearDown();
    }
    static base::Value listOf(const Texts& texts) { return base::Value(base::List(texts.begin(), texts.end())); }
    static void store(const Texts& texts) {
        // ASSERT_TRUE only leaves this helper; the test that called it runs on after a failure.
        ASSERT_TRUE(base::PropertyList::writeFile(KivoraColothChooseView::historyPath(), listOf(texts)));
    }
    // A bundle holding only this seed, or none at all.
    void useSeed(const std::optional<Texts>& seed) {
        const auto dir = base::Sandbox::tmp() / "bundle";
        std::filesystem::create_directories(dir);
        // The directory may still hold a seed from an earlier case, which has to go before a case
        // without one.
        std::filesystem::remove(dir / "historyClothDescFile.plist");
        if (seed) {
            ASSERT_TRUE(base::PropertyList::writeFile(dir / "historyClothDescFile.plist", listOf(*seed)));
        }
        setenv("KIVORA_ASSETS_DIR", dir.c_str(), 1);
    }
    static Texts saved() {
        auto root = base::PropertyList::readFile(KivoraColothChooseView::historyPath());
        if (!root || !root->list()) return {"(not a list)"};
        Texts out;
        for (const auto& e : *root->list()) out.push_back(e.asString());
        return out;
    }
    static std::shared_ptr<KivoraColothChooseView> picker() {
        // Rows take only the width from this frame, so height 0 will do until a test needs to tap
        // or measure.
        return KivoraColothChooseView::initWithFrame({45, 200, 325, 0});
    }
    static Texts rows(const KivoraColothChooseView& p) {
        Texts out;
        for (int i = 0; i < p.clothsCount(); ++i) out.push_back(p.rowLabel(i) ? p.rowLabel(i)->text() : "(no row)");
        return out;
    }
};

// Each case runs one round: read, optional pick, add, save, read again. With the seed of five,
// adding "6" makes six entries, so 1 to 3 are shown and 4 to 6 written.
TEST_F(ClothChooseTest, ShowsTheFirstThreeAndSavesTheLastThree) {
    struct Case {
        const char* what;
        std::optional<Texts> file;  // nothing: no file
        std::optional<Texts> seed;  // nothing: no bundled seed
        Texts shown;
        std::optional<std::string> pickRow;  // a row to pick before adding it again
        std::string added;
        Texts written;
    };
    const Case cases[] = {
        {"three, a new one", Texts{"A", "B", "C"}, std::nullopt, {"A", "B", "C"}, std::nullopt, "D", {"B", "C", "D"}},
        {"a pick is added again", Texts{"B", "C", "D"}, std::nullopt, {"B", "C", "D"}, "B", "", {"C", "D", "B"}},
        {"a seed of five", std::nullopt, Texts{"1", "2", "3", "4", "5"}, {"1", "2", "3"}, std::nullopt, "6",
         {"4", "5", "6"}},
        {"fewer than four", Texts{"A"}, std::nullopt, {"A"}, std::nullopt, "B", {"A", "B"}},
        {"no file, no seed", std::nullopt, std::nullopt, {}, std::nullopt, "白色", {"白色"}},
        {"an empty seed", std::nullopt, Texts{}, {}, std::nullopt, "白色", {"白色"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A file left by the case before would be read in place of the seed.
        std::filesystem::remove(KivoraColothChooseView::historyPath());
        useSeed(c.seed);
        if (c.file) store(*c.file);
        auto p = picker();
        // Held by the test, since the picker keeps only a weak_ptr.
        auto owner = std::make_shared<Owner>();
        p->setClothChoosedDelegate(owner);
        EXPECT_EQ(rows(*p), c.shown);
        EXPECT_EQ(p->clothsCount(), static_cast<int>(c.shown.size()));
        std::string added = c.added;
        if (c.pickRow) {
            auto window = ui::make<ui::Window>();
            // Made with height 0, the picker has to be sized to cover its rows: for three of them,
            // 3 times 40 is 120.
            p->setFrame({45, 200, 325, KivoraColothChooseView::kRowHeight * p->clothsCount()});
            window->makeKeyAndVisible();
            window->addSubview(p);
            ASSERT_TRUE(uitest::find(*p, *c.pickRow));
            uitest::tap(*uitest::find(*p, *c.pickRow));
            EXPECT_EQ(owner->picks, Texts{*c.pickRow});
            // Taken from the picker's own answer, not from the table, so the pick itself is
            // followed through to the file.
            added = p->getChoosedClothDescription();
            p->removeFromSuperview();
        }
        p->addClothDescription(added);
        ASSERT_TRUE(p->saveClotchDescHistoryToFile());
        EXPECT_EQ(saved(), c.written);
        // The next picker shows what was written.
        EXPECT_EQ(rows(*picker()), Texts(c.written.begin(), c.written.begin() + std::min<std::size_t>(3, c.written.size())));
    }
}

TEST_F(ClothChooseTest, TheSeedIsCopiedOnceAndLaterChangesStay) {
    useSeed(Texts{"红色", "白色"});
    EXPECT_EQ(rows(*picker()), (Texts{"红色", "白色"}));
    EXPECT_EQ(saved(), (Texts{"红色", "白色"}));
    // The seed is still in the bundle; had the existing file not won, the next picker would show
    // two rows.
    store({"蓝色"});
    EXPECT_EQ(rows(*picker()), Texts{"蓝色"});
}

TEST_F(ClothChooseTest, AnUnreadableFileShowsNothingAndIsReplacedWholeOnSave) {
    // With a seed at hand, a picker that fell back on it would show a row and fail the count
    // below.
    useSeed(Texts{"种子"});
    // Plain text, an integer among texts and a dictionary root are among the contents refused as a
    // whole.
    const char* files[] = {
        "not a property list",
        R"(<plist version="1.0"><array><string>A</string><integer>3</integer></array></plist>)",
        R"(<plist version="1.0"><dict><key>A</key><string>B</string></dict></plist>)",
        "",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the picker reads.
        std::ofstream(KivoraColothChooseView::historyPath(), std::ios::trunc) << text;
        auto p = picker();
        EXPECT_EQ(p->clothsCount(), 0);
        EXPECT_TRUE(p->clothDescList().empty());
        // Reading left the file as it was: no seed was written over it.
        std::ifstream in(KivoraColothChooseView::historyPath());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        p->addClothDescription("黑色");
        ASSERT_TRUE(p->saveClotchDescHistoryToFile());
        EXPECT_EQ(saved(), Texts{"黑色"});
    }
}

TEST_F(ClothChooseTest, RowsAndPicture) {
    store({"红色主场球衣，白色球袜", "白色客场球衣", "深色球衣，自备号码背心", "不显示的第四条"});
    auto p = picker();
    ASSERT_EQ(p->clothsCount(), 3);
    p->setFrame({45, 200, 325, KivoraColothChooseView::kRowHeight * p->clothsCount()});
    EXPECT_EQ(p->backgroundColor(), ui::Color::rgb(45, 45, 45));
    for (int i = 0; i < 3; ++i) {
        const ui::View* row = p->viewWithTag(KivoraColothChooseView::kRowTagBase + i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->frame(), (ui::Rect{0, 40.0 * i, 325, 40}));
        EXPECT_EQ(p->rowLabel(i)->textColor(), ui::Color::rgb(151, 151, 151));
        EXPECT_EQ(p->rowLabel(i)->frame().x(), 10);
    }
    EXPECT_FALSE(p->viewWithTag(KivoraColothChooseView::kRowTagBase + 3));
    widget::writeShot(p, "kit-picker");
}

// Over the form in a window, the cancel key closes the list as the kit field's end of editing
// does: no pick, the form left in place.
TEST_F(ClothChooseTest, TheCancelKeyClosesItWithoutAPick) {
    store({"红色", "白色"});
    auto window = ui::make<ui::Window>();
    window->makeKeyAndVisible();
    // The picker goes on a form rather than straight on the window, to show that the key closes
    // the list alone.
    auto form = ui::make<ui::View>(window->bounds());
    window->addSubview(form);
    auto owner = std::make_shared<Owner>();
    auto p = picker();
    p->setClothChoosedDelegate(owner);
    p->setFrame({45, 200, 325, KivoraColothChooseView::kRowHeight * p->clothsCount()});
    form->addSubview(p);
    ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
    EXPECT_EQ(p->superview(), nullptr);
    EXPECT_EQ(form->superview(), window.get());
    EXPECT_TRUE(owner->picks.empty());
    EXPECT_FALSE(ui::PopUpCancels::cancelFrontmost()) << "closed, it takes the key no more";
    window->setHidden(true);
}

}  // namespace
