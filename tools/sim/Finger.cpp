#include "Finger.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/RunLoop.h"
#include "kit/ImagePicker.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/PickerView.h"
#include "ui/Responder.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TextInputTarget.h"
#include "ui/Control.h"
#include "ui/FingerTouch.h"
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
    if (pointOf(text)) {
        const auto windows = visibleWindows();
        if (windows.empty()) return "no window is on the screen";
        ui::Window& window = *windows.front();
        window.layoutIfNeeded();
        ui::Point at;
        if (std::string why = locate(window, text, at); !why.empty()) return why;
        if (!window.hitTest(at)) return "nothing at " + text + " takes a touch";
        uitest::tapAt(window, at);
        return {};
    }
    std::vector<ui::View*> candidates;
    for (ui::Window* w : visibleWindows()) {
        auto found = uitest::findAll(*w, text);
        candidates.insert(candidates.end(), found.rbegin(), found.rend());
    }
    // A finger aims at what can be tapped: a control showing the text before a caption showing
    // the same words (a form's 登录 button under the bar's 登录 title).
    std::stable_partition(candidates.begin(), candidates.end(), [](ui::View* v) {
        for (ui::View* up = v; up; up = up->superview())
            if (dynamic_cast<ui::Control*>(up)) return true;
        return false;
    });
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

std::string Finger::choosePhoto(const std::string& name) {
    auto picker = kit::ImagePicker::presentedPicker();
    if (!picker) return "no picture chooser is open";
    auto image = ui::Image::named(name);
    if (!image) return "no bundled picture is named " + name;
    picker->choose(std::move(image));
    return "";
}

std::string Finger::type(const std::string& text) {
    auto* input = dynamic_cast<ui::TextInputTarget*>(ui::Responder::firstResponder());
    if (!input) return "no field has the focus (tap one first)";
    // "\n" written in the script is the keyboard's return key.
    std::string keys = text;
    for (std::size_t at = keys.find("\\n"); at != std::string::npos; at = keys.find("\\n", at + 1))
        keys.replace(at, 2, "\n");
    return uitest::type(*input, keys) ? "" : "the field refused a keystroke";
}

std::string Finger::scroll(const std::string& direction, double points, const std::string& start) {
    const auto windows = visibleWindows();
    if (windows.empty()) return "no window is on the screen";
    ui::Window& window = *windows.front();
    window.layoutIfNeeded();
    const ui::Size s = window.bounds().size;
    const bool vertical = direction == "down" || direction == "up";
    const double distance = points > 0 ? points : (vertical ? s.height / 2 : s.width * 0.6);
    ui::Point on{};
    if (!start.empty())
        if (std::string why = locate(window, start, on); !why.empty()) return why;
    // The finger moves against the content it reveals: down the page means an upward drag.
    ui::Point from, to;
    if (vertical) {
        const double startY = !start.empty() ? on.y : direction == "down" ? s.height * 0.8 : s.height * 0.2;
        const double endY = std::clamp(direction == "down" ? startY - distance : startY + distance, 1.0, s.height - 1);
        from = {!start.empty() ? on.x : s.width / 2, startY};
        to = {from.x, endY};
    } else {
        const double startX = !start.empty() ? on.x : direction == "right" ? s.width * 0.8 : s.width * 0.2;
        const double endX = std::clamp(direction == "right" ? startX - distance : startX + distance, 1.0, s.width - 1);
        from = {startX, !start.empty() ? on.y : s.height / 2};
        to = {endX, from.y};
    }
    return stroke(window, from, to, 0);
}

std::optional<ui::Point> Finger::pointOf(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto number = [](const std::string& part) -> std::optional<double> {
        if (part.empty() || part.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
        char* end = nullptr;
        const double v = std::strtod(part.c_str(), &end);
        return *end == '\0' ? std::optional<double>(v) : std::nullopt;
    };
    const auto x = number(text.substr(0, comma)), y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return ui::Point{*x, *y};
}

std::string Finger::locate(ui::Window& window, const std::string& where, ui::Point& at) {
    if (const auto point = pointOf(where)) {
        const ui::Size s = window.bounds().size;
        if (point->x >= s.width || point->y >= s.height)
            return where + " lies off the " + std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)) +
                   " screen";
        at = *point;
        return {};
    }
    bool found = false;
    for (ui::View* v : uitest::findAll(window, where))
        if (onScreen(*v)) {
            at = centreIn(*v, &window);
            found = true;
        }
    return found ? "" : "nothing on the screen shows \"" + where + "\"; on screen: " + visibleTexts();
}

