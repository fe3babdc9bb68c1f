/*
 * Fills in the finance form as a user would, confirms it, and checks both the request that leaves
 * and what the screen does once the reply is in. The tests share one path: open a form in some
 * mode, choose a category, type amounts or add people, confirm, wait for the POST and read it
 * back. Plain items travel as form fields, while fee items travel as query fields with their
 * people as a JSON array in the body. Leaving the screen is delayed, so the tests move time on
 * with advance() before they look at the navigation stack.
 */
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"

#include "kivora/common/WidgetShots.h"
#include "kivora/finance/FinanceFormTesting.h"

using nlohmann::json;
using namespace finance_test;

namespace {

// Status 1 is taken as accepted; the refusals below answer with -1. SetUp routes this reply for
// each test, and a later route on the same path replaces it.
constexpr const char* kOk = R"({"status": 1, "msg": ""})";

}  // namespace

class FinanceFormSubmitTest : public FinanceFormTest {
protected:
    void SetUp() override {
        FinanceFormTest::SetUp();
        route("POST", funds(), kOk);
    }
    // Yields null when nothing was posted and a discarded value when the body is not JSON, because
    // parsing runs with exceptions off. Neither is an array, so a bad body fails the caller's
    // check instead of throwing.
    json sentPeople(const std::string& path) {
        auto r = last("POST", path);
        return r ? json::parse(r->body, nullptr, false) : json();
    }
    // Values are compared as dumped JSON, which keeps the type visible: the string "50" comes out
    // with its quotes and the number 0 without. A person lacking the key gives "-", so the
    // positions still match the people.
    static std::vector<std::string> field(const json& people, const char* key) {
        std::vector<std::string> out;
        for (const auto& p : people) out.push_back(p.contains(key) ? p[key].dump() : "-");
        return out;
    }
    // An expense of `amount` confirmed and answered "去收款".
    std::shared_ptr<Form> expenseToCollect(const std::string& amount) {
        auto form = open(Form::Mode::NewExpense);
        choose(*form, "聚餐");
        typeInto(*form->amountField(), amount);
        confirm(*form);
        waitForCall(*form, "POST", funds());
        EXPECT_EQ(uitest::visibleAlertTitle(), "支出创建成功");
        EXPECT_EQ(uitest::visibleAlertMessage(), "是否去生成收款？");
        EXPECT_TRUE(uitest::pressAlertButton("去收款"));
        // Gives the share pop-up time to come up, as callers use memberPopUp() straight after.
        advance(0.5);
        return form;
    }
};

TEST_F(FinanceFormSubmitTest, FormItemsGoAsAFormWithTheCategoryForAnEmptyDescription) {
    struct Case {
        Form::Mode mode;
        const char* option;
        const char* amount;  // nullptr: untouched
        const char* type;
        const char* sentAmount;
    };
    // An expense gets a minus sign in front of its amount text, so 45.5 goes as -45.5 and the
    // untouched 0 as -0. Income goes unsigned. The option 其他 has the code 101 here as an expense
    // but 100 as an income.
    const Case cases[] = {
        {Form::Mode::NewIncome, "赞助", "300", "2", "300"},
        {Form::Mode::NewExpense, "订场", nullptr, "1", "-0"},
        {Form::Mode::NewExpense, "其他", "45.5", "101", "-45.5"},
    };
    // The request log runs on across the cases, so each wait is for the running total: 1, 2, then
    // 3.
    std::size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        auto form = open(c.mode);
        choose(*form, c.option);
        if (c.amount) typeInto(*form->amountField(), c.amount);
        confirm(*form);
        waitForCall(*form, "POST", funds(), ++n);
        const auto r = last("POST", funds());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->formValue("type"), c.type);
        EXPECT_EQ(r->formValue("amount"), c.sentAmount);
        // With no description typed, the category's name is sent in its place; only the request
        // changes, as the two checks on the empty field show.
        EXPECT_EQ(r->formValue("description"), c.option);
        EXPECT_EQ(r->formValue("date"), form->choosedDate());
        EXPECT_EQ(form->choosedDescription(), "") << "the field keeps what was typed";
        EXPECT_EQ(form->descriptionField()->text(), "");
        // The result is not asserted, so a case in which this button is not up passes as well.
        uitest::pressAlertButton("否");
        nav->popToRootViewController(false);
        // Two seconds outlast the form's delayed pop, so none is still pending when the next case
        // opens its form.
        advance(2);
    }
}

