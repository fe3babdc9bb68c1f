#pragma once
// Interface files by name: each name maps to a builder, written in code, that makes the file's
// top-level objects (views, cells, controllers) in order and connects them to the owner that
// loads them. Places that load "from an interface file" by name (a screen's view, a table's
// registered cells) come here.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Responder.h"

namespace ui {

class InterfaceFiles {
public:
    using Objects = std::vector<std::shared_ptr<Responder>>;
    // `owner` is whoever loads the file (the controller whose view it builds, a table), or nullptr.
    using Builder = std::function<Objects(Responder* owner)>;

    // A second builder for the same name replaces the first.
    static void registerFile(const std::string& name, Builder builder);
    static void unregisterFile(const std::string& name);
    static bool has(const std::string& name);

    // The top-level objects in file order; empty (and logged) for a name nobody registered.
    static Objects load(const std::string& name, Responder* owner = nullptr);

    // The first or last top-level object when it is a T, else nullptr.
    template <class T>
    static std::shared_ptr<T> loadFirst(const std::string& name, Responder* owner = nullptr) {
        Objects objects = load(name, owner);
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.front());
    }
    template <class T>
    static std::shared_ptr<T> loadLast(const std::string& name, Responder* owner = nullptr) {
        Objects objects = load(name, owner);
        return objects.empty() ? nullptr : std::dynamic_pointer_cast<T>(objects.back());
    }
};

}  // namespace ui
