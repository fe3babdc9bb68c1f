#pragma once
// A small menu of titled rows that pops up next to a rectangle of a view, over the whole screen
// the view is on. Choosing a row closes the menu and reports the row; a tap anywhere outside the
// menu closes it and reports nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {
class Button;
}

namespace kit {

class PopupMenu : public ui::View {
public:
    using Selection = std::function<void(std::size_t index, const std::string& title)>;

    // `rect` is in `view`'s coordinates. Without titles nothing is shown.
    static std::shared_ptr<PopupMenu> show(ui::View& view, const ui::Rect& rect, std::vector<std::string> titles,
                                           Selection onSelect);

    // Closes without a selection.
    void dismiss();
    bool isShowing() const { return superview() != nullptr; }

    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::shared_ptr<ui::Button>>& itemButtons() const { return buttons_; }
    ui::View& menuBox() const { return *box_; }

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

    static constexpr double kRowHeight = 44;
    static constexpr double kGap = 4;
    static constexpr double kScreenMargin = 8;

    PopupMenu();

private:
    void build(const ui::Rect& anchorInRoot);
    void choose(std::size_t index);

    std::vector<std::string> titles_;
    Selection onSelect_;
    std::shared_ptr<ui::View> box_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace kit
