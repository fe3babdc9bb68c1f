#pragma once
// The packaged icon font (Debian's fonts-materialdesignicons-webfont): the TTF Pango draws with and
// the name -> code point map read from the CSS shipped beside it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class IconFont {
public:
    static std::filesystem::path defaultFontFile();
    static std::filesystem::path defaultCssFile();
    // The family name fontconfig knows the font file by.
    static constexpr const char* kFamily = "Material Design Icons";

    // nullopt with a message when the CSS cannot be read or lists no icon.
    static std::optional<IconFont> load(const std::filesystem::path& fontFile, const std::filesystem::path& cssFile,
                                        std::string& error);
    // The map of rules such as `.mdi-soccer:before { content: "\F4B8"; }`.
    static std::map<std::string, char32_t> parseCss(const std::string& css);

    const std::filesystem::path& fontFile() const { return fontFile_; }
    // The glyph's text (UTF-8), empty for a name the font lacks.
    std::string glyphText(const std::string& name) const;
    std::size_t size() const { return codePoints_.size(); }

private:
    std::filesystem::path fontFile_;
    std::map<std::string, char32_t> codePoints_;
};
