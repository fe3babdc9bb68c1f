#include "kivora/model/ModelDates.h"

#if __has_include("base/DateFormatter.h")
#include "base/DateFormatter.h"

namespace {

const base::DateFormatter& formatter() {
    static const base::DateFormatter shared("yyyy-MM-dd HH:mm:ss", "GMT+0800", "en_US_POSIX");
    return shared;
}

}  // namespace

std::optional<base::Date> parseModelDate(std::string_view text) { return formatter().parse(text); }
std::string formatModelDate(base::Date date) { return formatter().format(date); }
#else
std::optional<base::Date> parseModelDate(std::string_view) { return std::nullopt; }
std::string formatModelDate(base::Date) { return {}; }
#endif
