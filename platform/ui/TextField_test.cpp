/*
 * Drives a text field with simulated keys, taps and selections and checks its text, the questions
 * it asks and where it draws. Delegate callbacks, the editing-changed event and the notification
 * all land in one log, so a single comparison covers the order between the three. Tests steer the
 * outcome through the recorder's answers and clear the log when earlier steps have filled it. The
 * selection and tap tests first measure caret positions and take their expected numbers from
 * these.
 */
#include "ui/TextField.h"

#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Make.h"
#include "ui/TouchDispatcher.h"

namespace ui {
namespace {

// Records every callback and answers from its settings.
struct Recorder : TextFieldDelegate {
    std::vector<std::string> log;
    std::vector<std::pair<base::Utf16Range, std::string>> asked;
    bool allowBegin = true, allowEnd = true, allowClear = true, allowReturn = true;
    std::function<bool(base::Utf16Range, const std::string&)> allowChange = [](auto, auto&) { return true; };

    // The comma operator logs the call before giving the answer, so a refusal shows in the log
    // too.
    bool shouldBeginEditing(TextField&) override { return log.push_back("shouldBegin"), allowBegin; }
    void didBeginEditing(TextField&) override { log.push_back("didBegin"); }
    bool shouldEndEditing(TextField&) override { return log.push_back("shouldEnd"), allowEnd; }
    void didEndEditing(TextField&) override { log.push_back("didEnd"); }
    bool shouldChangeCharactersInRange(TextField&, base::Utf16Range r, const std::string& s) override {
        log.push_back("shouldChange");
        asked.emplace_back(r, s);
        return allowChange(r, s);
    }
    bool shouldClear(TextField&) override { return log.push_back("shouldClear"), allowClear; }
    bool shouldReturn(TextField&) override { return log.push_back("shouldReturn"), allowReturn; }
};

class TextFieldTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The input mode and keyboard state outlive a test, so each one starts from the defaults.
        TextInput::reset();
        field = make<TextField>(Rect{0, 0, 200, 30});
        field->setDelegate(delegate);
        field->addTarget([this](Control&) { delegate->log.push_back("editingChanged"); }, ControlEvents::EditingChanged);
        token = base::NotificationCenter::defaultCenter().addObserver(
            kTextFieldTextDidChangeNotification, [this](const base::Notification& n) {
                delegate->log.push_back("notification");
                lastInfo = n.userInfo;
                EXPECT_NE(std::any_cast<TextField*>(n.object), nullptr);
            });
    }
    void TearDown() override {
        // Focus is shared by the whole process, so the field gives it up while its delegate and
        // the fixture are still in place.
        field->endEditing(true);
        Fixture::TearDown();
    }
    // The test holds the recorder while it runs, as the field does not keep its delegate alive
    // (see ADelegateThatIsGoneAllowsEverything).
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::shared_ptr<TextField> field;
    base::NotificationCenter::Token token;
    base::Dictionary lastInfo;
};

TEST_F(TextFieldTest, TypingGoesThroughTheDelegateInOrder) {
    // Each letter gives a round of shouldChange, editingChanged and notification; the line break
    // gives shouldReturn and no change. With two entries to begin and two to end that makes 2 + 3
    // + 3 + 1 + 2 = 11.
    ASSERT_TRUE(uitest::type(*field, "ab\n"));
    ASSERT_TRUE(uitest::endEditing(*field));
    const std::vector<std::string> expected{"shouldBegin", "didBegin",     "shouldChange", "editingChanged",
                                            "notification", "shouldChange", "editingChanged", "notification",
                                            "shouldReturn", "shouldEnd",    "didEnd"};
    EXPECT_EQ(delegate->log, expected);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(delegate->asked[1].first, (base::Utf16Range{1, 0}));
    EXPECT_EQ(delegate->asked[1].second, "b");
}

