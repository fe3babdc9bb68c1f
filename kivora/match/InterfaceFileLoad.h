#pragma once
// The score pages' rows come from interface files by name; until a layout is registered under a
// name, the file holds one row built in code.
#include <memory>
#include <string>

#include "ui/InterfaceFiles.h"
#include "ui/Make.h"

template <class T>
std::shared_ptr<T> lastObjectOfInterfaceFile(const std::string& name) {
    if (!ui::InterfaceFiles::has(name))
        ui::InterfaceFiles::registerFile(name, [](ui::Responder*) { return ui::InterfaceFiles::Objects{ui::make<T>()}; });
    auto object = ui::InterfaceFiles::loadLast<T>(name);
    return object ? object : ui::make<T>();
}
