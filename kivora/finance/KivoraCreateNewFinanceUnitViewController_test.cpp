/*
 * Checks what the finance form shows and holds while it is being filled in, before anything is
 * confirmed. The chosen category decides the type code, the amount's title and whether the member
 * table is on screen, and the mode decides which categories there are. In the mode that adds to a
 * fee item, the form is built from the loaded item instead, with category and date fixed. Each
 * test opens a form, works its controls, and compares labels, lists, totals in cents and frames.
 */
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"

#include "base/DateFormatter.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/finance/FinanceFormTesting.h"
#include "kivora/match/KivoraDateChooseViewController.h"

using nlohmann::json;
using namespace finance_test;

class FinanceFormPanelTest : public FinanceFormTest {
protected:
    // The clock set by setNow is shared by the whole process, so a date pinned by one test would
    // carry over into the next if it were not given back here.
    void TearDown() override {
        base::setNow(std::nullopt);
        FinanceFormTest::TearDown();
    }
};

TEST_F(FinanceFormPanelTest, TheFeeCategoryShowsTheMemberTableAndBringsItBackWhole) {
    auto form = open(Form::Mode::NewIncome);
    EXPECT_EQ(form->title(), "收入");
    EXPECT_EQ(form->amountTitleLabel()->text(), "人均金额") << "before any category";
    EXPECT_EQ(form->categoryLabel()->text(), ">");
    EXPECT_EQ(form->memberTable(), nullptr) << "made on first use";
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"收入"});

    choose(*form, "赞助");
    EXPECT_EQ(form->choosedType(), "2");
    EXPECT_EQ(form->amountTitleLabel()->text(), "金额");
    // A category without people does not create the table; the first choice of 队费 does.
    EXPECT_EQ(form->memberTable(), nullptr);

    choose(*form, "队费");
    EXPECT_EQ(form->choosedType(), "0");
    EXPECT_EQ(form->amountTitleLabel()->text(), "人均金额");
    ASSERT_TRUE(form->memberTableShown());
    typeInto(*form->amountField(), "50");
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1});
    const auto table = form->memberTable()->frame();
    // The table hangs 7 points below the form panel. Its height is 310 plus 50 for each person, so
    // two people give 410.
    EXPECT_EQ(table.origin.y, form->formPanel()->frame().origin.y + form->formPanel()->frame().size.height + 7);
    EXPECT_EQ(table.size.height, 310 + 50 * 2);

    choose(*form, "其他");
    EXPECT_EQ(form->choosedType(), "100");
    EXPECT_FALSE(form->memberTableShown());
    // Going to another category only hides the table. On return the people, the total and the
    // frame must equal those recorded before.
    choose(*form, "队费");
    ASSERT_TRUE(form->memberTableShown());
    EXPECT_EQ(names(form->unpayedMemberList()), (std::vector<std::string>{"王磊", "刘洋"}));
    // Two people at 50 each: 2 x 5000 cents, shown on the label as ￥100.0.
    EXPECT_EQ(form->totalUnPayedFeeCents(), 10000);
    EXPECT_EQ(form->memberTable()->frame(), table);
    EXPECT_EQ(label(*form->memberTable(), "未收款"), "未收款：￥100.0");

    const auto ids = eventIds();
    // Four category choices were made: 赞助, 队费, 其他 and 队费 again.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "1054"), 4);
}

TEST_F(FinanceFormPanelTest, TheChoosersOptionsAndCodesFollowTheMode) {
    struct Case {
        Form::Mode mode;
        const char* option;
        const char* code;
    };
    const Case cases[] = {
        {Form::Mode::NewIncome, "奖金", "4"},   {Form::Mode::NewIncome, "其他", "100"},
        {Form::Mode::NewExpense, "订场", "1"},  {Form::Mode::NewExpense, "采购", "3"},
        {Form::Mode::NewExpense, "聚餐", "5"},  {Form::Mode::NewExpense, "其他", "101"},
    };
    for (const auto& c : cases) {
        auto form = open(c.mode);
        choose(*form, c.option);
        EXPECT_EQ(form->choosedType(), c.code) << c.option;
        EXPECT_EQ(form->categoryLabel()->text(), c.option);
        EXPECT_FALSE(form->memberTableShown());
        // Calls the chooser's callback with a tag that belongs to no option. The code chosen
        // before must be cleared, not kept, or the form would go on with a stale type.
        form->catagoryChoosed(1004);
        EXPECT_EQ(form->choosedType(), "") << "a tag outside the options";
        nav->popViewController(false);
        drain();
    }
    auto expense = open(Form::Mode::NewExpense);
    EXPECT_EQ(expense->amountTitleLabel()->text(), "金额");
}

