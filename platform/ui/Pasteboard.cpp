#include "ui/Pasteboard.h"

namespace ui {

Pasteboard& Pasteboard::general() {
    static auto* board = new Pasteboard;
    return *board;
}

std::optional<std::string> Pasteboard::string() const {
    std::lock_guard lock(mutex_);
    return text_;
}

void Pasteboard::setString(const std::string& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
}

void Pasteboard::clear() {
    std::lock_guard lock(mutex_);
    text_.reset();
}

}  // namespace ui
