#pragma once
// Drives a view tree as a finger and an eye would: finds views by the text they show or by type,
// touches them through hit testing (a hidden, transparent, disabled or covered view does not get
// the touch; whatever is on top at that point does), dumps a tree as text and renders it to PNG.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/View.h"

namespace ui {
class PickerView;
}

namespace uitest {

// The text a view shows: a label's text, a button's current title; empty for other views.
std::string textOf(const ui::View& view);

// Every view under `root` (itself included), parents before children, back to front.
void forEachView(ui::View& root, const std::function<void(ui::View&)>& visit);

// Views showing exactly `text` (a button counts once, not again for its title label).
std::vector<ui::View*> findAll(ui::View& root, const std::string& text);
ui::View* find(ui::View& root, const std::string& text);

template <class T>
std::vector<T*> findAllOfType(ui::View& root) {
    std::vector<T*> out;
    forEachView(root, [&](ui::View& v) {
        if (auto* t = dynamic_cast<T*>(&v)) out.push_back(t);
    });
    return out;
}

template <class T>
T* findOfType(ui::View& root) {
    auto all = findAllOfType<T>(root);
    return all.empty() ? nullptr : all.front();
}

// A tap at the centre of `view` (down and up at once). Returns the view hit testing chose there,
// nullptr when nothing took it.
ui::View* tap(ui::View& view);
// A tap at a point of the root's coordinates.
ui::View* tapAt(ui::View& root, ui::Point location);
// Holds a finger on the centre of `view` for `seconds` of the manual clock, then lifts it.
ui::View* longPress(ui::View& view, double seconds);
// A quick straight move from the centre of `view` in `direction`.
ui::View* swipe(ui::View& view, ui::SwipeDirection direction, double distance = 100);
// A finger down at `from`, moved in `steps` even steps to `to` (root coordinates), then lifted.
ui::View* drag(ui::View& root, ui::Point from, ui::Point to, int steps = 10);
// The same with `interval` seconds of the manual clock passing before each move and before the lift.
ui::View* dragSlowly(ui::View& root, ui::Point from, ui::Point to, int steps, double interval);

// A finger turning a picker's wheel until `row` of `component` settles in the middle (the
// delegate hears it as a spin's end). False when the touch on the wheel does not reach the picker
// (hidden, covered, not interactive) or there is no such row.
bool spinPicker(ui::PickerView& picker, int row, int component = 0);

// One line per view, indented two spaces a level: type, frame, text, hidden, alpha.
std::string dump(ui::View& root);

// Lays the tree out and renders `view` at `scale` into a PNG file; false when it cannot be written.
bool snapshotPNG(ui::View& view, const std::filesystem::path& path, double scale = 2);

// The build folder's NAME/, made when missing: where tests leave pictures for a person to look at,
// whatever folder the test program was started in.
std::filesystem::path pictureFolder(const std::string& name);

}  // namespace uitest
