/*
 * Drives a TextView with simulated typing, pasting and taps, and checks its text, the order of
 * delegate calls, and where text, caret and selection land. The delegate logs its calls and
 * refuses changes that would pass 40 units. Carets and bands are read after a layout, since edits
 * and selection changes only mark the view as needing one.
 */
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
#include "ui/TextSelection.h"
#include "ui/TouchDispatcher.h"

namespace ui {
namespace {

// A reason box: at most 40 UTF-16 units, counted at each change as the screens do.
struct ReasonBox : TextViewDelegate {
    std::vector<std::string> calls;
    bool shouldChangeTextInRange(TextView& v, base::Utf16Range r, const std::string& s) override {
        calls.push_back("shouldChange " + std::to_string(r.location));
        // Counts the text as it would be after the change: the present length, less the units
        // replaced, plus the units put in.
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
        // Gives up the focus while the view and its delegate still exist, so that no test leaves a
        // focused input to the next.
        view->endEditing(true);
        Fixture::TearDown();
    }
    std::shared_ptr<ReasonBox> box = std::make_shared<ReasonBox>();
    std::shared_ptr<TextView> view = make<TextView>(Rect{0, 0, 256, 80});
};

// Typing goes in one character at a time, so three characters give three question-and-change pairs
// at 0, 1 and 2, after the single didBegin from taking the focus. Text set by code adds no
// notification.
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
    // Text set by code skips the delegate. The next character takes four bytes in UTF-8 but two
    // UTF-16 units, so 38 + 2 = 40 still passes, while one more letter would make 41.
    view->setText(std::string(38, 'x'));
    EXPECT_TRUE(uitest::type(*view, "\xF0\x9F\x98\x80"));  // 40 units now
    EXPECT_FALSE(uitest::type(*view, "y"));
    EXPECT_EQ(base::utf16Length(view->text()), 40u);
    EXPECT_FALSE(uitest::paste(*view, "zz"));
}

TEST_F(TextViewTest, InsetsPlaceTheTextAndExclusionsAreKept) {
    const Rect plain = view->textRect();
    // Negative insets enlarge the area: the top moves from 8 to 0 and the width grows from 246 to
    // 254.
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
    // The default white background would count as ink in every pixel; with a clear one, only
    // glyphs leave any alpha.
    view->setBackgroundColor(Color::clear());
    view->setText("注意事项\n第二行");
    // Finds the leftmost pixel with any alpha in the rows from top to bottom, or -1 when they are
    // blank. Rendering at scale 1 makes pixels and points the same.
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
    // The first rectangle reaches into the first line and gives 30 - 5 = 25. The second lies below
    // that line, the third starts too far right, and the empty list must undo any shift.
    const struct {
        std::vector<Rect> rects;
        double indent;
    } cases[] = {{{Rect{0, -15, 30, 20}}, 25}, {{Rect{0, 40, 30, 20}}, 0}, {{Rect{100, -15, 30, 20}}, 0}, {{}, 0}};
    for (const auto& c : cases) {
        view->setExclusionRects(c.rects);
        EXPECT_EQ(view->firstLineIndent(), c.indent);
        // Ink is found in whole pixels, so a small tolerance covers rounding and smoothed glyph
        // edges.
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
    // Half a line's height is enough to prove a new line without fixing the exact line spacing.
    EXPECT_GT(view->caretRect()->y(), typed.y() + typed.height() / 2) << "a line further down";
    EXPECT_NEAR(view->caretRect()->x(), start.x(), 0.5);
}

// As in a field: a selection is drawn behind its text, a band a line, with the caret at the end
// it was stretched to; a tap in the text being edited puts the caret at the nearest boundary.
TEST_F(TextViewTest, ASelectionIsDrawnAndATapPlacesTheCaret) {
    // The view needs a parent here because the tap below is sent through a root view.
    auto root = make<View>(Rect{0, 0, 320, 200});
    root->addSubview(view);
    // Lists the visible bands in the text view's coordinates, top line first. The selection view
    // is the front subview because it is added before the label. Hidden bands are skipped, as they
    // are only kept for reuse.
    const auto bands = [&] {
        view->layoutIfNeeded();
        std::vector<Rect> out;
        auto* selection = dynamic_cast<TextSelection*>(view->subviews().front().get());
        if (!selection || selection->isHidden()) return out;
        for (const auto& band : selection->subviews())
            if (!band->isHidden()) out.push_back(band->convertRectTo(band->bounds(), view.get()));
        return out;
    };
    const auto caretAt = [&](std::size_t at) {
        EXPECT_TRUE(view->setSelectedRange({at, 0}));
        view->layoutIfNeeded();
        return *view->caretRect();
    };
    ASSERT_TRUE(uitest::type(*view, "abcdefghij"));
    // Caret positions at known boundaries serve as the measure for the band edges checked below.
    const Rect c = caretAt(3), e = caretAt(5), end = caretAt(10);
    EXPECT_TRUE(bands().empty());

    ASSERT_TRUE(view->setSelectedRange({0, 10}));
    ASSERT_EQ(bands().size(), 1u);
    EXPECT_NEAR(bands()[0].maxX(), end.x(), 0.5);
    ASSERT_TRUE(view->caretRect()) << "a selection keeps its caret";
    EXPECT_NEAR(view->caretRect()->x(), end.x(), 0.5);
    // The start at 0 stays fixed and the other end moves from 10 to 3, taking the caret with it.
    ASSERT_TRUE(view->extendSelection(3));
    EXPECT_EQ(view->selectedRange(), (base::Utf16Range{0, 3}));
    view->layoutIfNeeded();
    EXPECT_NEAR(view->caretRect()->x(), c.x(), 0.5);

    // Collapses the selection to the end first, since typing over a selection would replace it.
    ASSERT_TRUE(view->setSelectedRange({10, 0}));
    ASSERT_TRUE(uitest::type(*view, "\nklm"));
    // Seven units from 5 are the five letters f to j, the line break and k, so the range ends one
    // letter into the second line.
    ASSERT_TRUE(view->setSelectedRange({5, 7}));
    const auto twoLines = bands();
    ASSERT_EQ(twoLines.size(), 2u) << "from e to the end of its line, then the next line's start";
    EXPECT_NEAR(twoLines[0].x(), e.x(), 0.5);
    EXPECT_GT(twoLines[1].y(), twoLines[0].y());

    auto& touches = TouchDispatcher::shared();
    touches.reset();
    // One point right of the boundary at 3 is still nearer to it than to the one at 4, so the
    // caret must land at 3 and the X goes in after c.
    const Point between = view->convertPointTo({c.x() + 1, c.midY()}, root.get());
    touches.touchEnded(touches.touchBegan(*root, between));
    EXPECT_EQ(view->selectedRange(), (base::Utf16Range{3, 0}));
    EXPECT_TRUE(bands().empty());
    ASSERT_TRUE(uitest::type(*view, "X"));
    EXPECT_EQ(view->text(), "abcXdefghij\nklm");
    ASSERT_TRUE(uitest::endEditing(*view));
    // The range is still accepted without focus; only its drawing depends on editing.
    ASSERT_TRUE(view->setSelectedRange({0, 3}));
    EXPECT_TRUE(bands().empty()) << "not editing: no selection drawn";
}

TEST_F(TextViewTest, ReadOnlyViewsTakeNoFocus) {
    // A view that is not editable turns the focus down before asking the delegate, so the log
    // stays empty.
    view->setEditable(false);
    EXPECT_FALSE(uitest::type(*view, "x"));
    EXPECT_TRUE(box->calls.empty());
}

}  // namespace
}  // namespace ui
