#include "ui/TextView.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Make.h"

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

TEST_F(TextViewTest, ReadOnlyViewsTakeNoFocus) {
    view->setEditable(false);
    EXPECT_FALSE(uitest::type(*view, "x"));
    EXPECT_TRUE(box->calls.empty());
}

}  // namespace
}  // namespace ui
