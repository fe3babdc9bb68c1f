#pragma once
// The app's confirmation dialog: the plain alert, under the app's own name. Create with ui::make.
#include "ui/AlertView.h"

class CustomAlertView : public ui::AlertView {
public:
    using ui::AlertView::AlertView;
};