// Ranges are UTF-16 units: an emoji counts two, a family sequence eight.
TEST_F(TextFieldTest, AskedRangesCountUtf16UnitsAndRefusalsLeaveTheTextAlone) {
    // `range` and `typed` are what the delegate must be asked, so `typed` is empty for a
    // backspace; `after` equals `start` wherever `allow` is false.
    struct Case {
        const char* start;
        enum { Type, Backspace } action;
        const char* typed;
        base::Utf16Range range;
        bool allow;
        const char* after;
    };
    // A character of four UTF-8 bytes takes two UTF-16 units, one of three bytes takes one. The
    // last text has three of the first kind and two of the second, 3 * 2 + 2 * 1 = 8 units, and
    // one backspace must take them all.
    const Case cases[] = {
        {"ab", Case::Type, "\xF0\x9F\x98\x80", {2, 0}, true, "ab\xF0\x9F\x98\x80"},
        {"\xF0\x9F\x98\x80", Case::Type, "c", {2, 0}, false, "\xF0\x9F\x98\x80"},
        {"a\xF0\x9F\x98\x80", Case::Backspace, "", {1, 2}, false, "a\xF0\x9F\x98\x80"},
        {"a\xF0\x9F\x98\x80", Case::Backspace, "", {1, 2}, true, "a"},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", Case::Backspace, "", {0, 8}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // The expected ranges count on the insertion point being at the end of the new text: after
        // "ab" the question is about {2, 0}.
        field->setText(c.start);
        delegate->asked.clear();
        delegate->allowChange = [&](auto, auto&) { return c.allow; };
        const bool landed = c.action == Case::Type ? uitest::type(*field, c.typed) : uitest::deleteBackward(*field);
        EXPECT_EQ(landed, c.allow);
        ASSERT_EQ(delegate->asked.size(), 1u);
        EXPECT_EQ(delegate->asked[0].first, c.range);
        EXPECT_EQ(delegate->asked[0].second, c.typed);
        EXPECT_EQ(field->text(), c.after);
    }
}

// The rule of a two-digit number field: a change is taken only when it starts in the first two.
TEST_F(TextFieldTest, DelegateCanCapTheLength) {
    delegate->allowChange = [](base::Utf16Range r, const std::string&) { return r.location < 2; };
    // "1" is asked at 0 and "2" at 1, both under 2; "3" comes at 2 and is refused, which makes the
    // whole call false although two digits landed.
    EXPECT_FALSE(uitest::type(*field, "123"));
    EXPECT_EQ(field->text(), "12");
    EXPECT_TRUE(uitest::deleteBackward(*field));
    EXPECT_EQ(field->text(), "1");
}

TEST_F(TextFieldTest, RangesOutsideTheTextOrInsideAPairAreRefusedUnasked) {
    field->setText("a\xF0\x9F\x98\x80" "b");  // a, emoji (2 units), b
    ASSERT_TRUE(uitest::focus(*field));
    // Taking the focus logged its own callbacks; with those gone, an empty log means that no
    // refused range reached the delegate.
    delegate->log.clear();
    // The text has four units: a at 0, the emoji at 1 and 2, b at 3. {2, 0} points between the
    // emoji's halves and {1, 1} cuts it; {5, 0} and {99, 1} start past the end at 4; {3, 9} starts
    // inside but would end at 12.
    for (base::Utf16Range bad : {base::Utf16Range{2, 0}, base::Utf16Range{1, 1}, base::Utf16Range{5, 0},
                                 base::Utf16Range{3, 9}, base::Utf16Range{99, 1}}) {
        EXPECT_FALSE(field->replaceRange(bad, "x"));
        EXPECT_FALSE(field->setSelectedRange(bad));
    }
    EXPECT_TRUE(delegate->log.empty());
    EXPECT_EQ(field->text(), "a\xF0\x9F\x98\x80" "b");
    EXPECT_TRUE(field->replaceRange({1, 2}, "-"));
    EXPECT_EQ(field->text(), "a-b");
}

TEST_F(TextFieldTest, RefusedBeginKeepsTheFieldOutOfEditing) {
    delegate->allowBegin = false;
    EXPECT_FALSE(uitest::type(*field, "x"));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(field->text(), "");
    // From here the delegate would agree, so only the disabled state can keep the focus away.
    field->setEnabled(false);
    delegate->allowBegin = true;
    EXPECT_FALSE(uitest::focus(*field));
}

TEST_F(TextFieldTest, ATapFocusesTheField) {
    auto root = make<View>(Rect{0, 0, 320, 100});
    root->addSubview(field);
    auto& touches = TouchDispatcher::shared();
    touches.reset();
    touches.touchEnded(touches.touchBegan(*root, {100, 15}));
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldBegin", "didBegin"}));
}

TEST_F(TextFieldTest, CodeChangesAreSilent) {
    field->setText("set by code");
    field->setText("again");
    EXPECT_TRUE(delegate->log.empty());
    EXPECT_EQ(field->text(), "again");
}

