#include "testing/LayoutCheck.h"

#include <algorithm>
#include <functional>

#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/ScrollView.h"
#include "ui/ShapeLayer.h"
#include "ui/Path.h"

namespace uitest {
namespace {

using Kind = LayoutFinding::Kind;
using ui::make;
using ui::Rect;

// A picture with detail everywhere (a checkerboard), so stretching it on either axis shows.
std::shared_ptr<ui::Image> checker(int w, int h, double scale) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = (x + y) % 2 ? 0xff000000u : 0xffffffffu;
    return std::make_shared<ui::Image>(w, h, std::move(px), scale);
}

std::shared_ptr<ui::Label> label(Rect frame, const std::string& text, ui::Color color = ui::Color::black()) {
    auto l = make<ui::Label>(frame);
    l->setFont(ui::Font::systemFont(15));
    l->setText(text);
    l->setTextColor(color);
    return l;
}

std::shared_ptr<ui::ImageView> image(Rect frame, std::shared_ptr<ui::Image> picture, ui::ContentMode mode) {
    auto v = make<ui::ImageView>(frame);
    v->setImage(std::move(picture));
    v->setContentMode(mode);
    return v;
}

struct Case {
    const char* what;
    std::function<void(ui::View& screen)> build;  // on a white 375 × 667 screen
    std::vector<Kind> found;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class LayoutCheckTest : public Fixture, public ::testing::WithParamInterface<Case> {};

TEST_P(LayoutCheckTest, FindsWhatAReviewerWouldSeeAndNothingElse) {
    const Case& c = GetParam();
    auto screen = make<ui::View>(Rect{0, 0, 375, 667});
    screen->setBackgroundColor(ui::Color::white());
    c.build(*screen);
    const auto findings = LayoutCheck::checkView(*screen, 2);
    std::vector<Kind> kinds;
    std::string listed;
    for (const auto& f : findings) {
        kinds.push_back(f.kind);
        listed += f.describe() + "\n";
    }
    EXPECT_EQ(kinds, c.found) << c.what << "\n" << listed;
}

const Case cases[] = {
    // Text
    {"a long one-line text clipped at the label's edge",
     [](ui::View& s) {
         auto l = label({10, 10, 60, 20}, "体能和传接球训练，请准时到场");
         l->setLineBreakMode(ui::LineBreakMode::Clip);
         s.addSubview(l);
     },
     {Kind::Cut}},
    {"a one-line label that wraps and shows only its first line",
     [](ui::View& s) {
         auto l = label({10, 10, 60, 20}, "体能和传接球训练，请准时到场");
         l->setLineBreakMode(ui::LineBreakMode::WordWrap);
         s.addSubview(l);
     },
     {Kind::Cut}},
    {"a title running under the edge of a clipping card",
     [](ui::View& s) {
         auto card = make<ui::View>(Rect{10, 10, 100, 40});
         card->setClipsToBounds(true);
         auto content = make<ui::View>(Rect{0, 0, 300, 40});
         content->addSubview(label({10, 10, 200, 20}, "体能和传接球训练，请准时到场"));
         card->addSubview(content);
         s.addSubview(card);
     },
     {Kind::Cut}},
    {"a count whose line box is a little taller than its holder",
     [](ui::View& s) {
         auto holder = make<ui::View>(Rect{10, 10, 22, 16});
         auto count = label({0, 0, 22, 16}, "2");
         count->setFont(ui::Font::systemFont(17));
         holder->addSubview(count);
         s.addSubview(holder);
     },
     {}},
    {"the same text ending in an ellipsis",
     [](ui::View& s) { s.addSubview(label({10, 10, 60, 20}, "体能和传接球训练，请准时到场")); },
     {}},
    {"a label wider than its card, its text running past the card's edge",
     [](ui::View& s) {
         auto card = make<ui::View>(Rect{10, 10, 100, 40});
         card->addSubview(label({10, 10, 200, 20}, "体能和传接球训练"));
         s.addSubview(card);
     },
     {Kind::OutsideSuperview}},
    {"a wide label whose short text stays inside the card",
     [](ui::View& s) {
         auto card = make<ui::View>(Rect{10, 10, 100, 40});
         card->addSubview(label({10, 10, 200, 20}, "训练"));
         s.addSubview(card);
     },
     {}},
    {"a button title cut by its button",
     [](ui::View& s) {
         auto b = make<ui::Button>(ui::ButtonType::Custom, Rect{10, 10, 30, 30});
         b->setTitle("删除分组并退出", ui::ControlState::Normal);
         b->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
         b->titleLabel()->setLineBreakMode(ui::LineBreakMode::Clip);
         s.addSubview(b);
     },
     {Kind::Cut}},
    {"a row far down a scroll view's content, outside what it shows",
     [](ui::View& s) {
         auto scroll = make<ui::ScrollView>(Rect{0, 0, 375, 300});
         scroll->setContentSize({375, 900});
         scroll->addSubview(label({10, 700, 200, 20}, "第二十行"));
         s.addSubview(scroll);
     },
     {}},
    {"two sibling labels over each other",
     [](ui::View& s) {
         s.addSubview(label({10, 10, 100, 20}, "管理员"));
         s.addSubview(label({30, 12, 100, 20}, "队长"));
     },
     {Kind::Overlap}},
    {"a count over its caption, their line boxes touching by the leading",
     [](ui::View& s) {
         auto count = label({10, 10, 40, 20}, "14");
         count->setFont(ui::Font::systemFont(24));
         s.addSubview(count);
         s.addSubview(label({10, 32, 40, 18}, "58%"));
     },
     {}},
    {"a label inside another label's view",
     [](ui::View& s) {
         auto outer = label({10, 10, 100, 20}, "管理员");
         outer->addSubview(label({0, 0, 100, 20}, "队长"));
         s.addSubview(outer);
     },
     {}},
    {"a label under an opaque panel, with one on the panel over it",
     [](ui::View& s) {
         s.addSubview(label({10, 10, 100, 20}, "13800138001"));
         auto panel = make<ui::View>(Rect{0, 0, 375, 200});
         panel->setBackgroundColor(ui::Color::white());
         panel->addSubview(label({10, 10, 100, 20}, "1992年 3月"));
         s.addSubview(panel);
     },
     {}},
    {"a title under a badge drawn by a filled shape layer",
     [](ui::View& s) {
         s.addSubview(label({10, 10, 100, 20}, "星河FC"));
         auto badge = make<ui::View>(Rect{0, 0, 200, 40});
         auto shape = std::make_shared<ui::ShapeLayer>();
         shape->setFrame({0, 0, 200, 40});
         shape->setPath(ui::Path::rect({0, 0, 200, 40}));
         shape->setFillColor(ui::Color::rgb(45, 45, 45));
         badge->layer().addSublayer(shape);
         badge->addSubview(label({10, 10, 100, 20}, "4-2-3-1", ui::Color::white()));
         s.addSubview(badge);
     },
     {}},
    {"the same panel without a ground",
     [](ui::View& s) {
         s.addSubview(label({10, 10, 100, 20}, "13800138001"));
         auto panel = make<ui::View>(Rect{0, 0, 375, 200});
         panel->addSubview(label({10, 10, 100, 20}, "1992年 3月"));
         s.addSubview(panel);
     },
     {Kind::Overlap}},
    {"pale pink on salmon",
     [](ui::View& s) {
         auto l = label({10, 10, 100, 30}, "删除分组", ui::Color::rgb(255, 200, 200));
         l->setBackgroundColor(ui::Color::rgb(250, 128, 114));
         s.addSubview(l);
     },
     {Kind::LowContrast}},
    {"light grey on white, half see-through",
     [](ui::View& s) { s.addSubview(label({10, 10, 100, 30}, "未设置", ui::Color::rgb(0, 0, 0, 0.2))); },
     {Kind::LowContrast}},
    {"white on a dark picture",
     [](ui::View& s) {
         s.addSubview(image({0, 0, 100, 40}, ui::Image::filled({100, 40}, ui::Color::rgb(20, 20, 20), 2),
                            ui::ContentMode::ScaleToFill));
         s.addSubview(label({10, 10, 80, 20}, "星河FC", ui::Color::white()));
     },
     {}},
    {"a caption below an aspect-fill photo, whose overflow is cut at the photo's edge",
     [](ui::View& s) {
         auto ground = make<ui::View>(Rect{0, 0, 375, 300});
         ground->setBackgroundColor(ui::Color::rgb(43, 43, 43));
         ground->addSubview(image({0, 0, 375, 100}, ui::Image::filled({100, 400}, ui::Color::rgb(230, 200, 230), 2),
                                  ui::ContentMode::ScaleAspectFill));
         ground->addSubview(label({10, 110, 100, 20}, "清晨的球场", ui::Color::rgb(170, 170, 170)));
         s.addSubview(ground);
     },
     {}},
    // Pictures
    {"a 10-pixel picture drawn 40 points wide on a scale-2 screen",
     [](ui::View& s) { s.addSubview(image({10, 10, 40, 40}, checker(10, 10, 1), ui::ContentMode::ScaleToFill)); },
     {Kind::ScaledUp}},
    {"a scale-2 picture at its own size",
     [](ui::View& s) { s.addSubview(image({10, 10, 40, 40}, checker(80, 80, 2), ui::ContentMode::ScaleToFill)); },
     {}},
    {"a one-colour picture stretched across the screen",
     [](ui::View& s) {
         s.addSubview(image({0, 10, 375, 2}, ui::Image::filled({1, 1}, ui::Color::gray()), ui::ContentMode::ScaleToFill));
     },
     {}},
    {"a square picture squashed by scale-to-fill",
     [](ui::View& s) { s.addSubview(image({10, 10, 40, 30}, checker(80, 80, 2), ui::ContentMode::ScaleToFill)); },
     {Kind::OutOfAspect}},
    {"the same picture by aspect-fill and aspect-fit",
     [](ui::View& s) {
         s.addSubview(image({10, 10, 40, 30}, checker(80, 80, 2), ui::ContentMode::ScaleAspectFill));
         s.addSubview(image({10, 100, 40, 30}, checker(80, 80, 2), ui::ContentMode::ScaleAspectFit));
     },
     {}},
    {"a stretchable picture drawn large",
     [](ui::View& s) {
         s.addSubview(image({10, 10, 300, 44}, checker(20, 20, 2)->resizable({4, 4, 4, 4}), ui::ContentMode::ScaleToFill));
     },
     {}},
    // The screen's edges
    {"a coloured bar running past the right edge",
     [](ui::View& s) {
         auto bar = make<ui::View>(Rect{350, 10, 50, 20});
         bar->setBackgroundColor(ui::Color::green());
         s.addSubview(bar);
     },
     {Kind::OffScreen}},
    {"a hidden view outside the screen, and a clear container larger than it",
     [](ui::View& s) {
         auto bar = make<ui::View>(Rect{400, 10, 50, 20});
         bar->setBackgroundColor(ui::Color::green());
         bar->setHidden(true);
         s.addSubview(bar);
         s.addSubview(make<ui::View>(Rect{-10, -10, 500, 900}));
     },
     {}},
    {"a page lifted above the screen's top, its part on the screen under an opaque bar",
     [](ui::View& s) {
         auto page = make<ui::View>(Rect{0, -100, 375, 150});
         page->setBackgroundColor(ui::Color::gray());
         s.addSubview(page);
         auto bar = make<ui::View>(Rect{0, 0, 375, 64});
         bar->setBackgroundColor(ui::Color::black());
         s.addSubview(bar);
     },
     {}},
    {"a bar past the edge of a clipping parent",
     [](ui::View& s) {
         auto parent = make<ui::View>(Rect{300, 10, 75, 40});
         parent->setClipsToBounds(true);
         auto bar = make<ui::View>(Rect{0, 0, 200, 20});
         bar->setBackgroundColor(ui::Color::green());
         parent->addSubview(bar);
         s.addSubview(parent);
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Trees, LayoutCheckTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(LayoutFindingTest, NamesTheViewItsTextAndWhereItIs) {
    auto screen = make<ui::View>(Rect{0, 0, 375, 667});
    auto b = make<ui::Button>(ui::ButtonType::Custom, Rect{10, 20, 30, 30});
    b->setTitle("删除分组并退出", ui::ControlState::Normal);
    b->titleLabel()->setLineBreakMode(ui::LineBreakMode::Clip);
    screen->addSubview(b);
    const auto findings = LayoutCheck::checkView(*screen, 2);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].viewClass, "ui::Button.title");
    EXPECT_EQ(findings[0].text, "删除分组并退出");
    EXPECT_GE(findings[0].frame.x(), 10);
    EXPECT_EQ(findings[0].describe().rfind("cut ui::Button.title \"删除分组并退出\" (", 0), 0u) << findings[0].describe();
}

}  // namespace
}  // namespace uitest
