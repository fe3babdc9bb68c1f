#pragma once
// The height-and-weight registration step: whole centimetres and kilograms on a two-column
// picker, then the position step.
#include "kivora/account/RegisterPickerStepViewController.h"

class RegisterHeightAndWeightViewController : public RegisterPickerStepViewController {
public:
    static constexpr const char* kHeading = "身高体重";
    static constexpr const char* kLine = "高空作战，还是地面进攻？";
    static constexpr int kLowestHeight = 150, kHighestHeight = 210, kDefaultHeightRow = 25;  // 175
    static constexpr int kLowestWeight = 35, kHighestWeight = 110, kDefaultWeightRow = 35;   // 70
    static constexpr double kRowFontSize = 35;

    RegisterHeightAndWeightViewController();

protected:
    void next() override;
};
