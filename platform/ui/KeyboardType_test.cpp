/*
 * Checks the digit pads from both sides: what a TextField and a TextView accept when typed into or
 * pasted into, and which keys KeyboardPicture shows for the focused input. The input driver stands
 * in for the user, and its return value says whether the input landed. The fixture resets
 * TextInput before each test and gives up the focus after it, as both are shared by all tests.
 */
#include "ui/KeyboardType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/KeyboardPicture.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"
#include "ui/TextView.h"

namespace ui {
namespace {

class KeyboardTypeTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        TextInput::reset();
    }
    void TearDown() override {
        // The first responder is global; left in place, it would carry this test's focus into the
        // next one.
        if (auto* r = Responder::firstResponder()) r->resignFirstResponder();
        advance(1);
        Fixture::TearDown();
    }
    // Labels in the order keys() returns them, row by row from the left, which the tests compare
    // whole.
    static std::vector<std::string> labels(KeyboardPicture::Look look) {
        std::vector<std::string> out;
        for (const auto& key : KeyboardPicture::keys(TextInput::keyboardFrame().size, look)) out.push_back(key.label);
        return out;
    }
};

// The same rules for both kinds of input. Typed key by key, a digit pad refuses what its keys
// cannot type; a number pasted in one piece keeps its digits, read from full-width ones too, and
// leaves out the spaces, line breaks and dashes that write it out.
TEST_F(KeyboardTypeTest, DigitPadsTakeOnlyWhatTheirKeysType) {
    // One input with two outcomes: `typed` says whether it goes in key by key, `pasted` what a
    // paste leaves. "138 0013 8001" fails when typed, for its spaces, yet pastes as "13800138001".
    struct Case {
        KeyboardType type;
        std::string input;
        bool typed;
        std::string pasted;  // empty: refused whole
    };
    const Case cases[] = {
        {KeyboardType::NumberPad, "13800138001", true, "13800138001"},
        {KeyboardType::NumberPad, "1380a", false, ""},
        {KeyboardType::NumberPad, "12.5", false, ""},
        {KeyboardType::NumberPad, "１３８００１３８００１", false, "13800138001"},
        {KeyboardType::NumberPad, "138 0013 8001", false, "13800138001"},
        {KeyboardType::NumberPad, "138-0013-8001\r\n", false, "13800138001"},
        {KeyboardType::PhonePad, "\u3000138\u20130013\n8001", false, "13800138001"},
        {KeyboardType::NumberPad, " - ", false, ""},
        {KeyboardType::DecimalPad, "12.5", true, "12.5"},
        {KeyboardType::DecimalPad, "12,5", false, ""},
        {KeyboardType::DecimalPad, "-3", false, ""},
        {KeyboardType::Default, "a1.中", true, "a1.中"},
        {KeyboardType::EmailAddress, "a@b.c", true, "a@b.c"},
    };
    for (const auto& c : cases) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(c.input + (paste ? " pasted" : " typed"));
            // New inputs for each case and each way of entry, so no text is left over from the one
            // before.
            auto field = make<TextField>(Rect{0, 0, 200, 30});
            auto view = make<TextView>(Rect{0, 0, 200, 80});
            field->setKeyboardType(c.type);
            view->setKeyboardType(c.type);
            // The casts give both pointers one type, without which the braced list has no element
            // type to deduce.
            for (TextInputTarget* input : {static_cast<TextInputTarget*>(field.get()), static_cast<TextInputTarget*>(view.get())}) {
                ASSERT_TRUE(uitest::focus(*input));
                // An empty `pasted` stands for a refusal, so no case can expect a paste that lands
                // and leaves nothing.
                const bool lands = paste ? !c.pasted.empty() : c.typed;
                EXPECT_EQ(paste ? uitest::paste(*input, c.input) : uitest::type(*input, c.input), lands);
                if (lands) {
                    EXPECT_EQ(input->text(), paste ? c.pasted : c.input);
                } else {
                    // Keys before the refused one may have gone in, as the digits of "1380a" can,
                    // so the exact text is left open; whatever is there must still have keys on
                    // the pad.
                    EXPECT_TRUE(keyboardTypes(c.type, input->text())) << input->text();
                }
            }
        }
    }
}

