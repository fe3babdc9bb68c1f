/*
 * Lays out and draws an on-screen keyboard. keys() holds all the geometry: it picks the letter
 * rows or the digit pad, fits them to the given size and returns finished keys with their frames.
 * draw() paints exactly that list and keyAt() searches one, so a point hits the key the picture
 * shows as long as both used the same size and Look. current() supplies the Look from the focused
 * input and the input mode.
 */
#include "ui/KeyboardPicture.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Responder.h"
#include "ui/TextInput.h"
#include "ui/TextInputTarget.h"
#include "ui/TextStyle.h"

namespace ui {

namespace {

struct Row {
    std::string label;
    double width;  // in letter-key widths
    KeyboardPicture::Action action;
    std::string text;
    bool light = false;  // white as the keys that type letters, digits or a space; else grey
};

using Rows = std::vector<std::vector<Row>>;

// The Pinyin layout's four rows. Every key types or edits: where the phone's has keys that switch
// to other layouts, this one has the two punctuation marks a Chinese sentence needs most.
const Rows& letterRows() {
    using A = KeyboardPicture::Action;
    // Built once and shared; keys() puts capitals on its own copies, so these rows stay in lower
    // case.
    static const Rows r = [] {
        auto letters = [](const std::string& s) {
            std::vector<Row> keys;
            for (char c : s) keys.push_back({std::string(1, c), 1, A::Letter, std::string(1, c), true});
            return keys;
        };
        Rows out{letters("qwertyuiop"), letters("asdfghjkl"), letters("zxcvbnm")};
        out[2].insert(out[2].begin(), Row{"⇧", 1.4, A::Shift, ""});
        out[2].push_back({"←", 1.4, A::Delete, ""});
        // The four widths add up to 10, which makes this row as wide as the ten letters of the
        // first.
        out.push_back({{"，", 1.3, A::Text, "，"},
                       {"。", 1.1, A::Text, "。"},
                       {"空格", 5.2, A::Text, " ", true},
                       {"换行", 2.4, A::Return, ""}});
        return out;
    }();
    return r;
}

// The digit pad: three keys a row across the width; the corner left of 0 is the decimal pad's
// point and empty on the others, which have no return key either.
Rows digitRows(bool point) {
    using A = KeyboardPicture::Action;
    // Three of these make up the ten letter widths of a full row.
    constexpr double third = 10.0 / 3;
    auto digit = [](char c) { return Row{std::string(1, c), third, A::Text, std::string(1, c), true}; };
    Rows out{{digit('1'), digit('2'), digit('3')}, {digit('4'), digit('5'), digit('6')},
             {digit('7'), digit('8'), digit('9')}};
    // The blank corner is still a Row with a width, which holds 0 in the middle column; keys()
    // skips it because its label is empty.
    out.push_back({point ? Row{".", third, A::Text, "."} : Row{"", third, A::Text, ""}, digit('0'),
                   Row{"←", third, A::Delete, ""}});
    return out;
}

constexpr double kGap = 6, kRowGap = 12, kSidePad = 3, kTopPad = 10, kRadius = 5;

// The height taken off the top before the keys are laid out: 0 for digit pads whatever the Look
// says, and no more than the keyboard's own height.
double candidateBar(Size size, KeyboardPicture::Look look) {
    return look.candidates && !isDigitPad(look.type) ? std::min(TextInput::kCandidateBarHeight, size.height) : 0;
}

void drawLabel(GraphicsContext& ctx, const std::string& text, const Rect& key, double size) {
    TextStyle style;
    style.font = Font::systemFont(size);
    style.color = Color::rgb(0, 0, 0);
    style.alignment = TextAlignment::Center;
    style.numberOfLines = 1;
    // The line box is a guess from the font size, 25 high for size 20, and is centred in the key;
    // in a key 40 high it starts 7.5 down.
    const double lineHeight = size * 1.25;
    ctx.drawText(AttributedString(text), {key.x(), key.y() + (key.height() - lineHeight) / 2, key.width(), lineHeight},
                 style);
}

}  // namespace

KeyboardPicture::Look KeyboardPicture::current() {
    Look look;
    // With no focus, or focus on something that takes no text, the cast gives null and the type
    // stays Default, which shows the letters.
    if (const auto* input = dynamic_cast<const TextInputTarget*>(Responder::firstResponder()))
        look.type = input->keyboardType();
    // rfind from position 0 can match only at the start, so this is a prefix test: "zh-Hans"
    // passes.
    look.candidates = TextInput::primaryLanguage().rfind("zh", 0) == 0;
    look.shifted = TextInput::isShifted();
    return look;
}

std::shared_ptr<Image> KeyboardPicture::draw(Size size, double scale, Look look) {
    // Callers must expect null for an empty size; keys() answers the same case with an empty list.
    if (size.width <= 0 || size.height <= 0) return nullptr;
    GraphicsContext ctx(size, scale, true);
    ctx.setFillColor(Color::rgb(209, 212, 217));
    ctx.fillRect({0, 0, size.width, size.height});
    if (const double top = candidateBar(size, look); top > 0) {
        ctx.setFillColor(Color::rgb(236, 238, 241));
        ctx.fillRect({0, 0, size.width, top});
    }

    for (const auto& key : keys(size, look)) {
        const Rect& f = key.frame;
        // The shift key shows light while it is down.
        const bool dark = !key.light && !(key.action == Action::Shift && look.shifted);
        // The same shape one point lower, painted first, so that only a thin edge shows beneath
        // the key.
        ctx.setFillColor(Color::rgb(136, 138, 142));
        ctx.fillRoundedRect({f.x(), f.y() + 1, f.width(), f.height()}, kRadius);
        ctx.setFillColor(dark ? Color::rgb(171, 177, 186) : Color::rgb(255, 255, 255));
        ctx.fillRoundedRect(f, kRadius);
        // size() counts bytes, so labels such as "空格" or "←" count as longer than 1 and get the
        // small size even on a light key. A lone letter gets 20 and a lone digit 24; the grey
        // point key gets 15.
        drawLabel(ctx, key.label, f, dark || key.label.size() > 1 ? 15 : isDigitPad(look.type) ? 24 : 20);
    }
    return ctx.takeImage();
}

std::vector<KeyboardPicture::Key> KeyboardPicture::keys(Size size, Look look) {
    std::vector<Key> out;
    if (size.width <= 0 || size.height <= 0) return out;
    const double top = candidateBar(size, look);
    const Rows all = isDigitPad(look.type) ? digitRows(look.type == KeyboardType::DecimalPad) : letterRows();
    const double n = static_cast<double>(all.size());
    // At 216 high without a bar, four rows get (216 - 20 - 36) / 4 = 40 each. The floor of 1 keeps
    // heights positive when there is too little room; the rows then run past the bottom.
    const double keyHeight = std::max(1.0, (size.height - top - kTopPad * 2 - kRowGap * (n - 1)) / n);
    // Ten letter keys and nine gaps fill the width between the side pads: at 320 wide, (320 - 6 -
    // 54) / 10 = 26.
    const double unit = (size.width - kSidePad * 2 - kGap * 9) / 10;
    for (std::size_t r = 0; r < all.size(); ++r) {
        const auto& row = all[r];
        // A key wider than one letter also takes in the gaps it spans, so that rows line up. With
        // a unit of 26 a digit key is about 86.67 + 14 = 100.67 wide, and three with two gaps come
        // to 314, the same as ten letters with nine gaps.
        auto widthOf = [&](const Row& k) { return k.width * unit + kGap * std::max(0.0, k.width - 1); };
        double rowWidth = kGap * static_cast<double>(row.size() - 1);
        for (const auto& k : row) rowWidth += widthOf(k);
        // Centring insets the shorter rows: nine letters take 282 of 320 and start at 19.
        double x = (size.width - rowWidth) / 2;
        const double y = top + kTopPad + static_cast<double>(r) * (keyHeight + kRowGap);
        for (const auto& k : row) {
            // A place without a key stays empty.
            if (!k.label.empty()) {
                Key key{k.label, Rect{x, y, widthOf(k), keyHeight}, k.action, k.text, k.light};
                // Label and text change together, so the key types the capital it shows.
                if (look.shifted && k.action == Action::Letter) {
                    for (std::string* s : {&key.label, &key.text})
                        std::transform(s->begin(), s->end(), s->begin(), [](unsigned char c) { return std::toupper(c); });
                }
                out.push_back(std::move(key));
            }
            // Outside the check above, since an empty place must still move the next key along.
            x += widthOf(k) + kGap;
        }
    }
    return out;
}

// The result points into `keys`, so that vector must outlive it and stay unchanged while it is
// used.
const KeyboardPicture::Key* KeyboardPicture::keyAt(const std::vector<Key>& keys, Point at) {
    for (const auto& key : keys)
        if (key.frame.contains(at)) return &key;
    return nullptr;
}

}  // namespace ui
