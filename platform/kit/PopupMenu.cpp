#include "kit/PopupMenu.h"

#include <algorithm>
#include <cmath>

#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/TextLayout.h"
#include "ui/Touch.h"

namespace kit {

namespace {
constexpr double kTextInset = 16;
constexpr double kFontSize = 15;
}  // namespace

PopupMenu::PopupMenu() { setBackgroundColor(ui::Color::clear()); }

std::shared_ptr<PopupMenu> PopupMenu::show(ui::View& view, const ui::Rect& rect, std::vector<std::string> titles,
                                           Selection onSelect) {
    auto menu = ui::make<PopupMenu>();
    menu->titles_ = std::move(titles);
    menu->onSelect_ = std::move(onSelect);
    if (menu->titles_.empty()) return menu;
    ui::View* root = view.rootView();
    menu->setFrame(root->bounds());
    menu->build(view.convertRectTo(rect, root));
    root->addSubview(menu);
    std::weak_ptr<PopupMenu> weak = menu;
    ui::PopUpCancels::set(*menu, [weak] {
        if (auto m = weak.lock()) m->dismiss();
    });
    return menu;
}

void PopupMenu::build(const ui::Rect& anchor) {
    box_ = ui::make<ui::View>();
    box_->setBackgroundColor(ui::Color::white());
    box_->layer().setCornerRadius(4);
    box_->layer().setShadowOpacity(0.3);
    box_->layer().setShadowOffset({0, 2});
    box_->setClipsToBounds(false);
    addSubview(box_);

    ui::TextStyle style;
    style.font = ui::Font::systemFont(kFontSize);
    double width = 0;
    for (const auto& title : titles_) width = std::max(width, ui::TextLayout::measure(title, style, {}).width);
    const ui::Rect screen = bounds().insetBy(kScreenMargin, kScreenMargin);
    width = std::min(std::ceil(width) + 2 * kTextInset, screen.width());
    const double height = kRowHeight * static_cast<double>(titles_.size());

    // Below the rectangle when it fits, else above it, and always on the screen.
    double y = anchor.maxY() + kGap;
    if (y + height > screen.maxY() && anchor.minY() - kGap - height >= screen.minY()) y = anchor.minY() - kGap - height;
    y = std::clamp(y, screen.minY(), std::max(screen.minY(), screen.maxY() - height));
    const double x = std::clamp(anchor.midX() - width / 2, screen.minX(), std::max(screen.minX(), screen.maxX() - width));
    box_->setFrame({x, y, width, height});

    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom,
                                           ui::Rect{0, kRowHeight * static_cast<double>(i), width, kRowHeight});
        button->setTitle(titles_[i], ui::ControlState::Normal);
        button->setTitleColor(ui::Color::rgb(51, 51, 51), ui::ControlState::Normal);
        button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
        std::weak_ptr<PopupMenu> weak = std::static_pointer_cast<PopupMenu>(shared_from_this());
        button->addTarget([weak, i](ui::Control&) {
            if (auto menu = weak.lock()) menu->choose(i);
        }, ui::ControlEvents::TouchUpInside);
        box_->addSubview(button);
        buttons_.push_back(button);
    }
}

void PopupMenu::choose(std::size_t index) {
    if (!isShowing() || index >= titles_.size()) return;
    auto keep = shared_from_this();
    auto onSelect = std::move(onSelect_);
    dismiss();
    if (onSelect) onSelect(index, titles_[index]);
}

void PopupMenu::dismiss() {
    onSelect_ = nullptr;
    removeFromSuperview();
}

// Touches outside the rows come here: the cover takes them, so nothing behind reacts.
void PopupMenu::touchesBegan(const ui::Touches&, const ui::Event&) {}

void PopupMenu::touchesEnded(const ui::Touches& touches, const ui::Event&) {
    for (const auto& touch : touches)
        if (box_ && box_->frame().contains(touch->locationInView(this))) return;
    dismiss();
}

}  // namespace kit
