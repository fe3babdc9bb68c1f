#pragma once
// What the payment reminder tells its owner.
class KivoraFinanceAlertProtocol {
public:
    virtual ~KivoraFinanceAlertProtocol() = default;
    // Cancel, the dimmed area, or a while after a reminder went out.
    virtual void financeAlertViewDismiss() {}
};
