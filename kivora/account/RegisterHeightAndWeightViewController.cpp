/*
 * Offers height and weight columns through the base step's constructor and, on next, turns the two
 * chosen texts back into integers on the user record before pushing the location step, so the
 * units stay out of the stored values.
 */
#include "kivora/account/RegisterHeightAndWeightViewController.h"

#include "base/Value.h"
#include "kivora/account/RegisterLocationViewController.h"
#include "kivora/model/ModelUser.h"

RegisterHeightAndWeightViewController::RegisterHeightAndWeightViewController()
    : RegisterPickerStepViewController({kHeading, kLine, kRowFontSize,
                                        {Column{numberTexts(kLowestHeight, kHighestHeight), "cm", kDefaultHeightRow},
                                         Column{numberTexts(kLowestWeight, kHighestWeight), "kg", kDefaultWeightRow}}}) {}

void RegisterHeightAndWeightViewController::next() {
    mUser->userHeight = base::integerValueOfText(chosenText(0));
    mUser->userWeight = base::integerValueOfText(chosenText(1));
    pushNext(std::make_shared<RegisterLocationViewController>());
}
