/*
 * Builds the two-button bar in code at its design size, then rescales it once to the screen's
 * width. Building fills the list that awakeFromNib scales and the button references it styles, so
 * it has to run first. The list holds the buttons strongly, while btn1 and btn2 only observe them.
 * Taps go through the bar to a delegate it does not own.
 */
#include "kivora/player/MenuView.h"

#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

const ui::Color kBarColor = ui::Color::rgb(31, 30, 32);
const ui::Color kTitleColor = ui::Color::rgb(153, 153, 153);

}  // namespace

std::shared_ptr<MenuView> MenuView::loadFromInterfaceFile() {
    return objectOfInterfaceFile<MenuView>(kInterfaceFile, InterfaceFileEnd::First, [] {
        auto bar = ui::make<MenuView>();
        bar->buildInterfaceFileViews();
        bar->awakeFromNib();
        return bar;
    });
}

// The file's views in design points: the bar and its two halves, detail on the left.
void MenuView::buildInterfaceFileViews() {
    setFrame({0, 0, kDesignWidth, kDesignHeight});
    setBackgroundColor(kBarColor);
    // shared_from_this needs an owning shared_ptr, so this cannot run from the constructor. The
    // target is weak because the bar holds its buttons, and a strong one would close a cycle.
    std::weak_ptr<MenuView> weak = std::static_pointer_cast<MenuView>(shared_from_this());
    auto button = [&](double x, const char* title, void (MenuView::*action)()) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom);
        b->setFrame({x, 0, kDesignWidth / 2, kDesignHeight});
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(kTitleColor, ui::ControlState::Normal);
        b->setTitleColor(widget::colors::kAccent, ui::ControlState::Selected);
        b->addTarget(weak, action, ui::ControlEvents::TouchUpInside);
        addSubview(b);
        return b;
    };
    auto detail = button(0, kDetailTitle, &MenuView::detailClick);
    // Each half is 398 / 2 = 199 points wide, so the album button starts at x = 199, where detail
    // ends.
    auto album = button(kDesignWidth / 2, kAlbumTitle, &MenuView::showClick);
    detail->setSelected(true);
    btn1 = detail;
    btn2 = album;
    autuLyaout = {detail, album};
}

void MenuView::awakeFromNib() {
    // The bar scales with its halves; it is not kept in its own list, which would keep it alive.
    std::vector<std::shared_ptr<ui::View>> views{std::static_pointer_cast<ui::View>(shared_from_this())};
    views.insert(views.end(), autuLyaout.begin(), autuLyaout.end());
    // On a 320-point screen the factor is 320 / 398, about 0.804, and the 40-point height becomes
    // about 32.2.
    autoLayoutWith(views, ui::Screen::main().bounds().width() / kDesignWidth);
    if (auto b = btn1.lock()) b->setImage(ui::Image::named(kDetailSelectedImage), ui::ControlState::Selected);
    if (auto b = btn2.lock()) b->setImage(ui::Image::named(kAlbumSelectedImage), ui::ControlState::Selected);
}

void MenuView::detailClick() {
    // The lock keeps the delegate alive during the call; without a delegate the tap is dropped.
    if (auto d = delegate.lock()) d->detailClick();
}

void MenuView::showClick() {
    if (auto d = delegate.lock()) d->showClick();
}
