#include "kivora/formation/KivoraFormationChooseView.h"

#include <gtest/gtest.h>

#include "testing/UIDriver.h"
#include "testing/UIFixture.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

struct Owner : KivoraFormationChoosedViewProtocal {
    std::vector<std::string> chosen;
    int backs = 0;
    void formationChoosed(const std::string& formation) override { chosen.push_back(formation); }
    void formationChooseViewBackBtnCliecked() override { ++backs; }
};

// The strip as the board places it: inside a top bar, the panel in the board's own view.
class ChooserTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        host = ui::make<ui::View>(ui::Screen::main().bounds());
        chooser = KivoraFormationChooseView::initFormationChoosViewWithFrame({10, 20, S() - 20, kStripHeight}, host);
        chooser->setFormationChooseViewProtocol(owner);
        host->addSubview(chooser);
    }
    void TearDown() override {
        advance(1);
        chooser.reset();
        host.reset();
        UIFixture::TearDown();
    }
    static double S() { return ui::Screen::main().bounds().width(); }
    // Apart in time from the last tap, so no two taps make a double tap.
    void tapTab(int index) {
        advance(0.4);
        uitest::tap(*chooser->tabView(index));
    }
    void tapCell(int position) {
        advance(0.4);
        uitest::tap(*chooser->formationCellView()->viewWithTag(KivoraFormationChooseView::kCellTag + position));
    }
    // The texts of the open panel's cells, one list a row, left to right.
    std::vector<std::vector<std::string>> panelRows() const {
        std::vector<std::vector<std::string>> rows;
        for (const auto& cell : chooser->formationCellView()->subviews()) {
            const ui::Rect f = cell->frame();
            const auto row = static_cast<std::size_t>(f.minY() / kStripHeight);
            const auto column = static_cast<std::size_t>(f.minX() / (S() / 3) + 0.5);
            EXPECT_DOUBLE_EQ(f.width(), S() / 3);
            EXPECT_DOUBLE_EQ(f.minY(), row * kStripHeight);
            if (rows.size() <= row) rows.resize(row + 1);
            EXPECT_EQ(rows[row].size(), column) << "a gap before " << uitest::textOf(*cell->subviews().front());
            rows[row].push_back(uitest::textOf(*cell->subviews().front()));
        }
        return rows;
    }
    // What lies in the host besides the strip: the panels and catchers.
    std::size_t hostViews() const { return host->subviews().size() - 1; }

    static constexpr double kStripHeight = 46.5;  // the strip keeps it as a 32-bit float
    std::shared_ptr<ui::View> host;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<KivoraFormationChooseView> chooser;
};

TEST_F(ChooserTest, EachTabOpensItsFormationsThreeARow) {
    using Rows = std::vector<std::vector<std::string>>;
    const struct {
        int tab;
        const char* title;
        Rows rows;
    } cases[] = {
        {1, "7", {{"3-2-1", "3-1-2", "2-3-1"}}},
        {2, "11", {{"4-2-3-1", "4-4-2", "3-5-2"}, {"4-3-3", "3-3-4", "4-5-1"}}},
        {0, "5", {{"2-0-2", "1-1-2", "1-2-1"}, {"0-2-2"}}},
        {3, "9", {{"3-3-2", "3-4-1", "4-3-1"}, {"4-2-2"}}},
        {4, "8", {{"3-3-1", "3-1-3", "4-2-1"}, {"3-2-2"}}},
    };
    // Tabs in the order 5, 7, 11, 9, 8, left to right.
    double lastX = -1;
    for (int i = 0; i < KivoraFormationChooseView::kTabCount; ++i) {
        auto* tab = chooser->tabView(i);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->tag(), KivoraFormationChooseView::kTabTag + i);
        EXPECT_GT(tab->frame().minX(), lastX);
        lastX = tab->frame().minX();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_TRUE(uitest::find(*chooser->tabView(c.tab), c.title));
        tapTab(c.tab);
        advance(0.3);  // the first opening slides in
        EXPECT_EQ(chooser->choosedFormationPlayerNum(), c.tab);
        EXPECT_EQ(panelRows(), c.rows);
        // Right under the strip, across the screen, two rows high.
        const ui::Rect panel = chooser->formationCellView()->convertRectTo(chooser->formationCellView()->bounds(), host.get());
        EXPECT_NEAR(panel.minY(), 20 + kStripHeight, 1e-6);
        EXPECT_DOUBLE_EQ(panel.width(), S());
        EXPECT_NEAR(panel.height(), 2 * kStripHeight, 1e-6);
        EXPECT_DOUBLE_EQ(chooser->formationCellView()->alpha(), 1);
    }
    EXPECT_TRUE(owner->chosen.empty());
}

