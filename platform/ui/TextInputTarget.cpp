#include "ui/TextInputTarget.h"

#include "ui/TextInput.h"

namespace ui {

std::string TextInputTarget::textInputPrimaryLanguage() const { return TextInput::primaryLanguage(); }

base::Dictionary textChangeInfo(const TextInputTarget& input) {
    base::Dictionary info{{"primaryLanguage", input.textInputPrimaryLanguage()}};
    if (auto marked = input.markedTextRange()) {
        info["markedLocation"] = static_cast<std::int64_t>(marked->location);
        info["markedLength"] = static_cast<std::int64_t>(marked->length);
    }
    return info;
}

}  // namespace ui
