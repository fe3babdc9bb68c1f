#pragma once
// Tests write a picture of each widget into the build folder's widget-shots/ for a person to look
// at; nothing compares them.
#include <filesystem>
#include <memory>
#include <string>

#include "testing/UIDriver.h"
#include "ui/Make.h"
#include "ui/View.h"

namespace widget {

// A widget without a superview is drawn on the house background, since most are see-through.
inline bool writeShot(const std::shared_ptr<ui::View>& view, const std::string& name) {
    std::error_code ignored;
    const auto dir = std::filesystem::current_path() / "widget-shots";
    std::filesystem::create_directories(dir, ignored);
    const auto path = dir / (name + ".png");
    if (view->superview()) return uitest::snapshotPNG(*view, path);
    const ui::Rect frame = view->frame();
    auto backdrop = ui::make<ui::View>(ui::Rect{0, 0, frame.maxX(), frame.maxY()});
    backdrop->setBackgroundColor(ui::Color::rgb(31, 30, 32));
    backdrop->addSubview(view);
    const bool written = uitest::snapshotPNG(*backdrop, path);
    view->removeFromSuperview();
    return written;
}

}  // namespace widget
