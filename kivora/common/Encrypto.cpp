#include "kivora/common/Encrypto.h"

#include <algorithm>

#include "base/Digest.h"
#include "base/Text.h"

std::string sha1(std::string_view text) {
    // Through UTF-16 and back, so invalid bytes count and encode as U+FFFD does on the platform.
    const std::u16string units = base::toUtf16(text);
    const std::string utf8 = base::toUtf8(units);
    return base::sha1Hex(std::string_view(utf8).substr(0, std::min(units.size(), utf8.size())));
}