TEST_F(FinanceFormSubmitTest, ADescriptionWithFormCharactersTravelsAsOneValue) {
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "其他");
    typeInto(*form->descriptionField(), "A&B=C+D 😀");
    confirm(*form);
    waitForCall(*form, "POST", funds());
    const auto r = last("POST", funds());
    ASSERT_TRUE(r);
    // Sent unescaped, the text would break at the ampersand into description=A and a second field
    // B, and the plus would be read as a space.
    for (const auto& [key, value] : r->form) EXPECT_TRUE(key != "B" && key != "C") << key << " split off";
    EXPECT_EQ(r->formValue("description"), "A&B=C+D 😀");
    EXPECT_EQ(r->formValue("type"), "100");
}

TEST_F(FinanceFormSubmitTest, AFeeItemSendsItsPeopleMembersFirstEachWithItsOwnAmount) {
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "队费");
    typeInto(*form->amountField(), "50");
    typeInto(*form->descriptionField(), "A&B=C+D 😀");
    addStranger(*form, Form::kAddUnpaidStrangerTag, "外援&小=李+");
    addMembers(*form, Form::kAddUnpaidMemberTag, {0});
    addStranger(*form, Form::kAddPaidStrangerTag, "外援小张");
    // Adding a member takes them out of the pool. The pool starts as 王磊, 刘洋, 赵强; row 0 went to the
    // unpaid list just above, so row 1 is now 赵强.
    addMembers(*form, Form::kAddPaidMemberTag, {1});
    // Overrides the common 50 for one person only: 赵强 is sent with 80 and the other three keep 50.
    typeInto(*row(*form, 0, 0)->amountTextFeild(), "80");
    confirm(*form);
    waitForCall(*form, "POST", funds());
    const auto r = last("POST", funds());
    ASSERT_TRUE(r);
    // The body is taken up by the people, so the item's own fields are in the query.
    EXPECT_EQ(r->queryValue("type"), "0");
    EXPECT_EQ(r->queryValue("amount"), "50");
    EXPECT_EQ(r->queryValue("description"), "A&B=C+D 😀");
    const json people = sentPeople(funds());
    ASSERT_TRUE(people.is_array());
    // Both members come before both non-members, whatever order they were added in, and within
    // each pair the paid one (state 0) precedes the unpaid one (state 1).
    EXPECT_EQ(field(people, "name"),
              (std::vector<std::string>{R"("赵强")", R"("王磊")", R"("外援小张")", R"("外援&小=李+")"}));
    EXPECT_EQ(field(people, "state"), (std::vector<std::string>{"0", "1", "0", "1"}));
    EXPECT_EQ(field(people, "amount"), (std::vector<std::string>{R"("80")", R"("50")", R"("50")", R"("50")"}));
    EXPECT_TRUE(toastShows("创建成功"));
    // 1.0 s is still short of the 1.5 s delay and 1.6 s is past it, which pins the pop from both
    // sides.
    advance(1.0);
    EXPECT_EQ(nav->topViewController(), form.get());
    advance(0.6);
    EXPECT_NE(nav->topViewController(), form.get()) << "popped 1.5 s after";
}

TEST_F(FinanceFormSubmitTest, AFeeItemOfNonMembersOnlyAndAnAddWithNobodyStillGo) {
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "队费");
    addStranger(*form, Form::kAddUnpaidStrangerTag, "外援小李");
    confirm(*form);
    waitForCall(*form, "POST", funds());
    const json people = sentPeople(funds());
    ASSERT_EQ(people.size(), 1u);
    // A non-member has no account, so the id sent is 0.
    EXPECT_EQ(people[0]["userId"], 0);
    EXPECT_EQ(people[0]["amount"], "0") << "nothing refuses a zero";

    // Must be routed before the form opens, since in this mode the form loads the item and takes
    // its amount, description and date from it.
    route("GET", fund(kItem), itemReply(json::array({person(1004, "孙杰", 0, "100")})));
    route("POST", fund(kItem) + "/fees", kOk);
    auto add = open(Form::Mode::AddToFeeItem);
    confirm(*add);
    waitForCall(*add, "POST", fund(kItem) + "/fees");
    const auto r = last("POST", fund(kItem) + "/fees");
    ASSERT_TRUE(r);
    // With nobody added, an empty array still goes out. A new fee item without people is stopped
    // before sending instead.
    EXPECT_EQ(json::parse(r->body), json::array());
    EXPECT_EQ(r->queryValue("amount"), "50");
    EXPECT_EQ(r->queryValue("description"), "五月队费");
    EXPECT_EQ(r->queryValue("date"), "2016-05-28");
    EXPECT_TRUE(toastShows("操作成功"));
    advance(1.6);
    EXPECT_NE(nav->topViewController(), add.get());
}

