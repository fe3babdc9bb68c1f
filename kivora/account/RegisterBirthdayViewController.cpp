/*
 * Offers year and month columns through the base step's constructor and, on next, joins the two
 * chosen texts into the birthday on the user record before pushing the height-and-weight step.
 */
#include "kivora/account/RegisterBirthdayViewController.h"

#include "kivora/account/RegisterHeightAndWeightViewController.h"
#include "kivora/model/ModelUser.h"

RegisterBirthdayViewController::RegisterBirthdayViewController()
    : RegisterPickerStepViewController(
          {kHeading, kLine, kRowFontSize,
           {Column{numberTexts(kFirstYear, kLastYear), "年", kDefaultYearRow}, Column{numberTexts(1, 12), "月", 0}}}) {}

std::string RegisterBirthdayViewController::yearAndMonth(const std::string& year, const std::string& month) {
    return year + "-" + month + "-01";
}

void RegisterBirthdayViewController::next() {
    mUser->userBirthdayYearAndMonth = yearAndMonth(chosenText(0), chosenText(1));
    pushNext(std::make_shared<RegisterHeightAndWeightViewController>());
}
