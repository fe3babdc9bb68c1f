#pragma once
// The pictures of a simulator run as one picture: each shot of a script shrunk into a grid, in the
// script's order, with its caption under it. The same shots give the same bytes.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

struct SheetShot {
    std::string name;     // the picture is NAME.png
    std::string caption;  // the shot line's comment, else the name
    friend bool operator==(const SheetShot&, const SheetShot&) = default;
};

class ContactSheet {
public:
    // The "shot NAME" lines of a script, in order; a comment on the line ("shot 02-home  # 首页")
    // is the caption.
    static std::vector<SheetShot> shotsOf(const std::string& scriptText);

    // The grid of `shots` read from `folder`; nullptr with the reason in `error` when a picture is
    // missing or cannot be read, or there is none.
    static std::shared_ptr<ui::Image> draw(const std::vector<SheetShot>& shots, const std::filesystem::path& folder,
                                           std::string& error);

    static constexpr int kColumns = 6;
    static constexpr double kThumbWidth = 160;  // points; the height follows the first picture
    static constexpr double kGap = 14;
    static constexpr double kCaptionHeight = 22;
    static constexpr double kScale = 1;
};