TEST_F(TextFieldTest, MarkedTextReportsLanguageAndRange) {
    TextInput::setPrimaryLanguage("zh-Hans");
    field->setText("A");
    // The composing text goes in after "A", so it starts at unit 1 and is two units long; the
    // notification must carry the same range.
    ASSERT_TRUE(uitest::typeMarked(*field, "ni"));
    EXPECT_EQ(field->text(), "Ani");
    EXPECT_EQ(field->markedTextRange(), (base::Utf16Range{1, 2}));
    EXPECT_EQ(lastInfo["primaryLanguage"].asString(), "zh-Hans");
    EXPECT_EQ(lastInfo["markedLocation"].asInteger(), 1);
    EXPECT_EQ(lastInfo["markedLength"].asInteger(), 2);
    ASSERT_TRUE(uitest::typeMarked(*field, "nih"));
    EXPECT_EQ(field->text(), "Anih");
    ASSERT_TRUE(uitest::commitMarked(*field, "\xE4\xBD\xA0"));
    EXPECT_EQ(field->text(), "A\xE4\xBD\xA0");
    EXPECT_FALSE(field->markedTextRange());
    // textChangeInfo adds the marked keys only while a marked range exists, so after the commit
    // they must be absent, not zero.
    EXPECT_EQ(lastInfo.count("markedLocation"), 0u);
    EXPECT_EQ(delegate->asked.back().first, (base::Utf16Range{1, 3}));
}

TEST_F(TextFieldTest, AccessoriesShowByMode) {
    struct Case {
        TextFieldViewMode mode;
        bool editing, shown;
    };
    // Each mode is tried outside editing, then in it. On its second row the mode is set to the
    // value it already has, so the accessories have to follow the focus alone.
    const Case cases[] = {
        {TextFieldViewMode::Never, false, false},        {TextFieldViewMode::Never, true, false},
        {TextFieldViewMode::WhileEditing, false, false}, {TextFieldViewMode::WhileEditing, true, true},
        {TextFieldViewMode::UnlessEditing, false, true}, {TextFieldViewMode::UnlessEditing, true, false},
        {TextFieldViewMode::Always, false, true},        {TextFieldViewMode::Always, true, true},
    };
    field->setText("x");
    field->setLeftView(make<View>(Rect{0, 0, 20, 20}));
    for (const auto& c : cases) {
        field->setClearButtonMode(c.mode);
        field->setLeftViewMode(c.mode);
        if (c.editing) uitest::focus(*field);
        else field->endEditing(true);
        EXPECT_EQ(field->isClearButtonShown(), c.shown);
        EXPECT_EQ(field->isLeftViewShown(), c.shown);
    }
    // The last row left the mode at Always with the field being edited, so only the empty text can
    // hide the button.
    field->setText("");
    EXPECT_FALSE(field->isClearButtonShown()) << "nothing to clear";
}

TEST_F(TextFieldTest, TextRectMakesRoomForTheLeftViewAndClearButton) {
    field->setLeftView(make<View>(Rect{0, 0, 30, 20}));
    field->setLeftViewMode(TextFieldViewMode::Always);
    field->setClearButtonMode(TextFieldViewMode::Always);
    field->setText("x");
    const Rect text = field->textRectForBounds(field->bounds());
    // The left view is 30 wide and the bounds start at 0, so the text starts at 30. On the right
    // it may end before the button but not run under it.
    EXPECT_EQ(text.x(), 30);
    EXPECT_LE(text.maxX(), field->clearButtonRectForBounds(field->bounds()).x());
}

TEST_F(TextFieldTest, ClearButtonAsksTheDelegate) {
    field->setClearButtonMode(TextFieldViewMode::Always);
    field->setText("abc");
    ASSERT_TRUE(uitest::focus(*field));
    delegate->allowClear = false;
    EXPECT_FALSE(uitest::tapClearButton(*field));
    EXPECT_EQ(field->text(), "abc");
    delegate->allowClear = true;
    delegate->log.clear();
    EXPECT_TRUE(uitest::tapClearButton(*field));
    EXPECT_EQ(field->text(), "");
    // Clearing asks shouldClear and not shouldChange, yet ends with the same event and
    // notification as typing.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldClear", "editingChanged", "notification"}));
}

