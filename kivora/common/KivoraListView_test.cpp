/*
 * Checks frames, colours and texts of the list rows, and of the icon field made by
 * getSingleTextFieldWithPlaceHolderText. Rows are built without a window and read back through
 * their accessors, their layers and the uitest finders. Expected frames are worked out from one
 * fixed screen width. The last case stacks one row of each kind in a scroll form and writes a
 * picture of it.
 */
#include "kivora/common/KivoraListView.h"

#include <gtest/gtest.h>

#include "kivora/common/KRTextFeild.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

class KivoraListViewTest : public uitest::Fixture {};

// Must equal the screen width that the fixture gives the widgets, because rows take their width
// from widget::screenWidth() and not from an argument.
constexpr double W = 375;
constexpr const char* kIcon = "placeholder-square.png";

TEST_F(KivoraListViewTest, CaptionRowsShowIconCaptionAndRule) {
    auto row = KivoraListView::initWithImageName(kIcon, "选择日期");
    EXPECT_EQ(row->frame(), (ui::Rect{0, 0, W, 50}));
    EXPECT_EQ(row->backgroundColor(), ui::Color::rgb(51, 50, 52));
    ASSERT_NE(row->titleLabel(), nullptr);
    EXPECT_EQ(row->titleLabel()->frame(), (ui::Rect{50, 0, W - 50, 50}));
    EXPECT_EQ(row->titleLabel()->textColor(), ui::Color::rgb(151, 151, 151));
    // The icon keeps its own size (10 × 10 points).
    EXPECT_EQ(uitest::findOfType<ui::ImageView>(*row)->frame(), (ui::Rect{15, 15, 10, 10}));
    // Subviews count here through their layers: one for the icon, one for the label, and the rule.
    // The rule is added last, so back() finds it.
    ASSERT_EQ(row->layer().sublayers().size(), 3u);
    EXPECT_EQ(row->layer().sublayers().back()->frame(), (ui::Rect{45, 49, W - 45, 0.5}));

    row->updateTitle("2016-03-05");
    EXPECT_EQ(row->titleLabel()->text(), "2016-03-05");
    EXPECT_EQ(row->titleLabel()->textColor(), ui::Color::white());

    auto plain = KivoraListView::initNoBottomLineViewWithImageName(kIcon, "对手");
    EXPECT_EQ(uitest::findOfType<ui::ImageView>(*plain)->frame(), (ui::Rect{15, 15, 20, 20}));
    // With no rule, only the icon's and the label's layers remain.
    EXPECT_EQ(plain->layer().sublayers().size(), 2u);
}

TEST_F(KivoraListViewTest, InputRowsHoldTheirFieldsAndIgnoreTitleUpdates) {
    auto line = KivoraListView::initTextFeildWithImageName(kIcon, "请输入场地");
    ASSERT_NE(line->titleTF(), nullptr);
    EXPECT_EQ(line->titleTF()->frame(), (ui::Rect{50, 0, W - 50, 50}));
    EXPECT_EQ(line->titleTF()->textColor(), ui::Color::white());
    EXPECT_EQ(line->titleTF()->placeholder(), "请输入场地");
    EXPECT_EQ(line->titleTF()->attributedPlaceholder().attributesAt(0).color, ui::Color::rgb(151, 151, 151));

    auto text = KivoraListView::initInputViewWithImageName(kIcon, "备注");
    EXPECT_EQ(text->frame().height(), 150);
    ASSERT_NE(text->desTF(), nullptr);
    EXPECT_EQ(text->desTF()->frame(), (ui::Rect{15, 15, W - 15, 120}));
    EXPECT_EQ(text->desTF()->exclusionRects(), (std::vector<ui::Rect>{{0, -15, 30, 20}}));
    EXPECT_EQ(text->desTF()->contentInset(), (ui::EdgeInsets{-8, 0, 0, -8}));
    EXPECT_EQ(uitest::find(*text, "备注"), nullptr);

    // Both rows have a null label, so updateTitle must return early, neither creating a label nor
    // writing into the input.
    for (auto* row : {line.get(), text.get()}) {
        row->updateTitle("x");
        EXPECT_EQ(row->titleLabel(), nullptr);
        EXPECT_EQ(uitest::find(*row, "x"), nullptr);
    }
}

// A missing image still gives an image view, only with a null image, so the row is built as usual.
// In the single field the left view is then 30 points wide, against 40 with the 10-point icon: the
// icon's width plus 30.
TEST_F(KivoraListViewTest, UnknownIconGivesAnEmptyIcon) {
    auto row = KivoraListView::initWithImageName("no-such-icon", "x");
    EXPECT_EQ(uitest::findOfType<ui::ImageView>(*row)->image(), nullptr);
    auto field = getSingleTextFieldWithPlaceHolderText("手机号", "no-such-icon");
    EXPECT_EQ(field->leftView()->frame(), (ui::Rect{0, 0, 30, W * 50 / 320}));
}

TEST_F(KivoraListViewTest, SingleTextFieldIsScreenWideWithIconAndRule) {
    auto field = getSingleTextFieldWithPlaceHolderText("请输入手机号", kIcon);
    // 50 points per 320 of screen width, so 375 * 50 / 320 = 58.59375.
    const double h = W * 50 / 320;
    EXPECT_EQ(field->frame(), (ui::Rect{0, 0, W, h}));
    ASSERT_NE(field->leftView(), nullptr);
    EXPECT_EQ(field->leftView()->frame(), (ui::Rect{0, 0, 40, h}));
    const ui::Rect icon = field->leftView()->subviews().front()->frame();
    EXPECT_EQ(icon.x(), 15);
    // 375 * 50 / 720 is about 26.04, and less 5 plus 3 gives about 24.04. The tolerance absorbs
    // rounding, as the sum may be evaluated in another order than in the widget.
    EXPECT_NEAR(icon.y(), W * 50 / 720 - 5 + 3, 1e-9);
    EXPECT_EQ(icon.size, (ui::Size{10, 10}));
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);
    EXPECT_EQ(field->clearButtonMode(), ui::TextFieldViewMode::Always);
    EXPECT_EQ(field->textColor(), ui::Color::gray());
    EXPECT_EQ(field->attributedPlaceholder().attributesAt(0).color, ui::Color::gray());
    // The rule fills the bottom half point of the field. It must stay the last sublayer for this
    // lookup to find it.
    EXPECT_EQ(field->layer().sublayers().back()->frame(), (ui::Rect{0, h - 0.5, W, 0.5}));
    EXPECT_TRUE(widget::writeShot(field, "text_field_single"));
}

// Asserts only that the picture is written; the positions of the rows in the form are not compared
// here.
TEST_F(KivoraListViewTest, FormPicture) {
    auto form = ui::make<KivoraScrollView>(ui::Rect{0, 0, W, 420});
    form->addKRFirstSubViewwithPoint(KivoraListView::initWithImageName(kIcon, "比赛时间"), {0, 10});
    form->addKRSubView(KivoraListView::initNoBottomLineViewWithImageName(kIcon, "对手球队"), 0, 0);
    form->addKRSubView(KivoraListView::initTextFeildWithImageName(kIcon, "请输入比赛场地"), 0, 10);
    auto note = KivoraListView::initInputViewWithImageName(kIcon, "备注");
    note->desTF()->setText("周六下午三点，带好球衣。");
    form->addKRSubView(note, 0, 10);
    form->fitsToSizeForScroll();
    EXPECT_TRUE(widget::writeShot(form, "list_view_form"));
}

}  // namespace
