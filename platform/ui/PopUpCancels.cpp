#include "ui/PopUpCancels.h"

#include <memory>
#include <unordered_map>
#include <vector>

#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

struct Entry {
    std::weak_ptr<Responder> view;
    PopUpCancels::Cancel cancel;
};

std::unordered_map<const View*, Entry>& entries() {
    static std::unordered_map<const View*, Entry> all;
    return all;
}

// A view gone (or a new one at its address) is no entry.
const Entry* entryOf(const View& view) {
    auto& all = entries();
    const auto it = all.find(&view);
    if (it == all.end()) return nullptr;
    if (it->second.view.lock().get() != static_cast<const Responder*>(&view)) {
        all.erase(it);
        return nullptr;
    }
    return &it->second;
}

bool drawn(const View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

// Front to back: a view's subviews (the last added first) before the view itself.
void frontToBack(View& view, const Rect& screen, std::vector<std::shared_ptr<Responder>>& out) {
    if (!drawn(view)) return;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (*it) frontToBack(**it, screen, out);
    const Entry* entry = entryOf(view);
    if (!entry) return;
    const Rect r = view.convertRectTo(view.bounds(), nullptr);
    if (r.intersects(screen))
        if (auto held = entry->view.lock()) out.push_back(std::move(held));
}

}  // namespace

void PopUpCancels::setIfOpen(View& popUp, Cancel cancel) {
    auto& all = entries();
    std::erase_if(all, [](const auto& item) { return item.second.view.expired(); });
    all[&popUp] = Entry{popUp.weak_from_this(), std::move(cancel)};
}

void PopUpCancels::set(View& popUp, std::function<void()> cancel) {
    setIfOpen(popUp, Cancel([cancel = std::move(cancel)] {
            if (cancel) cancel();
            return true;
        }));
}

void PopUpCancels::clear(View& popUp) { entries().erase(&popUp); }

View* PopUpCancels::panelHolding(View& view) {
    View* below = nullptr;  // the child of `v` on the way up from `view`
    for (View* v = &view; v; below = v, v = v->superview()) {
        if (!entryOf(*v)) continue;
        const bool shade = below && v->convertRectTo(v->bounds(), nullptr).height() >= Screen::main().bounds().height();
        return shade ? below : v;
    }
    return nullptr;
}

bool PopUpCancels::cancelFrontmost() {
    // Held while the cancels run, which may take pop-ups off the screen.
    std::vector<std::shared_ptr<Responder>> shown;
    const auto windows = Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!*it || !(*it)->isVisible()) continue;
        frontToBack(**it, (*it)->bounds(), shown);
    }
    for (const auto& held : shown) {
        const Entry* entry = entryOf(static_cast<const View&>(*held));
        if (!entry || !entry->cancel) continue;
        // The cancel may register or drop pop-ups: call a copy.
        const Cancel cancel = entry->cancel;
        if (cancel()) return true;
    }
    return false;
}

}  // namespace ui