TEST_F(FinanceFormPanelTest, ATapBesideTheOptionsClosesTheChooserUnchanged) {
    auto form = open(Form::Mode::NewExpense);
    choose(*form, "聚餐");
    uitest::tap(*form->categoryLabel());
    advance(0.3);
    ASSERT_NE(form->categoryChooser(), nullptr);
    // Held weakly: the form lets the chooser go once it closes.
    const std::weak_ptr<ui::View> chooser = std::static_pointer_cast<ui::View>(form->categoryChooser()->shared_from_this());
    const double height = chooser.lock()->frame().size.height;
    // The point lies 20 in from the left and 20 up from the bottom of the chooser, beside its
    // options.
    EXPECT_NE(uitest::tapAt(*chooser.lock(), {20, height - 20}), nullptr);
    advance(0.3);
    EXPECT_EQ(form->categoryChooser(), nullptr);
    // The chooser may already have been destroyed, which is fine; if something still holds it, it
    // must at least be off the screen.
    if (const auto old = chooser.lock()) {
        EXPECT_EQ(old->superview(), nullptr);
    }
    EXPECT_EQ(form->choosedType(), "5");
    EXPECT_EQ(form->categoryLabel()->text(), "聚餐");
}

TEST_F(FinanceFormPanelTest, TheDateIsTodayUntilAPickThenThePickUnpadded) {
    // Pinned before the form opens, so the default date is known.
    base::setNow(base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse("2016-03-05 20:15:00"));
    auto form = open(Form::Mode::NewIncome);
    EXPECT_EQ(form->choosedDate(), "2016-03-05");
    EXPECT_EQ(form->dateLabel()->text(), "2016-03-05");

    uitest::tap(*form->dateRow());
    advance(1);
    ASSERT_NE(dynamic_cast<KivoraDateChooseViewController*>(nav->topViewController()), nullptr);
    auto& center = base::NotificationCenter::defaultCenter();
    // The form listens only while a pick is pending: one observer with the date screen open, none
    // after the pick has arrived.
    EXPECT_EQ(center.observerCount(kivora::notification::kFinanceUnitDataChoosed), 1u);
    // The pick comes with a time. The form keeps the part before the space, so "2016-3-7 9:00"
    // becomes "2016-3-7", with no zeros added.
    center.post(kivora::notification::kFinanceUnitDataChoosed,
                base::Dictionary{{kivora::notification::kChoosedDateKey, base::Value(std::string("2016-3-7 9:00"))}});
    EXPECT_EQ(form->choosedDate(), "2016-3-7");
    EXPECT_EQ(form->dateLabel()->text(), "2016-3-7");
    EXPECT_EQ(center.observerCount(kivora::notification::kFinanceUnitDataChoosed), 0u) << "observing stopped";
}

TEST_F(FinanceFormPanelTest, AmountsStartOverWhenEditedAndAnEmptiedAmountIsZero) {
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "队费");
    typeInto(*form->descriptionField(), "五月");
    uitest::focus(*form->descriptionField());
    EXPECT_EQ(form->descriptionField()->text(), "五月") << "the description is edited in place";
    uitest::endEditing(*form->descriptionField());
    typeInto(*form->amountField(), "40");
    addMembers(*form, Form::kAddPaidMemberTag, {0});
    EXPECT_EQ(form->totalPayedFeeCents(), 4000);

    // Focusing the amount empties it, unlike the description above. Ending the edit with nothing
    // typed stores "0", but that zero is not passed on to the people already added, who stay at
    // 40.
    uitest::focus(*form->amountField());
    EXPECT_EQ(form->amountField()->text(), "");
    uitest::endEditing(*form->amountField());
    EXPECT_EQ(form->choosedAmount(), "0");
    EXPECT_EQ(form->payedMemberList()[0]->amount, "40") << "rows and totals stay";
    EXPECT_EQ(form->totalPayedFeeCents(), 4000);
    EXPECT_EQ(form->choosedDescription(), "五月");
}

