#include "ui/TextView.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Renderer.h"

namespace ui {
namespace {

// A reason box: at most 40 UTF-16 units, counted at each change as the screens do.
struct ReasonBox : TextViewDelegate {
    std::vector<std::string> calls;
    bool shouldChangeTextInRange(TextView& v, base::Utf16Range r, const std::string& s) override {
        calls.push_back("shouldChange " + std::to_string(r.location));
        return base::utf16Length(v.text()) - r.length + base::utf16Length(s) <= 40;
    }
    void didChange(TextView&) override { calls.push_back("didChange"); }
    void didBeginEditing(TextView&) override { calls.push_back("didBegin"); }
    void didEndEditing(TextView&) override { calls.push_back("didEnd"); }
};

class TextViewTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        TextInput::reset();
        view->setDelegate(box);
    }
    void TearDown() override {
        view->endEditing(true);
        Fixture::TearDown();
    }
    std::shared_ptr<ReasonBox> box = std::make_shared<ReasonBox>();
    std::shared_ptr<TextView> view = make<TextView>(Rect{0, 0, 256, 80});
};

TEST_F(TextViewTest, ReturnTypesALineBreakThroughTheDelegate) {
    int notified = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(kTextViewTextDidChangeNotification,
                                                                       [&](const base::Notification&) { ++notified; });
    ASSERT_TRUE(uitest::type(*view, "a\nb"));
    EXPECT_EQ(view->text(), "a\nb");
    EXPECT_EQ(box->calls, (std::vector<std::string>{"didBegin", "shouldChange 0", "didChange", "shouldChange 1", "didChange",
                                                    "shouldChange 2", "didChange"}));
    EXPECT_EQ(notified, 3);
    view->setText("by code");
    EXPECT_EQ(notified, 3);
}

TEST_F(TextViewTest, DelegateLimitHoldsInUtf16Units) {
    view->setText(std::string(38, 'x'));
    EXPECT_TRUE(uitest::type(*view, "\xF0\x9F\x98\x80"));  // 40 units now
    EXPECT_FALSE(uitest::type(*view, "y"));
    EXPECT_EQ(base::utf16Length(view->text()), 40u);
    EXPECT_FALSE(uitest::paste(*view, "zz"));
}

TEST_F(TextViewTest, InsetsPlaceTheTextAndExclusionsAreKept) {
    const Rect plain = view->textRect();
    view->setContentInset({-8, 0, 0, -8});
    const Rect inset = view->textRect();
    EXPECT_EQ(inset.y(), plain.y() - 8);
    EXPECT_EQ(inset.width(), plain.width() + 8);
    view->setExclusionRects({Rect{0, -15, 30, 20}});
    EXPECT_EQ(view->exclusionRects(), (std::vector<Rect>{Rect{0, -15, 30, 20}}));
}

TEST_F(TextViewTest, AnExclusionBesideTheFirstLineMovesOnlyThatLine) {
    // A notes box with its icon in the top-left corner: the first line starts right of the icon.
    view->setFont(*Font::named("HelveticaNeue", 15));
    view->setTextColor(Color::white());
    view->setBackgroundColor(Color::clear());
    view->setText("注意事项\n第二行");
    const auto inkLeft = [&](double top, double bottom) {
        view->layoutIfNeeded();
        auto image = Renderer::render(view->layer(), 1);
        int left = -1;
        for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                if (image->pixelColor(x, y).alpha8() > 0 && (left < 0 || x < left)) left = x;
        return left;
    };
    const double line = Font::named("HelveticaNeue", 15)->lineHeight();
    const Rect text = view->textRect();
    const int firstBefore = inkLeft(text.y(), text.y() + line), secondBefore = inkLeft(text.y() + line, text.y() + 2 * line);
    const struct {
        std::vector<Rect> rects;
        double indent;
    } cases[] = {{{Rect{0, -15, 30, 20}}, 25}, {{Rect{0, 40, 30, 20}}, 0}, {{Rect{100, -15, 30, 20}}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        view->setExclusionRects(c.rects);
        EXPECT_EQ(view->firstLineIndent(), c.indent);
        EXPECT_NEAR(inkLeft(text.y(), text.y() + line), firstBefore + c.indent, 1.5);
        EXPECT_NEAR(inkLeft(text.y() + line, text.y() + 2 * line), secondBefore, 1.5);
    }
}

TEST_F(TextViewTest, TheCaretFollowsTheTextOntoItsNextLine) {
    EXPECT_FALSE(view->caretRect()) << "not editing";
    ASSERT_TRUE(uitest::focus(*view));
    view->layoutIfNeeded();
    ASSERT_TRUE(view->caretRect());
    const Rect start = *view->caretRect();
    ASSERT_TRUE(uitest::type(*view, "受伤了"));
    view->layoutIfNeeded();
    const Rect typed = *view->caretRect();
    EXPECT_GT(typed.x(), start.x());
    EXPECT_NEAR(typed.y(), start.y(), 0.5);
    ASSERT_TRUE(uitest::type(*view, "\n"));
    view->layoutIfNeeded();
    ASSERT_TRUE(view->caretRect());
    EXPECT_GT(view->caretRect()->y(), typed.y() + typed.height() / 2) << "a line further down";
    EXPECT_NEAR(view->caretRect()->x(), start.x(), 0.5);
}

TEST_F(TextViewTest, ReadOnlyViewsTakeNoFocus) {
    view->setEditable(false);
    EXPECT_FALSE(uitest::type(*view, "x"));
    EXPECT_TRUE(box->calls.empty());
}

}  // namespace
}  // namespace ui
