#pragma once
// What the member row tells its owner. Every callback has an empty default, so an owner answers
// only those of the controls its rows show; the row calls without asking.
#include <memory>

class KivoraFeeListMember;
class ModelMatchMember;
class ModelTeamPlayer;

class KivoraPlayerListCellDelegate {
public:
    virtual ~KivoraPlayerListCellDelegate() = default;
    // The roster row's option mark.
    virtual void optionClicked(const std::shared_ptr<ModelTeamPlayer>& /*member*/) {}
    // The match-day rows: late, check-in and check-out.
    virtual void chiDaoClickWithMatchMember(const std::shared_ptr<ModelMatchMember>& /*member*/) {}
    virtual void qianDaoClickWithMatchMember(const std::shared_ptr<ModelMatchMember>& /*member*/) {}
    virtual void qianChuClickWithMatchMember(const std::shared_ptr<ModelMatchMember>& /*member*/) {}
    // The finance rows: the fee form's remove mark, the payment row's confirm and delete.
    virtual void deleteMemberFromFinanceDetailTable(const std::shared_ptr<KivoraFeeListMember>& /*member*/) {}
    virtual void confirmMemberPaymentWithMember(const std::shared_ptr<KivoraFeeListMember>& /*member*/) {}
    virtual void deleteMemberFromPaymentTable(const std::shared_ptr<KivoraFeeListMember>& /*member*/) {}
    // A match's other members: sign up, leave, check in on their behalf.
    virtual void signUpForOtherMember(const std::shared_ptr<ModelMatchMember>& /*member*/) {}
    virtual void leaveForOtherMember(const std::shared_ptr<ModelMatchMember>& /*member*/) {}
    virtual void checkInForOtherMember(const std::shared_ptr<ModelMatchMember>& /*member*/) {}
};
