/*
 * Drives the form's member table through simulated typing and taps, then compares the labels, the
 * lists and the totals in cents. Most tests open a new income through feeForm, add people by the
 * tag of an add button and edit either the common amount or single rows. Rows are addressed by
 * section and index, in the order paid members, paid strangers, unpaid members, unpaid strangers.
 * The pool of three members shrinks as people are added, so the order of steps within a test
 * matters.
 */
#include "kivora/finance/KivoraCents.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"

#include "kivora/finance/FinanceFormTesting.h"

using nlohmann::json;
using namespace finance_test;

class FinanceFormMembersTest : public FinanceFormTest {
protected:
    // Picks the fee category before typing the per-head amount, and returns a form that has nobody
    // in its lists yet.
    std::shared_ptr<Form> feeForm(const std::string& perHead) {
        auto form = open(Form::Mode::NewIncome);
        choose(*form, "队费");
        typeInto(*form->amountField(), perHead);
        return form;
    }
    std::string unpaidLabel(Form& form) { return label(*form.memberTable(), "未收款"); }
    std::string paidLabel(Form& form) { return label(*form.memberTable(), "已收款"); }
    // Recomputes both heights from the four lists, so it can be called after any change in the
    // number of people.
    void checkHeights(Form& form) {
        std::size_t n = form.payedMemberList().size() + form.payedStrangerList().size() +
                        form.unpayedMemberList().size() + form.unPayedStrangerList().size();
        const auto table = form.memberTable()->frame();
        // Mirrors the form's base height of 310 and row height of 50; a change to either constant
        // has to be made here too.
        EXPECT_EQ(table.size.height, 310 + 50.0 * n);
        auto& scroll = *form.scrollView();
        EXPECT_EQ(scroll.contentSize().height,
                  std::max(table.origin.y + table.size.height + 5, scroll.frame().size.height + 1));
    }
};

TEST_F(FinanceFormMembersTest, TotalsFollowThePerHeadAmountAndTheRowsEdits) {
    auto form = feeForm("50");
    // The three indexes refer to the pool as it is at this moment: 3 × 50 makes the 150 expected
    // below.
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1, 2});
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥150.0");
    EXPECT_EQ(names(form->unpayedMemberList()), (std::vector<std::string>{"王磊", "刘洋", "赵强"}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(row(*form, 2, r)->amountTextFeild()->text(), "50.0");
        // Unpaid members are section 2 and their tags start at 3000; rowAmountEdited depends on
        // this numbering.
        EXPECT_EQ(row(*form, 2, r)->amountTextFeild()->tag(), 3000 + r);
        EXPECT_EQ(form->unpayedMemberList()[r]->state, 1);
    }
    EXPECT_TRUE(form->allMemberList().empty());
    checkHeights(*form);

    // Only the difference moves the total: 150 − 50 + 80 = 180.
    typeInto(*row(*form, 2, 1)->amountTextFeild(), "80");
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥180.0");
    EXPECT_EQ(form->unpayedMemberList()[1]->amount, "80");

    // A new common amount also replaces the 80 typed into the single row, hence 3 × 70 = 210.
    typeInto(*form->amountField(), "70");
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥210.0");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(row(*form, 2, r)->amountTextFeild()->text(), "70.0");

    // Emptied while editing: kept empty, counted 0, and a redraw does not refill it.
    auto field = row(*form, 2, 0)->amountTextFeild();
    // Gaining focus clears an amount field, so ending the edit at once stores an empty amount and
    // lowers 210 to 140.
    uitest::focus(*field);
    EXPECT_EQ(field->text(), "");
    uitest::endEditing(*field);
    EXPECT_EQ(form->unpayedMemberList()[0]->amount, "");
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥140.0");
    // The redraw runs cellForRow again, which refills only missing or "0" amounts; an empty string
    // has to survive it.
    form->memberTable()->reloadData();
    drain();
    EXPECT_EQ(form->unpayedMemberList()[0]->amount, "");

    // The decimal pad has no letters: typed or pasted, none lands, and the emptied row counts 0.
    auto second = row(*form, 2, 1)->amountTextFeild();
    typeInto(*second, "abc");
    uitest::focus(*second);
    EXPECT_FALSE(uitest::paste(*second, "8元"));
    uitest::endEditing(*second);
    EXPECT_EQ(form->unpayedMemberList()[1]->amount, "");
    // Two of the three rows are now empty, so a single 70 is left.
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥70.0");
}

