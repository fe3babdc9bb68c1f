#pragma once
// Tests write a picture of each widget into the build folder's widget-shots/ for a person to look
// at; nothing compares them. Their layout findings are held to the simulator's reviewed list
// (tools/sim/layout-allowed.txt, the picture named "widget/NAME"): a finding it does not hold, or
// an entry naming the picture that allows nothing on it, fails the test that wrote the picture.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "testing/LayoutAllowList.h"
#include "testing/LayoutCheck.h"
#include "testing/UIDriver.h"
#include "ui/Make.h"
#include "ui/View.h"

namespace widget {

// The layout check's findings for the picture go beside it as NAME.layout.txt (none: no file),
// each with the reviewed entry that allows it.
inline void writeLayoutFindings(ui::View& view, const std::filesystem::path& dir, const std::string& name) {
    const auto findings = uitest::LayoutCheck::checkView(view, 2);
    const std::string shot = "widget/" + name;
    std::string error;
    auto& reviewed = uitest::LayoutAllowList::tree(error);
    if (!error.empty()) ADD_FAILURE() << error;
    for (const auto& entry : reviewed.unusedFor(shot, findings))
        ADD_FAILURE() << "layout: unused allowed entry (line " << entry.line << "): " << entry.shot << " | "
                      << entry.viewClass << " | " << entry.kind << " | \"" << entry.text << "\"";
    const auto path = dir / (name + ".layout.txt");
    std::error_code ignored;
    if (findings.empty()) {
        std::filesystem::remove(path, ignored);
        return;
    }
    std::ostringstream report;
    report << "layout: " << findings.size() << " findings\n";
    for (const auto& finding : findings) {
        report << "  " << shot << ": " << finding.describe() << "\n";
        if (const auto* entry = reviewed.allow(shot, finding)) {
            report << "      allowed (line " << entry->line << "): " << entry->reason << "\n";
        } else {
            report << "      not in the reviewed list\n";
            ADD_FAILURE() << "layout: " << shot << ": " << finding.describe()
                          << " is not in the reviewed list (tools/sim/layout-allowed.txt)";
        }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << report.str();
    std::cout << report.str();
}

// A widget without a superview is drawn on the house background, since most are see-through.
inline bool writeShot(const std::shared_ptr<ui::View>& view, const std::string& name) {
    const auto dir = uitest::pictureFolder("widget-shots");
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