// The category is checked before the people, so an untouched form complains about the category
// only.
TEST_F(FinanceFormSubmitTest, TheChecksStopBeforeAnythingIsSent) {
    auto form = open(Form::Mode::NewIncome);
    confirm(*form);
    EXPECT_TRUE(toastShows("需要选择类别哦！"));
    // Lets the first toast go, so the next one is read by itself.
    advance(3);
    choose(*form, "队费");
    confirm(*form);
    EXPECT_TRUE(toastShows("需要添加队员哦！"));
    advance(3);
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(FinanceFormSubmitTest, ARefusalKeepsTheFormAsTyped) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        const char* text;  // nullptr: the request layer's own text
    };
    const Case cases[] = {
        {"refused", uitest::Reply::json(R"({"status": -1, "msg": "余额不足"})"), "余额不足"},
        {"not JSON", uitest::Reply::json("<html>"), "服务器忙,请稍后再试"},
        {"dropped", uitest::Reply::dropped(), nullptr},
    };
    // One form serves the three failures in turn, so each later confirm also shows that the
    // failure before it left the form usable.
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "队费");
    typeInto(*form->amountField(), "50");
    addMembers(*form, Form::kAddUnpaidMemberTag, {0, 1});
    std::size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().route("POST", funds(), c.reply);
        confirm(*form);
        waitForCall(*form, "POST", funds(), ++n);
        // A dropped connection has no fixed wording here; the checks below only ask that its text
        // is not empty, is not "0" and is what the toast shows.
        if (c.text) {
            EXPECT_EQ(form->serverResult(), c.text);
        }
        EXPECT_NE(form->serverResult(), "0");
        EXPECT_FALSE(form->serverResult().empty());
        EXPECT_TRUE(toastShows(form->serverResult()));
        advance(3);
        EXPECT_EQ(nav->topViewController(), form.get());
        EXPECT_EQ(form->unpayedMemberList().size(), 2u);
        EXPECT_EQ(form->choosedAmount(), "50");
        // Two unpaid members at 50 each make 2 x 5000 cents.
        EXPECT_EQ(form->totalUnPayedFeeCents(), 10000);
    }
}

