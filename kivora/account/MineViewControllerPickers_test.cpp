#include <gtest/gtest.h>

#include "base/DateFormatter.h"
#include "kivora/account/MineTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelLocation.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using M = MineViewController;

class MinePickersTest : public MineTestFixture {
protected:
    void tapRow(M::PickerType type) {
        uitest::tap(*editor->row(type));
        advance(2 * M::kSlideDuration + 0.05);
    }
    void tapBirth() {
        uitest::tap(*editor->birthRow());
        advance(2 * M::kSlideDuration + 0.05);
    }
    std::string shownRow(int component = 0) {
        auto& p = *editor->picker();
        auto* v = p.viewForRow(p.selectedRowInComponent(component), component);
        return v ? uitest::textOf(*v) : "";
    }
    double raise() const { return editor->bg()->transform().ty; }
};

TEST_F(MinePickersTest, TheListPanelOpensOnceAndSwitchesWithTheStoredValue) {
    auto record = profile();
    record->data->userHeight = 180;
    record->data->userWeight = 105;
    auto& e = open(record);
    const double H = ui::Screen::main().bounds().height();
    const double hidden = H - (e.navigationBarHeight() + 20);
    EXPECT_DOUBLE_EQ(e.panelHiddenTop(), hidden);

    uitest::tap(*e.row(M::Height));
    EXPECT_EQ(e.pickerType(), M::Height);
    ASSERT_TRUE(e.pickerView());
    advance(M::kSlideDuration);
    advance(M::kSlideDuration);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden - 180);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().height(), 180);
    EXPECT_DOUBLE_EQ(e.picker()->frame().minY(), 20);
    EXPECT_DOUBLE_EQ(e.picker()->frame().height(), 160);
    EXPECT_EQ(e.pbtn()->frame(), ui::Rect(ui::Screen::main().bounds().width() - 57, -10, 40, 40));
    EXPECT_EQ(e.pbtn()->currentTitle(), "确定");
    EXPECT_DOUBLE_EQ(raise(), -180);
    EXPECT_EQ(e.picker()->numberOfRowsInComponent(0), 61);
    EXPECT_EQ(e.picker()->selectedRowInComponent(0), 30);
    EXPECT_EQ(shownRow(), "180cm");

    // The same row again: nothing moves.
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 5));
    EXPECT_EQ(e.height()->text(), "155cm");
    EXPECT_EQ(user().userHeight, 155);
    uitest::tap(*e.row(M::Height));
    advance(1);
    EXPECT_EQ(e.picker()->selectedRowInComponent(0), 5) << "not reopened on the stored value";
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden - 180);

    // The weight row: down, switched, up; 105 lies past the list, so the picker stays.
    uitest::tap(*e.row(M::Weight));
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden);
    EXPECT_DOUBLE_EQ(raise(), 0);
    advance(M::kSlideDuration);
    advance(M::kSlideDuration);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden - 180);
    EXPECT_EQ(e.picker()->numberOfRowsInComponent(0), 66);
    EXPECT_EQ(e.picker()->selectedRowInComponent(0), 5);
    EXPECT_EQ(e.weight()->text(), "105kg");
    EXPECT_EQ(user().userWeight, 105);
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 65));
    EXPECT_EQ(e.weight()->text(), "100kg");

    // Stored within the list: preselected.
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 30));
    tapRow(M::Height);
    tapRow(M::Weight);
    EXPECT_EQ(e.picker()->selectedRowInComponent(0), 30);
    EXPECT_EQ(shownRow(), "65kg");

    // Confirming moves both panels to the screen's bottom.
    uitest::tap(*e.pbtn());
    advance(M::kSlideDuration);
    EXPECT_EQ(e.pickerType(), M::None);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), H);
    EXPECT_DOUBLE_EQ(raise(), 0);
}

TEST_F(MinePickersTest, GenderKeepsTheRowItShowedLast) {
    auto& e = open();
    tapRow(M::Sex);
    EXPECT_EQ(e.picker()->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(shownRow(), "女") << "not positioned on the stored value";
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 0));
    EXPECT_EQ(e.sex()->text(), "女");
    EXPECT_EQ(user().userGender, 0);
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 1));
    EXPECT_EQ(user().userGender, 1);
    tapRow(M::Height);
    tapRow(M::Sex);
    EXPECT_EQ(e.picker()->selectedRowInComponent(0), 1);
    EXPECT_EQ(e.sex()->text(), "男");
}

