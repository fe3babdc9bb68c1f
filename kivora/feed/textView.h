#pragma once
// The photo post page's comment bar: a field that sends on return and a "取消" button that ends
// the editing through its owner.
#include <functional>
#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class textView : public ui::View {
public:
    static constexpr double kHeight = 50;
    static constexpr const char* kCancel = "取消";

    static std::shared_ptr<textView> create(const ui::Rect& frame);
    using ui::View::View;

    std::shared_ptr<ui::TextField> textfiled;
    std::shared_ptr<ui::Button> butten;
    // The owner's ChangeTextFram.
    std::function<void()> ChangeTextFram;
};
