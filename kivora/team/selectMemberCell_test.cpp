// The three member-group rows: ticks read from the id's sign, reuse, avatars, delete reports.
#include "kivora/team/selectMemberCell.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/team/createNewGroupCell.h"
#include "kivora/team/editMemberCell.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace {

// Returned by value because selectMemberCell copies its record, whereas the other two rows take a
// shared PlayerListModel.
memberModel groupMember(std::int64_t id, const std::string& name, const std::string& image = "") {
    memberModel m;
    m.usersId = id;
    m.userName = name;
    m.userImage = image;
    return m;
}

std::shared_ptr<PlayerListModel> player(std::int64_t id, const std::string& name, const std::string& image = "") {
    auto m = std::make_shared<PlayerListModel>();
    m->usersId = id;
    m->userName = name;
    m->userImage = image;
    return m;
}

// A view without an image gives an empty string, so a missing picture shows up as a failed
// comparison and not as a null dereference.
std::string imageName(const ui::ImageView& v) { return v.image() ? v.image()->name() : std::string(); }

// Writes down which delegate method ran and for whom, in call order, so one vector comparison
// checks the choice of method, the member and the number of reports.
class Recorder : public deleteCellDelegate {
public:
    void deleteEditMember(const std::shared_ptr<PlayerListModel>& m) override { calls.push_back("edit:" + m->userName); }
    void deleteNewMember(const std::shared_ptr<PlayerListModel>& m) override { calls.push_back("new:" + m->userName); }
    std::vector<std::string> calls;
};

using MemberRows = uitest::Fixture;

// Runs two kinds of row through the same ids to check that they agree on what a picked member is.
// Both rows are built once and refilled in the loop, so each pass also checks that nothing from
// the previous fill remains.
TEST_F(MemberRows, TicksFollowTheSignOnlyAndReuseReplacesEverything) {
    // The picked case sits between two unpicked ones, so the tick has to switch on and then off
    // again on the same row. The ids -5 and 5 differ in sign alone.
    const struct {
        std::int64_t id;
        const char* tick;
    } cases[] = {{0, "icon_noselect"}, {-5, "icon_select"}, {5, "icon_noselect"}};
    auto select = ui::make<selectMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    auto pick = ui::make<createNewGroupCell>(ui::TableViewCellStyle::Default, "addID", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Adding the id to the name makes each fill's text different, such as 张三0, then 张三-5, so a
        // name left from the pass before would fail.
        select->config(groupMember(c.id, "张三" + std::to_string(c.id), "images/u/1.png"));
        pick->config1(player(c.id, "李四" + std::to_string(c.id), "images/u/2.png"));
        EXPECT_EQ(imageName(select->selectImage()), c.tick);
        EXPECT_EQ(imageName(pick->tickImageView()), c.tick);
        EXPECT_EQ(select->nameLabel().text(), "张三" + std::to_string(c.id));
        EXPECT_EQ(pick->nameLabel().text(), "李四" + std::to_string(c.id));
        EXPECT_EQ(select->member().usersId, c.id);
    }
    // The row never changes the record's sign.
    auto record = player(-7, "王五");
    // The record is shared with the row, not copied, so a sign flipped inside config1 would be
    // visible here.
    pick->config1(record);
    EXPECT_EQ(record->usersId, -7);
}

// Checks that a member without a usable picture still gets the placeholder image, and that filling
// the edit row with no member at all clears it.
TEST_F(MemberRows, AnEmptyOrAbsentPictureShowsThePlaceholderAndAReusedRowDropsTheOldOne) {
    auto select = ui::make<selectMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    auto edit = ui::make<editMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    // The second value is the four-letter text NULL, not a null pointer; as a picture path it must
    // count as no picture, just like the empty string.
    for (const char* image : {"", "NULL"}) {
        select->config(groupMember(1, "a", image));
        edit->config(player(1, "a", image));
        EXPECT_EQ(imageName(select->headImageView()), "icon_empty_team") << image;
        EXPECT_EQ(imageName(edit->avatarImageView()), "icon_empty_team") << image;
    }
    // The row still holds the name "a" from the loop, so the empty text expected below proves that
    // a null member clears it.
    edit->config(nullptr);
    EXPECT_EQ(imageName(edit->avatarImageView()), "icon_empty_team");
    EXPECT_EQ(edit->nameLabel().text(), "");
}

// Pins the frames of the three rows as offsets from the screen width, so the test does not depend
// on one device size. Frames are set in layoutSubviews, which is called directly here.
TEST_F(MemberRows, LayoutIsTheFiftyPointRowOfEachKind) {
    const double W = widget::screenWidth();
    auto select = ui::make<selectMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    auto pick = ui::make<createNewGroupCell>(ui::TableViewCellStyle::Default, "MemberID", 0);
    auto edit = ui::make<editMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    for (ui::TableViewCell* row : std::initializer_list<ui::TableViewCell*>{select.get(), pick.get(), edit.get()})
        row->layoutSubviews();
    EXPECT_EQ(select->headImageView().frame(), (ui::Rect{15, 10, 30, 30}));
    // W - 130 is the row's 20-point inset plus the 110 points kept free around the name; the edit
    // row has no inset and so expects W - 110.
    EXPECT_EQ(select->nameLabel().frame(), (ui::Rect{55, 10, W - 130, 30}));
    // W - 53 is the inset of 20 plus 33 from the row's right edge to the tick's left side.
    EXPECT_EQ(select->selectImage().frame(), (ui::Rect{W - 53, 16, 18, 18}));
    EXPECT_EQ(pick->nameLabel().frame(), (ui::Rect{55, 10, W - 130, 30}));
    EXPECT_EQ(pick->tickImageView().frame(), (ui::Rect{W - 53, 16, 18, 18}));
    EXPECT_EQ(edit->nameLabel().frame(), (ui::Rect{55, 10, W - 110, 30}));
    EXPECT_EQ(edit->deleteButton().frame(), (ui::Rect{W - 50, 0, 50, 45}));
    EXPECT_EQ(edit->deleteButton().currentTitle(), "删除");
}

// Taps the delete button after each kind of fill on one row, then with a delegate that is gone,
// then on a row that never had one.
TEST_F(MemberRows, DeleteReportsByTheLastFillAndAWeakOrMissingDelegateDoesNothing) {
    auto edit = ui::make<editMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    edit->layoutSubviews();
    auto recorder = std::make_shared<Recorder>();
    edit->setDelegate(recorder);
    edit->config(player(1, "老队员"));
    EXPECT_EQ(edit->memberType(), 1);
    edit->deleteButton().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    // Refilling the same row must switch the reported kind as well as the member, without setting
    // the delegate again.
    edit->newConfig(player(2, "新队员"));
    EXPECT_EQ(edit->memberType(), 2);
    edit->deleteButton().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"edit:老队员", "new:新队员"}));

    // The recorder has no other owner, so this reset destroys it and the row's weak pointer can no
    // longer be locked.
    recorder.reset();  // held weakly: gone with its owner
    EXPECT_FALSE(edit->delegate());
    // The row still holds the second member, so the lost delegate alone stops the report. Nothing
    // is left to inspect: the check is that the tap returns normally.
    edit->deleteButton().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
    auto bare = ui::make<editMemberCell>(ui::TableViewCellStyle::Default, "MemberID");
    // Filling the row first means the missing delegate, not a missing member, is what ends the tap
    // early.
    bare->config(player(3, "x"));
    bare->deleteButton().sendActionsForControlEvents(ui::ControlEvents::TouchUpInside);
}

}  // namespace