TEST_F(FinanceFormSubmitTest, AnExpenseSharedByThreeBecomesAFeeItemAtTheirShare) {
    auto form = expenseToCollect("100");
    ASSERT_NE(form->memberPopUp(), nullptr);
    auto& share = popUp(*form);
    EXPECT_TRUE(share.isDevidenMemberList());
    for (int r : {0, 1, 2}) uitest::ListDriver::selectRow(*share.memberListTableView(), ui::IndexPath::forRow(r, 0));
    EXPECT_EQ(share.devidenTitleLabel()->text(), "选择分摊球员（3）");
    // 100 / 3 is shown to one decimal as 33.3; the amounts sent at the end are worked out to the
    // cent.
    EXPECT_EQ(share.devidenInfoLabel()->text(), "总额：￥100.0 ／人均：￥33.3");
    advance(1);
    EXPECT_TRUE(widget::writeShot(window->rootViewController()->view(), "finance_item_share_face"));

    route("POST", funds(), R"({"status": -1, "msg": "网络不稳"})");
    tapButton(share.tableBackView(), "去收款");
    // The first POST was the expense itself, the second is this refused share, and the third will
    // be the retry.
    waitForCall(*form, "POST", funds(), 2);
    EXPECT_TRUE(toastShows("网络不稳"));
    advance(3);
    EXPECT_EQ(nav->topViewController(), form.get());

    // Tried again: each member once.
    route("POST", funds(), kOk);
    // The alert has already been answered, so its handler is called directly; index 1 takes the
    // 去收款 way and brings the pop-up up again.
    form->clickedButtonAtIndex(*form->expenseAlert(), 1);
    advance(0.5);
    auto& again = popUp(*form);
    // The same three rows are picked again. Had the picks of the refused try been kept as well,
    // the body would hold six people.
    for (int r : {0, 1, 2}) uitest::ListDriver::selectRow(*again.memberListTableView(), ui::IndexPath::forRow(r, 0));
    tapButton(again.tableBackView(), "去收款");
    waitForCall(*form, "POST", funds(), 3);
    const auto r = last("POST", funds());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->queryValue("type"), "0");
    // The query carries the whole expense, while each person's share is in the body: 10000 cents
    // are 3 x 3333 with 1 over.
    EXPECT_EQ(r->queryValue("amount"), "100");
    EXPECT_EQ(r->queryValue("description"), "聚餐");
    const json people = json::parse(r->body);
    EXPECT_EQ(field(people, "name"), (std::vector<std::string>{R"("王磊")", R"("刘洋")", R"("赵强")"}));
    // The shares make the whole 100: the cent left over goes to the first.
    EXPECT_EQ(field(people, "amount"), (std::vector<std::string>{R"("33.34")", R"("33.33")", R"("33.33")"}));
    EXPECT_EQ(field(people, "state"), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_TRUE(toastShows("创建分摊成功"));
    advance(1.6);
    EXPECT_NE(nav->topViewController(), form.get());
    const auto ids = eventIds();
    // The collect path was taken twice, once for the refused try and once for the retry.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "1086"), 2);
}

TEST_F(FinanceFormSubmitTest, TheExpenseAlertsOtherWaysOut) {
    // "否": back 0.5 s later.
    auto form = open(Form::Mode::NewExpense);
    choose(*form, "聚餐");
    confirm(*form);
    waitForCall(*form, "POST", funds());
    EXPECT_TRUE(uitest::pressAlertButton("否"));
    advance(0.3);
    EXPECT_EQ(nav->topViewController(), form.get());
    advance(0.5);
    EXPECT_NE(nav->topViewController(), form.get());
    const auto ids = eventIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "1087"), ids.end());

    // The share face's quit: back, nothing sent.
    auto quit = expenseToCollect("60");
    tapButton(popUp(*quit).tableBackView(), "取消");
    advance(1);
    EXPECT_NE(nav->topViewController(), quit.get());
    // These two are the expenses of the first form and of this one; quitting the share face added
    // no third.
    EXPECT_EQ(server().requestsTo("POST", funds()).size(), 2u);

    // The dimmed area: the pop-up goes, the form stays.
    auto stay = expenseToCollect("60");
    ASSERT_NE(stay->memberPopUp(), nullptr);
    // Keeps the pop-up alive after the form drops it, so that its superview can still be checked.
    auto shown = stay->memberPopUp();
    uitest::tapAt(*shown, {5, 5});
    advance(1);
    EXPECT_EQ(stay->memberPopUp(), nullptr);
    EXPECT_EQ(shown->superview(), nullptr);
    EXPECT_EQ(nav->topViewController(), stay.get());
}

TEST_F(FinanceFormSubmitTest, APopFallingDueAfterTheUserWentBackLeavesTheScreenBelow) {
    // A screen between the root and the form, so a pop that came too late would visibly take it
    // away.
    auto below = std::make_shared<BaseViewController>();
    uitest::push(*nav, below);
    drain();
    auto form = open(Form::Mode::NewIncome);
    choose(*form, "赞助");
    confirm(*form);
    waitForCall(*form, "POST", funds());
    // The user leaves before the delayed pop is due. The local pointer keeps the form alive, so
    // the late pop has to notice that the form is no longer on top; the form's destruction cannot
    // be what stops it.
    nav->popViewController(false);
    drain();
    ASSERT_EQ(nav->topViewController(), below.get());
    advance(2);
    EXPECT_EQ(nav->topViewController(), below.get());
}
