#include "ui/KeyboardPicture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/TextInput.h"
#include "ui/TextStyle.h"

namespace ui {

namespace {

struct Key {
    std::string label;
    double width;  // in letter-key widths
    bool dark;     // a function key
};

// The Pinyin layout's four rows.
const std::vector<std::vector<Key>>& rows() {
    static const std::vector<std::vector<Key>> r = [] {
        auto letters = [](const std::string& s) {
            std::vector<Key> keys;
            for (char c : s) keys.push_back({std::string(1, c), 1, false});
            return keys;
        };
        std::vector<std::vector<Key>> out{letters("qwertyuiop"), letters("asdfghjkl"), letters("zxcvbnm")};
        out[2].insert(out[2].begin(), Key{"⇧", 1.4, true});
        out[2].push_back({"←", 1.4, true});
        out.push_back({{"123", 1.3, true}, {"☺", 1.1, true}, {"空格", 5.2, false}, {"换行", 2.4, true}});
        return out;
    }();
    return r;
}

void drawLabel(GraphicsContext& ctx, const std::string& text, const Rect& key, double size) {
    TextStyle style;
    style.font = Font::systemFont(size);
    style.color = Color::rgb(0, 0, 0);
    style.alignment = TextAlignment::Center;
    style.numberOfLines = 1;
    const double lineHeight = size * 1.25;
    ctx.drawText(AttributedString(text), {key.x(), key.y() + (key.height() - lineHeight) / 2, key.width(), lineHeight},
                 style);
}

}  // namespace

std::shared_ptr<Image> KeyboardPicture::draw(Size size, double scale, bool candidates) {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    GraphicsContext ctx(size, scale, true);
    ctx.setFillColor(Color::rgb(209, 212, 217));
    ctx.fillRect({0, 0, size.width, size.height});
    double top = 0;
    if (candidates) {
        top = std::min(TextInput::kCandidateBarHeight, size.height);
        ctx.setFillColor(Color::rgb(236, 238, 241));
        ctx.fillRect({0, 0, size.width, top});
    }

    constexpr double gap = 6, rowGap = 12, sidePad = 3, topPad = 10, radius = 5;
    const auto& all = rows();
    const double keyHeight = std::max(1.0, (size.height - top - topPad * 2 - rowGap * (all.size() - 1)) / all.size());
    const double unit = (size.width - sidePad * 2 - gap * 9) / 10;
    for (std::size_t r = 0; r < all.size(); ++r) {
        const auto& row = all[r];
        auto widthOf = [&](const Key& k) { return k.width * unit + gap * std::max(0.0, k.width - 1); };
        double rowWidth = gap * (row.size() - 1);
        for (const auto& k : row) rowWidth += widthOf(k);
        double x = (size.width - rowWidth) / 2;
        const double y = top + topPad + r * (keyHeight + rowGap);
        for (const auto& k : row) {
            const Rect key{x, y, widthOf(k), keyHeight};
            ctx.setFillColor(Color::rgb(136, 138, 142));
            ctx.fillRoundedRect({key.x(), key.y() + 1, key.width(), key.height()}, radius);
            ctx.setFillColor(k.dark ? Color::rgb(171, 177, 186) : Color::rgb(255, 255, 255));
            ctx.fillRoundedRect(key, radius);
            drawLabel(ctx, k.label, key, k.dark || k.label.size() > 1 ? 15 : 20);
            x += key.width() + gap;
        }
    }
    return ctx.takeImage();
}

}  // namespace ui
