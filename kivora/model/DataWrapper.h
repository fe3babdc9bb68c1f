#pragma once
// The envelope of a reply that carries one record. Its subclasses (`Wrapper` + record) add `data`
// or carry their own fields at the top level of the reply.
#include <cstdint>
#include <string>

#include "kivora/model/MappedModel.h"

class DataWrapper : public Mapped<DataWrapper> {
public:
    std::int64_t status = 0;  // the server's result code
    std::string msg;          // the server's message, as a rule a failure text

    static const ModelPropertyTable& properties();
};