TEST_F(FinanceFormPanelTest, AddingToAFeeItemShowsTheItemsTotalAndKeepsItsPeopleOutOfThePool) {
    // State 0 is paid and 1 is unpaid: 100 + 100 gives ￥200.0 paid, 3 x 50 gives ￥150.0 unpaid,
    // and the title shows the sum, ￥350.0. The entry that is not an object is passed over without
    // spoiling the rest.
    route("GET", fund(kItem),
          itemReply(json::array({person(1001, "王磊", 0, "100"), person(1004, "孙杰", 0, "100"),
                                 person(1002, "刘洋", 1, "50"), person(1005, "周明", 1, "50"), person(0, "外援", 1, "50"),
                                 "not a person"})));
    auto form = open(Form::Mode::AddToFeeItem);
    EXPECT_EQ(form->title(), "￥350.0");
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{"增加未收款人"});
    EXPECT_EQ(form->categoryLabel()->text(), "队费");
    EXPECT_EQ(form->amountField()->text(), "50");
    EXPECT_EQ(form->descriptionField()->text(), "五月队费");
    EXPECT_EQ(form->choosedDate(), "2016-05-28");
    EXPECT_EQ(form->choosedType(), "0");
    // The team's pool is 王磊, 刘洋 and 赵强. The first two are already in the item, one paid and one
    // unpaid, which leaves 赵强.
    EXPECT_EQ(names(form->allMemberList()), std::vector<std::string>{"赵强"});
    EXPECT_TRUE(form->payedMemberList().empty() && form->unpayedMemberList().empty()) << "the lists hold new people";
    EXPECT_TRUE(form->memberTableShown());
    EXPECT_EQ(label(*form->memberTable(), "已收款"), "已收款：￥200.0");
    EXPECT_EQ(label(*form->memberTable(), "未收款"), "未收款：￥150.0");

    // Category and date belong to the existing item, so tapping them must open neither the chooser
    // nor the date screen.
    uitest::tap(*form->categoryLabel());
    uitest::tap(*form->dateRow());
    advance(1);
    EXPECT_EQ(form->categoryChooser(), nullptr);
    EXPECT_EQ(nav->topViewController(), form.get());
}

TEST_F(FinanceFormPanelTest, AFailedItemLoadLeavesOnlyTheTitleAndTheBackArrow) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        const char* toast;
    };
    // A refusal shows a fixed text, not the server's msg. For the other two failures the toast is
    // left unchecked.
    const Case cases[] = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"没有这个项目"})"), "服务器忙，稍后再试试^^"},
        {"not JSON", uitest::Reply::json("<html>"), nullptr},
        {"dropped", uitest::Reply::dropped(), nullptr},
    };
    for (const auto& c : cases) {
        server().route("GET", fund(kItem), c.reply);
        auto form = open(Form::Mode::AddToFeeItem);
        EXPECT_EQ(form->title(), "增加未收款人") << c.what;
        EXPECT_EQ(form->formPanel(), nullptr) << c.what;
        EXPECT_EQ(form->confirmButton(), nullptr) << c.what;
        EXPECT_EQ(form->memberTable(), nullptr) << c.what;
        if (c.toast) {
            EXPECT_TRUE(toastShows(c.toast)) << c.what;
        }
        // Without a loaded item nobody is taken out of the pool, so the three team members are
        // still in it.
        EXPECT_EQ(form->allMemberList().size(), 3u);
        nav->popViewController(false);
        drain();
    }
}

TEST_F(FinanceFormPanelTest, Pictures) {
    // The form prints today's date, so the clock is pinned to keep the picture the same from run
    // to run.
    base::setNow(base::DateFormatter("yyyy-MM-dd HH:mm:ss").parse("2016-05-28 09:00:00"));
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "队费");
    typeInto(*form->amountField(), "50");
    addMembers(*form, Form::kAddPaidMemberTag, {0});
    addStranger(*form, Form::kAddPaidStrangerTag, "外援小张");
    // 王磊 has just left the pool, so rows 0 and 1 are now 刘洋 and 赵强, and the pool ends up empty.
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1});
    addStranger(*form, Form::kAddUnpaidStrangerTag, "外援小李");
    // Working the fields and the table can leave the form scrolled, so the picture is taken from
    // the top after a pause for things to settle.
    uitest::ListDriver::scrollTo(*form->scrollView(), {0, 0});
    advance(3);
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_item_form_fee"));

    auto expense = open(Form::Mode::NewExpense);
    uitest::tap(*expense->categoryLabel());
    // Waits for the chooser to open, so that it is in the picture.
    advance(0.3);
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_item_form_expense_chooser"));
}
