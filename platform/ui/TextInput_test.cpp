/*
 * Moves the focus between text inputs and checks which keyboard notifications follow, in what
 * order and with what frame. The fixture appends each notification's name and info to two parallel
 * lists, which tests clear when earlier steps have filled them. Will-notifications arrive during
 * the focus change itself, did-notifications only once the test has advanced time by the slide's
 * duration.
 */
#include "ui/TextInput.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/NotificationCenter.h"
#include "testing/InputDriver.h"
#include "testing/UIFixture.h"
#include "ui/KeyboardPicture.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace ui {
namespace {

class KeyboardTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        const char* names[] = {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                               kKeyboardWillHideNotification, kKeyboardDidHideNotification};
        for (int i = 0; i < 4; ++i) {
            tokens[i] = base::NotificationCenter::defaultCenter().addObserver(names[i], [this](const base::Notification& n) {
                posted.push_back(n.name);
                infos.push_back(n.userInfo);
            });
        }
    }
    void TearDown() override {
        // Either field may hold the process-wide focus when a test ends, so both are told to give
        // it up.
        a->endEditing(true);
        b->endEditing(true);
        UIFixture::TearDown();
    }
    static Rect frameOf(const base::Dictionary& info) {
        const auto f = info.at("frame").asDictionary();
        return {f.at("x").asDouble(), f.at("y").asDouble(), f.at("width").asDouble(), f.at("height").asDouble()};
    }
    // Assigned in place: a token is only ever moved by assignment here.
    base::NotificationCenter::Token tokens[4];
    std::vector<std::string> posted;
    std::vector<base::Dictionary> infos;
    std::shared_ptr<TextField> a = make<TextField>();
    std::shared_ptr<TextField> b = make<TextField>();
};

TEST_F(KeyboardTest, ShowsOnFocusHidesWhenFocusLeavesTheInputs) {
    ASSERT_TRUE(a->becomeFirstResponder());
    EXPECT_EQ(posted, (std::vector<std::string>{kKeyboardWillShowNotification}));
    advance(TextInput::kKeyboardAnimationDuration);
    EXPECT_EQ(posted.back(), kKeyboardDidShowNotification);

    // Moving to another field slides the keyboard again but never hides it.
    posted.clear();
    // `a` loses the focus as `b` takes it, and the keyboard counts as visible throughout, so only
    // the show pair comes.
    ASSERT_TRUE(b->becomeFirstResponder());
    advance(TextInput::kKeyboardAnimationDuration);
    EXPECT_EQ(posted, (std::vector<std::string>{kKeyboardWillShowNotification, kKeyboardDidShowNotification}));
    EXPECT_TRUE(TextInput::isKeyboardVisible());

    posted.clear();
    ASSERT_TRUE(b->resignFirstResponder());
    EXPECT_EQ(posted, (std::vector<std::string>{kKeyboardWillHideNotification}));
    advance(TextInput::kKeyboardAnimationDuration);
    EXPECT_EQ(posted.back(), kKeyboardDidHideNotification);
    EXPECT_FALSE(TextInput::isKeyboardVisible());
    // A did-notification carries the same info as its will-notification, so the last entry has the
    // duration too.
    EXPECT_DOUBLE_EQ(infos.back().at("duration").asDouble(), 0.25);
}

TEST_F(KeyboardTest, FrameSitsAtTheBottomAndGrowsForChineseInput) {
    struct Case {
        const char* language;
        double height;
    };
    for (const Case c : {Case{"zh-Hans", 252}, Case{"en-US", 216}}) {
        TextInput::setPrimaryLanguage(c.language);
        posted.clear();
        infos.clear();
        ASSERT_TRUE(a->becomeFirstResponder());
        // On a screen 667 high the Chinese keyboard is 216 + 36 = 252 high and starts at 667 - 252
        // = 415; the English one has no candidate bar and starts at 667 - 216 = 451.
        EXPECT_EQ(frameOf(infos.at(0)), (Rect{0, 667 - c.height, 375, c.height})) << c.language;
        a->resignFirstResponder();
    }
}