TEST_F(FinanceFormMembersTest, NonMembersComeByNameAndRemovedMembersGoBackLast) {
    auto form = feeForm("30");
    addStranger(*form, Form::kAddPaidStrangerTag, "外援小张");
    ASSERT_EQ(form->payedStrangerList().size(), 1u);
    const auto& stranger = *form->payedStrangerList()[0];
    // The 0 is what later keeps this person out of the pool when the row is removed.
    EXPECT_EQ(stranger.userId, 0);
    EXPECT_EQ(stranger.state, 0);
    EXPECT_EQ(stranger.name, "外援小张");
    EXPECT_TRUE(stranger.date.has_value());
    EXPECT_EQ(paidLabel(*form), "已收款：￥30.0");
    EXPECT_EQ(row(*form, 1, 0)->amountTextFeild()->text(), "30.0");
    EXPECT_EQ(form->allMemberList().size(), 3u) << "non-members are never in the pool";

    addMembers(*form, Form::kAddPaidMemberTag, {0});
    EXPECT_EQ(paidLabel(*form), "已收款：￥60.0");
    // Only the chosen member has left the pool; the stranger added before did not affect it.
    EXPECT_EQ(names(form->allMemberList()), (std::vector<std::string>{"刘洋", "赵强"}));
    checkHeights(*form);

    // The row's remove mark.
    uitest::tap(*row(*form, 0, 0)->removeArea());
    drain();
    EXPECT_TRUE(form->payedMemberList().empty());
    // The removed member was first in the pool and comes back last.
    EXPECT_EQ(names(form->allMemberList()), (std::vector<std::string>{"刘洋", "赵强", "王磊"}));
    EXPECT_EQ(paidLabel(*form), "已收款：￥30.0");
    uitest::tap(*row(*form, 1, 0)->removeArea());
    drain();
    EXPECT_TRUE(form->payedStrangerList().empty());
    // Removing the stranger lowers the total but must not make the pool grow to four.
    EXPECT_EQ(form->allMemberList().size(), 3u);
    EXPECT_EQ(paidLabel(*form), "已收款：￥0.0");
    checkHeights(*form);

    // The chooser is opened again to show that it offers the pool in its new order.
    tapAdd(*form, Form::kAddUnpaidMemberTag);
    ASSERT_NE(form->memberPopUp(), nullptr);
    EXPECT_EQ(names(popUp(*form).allMemberList()), (std::vector<std::string>{"刘洋", "赵强", "王磊"}));
}

// The item brings one paid person at 100 and one unpaid at 150. Two new unpaid members at 50 raise
// the unpaid total to 150 + 2 × 50 = 250.
TEST_F(FinanceFormMembersTest, TheAddPeopleModeCountsTheItemAndRecomputesFromTheNewPeopleOnly) {
    route("GET", fund(kItem),
          itemReply(json::array({person(1004, "孙杰", 0, "100"), person(1005, "周明", 1, "150")}), "50"));
    auto form = open(Form::Mode::AddToFeeItem, pool({"王磊", "刘洋", "赵强"}));
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1});
    EXPECT_EQ(paidLabel(*form), "已收款：￥100.0");
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥250.0");
    // A new amount recomputes from the lists, which hold only the two added people: 2 × 60 = 120
    // unpaid and nothing paid.
    typeInto(*form->amountField(), "60");
    EXPECT_EQ(paidLabel(*form), "已收款：￥0.0");
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥120.0");
}

