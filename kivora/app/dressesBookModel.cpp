/*
 * Turns a JSON object into a model holding a user's name, picture and id, tolerating text and
 * number forms; missing fields, and anything that is not an object, leave the defaults in place.
 */
#include "kivora/app/dressesBookModel.h"

#include <nlohmann/json.hpp>

#include "base/Text.h"

namespace {

// Texts as they are and numbers as their decimal text, as the server sometimes sends names.
bool readText(const nlohmann::json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (value.is_number()) {
        out = value.dump();
        return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<dressesBookModel> dressesBookModel::initWithDict(const nlohmann::json& dict) {
    auto model = std::make_shared<dressesBookModel>();
    if (!dict.is_object()) return model;
    if (auto it = dict.find("userName"); it != dict.end()) readText(*it, model->userName);
    if (auto it = dict.find("userImage"); it != dict.end()) readText(*it, model->userImage);
    // The id is accepted as an integer, a fraction or text; 77.9 is cut to 77. Other kinds, such
    // as null, leave the default.
    if (auto it = dict.find("usersId"); it != dict.end()) {
        if (it->is_number_integer())
            model->usersId = it->get<std::int64_t>();
        else if (it->is_number_float())
            model->usersId = static_cast<std::int64_t>(it->get<double>());
        else if (it->is_string())
            model->usersId = base::integerValue(it->get<std::string>());
    }
    return model;
}
