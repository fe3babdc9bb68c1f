#include "kivora/common/KivoraSearchBar.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/TextField.h"

KivoraSearchBar::KivoraSearchBar(const ui::Rect& frame) : ui::SearchBar(frame) {
    setShowsCancelButton(true);
    cancelButton().setTitle(std::string("取消"), ui::ControlState::Normal);
    cancelButton().setTintColor(ui::Color::white());
    // An empty picture in place of the bar's own background.
    setBackgroundImage(ui::Image::filled({1, 1}, ui::Color::clear()));
    // The toolkit's bar keeps its grey behind a background image; the empty picture means none.
    setBackgroundColor(ui::Color::clear());
    searchField().setTextColor(ui::Color::white());
    searchField().setBackgroundColor(ui::Color::rgb(90, 90, 90));
}
