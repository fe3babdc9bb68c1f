#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"

#include "kivora/model/KivoraFeeListMember.h"
#include "ui/Make.h"
#include "ui/View.h"

using Form = KivoraCreateNewFinanceUnitViewController;

std::shared_ptr<Form> Form::initCreateNewInComeUnitViewControllerWithTeamId(std::int64_t teamId) {
    return ui::make<Form>(Mode::NewIncome, teamId, 0);
}

std::shared_ptr<Form> Form::initCreateNewOutComeUnitViewControllerWithTeamId(std::int64_t teamId) {
    return ui::make<Form>(Mode::NewExpense, teamId, 0);
}

std::shared_ptr<Form> Form::initEditCurrentInComeUnitViewControllerWithTeamId(std::int64_t teamId,
                                                                             std::int64_t fundId) {
    return ui::make<Form>(Mode::AddToFeeItem, teamId, fundId);
}

Form::KivoraCreateNewFinanceUnitViewController(Mode mode, std::int64_t teamId, std::int64_t fundId)
    : mode_(mode), teamId_(teamId), fundId_(fundId) {}

void Form::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(titleFor(mode_));
}