// A paste can no more pass a digit field's limit than typing can: its keys go in one at a time,
// each asked for, over the selection first.
TEST_F(KeyboardTypeTest, APastedNumberStopsAtTheFieldsLimit) {
    struct TwoDigits : TextFieldDelegate {
        bool shouldChangeCharactersInRange(TextField&, base::Utf16Range range, const std::string&) override {
            // Judges only where a change starts: it lets through positions 0 and 1, so two
            // characters fit when they come one at a time. A whole "123" asked for at once at
            // position 0 would pass.
            return range.location < 2;
        }
    };
    auto limit = std::make_shared<TwoDigits>();
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    field->setKeyboardType(KeyboardType::NumberPad);
    field->setDelegate(limit);
    // True although the 3 was turned away: a paste that lands in part still counts as landed.
    EXPECT_TRUE(uitest::paste(*field, "123"));
    EXPECT_EQ(field->text(), "12");
    ASSERT_TRUE(field->setSelectedRange({0, 2}));
    // Reads as the keys 9, 8 and 7. The 9 replaces the selected "12" at position 0, the 8 goes in
    // at 1, and the 7 would start at 2 and is refused.
    EXPECT_TRUE(uitest::paste(*field, "９ 8 7"));
    EXPECT_EQ(field->text(), "98");
    // The field is full and nothing is selected, so not one key lands and the paste reports false.
    EXPECT_FALSE(uitest::paste(*field, "5"));
    EXPECT_EQ(field->text(), "98");
}

TEST_F(KeyboardTypeTest, ADigitPadRefusesAnInputMethodsComposingAndLeavesCodeAlone) {
    auto field = make<TextField>(Rect{0, 0, 200, 30});
    field->setKeyboardType(KeyboardType::NumberPad);
    // Marked text is what an input method shows while composing; letters have no key here, so none
    // of it may stay in the field.
    EXPECT_FALSE(uitest::typeMarked(*field, "ni"));
    EXPECT_EQ(field->text(), "");
    field->setText("第12号");  // what the program sets is its own business
    EXPECT_EQ(field->text(), "第12号");
    // Deleting types nothing, so it must work even on text the pad could not have produced.
    EXPECT_TRUE(uitest::deleteBackward(*field));
}

TEST_F(KeyboardTypeTest, TheDrawnKeyboardIsTheFocusedInputsPad) {
    // Chinese input turns `candidates` on in current(); without it the check below that digits
    // have no candidate bar would pass for the wrong reason.
    TextInput::setPrimaryLanguage("zh-Hans");
    auto phone = make<TextField>(Rect{0, 0, 200, 30});
    auto amount = make<TextField>(Rect{0, 40, 200, 30});
    auto name = make<TextField>(Rect{0, 80, 200, 30});
    phone->setKeyboardType(KeyboardType::NumberPad);
    amount->setKeyboardType(KeyboardType::DecimalPad);

    ASSERT_TRUE(uitest::focus(*phone));
    EXPECT_EQ(KeyboardPicture::current().type, KeyboardType::NumberPad);
    // Eleven keys, not twelve: the corner left of 0 is blank on this pad and keys() leaves it out.
    EXPECT_EQ(labels(KeyboardPicture::current()),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "←"}));
    ASSERT_TRUE(uitest::focus(*amount));
    const auto pad = KeyboardPicture::keys(TextInput::keyboardFrame().size, KeyboardPicture::current());
    EXPECT_EQ(labels(KeyboardPicture::current()),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "←"}));
    // Three keys a row across the whole width, and no candidate bar over digits.
    ASSERT_EQ(pad.size(), 12u);
    // The 6 is the side padding, 3 at each edge. Keys 0 and 2 are the ends of the first row.
    EXPECT_NEAR(pad[2].frame.maxX() - pad[0].frame.minX(), TextInput::keyboardFrame().width() - 6, 1e-6);
    // With a bar the first row would start below the bar's full height; without one it starts at
    // the top padding alone.
    EXPECT_LT(pad[0].frame.minY(), TextInput::kCandidateBarHeight);
    for (const auto& key : pad)
        if (key.action == KeyboardPicture::Action::Text) {
            // Ties the picture to the rule: a key that types must type something the field
            // accepts.
            EXPECT_TRUE(keyboardTypes(KeyboardType::DecimalPad, key.text));
        }

    ASSERT_TRUE(uitest::focus(*name));
    const auto letters = labels(KeyboardPicture::current());
    ASSERT_FALSE(letters.empty());
    // Lower case, as the letter keys show capitals only while shifted.
    EXPECT_EQ(letters.front(), "q");
    // Asks for candidates on a digit pad directly, a mix that draw() has to cope with, and checks
    // only that an image comes back.
    EXPECT_TRUE(KeyboardPicture::draw(TextInput::keyboardFrame().size, 2, {KeyboardType::DecimalPad, true}));
}

}  // namespace
}  // namespace ui
