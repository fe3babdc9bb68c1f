// Confirming the form: the checks, each mode's call and answer, and the share flow that turns
// a new expense into a fee item collected from chosen members.
#include <charconv>
#include <cstdio>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/finance/KivoraCents.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

using Form = KivoraCreateNewFinanceUnitViewController;

namespace {

// The requests answer with a string: this value means success, and anything else is shown to the
// user as the error message.
constexpr const char* kSuccess = "0";

// Text that does not start with a number, or whose number is too large for an int, leaves the code
// at 0.
int typeCode(const std::string& text) {
    int code = 0;
    std::from_chars(text.data(), text.data() + text.size(), code);
    return code;
}

// Copies the people themselves, not their pointers, so later edits in the form do not reach a
// request already prepared. Null entries are skipped.
std::vector<KivoraFeeListMember> copied(const std::vector<Form::Member>& a, const std::vector<Form::Member>& b) {
    std::vector<KivoraFeeListMember> people;
    people.reserve(a.size() + b.size());
    for (const auto* list : {&a, &b})
        for (const auto& m : *list)
            if (m) people.push_back(*m);
    return people;
}

}  // namespace

void Form::confrimBtnClicked() {
    // What is being typed counts as typed.
    view()->endEditing(true);
    if (choosedType_.empty()) {
        KivoraProgressHud::showProgressPaneWithString(kNeedsCategory, *view());
        return;
    }
    if (choosedAmount_.empty()) choosedAmount_ = "0";
    // Only the request takes the category's text; the field stays as the user left it.
    const std::string description =
        choosedDescription_.empty() && categoryLabel_ ? categoryLabel_->text() : choosedDescription_;
    // Only a new income in the fee category needs people; other categories and modes go through
    // with empty lists.
    if (mode_ == Mode::NewIncome && choosedType_ == kFeeCode && peopleCount() == 0) {
        KivoraProgressHud::showProgressPaneWithString(kNeedsPeople, *view());
        return;
    }
    // Kept for the share flow: devidenUnitMemberSelected sends the same description again for the
    // fee item.
    sentDescription_ = description;

    auto request = requestController_;
    // Shared by the two lambdas: the first writes the answer into it, the second reads it once the
    // request is done. The request lambda uses only these local copies, not the form's fields.
    auto result = std::make_shared<std::string>();
    const Mode mode = mode_;
    const std::int64_t team = teamId_, fund = fundId_;
    const int type = typeCode(choosedType_);
    const std::string amount = choosedAmount_, date = choosedDate_;
    // Lists 0 and 2 are the members, 1 and 3 the strangers. Paid and unpaid people travel together
    // and are told apart by their state.
    auto members = copied(lists_[0], lists_[2]);
    auto strangers = copied(lists_[1], lists_[3]);
    runInOverlay(
        [=] {
            switch (mode) {
            case Mode::NewIncome:
                *result = request->createInComeWithTeamId(team, type, amount, description, date, members, strangers);
                break;
            case Mode::NewExpense:
                *result = request->createOutComeWithTeamId(team, type, amount, description, date);
                break;
            case Mode::AddToFeeItem:
                *result = request->editCurrentFinanceIncomeUnitWithTeamId(team, fund, amount, description, date,
                                                                          members, strangers);
                break;
            }
        },
        [result](Form& s) { s.submitted(*result); });
}

void Form::submitted(const std::string& result) {
    serverResult_ = result;
    if (result != kSuccess) {
        KivoraProgressHud::showProgressPaneWithString(result, *view());
        return;
    }
    // A saved expense does not close the form yet: the alert first asks whether to collect it from
    // members, and clickedButtonAtIndex carries on from there.
    if (mode_ == Mode::NewExpense) {
        alert_ = ui::make<CustomAlertView>(kExpenseAlertTitle, kExpenseAlertMessage, weakAs<ui::AlertViewDelegate>(),
                                           kExpenseAlertNo, std::vector<std::string>{kExpenseAlertCollect});
        alert_->show();
        return;
    }
    KivoraProgressHud::showProgressPaneWithString(mode_ == Mode::NewIncome ? kCreated : kDone, *view());
    popLater(kSuccessDelay);
}

void Form::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    if (&alert != alert_.get()) return;
    // Index 0 is the button that declines, so the form closes after a short delay. The other
    // button opens the member chooser for the split.
    if (buttonIndex == 0) {
        kit::Services::analytics().event(kNoCollectEvent);
        popLater(kNoCollectDelay);
        return;
    }
    kit::Services::analytics().event(kCollectEvent);
    const ui::Size screen = ui::Screen::main().bounds().size;
    openMemberPopUp(MemberPopUp::initOutComeDevidenMemberListWithFrame(
        {0, 0, screen.width, screen.height - 49}, amountValue(choosedAmount_), allMemberList_));
}

void Form::devidenUnitMemberSelected(const Members& chosen) {
    // Copied before dismissing, as in memberSelectedWithMemberArray. An empty choice returns early
    // and leaves the pop-up open.
    const Members members = chosen;
    if (members.empty()) return;
    memberPopUp_.dismiss();
    // In cents, so the shares make the whole expense: the cents left over go to the first people.
    const auto shares = KivoraCents::split(KivoraCents::of(choosedAmount_), members.size());
    // Shares and people are matched by index. An expense of 100 among three is 10000 cents, split
    // into 33.34, 33.33 and 33.33.
    for (std::size_t k = 0; k < members.size(); ++k) {
        members[k]->state = 1;
        members[k]->amount = KivoraCents::text(shares[k]);
    }
    // Exactly this choice: a failed collect tried again must not charge anyone twice.
    lists_[2] = members;

    auto request = requestController_;
    auto result = std::make_shared<std::string>();
    const std::int64_t team = teamId_;
    // The amount sent is the whole expense; the split travels in each person's own amount. The
    // type code passed below is 0, whatever category the expense had.
    const std::string amount = choosedAmount_, description = sentDescription_, date = choosedDate_;
    auto people = copied(lists_[2], {});
    runInOverlay(
        [=] {
            *result = request->createInComeWithTeamId(team, 0, amount, description, date, people, {});
        },
        [result](Form& s) { s.collected(*result); });
}

// On failure only the message appears and the form stays open. Success closes it without asking
// again, unlike submitted after an expense.
void Form::collected(const std::string& result) {
    serverResult_ = result;
    if (result != kSuccess) {
        KivoraProgressHud::showProgressPaneWithString(result, *view());
        return;
    }
    KivoraProgressHud::showProgressPaneWithString(kShared, *view());
    popLater(kSuccessDelay);
}

void Form::disMissAndQuitViewController() {
    std::weak_ptr<Form> weak = weakAs<Form>();
    // The form is popped from the dismissal's callback, not right after the call. It may be gone
    // by then, so it is captured weakly.
    memberPopUp_.dismiss([weak] {
        if (auto s = weak.lock()) s->popNow();
    });
}