// On any screen the app runs on, the keyboard lies along its bottom at its width, and so do the
// keys drawn on it and what the notifications tell the screens.
TEST_F(KeyboardTest, TheKeyboardFollowsTheScreenItSitsOn) {
    for (const Size size : {Size{320, 568}, Size{375, 667}, Size{414, 736}}) {
        Screen::main().setBounds(size, 2);
        // The height stays 252, the one for "zh-Hans", on each screen; only the width and the top
        // change, the top being 316, 415 and 484.
        const Rect frame{0, size.height - 252, size.width, 252};
        EXPECT_EQ(TextInput::keyboardFrame(), frame) << size.width;
        infos.clear();
        ASSERT_TRUE(a->becomeFirstResponder());
        EXPECT_EQ(frameOf(infos.at(0)), frame);
        double right = 0;
        // Finds the right edge of the rightmost key. It may leave a margin of less than 10 points
        // but must not pass the screen's edge.
        for (const auto& key : KeyboardPicture::keys(frame.size, KeyboardPicture::current())) right = std::max(right, key.frame.maxX());
        EXPECT_GT(right, size.width - 10) << "the keys span the screen";
        EXPECT_LE(right, size.width);
        a->resignFirstResponder();
    }
}

// A field that will not let go keeps the focus and the keyboard stays.
TEST_F(KeyboardTest, RefusedResignKeepsFocusAndKeyboard) {
    struct Holding : TextFieldDelegate {
        bool shouldEndEditing(TextField&) override { return false; }
    };
    auto holding = std::make_shared<Holding>();
    a->setDelegate(holding);
    ASSERT_TRUE(a->becomeFirstResponder());
    posted.clear();
    // `b` can take the focus only once `a` lets go, so the one refusal fails the whole move and
    // nothing is posted.
    EXPECT_FALSE(b->becomeFirstResponder());
    EXPECT_TRUE(a->isFirstResponder());
    EXPECT_TRUE(posted.empty());
    // Takes the refusing delegate off, so that ending the editing in TearDown is not put to it.
    a->setDelegate({});
}

// However the focused field goes (disabled, taken off screen, destroyed), the keyboard hides.
TEST_F(KeyboardTest, LosingTheFocusedFieldHidesTheKeyboard) {
    const std::function<void(std::shared_ptr<TextField>&)> ways[] = {
        [](auto& field) { field->setEnabled(false); },
        [](auto& field) { field->removeFromSuperview(); },
        [](auto& field) { field.reset(); },
    };
    for (const auto& lose : ways) {
        auto parent = make<View>();
        auto field = make<TextField>();
        // The third way destroys the field by dropping the test's pointer, which works only while
        // that is the last one; a parent would hold another.
        if (&lose != &ways[2]) parent->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        posted.clear();
        lose(field);
        EXPECT_EQ(posted, (std::vector<std::string>{kKeyboardWillHideNotification}));
        EXPECT_FALSE(TextInput::isKeyboardVisible());
        EXPECT_EQ(Responder::firstResponder(), nullptr);
    }
}

// A field that opens its own panel on begin gives the focus straight back: no keyboard.
TEST_F(KeyboardTest, FocusGivenBackAtOnceShowsNoKeyboard) {
    struct OpensPanel : TextFieldDelegate {
        void didBeginEditing(TextField& f) override { f.resignFirstResponder(); }
    };
    auto panel = std::make_shared<OpensPanel>();
    a->setDelegate(panel);
    a->becomeFirstResponder();
    EXPECT_FALSE(a->isFirstResponder());
    // inputDidTakeFocus() posts will-show at once, so an empty list means the field did not call
    // it for a focus given back in didBeginEditing.
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(TextInput::isKeyboardVisible());
}

TEST_F(KeyboardTest, TextViewsShareTheKeyboard) {
    auto view = make<TextView>();
    ASSERT_TRUE(a->becomeFirstResponder());
    posted.clear();
    ASSERT_TRUE(view->becomeFirstResponder());
    // A move from a field to a text view follows the same rule as one between fields: one
    // will-show, no hide.
    EXPECT_EQ(posted, (std::vector<std::string>{kKeyboardWillShowNotification}));
    view->endEditing(true);
    EXPECT_EQ(posted.back(), kKeyboardWillHideNotification);
}

}  // namespace
}  // namespace ui