TEST_F(TextFieldTest, SecureEntryShowsOneBulletPerCharacter) {
    field->setSecureTextEntry(true);
    field->setText("a\xF0\x9F\x98\x80\xE4\xBD\xA0");
    // The text is eight UTF-8 bytes, four UTF-16 units and three characters; the bullets follow
    // the last count.
    EXPECT_EQ(field->displayedText(), "\u2022\u2022\u2022");
    field->setSecureTextEntry(false);
    EXPECT_EQ(field->displayedText(), field->text());
}

// While editing, a text wider than the field scrolls so that the insertion point stays in view;
// the caret is where the next character goes and only shows while editing.
TEST_F(TextFieldTest, ALongTextScrollsWithTheCaretWhileEditing) {
    // The field's first subview holds the highlight as its first child and the text as its last.
    // The frame is in that container's coordinates: x 0 is unscrolled, a negative x is scrolled.
    // Nothing is laid out here, so a layout has to come before each reading.
    auto text = [&] { return field->subviews().front()->subviews().back()->frame(); };
    auto caret = [&] {
        field->layoutIfNeeded();
        return field->caretRect();
    };
    EXPECT_FALSE(field->caretRect()) << "not editing";
    ASSERT_TRUE(uitest::focus(*field));
    ASSERT_TRUE(caret());
    EXPECT_NEAR(caret()->x(), field->textRectForBounds(field->bounds()).x(), 0.5) << "empty: at the start";
    EXPECT_GT(caret()->height(), 10);
    const std::string typed(80, 'w');
    ASSERT_TRUE(uitest::type(*field, typed));
    const Rect room = field->textRectForBounds(field->bounds());
    ASSERT_TRUE(caret());
    EXPECT_GT(caret()->x(), room.midX());
    EXPECT_LE(caret()->x(), room.maxX());
    EXPECT_LT(text().x(), 0) << "scrolled";
    EXPECT_NEAR(text().maxX(), room.width(), 0.5) << "the end in view";
    ASSERT_TRUE(field->setSelectedRange({0, 0}));
    ASSERT_TRUE(caret());
    EXPECT_NEAR(caret()->x(), room.x(), 0.5) << "back at the start";
    EXPECT_EQ(text().x(), 0);
    ASSERT_TRUE(uitest::endEditing(*field));
    field->layoutIfNeeded();
    EXPECT_EQ(text(), (Rect{0, 0, room.width(), room.height()})) << "not editing: the start shows, cut at the edge";
}

// A selection is drawn behind its characters, and the caret stays at the end it was stretched
// to; a collapsed one draws nothing.
TEST_F(TextFieldTest, ASelectionIsDrawnWithItsCaret) {
    auto highlight = [&] {
        field->layoutIfNeeded();
        return field->subviews().front()->subviews().front();
    };
    ASSERT_TRUE(uitest::type(*field, "abcdef"));
    field->layoutIfNeeded();
    // Collapsed selections at 2 and 5 measure where those boundaries are drawn; the selection {2,
    // 3} further down runs between the same two and must fill the gap.
    ASSERT_TRUE(field->setSelectedRange({2, 0}));
    field->layoutIfNeeded();
    const double two = field->caretRect()->x();
    ASSERT_TRUE(field->setSelectedRange({5, 0}));
    field->layoutIfNeeded();
    const double five = field->caretRect()->x();
    EXPECT_TRUE(highlight()->isHidden());

    ASSERT_TRUE(field->setSelectedRange({2, 3}));
    ASSERT_FALSE(highlight()->isHidden());
    ASSERT_FALSE(highlight()->subviews().empty());
    const auto band = highlight()->subviews().front();
    // The band is nested inside the highlight, so its rectangle is brought into the field's
    // coordinates, the ones caretRect() uses.
    const Rect drawn = band->convertRectTo(band->bounds(), field.get());
    EXPECT_NEAR(drawn.x(), two, 0.5);
    EXPECT_NEAR(drawn.maxX(), five, 0.5);
    EXPECT_GT(drawn.height(), 10);
    ASSERT_TRUE(band->backgroundColor());
    EXPECT_GT(band->backgroundColor()->a, 0);
    ASSERT_TRUE(field->caretRect()) << "a selection keeps its caret";
    EXPECT_NEAR(field->caretRect()->x(), five, 0.5);
    // Stretched back past where it started, the caret goes with the end that moves.
    ASSERT_TRUE(field->extendSelection(1));
    // The end at 2 stays and the caret's end goes from 5 to 1, so the range runs from 1 to 2:
    // location 1, length 1.
    EXPECT_EQ(field->selectedRange(), (base::Utf16Range{1, 1}));
    field->layoutIfNeeded();
    EXPECT_LT(field->caretRect()->x(), two);
    ASSERT_TRUE(field->setSelectedRange({2, 3}));

    ASSERT_TRUE(uitest::endEditing(*field));
    EXPECT_TRUE(highlight()->isHidden()) << "not editing: no selection drawn";
}

