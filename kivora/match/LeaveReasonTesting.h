#pragma once
// Tests of the leave pop-up's owners: a finger on the own-reason field, where the owner put the
// pop-up on the screen.
#include "kivora/match/KivoraLeaveReasonView.h"
#include "testing/UIDriver.h"
#include "ui/TextView.h"

namespace leavetest {

// A tap on the middle of the own-reason field, hit-tested from the top of the pop-up's tree as a
// finger's would be; true when the field then has the focus.
inline bool tapOwnReasonField(KivoraLeaveReasonView& popUp) {
    ui::TextView& field = *popUp.reasonTextView();
    const ui::Rect bounds = field.bounds();
    ui::View& root = *popUp.rootView();
    const ui::Point middle = field.convertPointTo({bounds.width() / 2, bounds.height() / 2}, &root);
    return uitest::tapAt(root, middle) == &field && field.isFirstResponder();
}

}  // namespace leavetest
