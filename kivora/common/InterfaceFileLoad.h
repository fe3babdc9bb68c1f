#pragma once
// Rows and views that come from interface files by name. Until a layout is registered under a
// name, the file holds one object built in code; a file holding no such object where the caller
// looks still leaves the caller with one built in code.
#include <memory>
#include <string>

#include "ui/InterfaceFiles.h"
#include "ui/Make.h"

// Which of the file's top-level objects a caller takes.
enum class InterfaceFileEnd { First, Last };

// `build` makes the object the file holds and the stand-in alike.
template <class T, class Build>
std::shared_ptr<T> objectOfInterfaceFile(const std::string& name, InterfaceFileEnd end, Build build,
                                         ui::Responder* owner = nullptr) {
    if (!ui::InterfaceFiles::has(name))
        ui::InterfaceFiles::registerFile(name, [build](ui::Responder*) { return ui::InterfaceFiles::Objects{build()}; });
    auto object = end == InterfaceFileEnd::First ? ui::InterfaceFiles::loadFirst<T>(name, owner)
                                                 : ui::InterfaceFiles::loadLast<T>(name, owner);
    return object ? object : build();
}

template <class T>
std::shared_ptr<T> lastObjectOfInterfaceFile(const std::string& name) {
    return objectOfInterfaceFile<T>(name, InterfaceFileEnd::Last, [] { return ui::make<T>(); });
}
