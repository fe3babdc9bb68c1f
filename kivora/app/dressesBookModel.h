#pragma once
// One followed player of the contacts book.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

class dressesBookModel {
public:
    // Once loaded, the list key: the name followed by one digit.
    std::string userName;
    std::int64_t usersId = 0;
    // An image path or address.
    std::string userImage;

    // Takes "userName", "userImage" and "usersId" when present; values of other kinds are left out.
    static std::shared_ptr<dressesBookModel> initWithDict(const nlohmann::json& dict);
};
