#pragma once
// What the member chooser tells its owner, the finance item form.
#include <memory>
#include <string>
#include <vector>

class KivoraFeeListMember;

class KivoraAllMemberChoosePopViewDelegate {
public:
    using Members = std::vector<std::shared_ptr<KivoraFeeListMember>>;

    virtual ~KivoraAllMemberChoosePopViewDelegate() = default;
    // The dimmed area on every face, "返回" and "取消" of the name face.
    virtual void disMissAllMemberPopView() {}
    // "添加": the ticked members in the order ticked, possibly none.
    virtual void memberSelectedWithMemberArray(const Members& /*members*/) {}
    // "确定" with a name typed, as typed.
    virtual void addStrangerClickedWithStrangerName(const std::string& /*name*/) {}
    // "去收款": the members who share the expense, at least one.
    virtual void devidenUnitMemberSelected(const Members& /*members*/) {}
    // "取消" of the share face: leave the form.
    virtual void disMissAndQuitViewController() {}
};