TEST_F(MinePickersTest, TheAreaColumnsCascade) {
    writeAreas();
    auto& e = open();
    EXPECT_EQ(e.lDiZhi()->text(), "广东 深圳");
    tapRow(M::Area);
    ASSERT_EQ(e.pickerType(), M::Area);
    EXPECT_EQ(e.picker()->numberOfComponents(), 3);
    EXPECT_EQ(shownRow(0), "广东");
    EXPECT_EQ(e.lDiZhi()->text(), "广东 深圳") << "opening chooses nothing";

    // The third column changes nothing.
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 1, 2));
    EXPECT_EQ(e.lDiZhi()->text(), "广东 深圳");
    EXPECT_EQ(user().userAreaId, 440300);

    // A new province resets the lower columns and the label.
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 1, 1));
    EXPECT_EQ(e.lDiZhi()->text(), "广东 深圳");
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 1, 0));
    EXPECT_EQ(e.lDiZhi()->text(), "浙江 杭州");
    EXPECT_EQ(user().userAreaId, 330100);
    EXPECT_EQ(e.picker()->selectedRowInComponent(1), 0);
    EXPECT_EQ(e.picker()->selectedRowInComponent(2), 0);
    EXPECT_EQ(shownRow(2), "西湖");

    // A province without cities keeps label and id.
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 2, 0));
    EXPECT_EQ(e.picker()->numberOfRowsInComponent(1), 0);
    EXPECT_EQ(e.lDiZhi()->text(), "浙江 杭州");
    EXPECT_EQ(user().userAreaId, 330100);

    // The rows outlive the panel.
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 1, 0));
    tapRow(M::Height);
    tapRow(M::Area);
    EXPECT_EQ(e.picker()->selectedRowInComponent(0), 1);
    EXPECT_EQ(shownRow(0), "浙江");
}

TEST_F(MinePickersTest, TheAreaRowIsIgnoredWithoutAreas) {
    auto& e = open();
    tapRow(M::Area);
    EXPECT_EQ(e.pickerType(), M::None);
    EXPECT_FALSE(e.pickerView());
}

TEST_F(MinePickersTest, TheBirthMonthPanelTakesTurnsWithTheList) {
    auto record = profile();
    // The first of January: its week belongs to the year before.
    record->data->userBirthday = base::Date(std::chrono::sys_days(std::chrono::year(2012) / 1 / 1));
    auto& e = open(record);
    EXPECT_EQ(e.lbris()->text(), "2012年01月");
    const double hidden = e.panelHiddenTop();

    tapRow(M::Height);
    uitest::tap(*e.birthRow());
    EXPECT_TRUE(e.dateIsShow());
    EXPECT_EQ(e.pickerType(), M::None);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden) << "the list goes down first";
    EXPECT_DOUBLE_EQ(raise(), 0);
    ASSERT_TRUE(e.datePicker());
    EXPECT_DOUBLE_EQ(e.datePicker()->frame().minY(), hidden) << "and only then the month comes up";
    advance(M::kSlideDuration);
    advance(M::kSlideDuration);
    ASSERT_TRUE(e.datePicker());
    EXPECT_DOUBLE_EQ(e.datePicker()->frame().minY(), hidden - 180);
    EXPECT_DOUBLE_EQ(raise(), -180);
    EXPECT_EQ(e.dbtn()->currentTitle(), "确定");
    // Opaque as the list panel: the form's last rows, still under it, do not show through the wheel.
    ASSERT_TRUE(e.datePicker()->backgroundColor());
    EXPECT_EQ(e.datePicker()->backgroundColor(), e.pickerView()->backgroundColor());
    EXPECT_EQ(e.datePicker()->backgroundColor()->a, 1);

    // The picker starts on the stored month; a change is the first of the chosen month.
    auto& wheel = e.monthPicker()->datePick();
    const auto& years = e.monthPicker()->year();
    const auto year = std::find(years.begin(), years.end(), "2012");
    ASSERT_NE(year, years.end());
    EXPECT_EQ(wheel.selectedRowInComponent(0), year - years.begin());
    ASSERT_TRUE(uitest::spinPicker(wheel, 2, 1));
    EXPECT_EQ(e.lbris()->text(), "2012年03月");
    EXPECT_EQ(base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(*user().userBirthday), "2012-03-01 00:00:00");

    // Tapped again while up: nothing; the list row takes the panel's place.
    uitest::tap(*e.birthRow());
    advance(1);
    EXPECT_DOUBLE_EQ(e.datePicker()->frame().minY(), hidden - 180);
    tapRow(M::Weight);
    EXPECT_FALSE(e.dateIsShow());
    EXPECT_DOUBLE_EQ(e.datePicker()->frame().minY(), hidden);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden - 180);

    // Editing a text closes whatever is up (the name sits under the bar while the form is raised).
    uitest::tap(*e.sagin());
    advance(M::kSlideDuration);
    EXPECT_EQ(e.pickerType(), M::None);
    EXPECT_DOUBLE_EQ(e.pickerView()->frame().minY(), hidden);
    EXPECT_DOUBLE_EQ(raise(), 0);
    e.sagin()->endEditing(true);
    advance(1);
}

TEST_F(MinePickersTest, PicturesWithEachPanelOpen) {
    writeAreas();
    auto& e = open();
    e.iconImage()->setImage(photo());
    tapRow(M::Area);
    ASSERT_TRUE(uitest::spinPicker(*e.picker(), 1, 1));
    EXPECT_TRUE(widget::writeShot(stack->view(), "profile-editor-list-panel"));
    tapBirth();
    EXPECT_TRUE(widget::writeShot(stack->view(), "profile-editor-birth-panel"));
}

}  // namespace