TEST_F(ChooserTest, ASecondTabReplacesThePanelAtOnceAndKeepsOneCatcher) {
    EXPECT_FALSE(chooser->highLightsMenuLayer());  // no tab is marked before the first tap
    tapTab(2);
    // Only the first opening is animated: the catcher comes when the slide ends.
    EXPECT_FALSE(chooser->blankView());
    advance(0.3);
    ASSERT_TRUE(chooser->blankView());
    auto* first = chooser->formationCellView();
    EXPECT_EQ(hostViews(), 2u);
    // Everything below the panel catches taps.
    EXPECT_NEAR(chooser->blankView()->frame().minY(), 20 + 3 * kStripHeight, 1e-6);

    tapTab(3);
    // No time passes: the new panel is there, in place and opaque, the old one gone, a catcher under it.
    ASSERT_NE(chooser->formationCellView(), first);
    EXPECT_EQ(panelRows(), (std::vector<std::vector<std::string>>{{"3-3-2", "3-4-1", "4-3-1"}, {"4-2-2"}}));
    EXPECT_DOUBLE_EQ(chooser->formationCellView()->alpha(), 1);
    EXPECT_EQ(chooser->formationCellView()->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(hostViews(), 2u);
    EXPECT_EQ(chooser->blankView()->superview(), host.get());
    // The blue rings sit over the "9" tab's rings.
    auto* rings = chooser->highLightsMenuLayer();
    ASSERT_TRUE(rings);
    const double w = S() - 20 - 40;
    EXPECT_DOUBLE_EQ(rings->frame().minX(), w / 5 * 3);
    ASSERT_EQ(rings->sublayers().size(), 2u);
    const ui::Rect ringInStrip = rings->sublayers()[0]->frame().offsetBy(rings->frame().minX(), 0);
    EXPECT_NEAR(ringInStrip.midX(), chooser->tabView(3)->frame().midX(), 1e-6);
    EXPECT_EQ(rings->sublayers()[0]->borderColor(), ui::Color::rgb(108, 204, 230));
    EXPECT_EQ(rings->superlayer(), &chooser->layer());
    // A new panel shows no formation marked.
    tapCell(0);
    tapTab(4);
    EXPECT_FALSE(chooser->highLightsFormationView());
}

TEST_F(ChooserTest, TheCatcherClosesThePanelWithoutAReport) {
    tapTab(0);
    advance(0.3);
    auto* panel = chooser->formationCellView();
    advance(0.4);
    uitest::tap(*chooser->blankView());
    advance(0.3);
    EXPECT_TRUE(owner->chosen.empty());
    EXPECT_EQ(owner->backs, 0);
    EXPECT_FALSE(chooser->blankView());
    EXPECT_EQ(hostViews(), 1u);  // the faded panel stays until a tab replaces it
    EXPECT_EQ(chooser->formationCellView(), panel);
    EXPECT_DOUBLE_EQ(panel->alpha(), 0);
    // A tab opens it again, at once.
    tapTab(1);
    EXPECT_DOUBLE_EQ(chooser->formationCellView()->alpha(), 1);
    EXPECT_EQ(hostViews(), 2u);
}

TEST_F(ChooserTest, AFormationTapReportsExactlyItsTextAndTheBackArrowOnlyGoesBack) {
    const struct {
        int tab, position;
        const char* text;
    } cases[] = {{0, 0, "2-0-2"}, {2, 1, "4-4-2"}, {2, 5, "4-5-1"}, {4, 3, "3-2-2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        owner->chosen.clear();
        tapTab(c.tab);
        advance(0.3);
        tapCell(c.position);
        EXPECT_EQ(owner->chosen, (std::vector<std::string>{c.text}));
        // The tapped cell is marked with its own text while the panel fades.
        auto* cell = chooser->formationCellView()->viewWithTag(KivoraFormationChooseView::kCellTag + c.position);
        ASSERT_TRUE(chooser->highLightsFormationView());
        EXPECT_EQ(chooser->highLightsFormationView()->superview(), cell);
        EXPECT_TRUE(uitest::find(*chooser->highLightsFormationView(), c.text));
        advance(0.3);
        EXPECT_DOUBLE_EQ(chooser->formationCellView()->alpha(), 0);
        EXPECT_FALSE(chooser->blankView());
    }
    // The back arrow reports, and leaves an open panel open.
    tapTab(1);
    auto* panel = chooser->formationCellView();
    advance(0.4);
    uitest::tapAt(*host, {10 + 20, 20 + kStripHeight / 2});
    EXPECT_EQ(owner->backs, 1);
    EXPECT_EQ(chooser->formationCellView(), panel);
    EXPECT_DOUBLE_EQ(panel->alpha(), 1);
    EXPECT_EQ(owner->chosen.size(), 1u);
}

// On the board in a window, the cancel key is the frontmost close: an open panel of formations
// fades as its catcher's tap makes it, and with none open the key is the back arrow.
TEST_F(ChooserTest, TheCancelKeyClosesAnOpenPanelElseGoesBack) {
    auto window = ui::make<ui::Window>();
    window->makeKeyAndVisible();
    window->addSubview(host);
    const struct {
        const char* name;
        bool panelOpen;
        int backs;
    } cases[] = {{"panel open", true, 0}, {"panel faded", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        owner->backs = 0;
        if (c.panelOpen) {
            tapTab(2);
            advance(0.4);
        }
        ASSERT_TRUE(ui::PopUpCancels::cancelFrontmost());
        advance(0.4);
        EXPECT_EQ(owner->backs, c.backs);
        EXPECT_TRUE(owner->chosen.empty());
        EXPECT_FALSE(chooser->blankView());
        ASSERT_TRUE(chooser->formationCellView());
        EXPECT_DOUBLE_EQ(chooser->formationCellView()->alpha(), 0);
        EXPECT_EQ(host->window(), window.get()) << "the board stays (its owner closes it)";
    }
    host->removeFromSuperview();
    window->setHidden(true);
}

}  // namespace