std::string Finger::stroke(ui::Window& window, ui::Point from, ui::Point to, double hold) {
    ui::FingerTouch finger;
    if (!finger.down(window, from)) return "nothing under the finger takes a touch";
    // Time passes in frames, as on a phone, so timers such as a long press's fire on the way.
    constexpr double frame = 1.0 / 60;
    for (double held = 0; held < hold; held += frame) base::RunLoop::main().advance(frame);
    // A quarter of a second, in frames, as a finger would.
    constexpr int frames = 15;
    if (to != from)
        for (int i = 1; i <= frames; ++i) {
            base::RunLoop::main().advance(frame);
            const double k = static_cast<double>(i) / frames;
            finger.moveTo({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
    finger.up();
    return {};
}

std::string Finger::press(const std::string& on, const std::string& to) {
    const auto windows = visibleWindows();
    if (windows.empty()) return "no window is on the screen";
    ui::Window& window = *windows.front();
    window.layoutIfNeeded();
    ui::Point from, end;
    if (std::string why = locate(window, on, from); !why.empty()) return why;
    end = from;
    if (!to.empty())
        if (std::string why = locate(window, to, end); !why.empty()) return why;
    return stroke(window, from, end, kPressSeconds);
}

std::string Finger::drag(const std::string& fromText, const std::string& toText) {
    const auto windows = visibleWindows();
    if (windows.empty()) return "no window is on the screen";
    ui::Window& window = *windows.front();
    window.layoutIfNeeded();
    ui::Point from, to;
    if (std::string why = locate(window, fromText, from); !why.empty()) return why;
    if (std::string why = locate(window, toText, to); !why.empty()) return why;
    return stroke(window, from, to, 0);
}

std::string Finger::pick(int row, int component, int picker) {
    const auto windows = visibleWindows();
    if (windows.empty()) return "no window is on the screen";
    ui::Window& window = *windows.front();
    window.layoutIfNeeded();
    std::vector<std::pair<ui::Point, ui::PickerView*>> shown;
    for (ui::PickerView* p : uitest::findAllOfType<ui::PickerView>(window))
        if (onScreen(*p)) shown.push_back({p->convertPointTo({0, 0}, &window), p});
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.y < b.first.y;
    });
    if (shown.empty()) return "no picker on the screen";
    if (picker < 1 || static_cast<std::size_t>(picker) > shown.size())
        return "no picker " + std::to_string(picker) + " (" + std::to_string(shown.size()) + " on the screen)";
    ui::PickerView& p = *shown[static_cast<std::size_t>(picker - 1)].second;
    const int wheels = p.numberOfComponents();
    if (component < 0 || component >= wheels)
        return "the picker has no wheel " + std::to_string(component) + " (wheels 0 to " + std::to_string(wheels - 1) + ")";
    const int rows = p.numberOfRowsInComponent(component);
    if (row < 0 || row >= rows)
        return "the wheel has no row " + std::to_string(row) + " (rows 0 to " + std::to_string(rows - 1) + ")";
    return uitest::spinPicker(p, row, component) ? "" : "the picker does not take a finger (covered or not interactive)";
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

std::vector<std::string> Finger::textsOnScreen() {
    std::vector<std::string> texts;
    for (ui::Window* w : visibleWindows())
        uitest::forEachView(*w, [&](ui::View& v) {
            const std::string t = uitest::textOf(v);
            if (!t.empty() && onScreen(v) && std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
        });
    return texts;
}

std::string Finger::visibleTexts() {
    const std::vector<std::string> texts = textsOnScreen();
    std::string out;
    for (std::size_t i = 0; i < texts.size() && i < 60; ++i) out += (i ? " | " : "") + texts[i];
    return out.empty() ? "(no text)" : out;
}

