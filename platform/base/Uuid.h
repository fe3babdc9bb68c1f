#pragma once
// Random (version 4) UUIDs as the platform writes them: 36 characters, upper-case hexadecimal
// in groups of 8-4-4-4-12.
#include <string>

namespace base {

std::string uuidString();

}  // namespace base
