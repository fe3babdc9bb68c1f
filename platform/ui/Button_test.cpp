/*
 * Checks the button in two halves: which value a state resolves to, and where the image and title
 * end up. State tests read the per-state getters and then the label and image view, which are
 * filled as soon as a setter or state change runs. Geometry tests call layoutIfNeeded before
 * reading frames, since setters merely mark the layout as stale. Expected positions are derived
 * from the measured title width, so they do not depend on the font's exact metrics.
 */
#include "ui/Button.h"

#include <cmath>

#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace ui {
namespace {

class ButtonTest : public uitest::Fixture {};

constexpr ControlState kNormal = ControlState::Normal;
constexpr ControlState kHighlighted = ControlState::Highlighted;
constexpr ControlState kSelected = ControlState::Selected;
constexpr ControlState kDisabled = ControlState::Disabled;

TEST_F(ButtonTest, EveryPerStateValueFallsBackToTheNormalState) {
    auto b = make<Button>();
    auto normalImage = Image::filled({10, 10}, Color::red());
    auto selectedImage = Image::filled({10, 10}, Color::blue());
    b->setTitle("关注", kNormal);
    b->setTitle("已关注", kSelected);
    b->setTitleColor(Color::rgb(90, 90, 90), kNormal);
    b->setTitleColor(Color::white(), kSelected);
    b->setImage(normalImage, kNormal);
    b->setImage(selectedImage, kSelected);
    b->setBackgroundImage(normalImage, kNormal);
    b->setBackgroundImage(selectedImage, kSelected);

    // The last column tells whether the state shows the selected values or the normal ones.
    const struct {
        ControlState state;
        bool selectedValues;
    } cases[] = {
        {kNormal, false},
        {kHighlighted, false},
        {kDisabled, false},
        {kSelected, true},
        // A combined state is a state of its own: without its own value it shows the normal one.
        {kSelected | kHighlighted, false},
    };
    for (const auto& c : cases) {
        const int s = static_cast<int>(c.state);
        EXPECT_EQ(b->titleForState(c.state), c.selectedValues ? "已关注" : "关注") << s;
        EXPECT_EQ(b->titleColorForState(c.state), c.selectedValues ? Color::white() : Color::rgb(90, 90, 90)) << s;
        EXPECT_EQ(b->imageForState(c.state), c.selectedValues ? selectedImage : normalImage) << s;
        EXPECT_EQ(b->backgroundImageForState(c.state), c.selectedValues ? selectedImage : normalImage) << s;
    }

    // Removing the selected title uncovers the normal one; once that is removed too, the answer is
    // an empty string.
    b->setTitle(std::nullopt, kSelected);
    EXPECT_EQ(b->titleForState(kSelected), "关注");
    b->setTitle(std::nullopt, kNormal);
    EXPECT_EQ(b->titleForState(kHighlighted), "");
}

TEST_F(ButtonTest, ThePartsShowTheCurrentStatesValues) {
    auto b = make<Button>(ButtonType::Custom, Rect{0, 0, 100, 40});
    b->setTitle("签到", kNormal);
    b->setTitle("已签到", kSelected);
    // Just a colour is stored for the highlighted state, so its title still comes from the normal
    // one.
    b->setTitleColor(Color::rgb(31, 30, 32), kHighlighted);
    EXPECT_EQ(b->titleLabel()->text(), "签到");
    EXPECT_EQ(b->titleLabel()->textColor(), Color::white());  // custom buttons' default
    b->setHighlighted(true);
    EXPECT_EQ(b->titleLabel()->textColor(), Color::rgb(31, 30, 32));
    // Highlighting must end first: selected and highlighted together form a state with no title of
    // its own, which would show the normal title.
    b->setHighlighted(false);
    b->setSelected(true);
    EXPECT_EQ(b->titleLabel()->text(), "已签到");
    EXPECT_EQ(b->currentTitle(), "已签到");
    EXPECT_FALSE(b->imageView()->image());
    EXPECT_TRUE(b->imageView()->isHidden());

    AttributedString fancy("富文本");
    // The button is still selected, so the attributed title replaces the plain one at once.
    b->setAttributedTitle(fancy, kSelected);
    EXPECT_TRUE(b->titleLabel()->hasAttributedText());
    EXPECT_EQ(b->titleLabel()->text(), "富文本");
}

TEST_F(ButtonTest, SystemButtonsTakeTheirTitleColourFromTheTint) {
    auto root = make<View>();
    auto b = make<Button>(ButtonType::System);
    root->addSubview(b);
    b->setTitle("开始", kNormal);
    // No colour was set, so this is the default tint.
    EXPECT_EQ(b->currentTitleColor(), Color::rgb(0, 122, 255));
    // The tint is set on the parent; the label changing shows that the button hears of an
    // inherited tint and refreshes itself.
    root->setTintColor(Color::rgb(20, 20, 20));
    EXPECT_EQ(b->titleLabel()->textColor(), Color::rgb(20, 20, 20));
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideMovedByAlignmentAndInsets) {
    auto b = make<Button>(ButtonType::Custom, Rect{0, 0, 200, 40});
    b->setImage(Image::filled({20, 20}, Color::red()), kNormal);
    b->setTitle("确定", kNormal);
    b->layoutIfNeeded();
    const double titleW = b->titleLabel()->sizeThatFits({}).width;
    // Image and title are centred as one block of 20 + titleW in a width of 200.
    const double x0 = (200 - (20 + titleW)) / 2;

    Rect image = b->imageView()->frame();
    Rect title = b->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(image.x(), x0);
    // The image is centred by its own height: (40 - 20) / 2 = 10.
    EXPECT_DOUBLE_EQ(image.y(), 10);
    EXPECT_DOUBLE_EQ(title.x(), x0 + 20);

    // Centred parts move by half of each inset: a gap of 6 between image and title.
    b->setImageEdgeInsets({0, 0, 0, 6});
    // Insets run top, left, bottom, right: the image has 6 on its right and the title 6 on its
    // left, so they part by 3 in either direction.
    b->setTitleEdgeInsets({0, 6, 0, 0});
    b->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->imageView()->frame().x(), x0 - 3);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().x(), x0 + 20 + 3);

    // Left-aligned parts move by the leading inset.
    b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    b->setContentEdgeInsets({0, 10, 0, 0});
    // This replaces the image's earlier right inset, while the title keeps its left inset of 6.
    // Both start from the content inset of 10, giving 10 - 3 for the image and 10 + 20 + 6 for the
    // title.
    b->setImageEdgeInsets({0, -3, 0, 0});
    b->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->imageView()->frame().x(), 10 - 3);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().x(), 10 + 20 + 6);
}