// Covers the null checks in cellForRow: the row itself must still appear when its cell has neither
// an amount field nor a remove mark.
TEST_F(FinanceFormMembersTest, AViewerWithoutTheRoleSeesRowsWithoutFieldOrMark) {
    viewer(Role::Member);
    auto form = feeForm("50");
    addMembers(*form, Form::kAddUnpaidMemberTag, {0});
    ASSERT_NE(row(*form, 2, 0), nullptr);
    EXPECT_EQ(row(*form, 2, 0)->amountTextFeild(), nullptr);
    EXPECT_EQ(row(*form, 2, 0)->removeArea(), nullptr);
}

TEST_F(FinanceFormMembersTest, OnlyTheTagsOfTheTableChooseAList) {
    auto form = feeForm("50");
    // Neither number is the tag of an add button, so no pop-up may open.
    form->addTeamMemberClicked(10002);
    form->addStrangerClicked(20002);
    EXPECT_EQ(form->memberPopUp(), nullptr);
    addMembers(*form, Form::kAddUnpaidMemberTag, {0});
    ui::TextField stray;
    // With bases a thousand apart, 5000 lies just past the last section's range, so the edit must
    // reach no row and leave the total at 5000 cents.
    stray.setTag(5000);
    stray.setText("99");
    form->didEndEditing(stray);
    EXPECT_EQ(form->totalUnPayedFeeCents(), 5000);
    EXPECT_EQ(form->unpayedMemberList()[0]->amount, "50");
}

TEST_F(FinanceFormMembersTest, AnAmountTooLargeForAFloatCrashesNothing) {
    // 1e39 fits a double but not a float, while 1e400 fits neither; both are held at the largest
    // float.
    EXPECT_EQ(Form::amountValue(std::string("1e39")), FLT_MAX);
    EXPECT_EQ(Form::amountValue(std::string("1e400")), FLT_MAX);
    EXPECT_EQ(Form::amountValue(std::string("-1e400")), -FLT_MAX);
    // Leading spaces are skipped and reading stops at the first character that is not part of the
    // number.
    EXPECT_EQ(Form::amountValue(std::string(" 12.5元")), 12.5f);
    EXPECT_EQ(Form::amountValue(std::string("元")), 0.0f);
    EXPECT_EQ(Form::amountValue(std::nullopt), 0.0f);

    const std::string huge = "99999999999999999999999999999999999999999";
    auto form = feeForm(huge);
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1, 2});
    typeInto(*form->amountField(), huge);
    // Each person's amount is capped at kLargest before it is multiplied, so the total is exactly
    // three times the cap.
    EXPECT_EQ(form->totalUnPayedFeeCents(), 3 * KivoraCents::kLargest);
    EXPECT_FALSE(unpaidLabel(*form).empty());
    EXPECT_EQ(form->unpayedMemberList()[0]->amount, huge) << "goes out as typed";
}

// Totals are sums of cents: a float would show 3703703.8 for three of 1234567.89, and three shares
// of a hundred make a hundred.
TEST_F(FinanceFormMembersTest, TheTotalsAreTheSumOfTheRowsToTheCent) {
    auto form = feeForm("1234567.89");
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1, 2});
    // 123456789 cents times three is exact. The label shows one decimal, so 3703703.67 appears as
    // 3703703.7.
    EXPECT_EQ(form->totalUnPayedFeeCents(), 370370367);
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥3703703.7");
    const std::vector<std::string> shares{"33.34", "33.33", "33.33"};
    // Each edit swaps one row's old amount for its share; after the third, 3334 + 3333 + 3333
    // makes 10000 cents.
    for (int k = 0; k < 3; ++k) typeInto(*row(*form, 2, k)->amountTextFeild(), shares[static_cast<std::size_t>(k)]);
    EXPECT_EQ(form->totalUnPayedFeeCents(), 10000);
    EXPECT_EQ(unpaidLabel(*form), "未收款：￥100.0");
}
