#pragma once
// A font by name and point size. Every name resolves, through the project's own font
// configuration, to one installed CJK-capable family, so text measures the same on every machine.
#include <cstddef>
#include <optional>
#include <string>

namespace ui {

enum class FontWeight { Thin, Light, Regular, Medium, Bold };

class Font {
public:
    // The system font at 17 points, the labels' default.
    Font();

    // "HelveticaNeue", "HelveticaNeue-Bold", "-Light", "-Medium", "-Thin", "Helvetica",
    // "Helvetica-Bold" and the system font's own names; nullopt for any other name or a size not
    // above zero (a zero size means the system size, 17).
    static std::optional<Font> named(const std::string& name, double size);
    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    // The same face at another size.
    Font withSize(double size) const;

    const std::string& name() const { return name_; }
    double pointSize() const { return size_; }
    FontWeight weight() const { return weight_; }
    // The installed family every font draws with.
    static const std::string& resolvedFamily();

    // Metrics of the resolved face at this size, in points.
    double ascender() const;
    double descender() const;  // negative, below the baseline
    double lineHeight() const;

    friend bool operator==(const Font& a, const Font& b) {
        return a.name_ == b.name_ && a.size_ == b.size_ && a.weight_ == b.weight_;
    }

private:
    Font(std::string name, double size, FontWeight weight);
    std::string name_;
    double size_ = 17;
    FontWeight weight_ = FontWeight::Regular;
};

}  // namespace ui
