#pragma once
// One entry of the address book.
#include <string>
#include <vector>

namespace kit {

struct Person {
    std::string firstName, lastName;
    std::vector<std::string> phoneNumbers;  // in stored order
    bool operator==(const Person&) const = default;
};

}  // namespace kit