TEST_F(ButtonTest, ALongTitleIsCutToTheSpaceLeft) {
    auto b = make<Button>(ButtonType::Custom, Rect{0, 0, 60, 30});
    b->setImage(Image::filled({20, 20}, Color::red()), kNormal);
    b->setTitle("一个很长很长很长的按钮标题", kNormal);
    b->layoutIfNeeded();
    // 60 less the image's 20 leaves 40 for a title that would like more.
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().width(), 40);
    EXPECT_GE(b->titleLabel()->frame().x(), 20);
}

TEST_F(ButtonTest, SizeThatFitsHoldsImageTitleAndContentInsets) {
    auto b = make<Button>();
    b->setImage(Image::filled({16, 24}, Color::red()), kNormal);
    b->setTitle("报名", kNormal);
    // The side insets add 4 + 8 = 12 to the width, the upper and lower ones 2 + 6 = 8 to the
    // height.
    b->setContentEdgeInsets({2, 4, 6, 8});
    const Size title = b->titleLabel()->sizeThatFits({});
    const Size s = b->sizeThatFits({});
    EXPECT_EQ(s.width, std::ceil(16 + title.width + 12));
    // Height follows the taller part, not the sum of the two.
    EXPECT_EQ(s.height, std::ceil(std::max(24.0, title.height) + 8));
}

}  // namespace
}  // namespace ui