// One line holds no line break: each kind that a paste brings becomes one space, and the
// delegate is asked about the text that will land.
TEST_F(TextFieldTest, PastedLineBreaksBecomeSpaces) {
    ASSERT_TRUE(uitest::focus(*field));
    ASSERT_TRUE(field->insertText("第一行\n第二行\r\n第三行\r四"));
    EXPECT_EQ(field->text(), "第一行 第二行 第三行 四");
    EXPECT_EQ(delegate->asked.back().second, "第一行 第二行 第三行 四");
    // Three runs of three characters, one last character and three spaces make 3 * 3 + 1 + 3 = 13
    // units. Two spaces for "\r\n" would make it 14.
    EXPECT_EQ(field->selectedRange(), (base::Utf16Range{13, 0}));
}

// A tap in the text being edited puts the insertion point at the character boundary nearest to
// it; a tap past the end, at the end.
TEST_F(TextFieldTest, ATapInTheTextPlacesTheCaretAtTheNearestBoundary) {
    auto root = make<View>(Rect{0, 0, 320, 100});
    root->addSubview(field);
    ASSERT_TRUE(uitest::type(*field, "abcdefghij"));
    field->layoutIfNeeded();
    std::vector<double> boundaries;
    // Ten letters have eleven boundaries. The root and the field share an origin, so an x measured
    // in the field serves as a tap point in the root.
    for (std::size_t i = 0; i <= 10; ++i) {
        ASSERT_TRUE(field->setSelectedRange({i, 0}));
        field->layoutIfNeeded();
        boundaries.push_back(field->caretRect()->x());
    }
    ASSERT_TRUE(field->setSelectedRange({10, 0}));
    auto& touches = TouchDispatcher::shared();
    touches.reset();
    struct Case {
        double x;
        std::size_t caret;
    };
    // The third tap is a quarter of the way across g: (3 * left + right) / 4. The last one must
    // still hit the field, 200 points wide, so the text has to leave 40 points free after it.
    const Case cases[] = {
        {boundaries[3] + 1, 3},                                     // just past c
        {boundaries[3] - 1, 3},                                     // just before d
        {(boundaries[6] * 3 + boundaries[7]) / 4, 6},               // nearer the left of g
        {boundaries[0] + 1, 0},                                     // at the start
        {boundaries[10] + 40, 10},                                  // past the end
    };
    for (const Case& c : cases) {
        touches.touchEnded(touches.touchBegan(*root, {c.x, 15}));
        EXPECT_EQ(field->selectedRange(), (base::Utf16Range{c.caret, 0})) << "at x " << c.x;
    }
    EXPECT_TRUE(field->isEditing());
}

TEST_F(TextFieldTest, ReturnKeyWaitsForTextWhenAsked) {
    field->setEnablesReturnKeyAutomatically(true);
    ASSERT_TRUE(uitest::focus(*field));
    EXPECT_FALSE(uitest::pressReturn(*field));
    uitest::type(*field, "q");
    EXPECT_TRUE(uitest::pressReturn(*field));
    EXPECT_EQ(delegate->log.back(), "shouldReturn");
}

TEST_F(TextFieldTest, ADelegateThatIsGoneAllowsEverything) {
    auto other = make<TextField>();
    {
        // This recorder dies with the block while the field lives on. Were it still asked, its
        // allowBegin of false would keep "ok" from being typed.
        auto refusing = std::make_shared<Recorder>();
        refusing->allowBegin = false;
        other->setDelegate(refusing);
    }
    EXPECT_TRUE(uitest::type(*other, "ok"));
    EXPECT_EQ(other->text(), "ok");
    // TearDown ends the editing of `field` only, so this second field gives up the focus here.
    other->endEditing(true);
}

}  // namespace
}  // namespace ui
