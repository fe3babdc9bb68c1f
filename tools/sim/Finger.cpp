#include "Finger.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/RunLoop.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Responder.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TextInputTarget.h"
#include "ui/Touch.h"
#include "ui/TouchDispatcher.h"
#include "ui/Window.h"

namespace {

// Frontmost first.
std::vector<ui::Window*> visibleWindows() {
    std::vector<ui::Window*> out;
    for (const auto& w : ui::Application::shared().windows())
        if (w && w->isVisible()) out.push_back(w.get());
    std::reverse(out.begin(), out.end());
    return out;
}

ui::Point centreIn(const ui::View& view, const ui::View* target) {
    const ui::Rect b = view.bounds();
    return view.convertPointTo({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, target);
}

bool showsImage(const ui::View& view, const std::string& name) {
    auto named = [&](const std::shared_ptr<ui::Image>& image) { return image && image->name() == name; };
    if (auto* iv = dynamic_cast<const ui::ImageView*>(&view)) return named(iv->image());
    if (auto* b = dynamic_cast<const ui::Button*>(&view)) return named(b->currentImage()) || named(b->currentBackgroundImage());
    return false;
}

// An image name may be written with or without "@2x" and ".png".
std::string plainImageName(std::string name) {
    for (const char* suffix : {".png", "@2x", "@3x"})
        if (name.size() > std::strlen(suffix) && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            name.resize(name.size() - std::strlen(suffix));
    return name;
}

bool isDigits(const std::string& s) {
    return !s.empty() && s.size() < 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool Finger::onScreen(const ui::View& view) {
    ui::Window* window = view.window();
    if (!window || !window->isVisible()) return false;
    for (const ui::View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01) return false;
    const ui::Rect inWindow = view.convertRectTo(view.bounds(), window);
    return inWindow.size.width > 0 && inWindow.size.height > 0 && inWindow.intersects(window->bounds());
}

std::string Finger::tapFirstReachable(const std::vector<ui::View*>& candidates, const std::string& what) {
    bool seen = false;
    for (ui::View* v : candidates) {
        if (!onScreen(*v)) continue;
        seen = true;
        ui::Window* window = v->window();
        window->layoutIfNeeded();
        const ui::Point at = centreIn(*v, window);
        ui::View* hit = window->hitTest(at);
        if (!hit || !(hit == v || hit->isDescendantOf(v) || v->isDescendantOf(hit))) continue;
        uitest::tapAt(*window, at);
        return {};
    }
    return (seen ? what + " is covered by another view" : "nothing on the screen shows " + what) + "; on screen: " +
           visibleTexts();
}

std::string Finger::tapText(const std::string& text) {
    std::vector<ui::View*> candidates;
    for (ui::Window* w : visibleWindows()) {
        auto found = uitest::findAll(*w, text);
        candidates.insert(candidates.end(), found.rbegin(), found.rend());
    }
    return tapFirstReachable(candidates, "\"" + text + "\"");
}

std::string Finger::tapImage(const std::string& name) {
    const std::string plain = plainImageName(name);
    std::vector<ui::View*> candidates;
    for (ui::Window* w : visibleWindows()) {
        std::vector<ui::View*> found;
        uitest::forEachView(*w, [&](ui::View& v) {
            if (showsImage(v, plain) || showsImage(v, name)) found.push_back(&v);
        });
        candidates.insert(candidates.end(), found.rbegin(), found.rend());
    }
    return tapFirstReachable(candidates, "the image " + name);
}

std::string Finger::type(const std::string& text) {
    auto* input = dynamic_cast<ui::TextInputTarget*>(ui::Responder::firstResponder());
    if (!input) return "no field has the focus (tap one first)";
    return uitest::type(*input, text) ? "" : "the field refused a keystroke";
}

std::string Finger::scroll(const std::string& direction, double points, const std::string& start) {
    const auto windows = visibleWindows();
    if (windows.empty()) return "no window is on the screen";
    ui::Window& window = *windows.front();
    window.layoutIfNeeded();
    const ui::Size s = window.bounds().size;
    const bool vertical = direction == "down" || direction == "up";
    const double distance = points > 0 ? points : (vertical ? s.height / 2 : s.width * 0.6);
    std::optional<ui::Point> on;
    if (!start.empty()) {
        for (ui::View* v : uitest::findAll(window, start))
            if (onScreen(*v)) on = centreIn(*v, &window);
        if (!on) return "nothing on the screen shows \"" + start + "\" to start the drag on; on screen: " + visibleTexts();
    }
    // The finger moves against the content it reveals: down the page means an upward drag.
    ui::Point from, to;
    if (vertical) {
        const double startY = on ? on->y : direction == "down" ? s.height * 0.8 : s.height * 0.2;
        const double endY = std::clamp(direction == "down" ? startY - distance : startY + distance, 1.0, s.height - 1);
        from = {on ? on->x : s.width / 2, startY};
        to = {from.x, endY};
    } else {
        const double startX = on ? on->x : direction == "right" ? s.width * 0.8 : s.width * 0.2;
        const double endX = std::clamp(direction == "right" ? startX - distance : startX + distance, 1.0, s.width - 1);
        from = {startX, on ? on->y : s.height / 2};
        to = {endX, from.y};
    }
    auto& dispatcher = ui::TouchDispatcher::shared();
    auto touch = dispatcher.touchBegan(window, from);
    if (!touch || !touch->view()) {
        if (touch) dispatcher.touchCancelled(touch);
        return "nothing under the finger takes a drag";
    }
    // A quarter of a second, in frames, as a finger would.
    constexpr int frames = 15;
    for (int i = 1; i <= frames; ++i) {
        base::RunLoop::main().advance(1.0 / 60);
        const double k = static_cast<double>(i) / frames;
        dispatcher.touchMoved(touch, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    dispatcher.touchEnded(touch);
    return {};
}

std::string Finger::goToTab(const std::string& which) {
    ui::TabBarController* tabs = nullptr;
    for (ui::Window* w : visibleWindows())
        if (!tabs && w->rootViewController()) tabs = dynamic_cast<ui::TabBarController*>(w->rootViewController().get());
    if (!tabs) return "no tab bar on the screen";
    const auto& controllers = tabs->viewControllers();
    std::size_t index = controllers.size();
    if (isDigits(which)) {
        index = static_cast<std::size_t>(std::stoi(which)) - 1;  // counted from 1, as a person counts
    } else {
        for (std::size_t i = 0; i < controllers.size(); ++i)
            if (controllers[i]->tabBarItem()->title() == which) index = i;
    }
    if (index >= controllers.size()) {
        std::string titles;
        for (const auto& c : controllers) titles += (titles.empty() ? "" : ", ") + c->tabBarItem()->title();
        return "no tab " + which + " (tabs: " + titles + ")";
    }
    return uitest::goToTab(*tabs, index) ? "" : "the tab bar did not take the tap (is it hidden?)";
}

std::string Finger::visibleTexts() {
    std::vector<std::string> texts;
    for (ui::Window* w : visibleWindows())
        uitest::forEachView(*w, [&](ui::View& v) {
            const std::string t = uitest::textOf(v);
            if (!t.empty() && onScreen(v) && std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
        });
    std::string out;
    for (std::size_t i = 0; i < texts.size() && i < 60; ++i) out += (i ? " | " : "") + texts[i];
    return out.empty() ? "(no text)" : out;
}

