/*
 * Keeps one map from file name to builder for the whole program; load() runs the builder it finds
 * there and returns the objects made, nulls dropped.
 */
#include "ui/InterfaceFiles.h"

#include <map>

#include "base/Log.h"

namespace ui {

namespace {

std::map<std::string, InterfaceFiles::Builder>& registry() {
    // Made on first use, so files can register from static initialisers in any order.
    static std::map<std::string, InterfaceFiles::Builder> builders;
    return builders;
}

}  // namespace

void InterfaceFiles::registerFile(const std::string& name, Builder builder) {
    // Calling an empty std::function throws, so an empty builder takes the name out instead.
    if (!builder) return unregisterFile(name);
    registry()[name] = std::move(builder);
}

void InterfaceFiles::unregisterFile(const std::string& name) { registry().erase(name); }

bool InterfaceFiles::has(const std::string& name) { return registry().count(name) != 0; }

InterfaceFiles::Objects InterfaceFiles::load(const std::string& name, Responder* owner) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        base::log::warning("ui::InterfaceFiles: no interface file named \"" + name + "\"");
        return {};
    }
    // A copy: a builder may register other files while it runs.
    const Builder builder = it->second;
    Objects objects = builder(owner);
    // loadFirst and loadLast look only at the ends, where a null would hide a real object.
    std::erase(objects, nullptr);
    return objects;
}

}  // namespace ui
