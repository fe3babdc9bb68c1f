#pragma once
// The finance item form: a new income, a new expense, or more people on an existing fee item.
// So far only its mode, team, fee item, the pool of people it may add and its title by mode.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"

class KivoraFeeListMember;

class KivoraCreateNewFinanceUnitViewController : public BaseViewController {
public:
    enum class Mode { NewIncome = 0, NewExpense = 1, AddToFeeItem = 2 };
    static constexpr std::array<const char*, 3> kTitles = {"收入", "支出", "增加未收款人"};

    using Member = std::shared_ptr<KivoraFeeListMember>;

    static std::shared_ptr<KivoraCreateNewFinanceUnitViewController> initCreateNewInComeUnitViewControllerWithTeamId(
        std::int64_t teamId);
    static std::shared_ptr<KivoraCreateNewFinanceUnitViewController> initCreateNewOutComeUnitViewControllerWithTeamId(
        std::int64_t teamId);
    static std::shared_ptr<KivoraCreateNewFinanceUnitViewController> initEditCurrentInComeUnitViewControllerWithTeamId(
        std::int64_t teamId, std::int64_t fundId);

    KivoraCreateNewFinanceUnitViewController(Mode mode, std::int64_t teamId, std::int64_t fundId);

    // Entry: the people the form may put on the item. The form works on this list itself.
    void setAllMemberList(std::vector<Member> members) { allMemberList_ = std::move(members); }
    std::vector<Member>& allMemberList() { return allMemberList_; }

    Mode mode() const { return mode_; }
    std::int64_t teamId() const { return teamId_; }
    std::int64_t fundId() const { return fundId_; }
    static const char* titleFor(Mode mode) { return kTitles[static_cast<std::size_t>(mode)]; }

    void viewDidLoad() override;

private:
    Mode mode_;
    std::int64_t teamId_;
    std::int64_t fundId_;
    std::vector<Member> allMemberList_;
};
