#pragma once
// What the fee item chooser tells its owner; every callback has an empty default.
#include <cstdint>

class KivoraFinanceCreateIncomeViewProtocol {
public:
    virtual ~KivoraFinanceCreateIncomeViewProtocol() = default;
    // An existing fee item was picked.
    virtual void currentFinanceUnitClickedWithFundId(std::int64_t /*fundId*/) {}
    // "新建项目".
    virtual void createNewIncomUnitClicked() {}
    // The dimmed area or the close mark.
    virtual void dismissAreaClicked() {}
};
