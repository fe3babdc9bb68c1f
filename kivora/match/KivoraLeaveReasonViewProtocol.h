#pragma once
// What the leave-reason pop-up tells its owner; the owner closes and removes it.
#include <string>

class KivoraLeaveReasonViewProtocol {
public:
    virtual ~KivoraLeaveReasonViewProtocol() = default;
    virtual void leaveReasonCloseAreaClicked() {}
    virtual void resonChoosed(const std::string& /*reason*/) {}
};
