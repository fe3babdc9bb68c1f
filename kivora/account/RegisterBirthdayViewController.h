#pragma once
// The birth-month registration step: year and month on a two-column picker, stored with the day
// always the first ("1985-1-01"), then the height-and-weight step.
#include <string>
#include <vector>

#include "kivora/account/RegisterPickerStepViewController.h"

class RegisterBirthdayViewController : public RegisterPickerStepViewController {
public:
    static constexpr const char* kHeading = "生日";
    static constexpr const char* kLine = "活力四射，还是精干老辣？";
    static constexpr int kFirstYear = 1916;
    static constexpr int kLastYear = 2015;
    static constexpr int kDefaultYearRow = 69;  // 1985
    static constexpr double kRowFontSize = 30;

    RegisterBirthdayViewController();

    // "%@-%@-01" of a year and a month text.
    static std::string yearAndMonth(const std::string& year, const std::string& month);

protected:
    void next() override;
};
