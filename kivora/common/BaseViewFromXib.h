#pragma once
// Base of the views laid out in interface files drawn for a 320-point-wide screen; owners rescale
// them by screen width / 320. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "base/WallClock.h"
#include "ui/InterfaceFiles.h"
#include "ui/View.h"

class BaseViewFromXib : public ui::View {
public:
    using ui::View::View;

    // The named interface file's first top-level object, when it is a T.
    template <class T = ui::View>
    static std::shared_ptr<T> viewFromXibName(const std::string& name) {
        return ui::InterfaceFiles::loadFirst<T>(name);
    }

    // Multiplies each view's frame by `scale`; a view that is exactly a plain label (not a
    // subclass) also gets the system font at its old size × `scale`.
    static void autoLayoutWith(const std::vector<std::shared_ptr<ui::View>>& views, double scale);
    // Clips each view and rounds it to half its frame width.
    static void setcornerRadius(const std::vector<std::shared_ptr<ui::View>>& views);
    // Whole years from `dateOfBirth` to `now` in the device calendar, as text; "未知" without a date.
    static std::string ageWithDateOfBirth(std::optional<base::Date> dateOfBirth,
                                          base::Date now = base::now());
};
