/*
 * Turns the live state of the UI into one JSON object and puts it in a file. write calls describe,
 * which copies the caller's facts and then reads the rest from the shared application, the first
 * responder and the text input, so the result mixes passed-in numbers with the state at the time
 * of the call. Nothing is kept here between calls.
 */
#include "WindowStatus.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "Finger.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/KeyboardPicture.h"
#include "ui/TextInput.h"
#include "ui/Responder.h"
#include "ui/TextInputTarget.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

std::string className(const ui::ViewController& controller) {
    const char* raw = typeid(controller).name();
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter; if it fails, the raw
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : raw;
}

nlohmann::json rect(const ui::Rect& r) {
    return {{"x", r.origin.x}, {"y", r.origin.y}, {"w", r.size.width}, {"h", r.size.height}};
}

}  // namespace

std::string WindowStatus::screenOnShow() {
    auto key = ui::Application::shared().keyWindow();
    const ui::ViewController* shown =
        key && key->rootViewController() ? ui::ViewController::visibleIn(*key->rootViewController()) : nullptr;
    return shown ? className(*shown) : "";
}

nlohmann::json WindowStatus::describe(const WindowFacts& facts) {
    nlohmann::json out = {{"idle", facts.idle}, {"frames", facts.frames}, {"firstFrameMs", facts.firstFrameMs},
                          {"firstFrameSinceStartMs", facts.firstFrameSinceStartMs},
                          {"shownSinceStartMs", facts.shownSinceStartMs},
                          {"x11Window", facts.x11Window}, {"scale", facts.scale}};
    out["screen"] = screenOnShow();
    // With no first responder, or one that takes no text, the cast gives null and focus stays
    // null.
    auto* input = dynamic_cast<ui::TextInputTarget*>(ui::Responder::firstResponder());
    out["focus"] = nlohmann::json(nullptr);
    if (input) {
        const base::Utf16Range selected = input->selectedRange();
        nlohmann::json focus = {{"text", input->text()}, {"caret", nullptr}, {"selection", nullptr}};
        // Zero length means nothing is selected, so selection stays null and only caret can tell
        // the position.
        if (selected.length > 0) focus["selection"] = {{"location", selected.location}, {"length", selected.length}};
        // The frame key is left out when the input is not itself a view.
        if (auto* view = dynamic_cast<ui::View*>(input)) focus["frame"] = rect(view->convertRectTo(view->bounds(), nullptr));
        if (const auto caret = ui::focusedCaretOnScreen()) focus["caret"] = rect(*caret);
        out["focus"] = std::move(focus);
    }
    // The drawn keyboard's keys, in screen points, while it shows.
    nlohmann::json keys = nlohmann::json::array();
    if (ui::TextInput::isKeyboardVisible()) {
        const ui::Rect frame = ui::TextInput::keyboardFrame();
        for (const auto& key : ui::KeyboardPicture::keys(frame.size, ui::KeyboardPicture::current())) {
            // Key frames are relative to the keyboard: a key at (4, 10) on a keyboard at (0, 600)
            // is reported at (4, 610).
            nlohmann::json k = rect(ui::Rect{frame.x() + key.frame.x(), frame.y() + key.frame.y(), key.frame.width(),
                                             key.frame.height()});
            k["label"] = key.label;
            keys.push_back(std::move(k));
        }
    }
    out["keyboard"] = std::move(keys);
    out["shifted"] = ui::TextInput::isShifted();
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& window : ui::Application::shared().windows()) {
        if (!window || !window->isVisible()) continue;
        uitest::forEachView(*window, [&](ui::View& v) {
            const std::string text = uitest::textOf(v);
            // Views without text or off the screen are skipped; two views with equal text give two
            // entries.
            if (text.empty() || !Finger::onScreen(v)) return;
            const ui::Rect r = v.convertRectTo(v.bounds(), nullptr);
            texts.push_back({{"text", text}, {"x", r.origin.x}, {"y", r.origin.y}, {"w", r.size.width}, {"h", r.size.height}});
        });
    }
    out["texts"] = std::move(texts);
    return out;
}

bool WindowStatus::write(const std::string& path, const WindowFacts& facts) {
    // The partial file sits beside the target so that the rename stays in one directory; the
    // stream's scope ends first, which flushes and closes it before the file gets its final name.
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << describe(facts).dump() << "\n";
        if (!file) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}
