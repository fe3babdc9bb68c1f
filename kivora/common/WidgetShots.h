#pragma once
// Tests write a picture of each widget into the build folder's widget-shots/ for a person to look
// at; nothing compares them.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>

#include "testing/LayoutCheck.h"
#include "testing/UIDriver.h"
#include "ui/Make.h"
#include "ui/View.h"

namespace widget {

// The layout check's findings for the picture go beside it as NAME.layout.txt (none: no file).
inline void writeLayoutFindings(ui::View& view, const std::filesystem::path& dir, const std::string& name) {
    const auto findings = uitest::LayoutCheck::checkView(view, 2);
    const auto path = dir / (name + ".layout.txt");
    std::error_code ignored;
    if (findings.empty()) {
        std::filesystem::remove(path, ignored);
        return;
    }
    std::ostringstream report;
    report << "layout: " << findings.size() << " findings\n";
    for (const auto& finding : findings) report << "  " << name << ": " << finding.describe() << "\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << report.str();
    std::cout << report.str();
}

// A widget without a superview is drawn on the house background, since most are see-through.
inline bool writeShot(const std::shared_ptr<ui::View>& view, const std::string& name) {
    std::error_code ignored;
    const auto dir = std::filesystem::current_path() / "widget-shots";
    std::filesystem::create_directories(dir, ignored);
    const auto path = dir / (name + ".png");
    if (view->superview()) {
        const bool written = uitest::snapshotPNG(*view, path);
        writeLayoutFindings(*view, dir, name);
        return written;
    }
    const ui::Rect frame = view->frame();
    auto backdrop = ui::make<ui::View>(ui::Rect{0, 0, frame.maxX(), frame.maxY()});
    backdrop->setBackgroundColor(ui::Color::rgb(31, 30, 32));
    backdrop->addSubview(view);
    const bool written = uitest::snapshotPNG(*backdrop, path);
    writeLayoutFindings(*backdrop, dir, name);
    view->removeFromSuperview();
    return written;
}

}  // namespace widget
