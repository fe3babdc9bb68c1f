/*
 * Exercises the picker at two levels: the static marking rules on plain lists, then the built
 * pop-up in a window, driven by simulated taps. The fixture owns a recording owner and hands it to
 * the picker, while the tests keep the same record pointers they pass in, so a mark can be
 * followed from the tap to the record and to the tick image. The recording owner closes nothing,
 * which leaves dismissing to the tests.
 */
#include "kivora/team/MemberPicker.h"

#include <gtest/gtest.h>

#include "kivora/team/GroupScreensTesting.h"
#include "kivora/team/createNewGroupCell.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using grouptest::idsOf;
using grouptest::record;

namespace {

// Calls record once per entry, so a repeated id gives two entries to be matched by id.
MemberPicker::Members listOf(const std::vector<std::int64_t>& ids) {
    MemberPicker::Members list;
    for (auto id : ids) list.push_back(record(id));
    return list;
}

// Logs the callbacks in order, so a missing, doubled or swapped call shows up when the list is
// compared.
struct Owner : MemberPickerOwner {
    std::vector<std::string> calls;
    void memberPickerConfirmed() override { calls.push_back("confirm"); }
    void memberPickerCancelled() override { calls.push_back("cancel"); }
};

}  // namespace

// Covers the sign rule without any views. For {5, 6, 5}, tapping row 0 gives {-5, 6, -5}, and
// tapping row 2 then unmarks both. Row 0 of an empty list is out of range and must be ignored.
TEST(MemberPickerMarks, TapsAndSelectAllFollowTheSignRule) {
    struct Step {
        int tap;  // a row, or -1 for "全选"
        std::vector<std::int64_t> after;
    };
    const struct {
        const char* name;
        std::vector<std::int64_t> ids;
        std::vector<Step> steps;
    } cases[] = {
        {"one tap marks, a second unmarks", {5, 6}, {{0, {-5, 6}}, {0, {5, 6}}}},
        {"a member listed twice follows one tap", {5, 6, 5}, {{0, {-5, 6, -5}}, {2, {5, 6, 5}}}},
        {"twice with different marks: both take the tapped one's new value", {-5, 5}, {{1, {-5, -5}}}},
        {"select-all over some marked rows leaves them marked", {-5, 6, 7}, {{-1, {-5, -6, -7}}, {-1, {-5, -6, -7}}}},
        {"an empty list", {}, {{-1, {}}, {0, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = listOf(c.ids);
        // The steps of a case run on one list, so each starts from the marks the previous one
        // left.
        for (const auto& step : c.steps) {
            if (step.tap < 0) MemberPicker::markAll(list);
            else MemberPicker::toggleMark(list, static_cast<std::size_t>(step.tap));
            EXPECT_EQ(idsOf(list), step.after);
        }
    }
}

class MemberPickerTest : public grouptest::GroupScreensTest {
protected:
    // Members are set before showing, and the window is laid out before the table, so that the
    // rows exist when the caller looks them up.
    std::shared_ptr<MemberPicker> showPicker(const MemberPicker::Members& members) {
        auto picker = MemberPicker::make(0, "MemberID", 44, owner);
        picker->setMembers(members);
        picker->showInWindow(*window);
        window->layoutIfNeeded();
        picker->selectTableView().layoutIfNeeded();
        return picker;
    }
    // Lays the table out first because a reload may be pending after a tap. Gives null when there
    // is no cell at that row or it is of another type.
    static std::shared_ptr<createNewGroupCell> row(MemberPicker& picker, int r) {
        picker.selectTableView().layoutIfNeeded();
        return std::dynamic_pointer_cast<createNewGroupCell>(
            picker.selectTableView().cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    // Compares against the selected image; a row without a cell counts as not ticked.
    static bool ticked(MemberPicker& picker, int r) {
        auto cell = row(picker, r);
        return cell && cell->tickImageView().image() == ui::Image::named(createNewGroupCell::kSelectedImage);
    }
    // The picker holds its owner weakly, so this pointer is what keeps the callbacks arriving
    // during a test.
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

// Starts with one marked record among three, so both images are seen before anything is tapped.
TEST_F(MemberPickerTest, RowsTickMarkedRecordsAndTapsMarkTheSharedRecords) {
    auto members = listOf({11, -12, 13});
    auto picker = showPicker(members);
    EXPECT_EQ(picker->memberBackView().superview(), window.get());
    EXPECT_EQ(picker->backDisolveView().superview(), window.get());
    EXPECT_EQ(picker->memberBackView().frame().origin, (ui::Point{10, 70}));
    ASSERT_EQ(picker->selectTableView().numberOfRowsInSection(0), 3);
    EXPECT_EQ(row(*picker, 0)->nameLabel().text(), "球员11");
    EXPECT_EQ(row(*picker, 0)->type(), 0);
    EXPECT_FALSE(ticked(*picker, 0));
    EXPECT_TRUE(ticked(*picker, 1));
    EXPECT_EQ(row(*picker, 0)->tickImageView().image(), ui::Image::named(createNewGroupCell::kUnselectedImage));
    // If the image could not be loaded, the comparison above would match null with null; this
    // rules that out.
    EXPECT_NE(row(*picker, 0)->tickImageView().image(), nullptr);

    ASSERT_TRUE(uitest::ListDriver::selectRow(picker->selectTableView(), ui::IndexPath::forRow(0, 0)));
    EXPECT_EQ(members[0]->usersId, -11) << "the owner's own record carries the mark";
    EXPECT_TRUE(ticked(*picker, 0));

    ASSERT_NE(uitest::tap(picker->selectAllButton()), nullptr);
    // Row 0 was marked by the tap and row 1 from the start, so select-all changes just 13 and must
    // not flip the other two back.
    EXPECT_EQ(idsOf(members), (std::vector<std::int64_t>{-11, -12, -13}));
    EXPECT_TRUE(ticked(*picker, 2));
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "member_picker"));

    ASSERT_NE(uitest::tap(picker->confirmButton()), nullptr);
    // Cancel can still be tapped after confirm because neither button closes the panel.
    ASSERT_NE(uitest::tap(picker->cancelButton()), nullptr);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"confirm", "cancel"}));
    EXPECT_TRUE(picker->isShown()) << "the owner decides what closes it";
}

// Marks live on the records and not in the picker, so closing must leave {21, -22} as it is and
// the next opening must show it.
TEST_F(MemberPickerTest, CancellingKeepsTheMarksForTheNextOpening) {
    auto members = listOf({21, 22});
    auto picker = showPicker(members);
    ASSERT_TRUE(uitest::ListDriver::selectRow(picker->selectTableView(), ui::IndexPath::forRow(1, 0)));

    // The dim layer's tap is the cancel; the owner closes the picker.
    uitest::tapAt(*window, {5, 600});
    EXPECT_EQ(owner->calls, std::vector<std::string>{"cancel"});
    // The recording owner does not react to the cancel, so the test closes the picker in its
    // place.
    picker->dismiss();
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(picker->backDisolveView().superview(), nullptr);
    EXPECT_EQ(idsOf(members), (std::vector<std::int64_t>{21, -22}));

    // Opens the same picker a second time: dismiss takes the views out of the window but does not
    // destroy them.
    picker->setMembers(members);
    picker->showInWindow(*window);
    EXPECT_FALSE(ticked(*picker, 0));
    EXPECT_TRUE(ticked(*picker, 1));
}

// Select-all has nothing to mark here and reports nothing to the owner, hence just two calls in
// the log.
TEST_F(MemberPickerTest, AnEmptyListShowsNoRowsAndItsButtonsStillWork) {
    auto picker = showPicker({});
    EXPECT_EQ(picker->selectTableView().numberOfRowsInSection(0), 0);
    ASSERT_NE(uitest::tap(picker->selectAllButton()), nullptr);
    ASSERT_NE(uitest::tap(picker->confirmButton()), nullptr);
    ASSERT_NE(uitest::tap(picker->cancelButton()), nullptr);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"confirm", "cancel"}));
}
