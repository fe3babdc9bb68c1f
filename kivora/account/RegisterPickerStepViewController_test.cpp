/*
 * Opens the birth-month and the height-and-weight steps, turns their pickers, presses the button
 * and then checks the record and the screen pushed next. The tables cover an untouched picker and
 * both ends of each column. The last test goes back to the same screen and presses again, which
 * must write the record anew and push another screen.
 */
#include "kivora/account/RegisterPickerStepViewController.h"

#include <gtest/gtest.h>

#include "kivora/account/RegisterBirthdayViewController.h"
#include "kivora/account/RegisterHeightAndWeightViewController.h"
#include "kivora/account/RegisterLocationViewController.h"
#include "kivora/account/RegisterStepsTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

using PickerStepTest = RegisterStepsTestFixture;

TEST_F(PickerStepTest, BirthMonthStoresTheYearAndTheMonthWithDayOne) {
    struct Case {
        const char* what;
        int yearRow, monthRow;  // -1: untouched
        const char* stored;
    };
    // The year is 1916 plus the row, so the default 1985 is row 69 and row 99 is 2015. The month
    // is the row plus one without a leading zero, and the day is always 01.
    const Case cases[] = {
        {"untouched", -1, -1, "1985-1-01"},
        {"the first rows", 0, 0, "1916-1-01"},
        {"the last rows", 99, 11, "2015-12-01"},
        {"October", -1, 9, "1985-10-01"},
        {"September keeps one digit", -1, 8, "1985-9-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = phoneRecord();
        auto step = std::make_shared<RegisterBirthdayViewController>();
        step->mUser = record;
        show(step);
        auto& picker = *step->pickerView();
        // Fixes the ranges on which the case rows rest: 1916 to 2015 is 100 years, so 99 is the
        // last row.
        ASSERT_EQ(picker.numberOfRowsInComponent(0), 100);
        ASSERT_EQ(picker.numberOfRowsInComponent(1), 12);
        // With -1 the column is not turned, so the stored value comes from the default row.
        if (c.yearRow >= 0) { ASSERT_TRUE(uitest::spinPicker(picker, c.yearRow, 0)); }
        if (c.monthRow >= 0) { ASSERT_TRUE(uitest::spinPicker(picker, c.monthRow, 1)); }
        uitest::tap(*step->nextButton());
        advance(1);
        EXPECT_EQ(record->userBirthdayYearAndMonth, c.stored);
        auto* next = dynamic_cast<RegisterHeightAndWeightViewController*>(topOfStack());
        ASSERT_TRUE(next);
        // The next step must get the same object, not a copy, because the later steps go on
        // filling it.
        EXPECT_EQ(next->mUser, record);
    }
}

TEST_F(PickerStepTest, HeightAndWeightStoreWholeNumbers) {
    struct Case {
        const char* what;
        int heightRow, weightRow;
        std::int64_t height, weight;
    };
    // Each row is one unit, from 150 for height and 35 for weight, so row 60 is 210 and row 75 is
    // 110. The defaults 175 and 70 are rows 25 and 35.
    const Case cases[] = {
        {"untouched", -1, -1, 175, 70},
        {"the first rows", 0, 0, 150, 35},
        {"the last rows", 60, 75, 210, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = phoneRecord();
        auto step = std::make_shared<RegisterHeightAndWeightViewController>();
        step->mUser = record;
        // Just one of the two flags is set, so the checks below would notice if they were swapped
        // or merged on the way.
        step->isQQRegister = true;
        show(step);
        auto& picker = *step->pickerView();
        ASSERT_EQ(picker.numberOfRowsInComponent(0), 61);
        ASSERT_EQ(picker.numberOfRowsInComponent(1), 76);
        if (c.heightRow >= 0) { ASSERT_TRUE(uitest::spinPicker(picker, c.heightRow, 0)); }
        if (c.weightRow >= 0) { ASSERT_TRUE(uitest::spinPicker(picker, c.weightRow, 1)); }
        uitest::tap(*step->nextButton());
        advance(1);
        EXPECT_EQ(record->userHeight, c.height);
        EXPECT_EQ(record->userWeight, c.weight);
        auto* next = dynamic_cast<RegisterLocationViewController*>(topOfStack());
        ASSERT_TRUE(next);
        EXPECT_EQ(next->mUser, record);
        EXPECT_TRUE(next->isQQRegister);
        EXPECT_FALSE(next->isWechatRegister);
    }
}

TEST_F(PickerStepTest, RowsAreReusedLabelsAndEachPressPushesANewStep) {
    auto record = phoneRecord();
    auto step = std::make_shared<RegisterBirthdayViewController>();
    step->mUser = record;
    show(step);
    EXPECT_EQ(step->title(), "");
    EXPECT_TRUE(uitest::find(*step->view(), "生日"));
    EXPECT_TRUE(uitest::find(*step->view(), "活力四射，还是精干老辣？"));
    auto& picker = *step->pickerView();
    EXPECT_TRUE(picker.showsSelectionIndicator());
    EXPECT_DOUBLE_EQ(picker.rowHeightForComponent(0), 60);
    auto* year = dynamic_cast<ui::Label*>(picker.viewForRow(69, 0));
    ASSERT_TRUE(year);
    EXPECT_EQ(year->text(), "1985年");
    EXPECT_EQ(year->font().pointSize(), 30);
    EXPECT_EQ(year->textAlignment(), ui::TextAlignment::Center);
    // A label made by hand plays the part of a row view the picker no longer needs. Row 3 counts
    // from zero, hence the fourth month.
    auto offered = ui::make<ui::Label>();
    EXPECT_EQ(step->viewForRow(picker, 3, 1, offered), offered) << "an offered row view is reused";
    EXPECT_EQ(offered->text(), "4月");

    uitest::tap(*step->nextButton());
    advance(1);
    // Holding the popped screen keeps its address from being used again, so the comparison of
    // addresses below is reliable.
    auto first = stack->viewControllers().back();
    stack->popViewController(false);
    drain();
    // The first press stored 1985-1-01 from the defaults; turning to October makes the second
    // write visible.
    ASSERT_TRUE(uitest::spinPicker(picker, 9, 1));
    uitest::tap(*step->nextButton());
    advance(1);
    EXPECT_NE(topOfStack(), first.get());
    EXPECT_EQ(record->userBirthdayYearAndMonth, "1985-10-01") << "written again";
    // Height and weight is on top at this moment, so its picture is taken first; after the pop the
    // same stack shows the birth month.
    EXPECT_TRUE(widget::writeShot(stack->view(), "register-step6-height-weight"));
    stack->popViewController(false);
    drain();
    EXPECT_TRUE(widget::writeShot(stack->view(), "register-step5-birth-month"));
}

}  // namespace
