#include "testing/UIDriver.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include "BuildConfig.h"
#include "base/RunLoop.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/Renderer.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"

namespace uitest {

namespace {

ui::Point centreInRoot(ui::View& view) {
    view.rootView()->layoutIfNeeded();
    return view.convertPointTo(view.bounds().center(), nullptr);
}

bool isButtonTitle(const ui::View& view) {
    auto* button = dynamic_cast<const ui::Button*>(view.superview());
    return button && button->titleLabel() == &view;
}

std::string typeName(const ui::View& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (name.rfind("ui::", 0) == 0) name.erase(0, 4);
    return name;
}

std::string driverNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return buf;
}

void dumpInto(ui::View& view, int depth, std::string& out) {
    const ui::Rect f = view.frame();
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += typeName(view) + " (" + driverNumber(f.x()) + ", " + driverNumber(f.y()) + ", " + driverNumber(f.width()) + ", " +
           driverNumber(f.height()) + ")";
    if (const std::string text = textOf(view); !text.empty()) out += " \"" + text + "\"";
    if (view.isHidden()) out += " hidden";
    if (view.alpha() != 1) out += " alpha=" + driverNumber(view.alpha());
    out += '\n';
    for (const auto& child : std::vector(view.subviews())) dumpInto(*child, depth + 1, out);
}

}  // namespace

std::string textOf(const ui::View& view) {
    if (auto* button = dynamic_cast<const ui::Button*>(&view)) {
        if (auto attributed = button->currentAttributedTitle()) return attributed->string();
        return button->currentTitle();
    }
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) return label->text();
    return {};
}

void forEachView(ui::View& root, const std::function<void(ui::View&)>& visit) {
    visit(root);
    for (const auto& child : std::vector(root.subviews())) forEachView(*child, visit);
}

std::vector<ui::View*> findAll(ui::View& root, const std::string& text) {
    std::vector<ui::View*> out;
    forEachView(root, [&](ui::View& v) {
        if (!isButtonTitle(v) && textOf(v) == text) out.push_back(&v);
    });
    return out;
}

ui::View* find(ui::View& root, const std::string& text) {
    auto all = findAll(root, text);
    return all.empty() ? nullptr : all.front();
}

ui::View* tapAt(ui::View& root, ui::Point location) {
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(root, location);
    ui::View* hit = touch->view();
    dispatcher.touchEnded(touch);
    return hit;
}

ui::View* tap(ui::View& view) { return tapAt(*view.rootView(), centreInRoot(view)); }

bool spinPicker(ui::PickerView& picker, int row, int component) {
    if (component < 0 || component >= picker.numberOfComponents()) return false;
    picker.rootView()->layoutIfNeeded();
    // The wheels are the picker's subviews in component order.
    const auto wheels = picker.subviews();
    if (static_cast<std::size_t>(component) >= wheels.size()) return false;
    ui::View& wheel = *wheels[static_cast<std::size_t>(component)];
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(*picker.rootView(), centreInRoot(wheel));
    bool reached = false;
    for (ui::View* v = touch->view(); v && !reached; v = v->superview()) reached = v == &picker;
    dispatcher.touchEnded(touch);
    return reached && picker.pickRow(row, component);
}

ui::View* longPress(ui::View& view, double seconds) {
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(*view.rootView(), centreInRoot(view));
    ui::View* hit = touch->view();
    base::RunLoop::main().advance(seconds);
    dispatcher.touchEnded(touch);
    return hit;
}

namespace {
ui::View* dragWithPause(ui::View& root, ui::Point from, ui::Point to, int steps, double interval) {
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(root, from);
    ui::View* hit = touch->view();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        if (interval > 0) base::RunLoop::main().advance(interval);
        const double k = static_cast<double>(i) / steps;
        dispatcher.touchMoved(touch, from + (to - from) * k);
    }
    if (interval > 0) base::RunLoop::main().advance(interval);
    dispatcher.touchEnded(touch);
    return hit;
}
}  // namespace

ui::View* drag(ui::View& root, ui::Point from, ui::Point to, int steps) {
    return dragWithPause(root, from, to, steps, 0);
}

ui::View* dragSlowly(ui::View& root, ui::Point from, ui::Point to, int steps, double interval) {
    return dragWithPause(root, from, to, steps, interval);
}

ui::View* swipe(ui::View& view, ui::SwipeDirection direction, double distance) {
    const ui::Point from = centreInRoot(view);
    const struct {
        ui::SwipeDirection d;
        ui::Point unit;
    } units[] = {{ui::SwipeDirection::Right, {1, 0}},
                 {ui::SwipeDirection::Left, {-1, 0}},
                 {ui::SwipeDirection::Up, {0, -1}},
                 {ui::SwipeDirection::Down, {0, 1}}};
    ui::Point unit;
    for (const auto& u : units)
        if (u.d == direction) unit = u.unit;
    return drag(*view.rootView(), from, from + unit * distance, 5);
}

std::string dump(ui::View& root) {
    std::string out;
    dumpInto(root, 0, out);
    return out;
}

bool snapshotPNG(ui::View& view, const std::filesystem::path& path, double scale) {
    view.rootView()->layoutIfNeeded();
    const auto png = ui::Renderer::renderPng(view.layer(), scale);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

std::filesystem::path pictureFolder(const std::string& name) {
    const auto dir = std::filesystem::path(KIVORA_BUILD_BINARY_DIR) / name;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

}  // namespace uitest
