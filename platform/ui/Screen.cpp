#include "ui/Screen.h"

#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "ui/Image.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Screen::Screen() { reset(); }

bool Screen::parse(const char* text, Size& size, double& scale) {
    if (!text || !*text) return false;
    const std::string s(text);
    const auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto at = s.find('@', x);
    try {
        std::size_t used = 0;
        const std::string ws = s.substr(0, x);
        const double w = std::stod(ws, &used);
        if (used != ws.size()) return false;
        const std::string hs = s.substr(x + 1, at == std::string::npos ? std::string::npos : at - x - 1);
        const double h = std::stod(hs, &used);
        if (used != hs.size()) return false;
        double sc = kDefaultScale;
        if (at != std::string::npos) {
            const std::string ss = s.substr(at + 1);
            sc = std::stod(ss, &used);
            if (used != ss.size()) return false;
        }
        if (!(w > 0 && h > 0 && sc > 0) || w > 100000 || h > 100000 || sc > 10) return false;
        size = {w, h};
        scale = sc;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Screen::setBounds(Size size, double scale) {
    if (!(size.width > 0 && size.height > 0 && scale > 0)) {
        base::log::warning("ui::Screen: refused a screen of no size or scale");
        return;
    }
    size_ = size;
    if (scale_ != scale) {
        scale_ = scale;
        Image::setPreferredScale(scale);
        Image::clearNamedCache();
    }
}

void Screen::reset() {
    Size size = kDefaultSize;
    double scale = kDefaultScale;
    const char* env = std::getenv("KIVORA_SCREEN");
    if (env && *env && !parse(env, size, scale)) {
        base::log::warning(std::string("ui::Screen: KIVORA_SCREEN is not WxH@S: ") + env);
        size = kDefaultSize;
        scale = kDefaultScale;
    }
    setBounds(size, scale);
}

}  // namespace ui
