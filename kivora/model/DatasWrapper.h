#pragma once
// The envelope of a reply that carries a list. Its subclasses (`Wrappers` + record) add `datas`.
#include <cstdint>
#include <string>

#include "kivora/model/MappedModel.h"

class DatasWrapper : public Mapped<DatasWrapper> {
public:
    std::int64_t status = 0;
    std::string msg;
    // The list's paging figures: page size, offset of the first element, number of elements in all.
    std::int64_t count = 0;
    std::int64_t start = 0;
    std::int64_t total = 0;

    static const ModelPropertyTable& properties();
};
