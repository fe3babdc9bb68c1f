#include "IconFont.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "base/Text.h"

std::filesystem::path IconFont::defaultFontFile() {
    return "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
}

std::filesystem::path IconFont::defaultCssFile() {
    return "/usr/share/fonts-materialdesignicons-webfont/css/materialdesignicons.css";
}

std::map<std::string, char32_t> IconFont::parseCss(const std::string& css) {
    static const std::regex rule(R"re(\.mdi-([a-z0-9-]+):before\s*\{\s*content:\s*"\\([0-9A-Fa-f]{1,6})")re");
    std::map<std::string, char32_t> out;
    for (auto it = std::sregex_iterator(css.begin(), css.end(), rule); it != std::sregex_iterator(); ++it) {
        const auto code = static_cast<char32_t>(std::stoul((*it)[2].str(), nullptr, 16));
        if (code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) out.emplace((*it)[1].str(), code);
    }
    return out;
}

std::optional<IconFont> IconFont::load(const std::filesystem::path& fontFile, const std::filesystem::path& cssFile,
                                       std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontFile, ec)) {
        error = "no icon font at " + fontFile.string() + " (scripts/install-deps installs it)";
        return std::nullopt;
    }
    std::ifstream in(cssFile, std::ios::binary);
    if (!in) {
        error = "cannot read the icon names of " + cssFile.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    IconFont font;
    font.fontFile_ = fontFile;
    font.codePoints_ = parseCss(text.str());
    if (font.codePoints_.empty()) {
        error = cssFile.string() + " names no icon";
        return std::nullopt;
    }
    return font;
}

std::string IconFont::glyphText(const std::string& name) const {
    const auto it = codePoints_.find(name);
    if (it == codePoints_.end()) return {};
    std::string out;
    base::appendUtf8(out, it->second);
    return out;
}
