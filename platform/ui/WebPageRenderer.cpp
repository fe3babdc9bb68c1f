/*
 * Lays out and paints an HTML page with litehtml, using Pango for text, ICU for line breaks and
 * cairo for drawing. The source is first cut to a size limit and its nesting is flattened. Then
 * litehtml builds a document that calls back into a container for fonts, pictures, style sheets
 * and painting. The container records the addresses the page asks for, so a caller can lay the
 * page out again with the pictures added. The document holds on to the container and the container
 * refers to the resources, so they must go in that order. A mutex per page guards layout, drawing
 * and link lookup.
 */
#include "ui/WebPageRenderer.h"

#include <cairo.h>
#include <gumbo.h>
#include <litehtml/litehtml.h>
// (needs litehtml.h first)
#include <litehtml/el_image.h>
#include <pango/pangocairo.h>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>
#include <strings.h>
#include <unordered_map>
#include <utility>

#include "http/Request.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/TextEngine.h"
#include "ui/WebView.h"

namespace ui {

namespace {

// What the page's elements look like before its own styles: the usual defaults of a browser, kept
// to the elements the app's pages use and their near kin.
constexpr const char* kDefaultStyle = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4,
h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, article, aside, footer, header, main, nav,
section, figure, figcaption, details, summary { display: block; }
li { display: list-item; }
head, script, style, link, meta, title, noscript, template, iframe, object, embed, base { display: none; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
col { display: table-column; }
colgroup { display: table-column-group; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
body { margin: 8px; color: black; line-height: 1.2; }
p, blockquote, ul, ol, dl, figure, pre { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; }
big { font-size: 1.17em; }
small, sub, sup { font-size: 0.83em; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul { list-style-type: circle; }
dd { margin-left: 40px; }
hr { border: 1px inset #eee; margin: 0.5em auto; }
a { color: #0000ee; text-decoration: underline; }
img { display: inline-block; }
br { display: block; }
input, select, textarea, button { display: inline-block; }
)";

// The height reported to litehtml for the client area and for media queries. It stays fixed
// whatever the real view is, so a page that sizes boxes by the viewport's height lays out the same
// everywhere.
constexpr int kViewportHeight = 667;

// Cuts at most max bytes without splitting a UTF-8 character. If the first byte left out is a
// continuation byte (10xxxxxx), the cut moves back to the start of that character. With one Latin
// letter followed by a three-byte Chinese character and a max of 2, byte 2 is a continuation, byte
// 1 is a lead byte, and the letter alone is returned.
std::string cutAtCharacter(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Words are looked up by the text litehtml hands over, without a copy.
struct WordHash {
    using is_transparent = void;
    // Stored strings and looked-up views both go through this one operator, so equal text hashes
    // equally. Together with std::equal_to<> in the map it lets find take a view without building
    // a string.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The widths of one font's words, asked once for every word of the page. Most words (a Chinese
// character, a short Latin word, a space) fit in eight bytes: those are held by their bytes in an
// open table, found without measuring or hashing a string; longer ones in a map.
class WordWidths {
public:
    // Probes from the key's slot to the next ones until the key or a free slot turns up. The loop
    // ends because add keeps at least half of the table free.
    std::optional<int> find(const char* text) const {
        if (std::uint64_t key; pack(text, key)) {
            for (std::size_t i = slot(key);; i = (i + 1) & (shorts_.size() - 1)) {
                if (shorts_[i].key == key) return shorts_[i].width;
                if (shorts_[i].key == 0) return std::nullopt;
            }
        }
        auto it = longs_.find(std::string_view(text));
        return it == longs_.end() ? std::nullopt : std::optional<int>(it->second);
    }

    // Expects a word that find has just missed. A short word added twice would keep one slot but
    // be counted twice, and the table would grow sooner than it needs to.
    void add(const char* text, int width) {
        std::uint64_t key;
        if (!pack(text, key)) {
            longs_.emplace(text, width);
            return;
        }
        // Grows before the table would be more than half full: with 256 slots the 129th short word
        // makes 2 * 129 = 258, and the table doubles to 512 first.
        if (2 * (count_ + 1) > shorts_.size()) grow();
        insert(key, width);
        ++count_;
    }

private:
    struct Slot {
        std::uint64_t key = 0;  // 0: free (no word is empty)
        int width = 0;
    };

    // The text's bytes, zero-padded, when it has at most eight (a text holds no zero byte).
    static bool pack(const char* text, std::uint64_t& key) {
        // The first byte goes to the lowest bits, so "ab" becomes 0x6261. An empty text gives key
        // 0, which marks a free slot, and is therefore refused.
        key = 0;
        for (int i = 0; i < 8; ++i) {
            if (!text[i]) return key != 0;
            key |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
        }
        // Eight bytes without a terminator have been read, so the ninth may be read too. If it is
        // zero the text fits exactly; otherwise the word goes to the map.
        return !text[8];
    }
    // The mask works as a remainder because the table's size is a power of two: it starts at 256
    // and only doubles.
    std::size_t slot(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (shorts_.size() - 1);
    }
    void insert(std::uint64_t key, int width) {
        std::size_t i = slot(key);
        while (shorts_[i].key != 0 && shorts_[i].key != key) i = (i + 1) & (shorts_.size() - 1);
        shorts_[i] = {key, width};
    }
    // The slots depend on the table's size, so the words are placed anew in the doubled table.
    // After the swap shorts_ is the empty new table and old holds the previous one. The number of
    // words does not change, so count_ stays.
    void grow() {
        std::vector<Slot> old(shorts_.size() * 2);
        old.swap(shorts_);
        for (const Slot& s : old)
            if (s.key) insert(s.key, s.width);
    }

    std::vector<Slot> shorts_ = std::vector<Slot>(256);
    std::size_t count_ = 0;
    std::unordered_map<std::string, int, WordHash, std::equal_to<>> longs_;
};

// One font as litehtml knows it: its handle is this struct's address. The struct has no destructor
// that frees the Pango objects, so PageContainer::release must be called on it, with the text
// engine's lock held.
struct PageFont {
    PangoFontDescription* description = nullptr;
    PangoAttrList* attributes = nullptr;
    PangoLayout* layout = nullptr;
    int ascent = 0;
    int descent = 0;
    WordWidths widths;
};

// Undoes the cast made where the page is drawn: the handle litehtml passes through is the cairo
// context itself.
cairo_t* cairoOf(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }

void setColor(cairo_t* cr, const litehtml::web_color& c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// A rectangle with corners of their own radii (circular, the horizontal radius).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, const litehtml::border_radiuses& r,
                 double inset = 0) {
    // Shrinks a corner by the inset and keeps it within half the shorter side, so that
    // neighbouring arcs cannot overlap. A radius of 12 with an inset of 3 in a 40 by 10 box gives
    // 9, held down to 5.
    auto radius = [&](int v) { return std::clamp(v - inset, 0.0, std::min(w, h) / 2); };
    const double tl = radius(r.top_left_x), tr = radius(r.top_right_x);
    const double br = radius(r.bottom_right_x), bl = radius(r.bottom_left_x);
    // Without a new sub-path cairo would join the path's last point to the first arc by a line.
    // This lets draw_borders put two of these rectangles into one path. The straight sides are the
    // lines cairo_arc adds between the corners.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

bool hasRadius(const litehtml::border_radiuses& r) {
    return r.top_left_x || r.top_right_x || r.bottom_right_x || r.bottom_left_x;
}

// Wraps the picture's pixels without copying them, so the image must outlive the surface. The
// const is cast away because cairo asks for a writable pointer; the surface serves here as a
// source to paint from. The caller destroys it.
cairo_surface_t* surfaceOf(const Image& image) {
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels().data())), CAIRO_FORMAT_ARGB32,
        image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4);
}

// The side of the page that litehtml calls back into. During layout it measures text and pictures
// and collects the title and the addresses the page refers to; during drawing it paints onto the
// cairo context it is handed. It keeps a reference to the resources, which must outlive it.
class PageContainer final : public litehtml::document_container {
public:
    PageContainer(std::string baseUrl, int width, const WebPageRenderer::Resources& resources)
        : base_(std::move(baseUrl)), width_(width), resources_(resources) {
        UErrorCode status = U_ZERO_ERROR;
        breaker_.reset(icu::BreakIterator::createLineInstance(icu::Locale("zh", "CN"), status));
        // Without a breaker split_text falls back to litehtml's own splitting, so a failure here
        // costs the wrapping of Chinese text but not the page.
        if (U_FAILURE(status)) breaker_.reset();
    }

    ~PageContainer() {
        if (text_) utext_close(text_);
        // The layouts were made from the text engine's shared context, so they are let go under
        // the same lock that guards their use.
        std::lock_guard lock(detail::TextEngine::shared().lock());
        for (auto& f : fonts_) release(*f);
    }

    std::string title;
    // Addresses are listed in the order the page first asks for them, whether or not the resources
    // already hold them.
    std::vector<std::string> imageUrls;
    std::vector<std::string> styleSheetUrls;

    const std::string& base() const { return base_; }
    int width() const { return width_; }
    // Changes what get_client_rect and get_media_features answer from now on. The document notices
    // nothing until its media rules are checked again and it is rendered, as layOutAgain does.
    void setWidth(int width) { width_ = width; }
    // Makes an address absolute. A base given by litehtml, such as a style sheet's address, may
    // itself be relative, so it is first resolved against the page's. A null or blank source gives
    // an empty string.
    std::string resolve(const char* src, const char* baseUrl) const {
        if (!src) return {};
        const std::string b = baseUrl && *baseUrl ? WebView::resolveUrl(base_, baseUrl) : base_;
        std::string s(src);
        // Addresses in attributes may carry the white space around them.
        const auto first = s.find_first_not_of(" \t\r\n\f");
        if (first == std::string::npos) return {};
        // Two spaces, "a.png" and one more space have their first and last kept characters at 2
        // and 6, so 6 - 2 + 1 = 5 characters stay.
        s = s.substr(first, s.find_last_not_of(" \t\r\n\f") - first + 1);
        return WebView::resolveUrl(b, s);
    }

    // --- Fonts and text --------------------------------------------------------------------

    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        // The family the page asks for is ignored: the text uses the family that Font resolves.
        // The lock is held throughout because the Pango context is shared beyond this page.
        std::lock_guard lock(detail::TextEngine::shared().lock());
        auto font = std::make_unique<PageFont>();
        PangoFontDescription* d = pango_font_description_new();
        pango_font_description_set_family(d, Font::resolvedFamily().c_str());
        pango_font_description_set_weight(d, static_cast<PangoWeight>(std::clamp(weight, 100, 1000)));
        pango_font_description_set_style(d, italic == litehtml::fontStyleItalic ? PANGO_STYLE_ITALIC
                                                                                : PANGO_STYLE_NORMAL);
        // An absolute size is in device units rather than points, so the CSS pixels are used as
        // they come. The clamp keeps a page's zero or huge size within 1 to 1000.
        pango_font_description_set_absolute_size(d, std::clamp(size, 1, 1000) * double(PANGO_SCALE));
        font->description = d;
        // Decorations are part of the layout, so draw_text needs no lines of its own for them. The
        // list takes ownership of the attributes inserted.
        font->attributes = pango_attr_list_new();
        if (decoration & litehtml::font_decoration_underline)
            pango_attr_list_insert(font->attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (decoration & litehtml::font_decoration_linethrough)
            pango_attr_list_insert(font->attributes, pango_attr_strikethrough_new(TRUE));
        font->layout = pango_layout_new(detail::TextEngine::shared().context());
        pango_layout_set_font_description(font->layout, d);
        pango_layout_set_attributes(font->layout, font->attributes);

        PangoFontMetrics* m = pango_context_get_metrics(detail::TextEngine::shared().context(), d, nullptr);
        font->ascent = static_cast<int>(std::lround(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE)));
        font->descent = static_cast<int>(std::lround(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)));
        pango_font_metrics_unref(m);
        if (fm) {
            fm->ascent = font->ascent;
            fm->descent = font->descent;
            // The line's height is exactly ascent plus descent, which lets draw_text find the
            // baseline by going up from the bottom of the box.
            fm->height = font->ascent + font->descent;
            // An estimate rather than a measurement: an ascent of 15 gives 8.25, so 8. At least 1
            // is reported even for the smallest font.
            fm->x_height = std::max(1, static_cast<int>(std::lround(font->ascent * 0.55)));
            // Spaces need drawing only when a line runs through or under them; otherwise litehtml
            // may leave them out.
            fm->draw_spaces = decoration != litehtml::font_decoration_none;
        }
        fonts_.push_back(std::move(font));
        // The vector holds pointers to the fonts, so a font's address, and with it the handle,
        // stays the same when the vector grows.
        return reinterpret_cast<litehtml::uint_ptr>(fonts_.back().get());
    }

    // Ignores a handle it does not know. The word widths go with the font, so the handle must not
    // be used afterwards.
    void delete_font(litehtml::uint_ptr handle) override {
        std::lock_guard lock(detail::TextEngine::shared().lock());
        auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& f) {
            return reinterpret_cast<litehtml::uint_ptr>(f.get()) == handle;
        });
        if (it == fonts_.end()) return;
        release(**it);
        fonts_.erase(it);
    }

    // The width in whole pixels, as litehtml lays out in integers: 17.6 becomes 18. The remembered
    // widths are looked up before the lock, so a repeated word does not wait for the shared text
    // engine.
    int text_width(const char* text, litehtml::uint_ptr handle) override {
        auto* font = reinterpret_cast<PageFont*>(handle);
        if (!font || !text || !*text) return 0;
        // Pages repeat their words: each is shaped once per font.
        if (auto known = font->widths.find(text)) return *known;
        std::lock_guard lock(detail::TextEngine::shared().lock());
        // Each font has one layout for measuring and drawing, and this replaces its text. For that
        // reason draw_text sets the text again rather than relying on what was measured last.
        pango_layout_set_text(font->layout, text, -1);
        PangoRectangle logical;
        pango_layout_get_extents(font->layout, nullptr, &logical);
        const int width = static_cast<int>(std::lround(logical.width / double(PANGO_SCALE)));
        font->widths.add(text, width);
        return width;
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle, litehtml::web_color color,
                   const litehtml::position& pos) override {
        auto* font = reinterpret_cast<PageFont*>(handle);
        if (!font || !text || !*text) return;
        cairo_t* cr = cairoOf(hdc);
        std::lock_guard lock(detail::TextEngine::shared().lock());
        cairo_save(cr);
        applyClip(cr);
        setColor(cr, color);
        pango_layout_set_text(font->layout, text, -1);
        // A layout line is drawn from its baseline, not from its top. For a box from 10 to 29 with
        // a descent of 4, the baseline is at 25.
        cairo_move_to(cr, pos.x, pos.bottom() - font->descent);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(font->layout, 0));
        cairo_restore(cr);
    }

    // ICU's line breaks, so that text without spaces (Chinese) still wraps between characters.
    // Every text of the page passes here: the pieces are handed over from one buffer.
    void split_text(const char* text, const std::function<void(const char*)>& on_word,
                    const std::function<void(const char*)>& on_space) override {
        if (!text) return;
        const std::size_t length = std::strlen(text);
        // White space is handed over one character at a time, as a string of one byte and its
        // terminator.
        char space[2] = {0, 0};
        auto spaceAt = [&](std::size_t i) {
            space[0] = text[i];
            on_space(space);
        };
        // Hands over the text of one segment as a word, then the white space at its end. ICU puts
        // the spaces after a word into the same segment, but litehtml wants them apart so it can
        // collapse them or drop them at a line's end.
        auto emit = [&](std::size_t from, std::size_t to) {
            std::size_t end = to;
            while (end > from && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
            if (end > from) {
                piece_.assign(text + from, end - from);
                on_word(piece_.c_str());
            }
            for (std::size_t i = end; i < to; ++i) spaceAt(i);
        };
        UErrorCode status = U_ZERO_ERROR;
        // Passing the former UText lets ICU reuse it instead of allocating one for each text. The
        // member is replaced only when a text was opened, so the destructor still closes the last
        // one.
        if (UText* ut = breaker_ ? utext_openUTF8(text_, text, static_cast<int64_t>(length), &status) : nullptr) text_ = ut;
        if (!breaker_ || !text_ || U_FAILURE(status)) {
            litehtml::document_container::split_text(text, on_word, on_space);
            return;
        }
        // Over a UTF-8 UText the break positions are byte offsets, so they index text directly.
        // "Hi", two spaces and two Chinese characters break at 4, 7 and 10 and are handed over as
        // "Hi", two single spaces, and the two characters one by one.
        breaker_->setText(text_, status);
        std::size_t from = 0;
        for (int32_t at = breaker_->next(); at != icu::BreakIterator::DONE; at = breaker_->next()) {
            // A run of white space inside a segment (a leading one) is spaces, as the default splits.
            std::size_t start = from;
            while (start < std::size_t(at) && std::isspace(static_cast<unsigned char>(text[start]))) spaceAt(start++);
            // If the segment was all white space, start has reached its end and nothing more is
            // handed over.
            emit(start, std::size_t(at));
            from = std::size_t(at);
        }
    }

    // CSS counts 96 pixels and 72 points to the inch, so 12pt becomes 16 pixels.
    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 16; }
    const char* get_default_font_name() const override { return Font::resolvedFamily().c_str(); }

    void transform_text(std::string& text, litehtml::text_transform tt) override {
        // Goes through UTF-16 so that letters outside ASCII change case too. The result can differ
        // in length from the original, so the text is rebuilt rather than changed in place.
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
        if (tt == litehtml::text_transform_uppercase) u.toUpper();
        else if (tt == litehtml::text_transform_lowercase) u.toLower();
        else if (tt == litehtml::text_transform_capitalize && u.length() > 0)
            u.replace(0, 1, icu::UnicodeString(u, 0, 1).toUpper());
        // toUTF8String appends, so the old text must be gone first.
        text.clear();
        u.toUTF8String(text);
    }

    // --- Images and backgrounds -------------------------------------------------------------

    void load_image(const char* src, const char* baseUrl, bool) override { want(imageUrls, resolve(src, baseUrl)); }

    // Reports the picture's own size, not its count of pixels, rounded as in picturesMove, which
    // compares the same numbers. A picture that is not there counts as 0 by 0 and takes no room
    // unless the page sets its size.
    void get_image_size(const char* src, const char* baseUrl, litehtml::size& sz) override {
        if (const Image* image = imageFor(resolve(src, baseUrl))) {
            sz.width = static_cast<int>(std::lround(image->size().width));
            sz.height = static_cast<int>(std::lround(image->size().height));
        } else {
            sz.width = sz.height = 0;
        }
    }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        cairo_t* cr = cairoOf(hdc);
        const litehtml::position& box = bg.clip_box;
        if (box.width <= 0 || box.height <= 0) return;
        cairo_save(cr);
        applyClip(cr);
        if (hasRadius(bg.border_radius)) roundedRect(cr, box.x, box.y, box.width, box.height, bg.border_radius);
        else cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        // Colour and picture are both painted through this clip, so a picture larger than the box,
        // or a box with round corners, needs no further care.
        cairo_clip(cr);
        if (bg.color.alpha) {
            setColor(cr, bg.color);
            cairo_paint(cr);
        }
        const Image* image = bg.image.empty() ? nullptr : imageFor(resolve(bg.image.c_str(), bg.baseurl.c_str()));
        const double w = bg.image_size.width, h = bg.image_size.height;
        if (image && image->pixelWidth() > 0 && image->pixelHeight() > 0 && w > 0 && h > 0) {
            cairo_surface_t* surface = surfaceOf(*image);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
            cairo_matrix_t m;
            // The matrix leads from the page to the picture's pixels: take away the position, then
            // scale. A picture 200 pixels wide shown 100 wide at x = 30 has page x 80 at pixel (80
            // - 30) * 2 = 100.
            cairo_matrix_init_scale(&m, image->pixelWidth() / w, image->pixelHeight() / h);
            cairo_matrix_translate(&m, -bg.position_x, -bg.position_y);
            cairo_pattern_set_matrix(pattern, &m);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
            const bool repeats = bg.repeat != litehtml::background_repeat_no_repeat;
            // Unrepeated, the edge pixels pad: the rectangle filled below is the picture's own.
            cairo_pattern_set_extend(pattern, repeats ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_set_source(cr, pattern);
            // Along a direction that repeats, the whole box is filled; along the other, just the
            // one picture's extent. So repeat-x paints a band as wide as the box and as high as
            // one picture.
            const bool alongX = bg.repeat == litehtml::background_repeat_repeat ||
                                bg.repeat == litehtml::background_repeat_repeat_x;
            const bool alongY = bg.repeat == litehtml::background_repeat_repeat ||
                                bg.repeat == litehtml::background_repeat_repeat_y;
            cairo_rectangle(cr, alongX ? box.x : bg.position_x, alongY ? box.y : bg.position_y,
                            alongX ? box.width : w, alongY ? box.height : h);
            cairo_fill(cr);
            // Cairo counts references: the context keeps the pattern as its source, and the
            // pattern its surface, until the restore below, so both may be given up here.
            cairo_pattern_destroy(pattern);
            cairo_surface_destroy(surface);
        }
        cairo_restore(cr);
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p, bool) override {
        cairo_t* cr = cairoOf(hdc);
        // A side is drawn when it has a width, a visible colour and a style past none and hidden,
        // which come first in litehtml's enumeration. The other styles, dashed and dotted
        // included, are all painted solid.
        auto shown = [](const litehtml::border& side) {
            return side.width > 0 && side.style > litehtml::border_style_hidden && side.color.alpha > 0;
        };
        cairo_save(cr);
        applyClip(cr);
        if (hasRadius(b.radius) && shown(b.top)) {
            // Rounded boxes: one ring in the top colour, between the outer and the inner edge.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            roundedRect(cr, p.x, p.y, p.width, p.height, b.radius);
            // The inner edge is a second rectangle in the same path, and the even-odd rule leaves
            // the area inside it unpainted. Its corners are rounded less by the top border's
            // width, so that the ring keeps its thickness around them.
            roundedRect(cr, p.x + b.left.width, p.y + b.top.width, p.width - b.left.width - b.right.width,
                        p.height - b.top.width - b.bottom.width, b.radius, b.top.width);
            setColor(cr, b.top.color);
            cairo_fill(cr);
            cairo_restore(cr);
            return;
        }
        const double x0 = p.x, y0 = p.y, x1 = p.right(), y1 = p.bottom();
        const double l = b.left.width, t = b.top.width, r = b.right.width, bo = b.bottom.width;
        struct Side {
            const litehtml::border& border;
            double points[8];
        };
        // Each side is a four-cornered shape, its outer edge first and then the inner one, cut
        // slantwise where two sides meet. In a 100 by 50 box at the origin with borders of 2, the
        // top is (0,0), (100,0), (98,2), (2,2).
        const Side sides[] = {
            {b.top, {x0, y0, x1, y0, x1 - r, y0 + t, x0 + l, y0 + t}},
            {b.right, {x1, y0, x1, y1, x1 - r, y1 - bo, x1 - r, y0 + t}},
            {b.bottom, {x1, y1, x0, y1, x0 + l, y1 - bo, x1 - r, y1 - bo}},
            {b.left, {x0, y1, x0, y0, x0 + l, y0 + t, x0 + l, y1 - bo}},
        };
        for (const Side& s : sides) {
            // A hidden side still takes part in the corners of its neighbours, since their points
            // were worked out from all four widths.
            if (!shown(s.border)) continue;
            cairo_move_to(cr, s.points[0], s.points[1]);
            for (int i = 2; i < 8; i += 2) cairo_line_to(cr, s.points[i], s.points[i + 1]);
            cairo_close_path(cr);
            setColor(cr, s.border.color);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        cairo_t* cr = cairoOf(hdc);
        const litehtml::position& p = marker.pos;
        cairo_save(cr);
        applyClip(cr);
        setColor(cr, marker.color);
        // A picture that is named but not at hand falls through to the plain marker, so the item
        // is not left bare. Types other than square, disc and circle draw nothing here.
        if (const Image* image = marker.image.empty() ? nullptr : imageFor(resolve(marker.image.c_str(), marker.baseurl))) {
            GraphicsContext ctx(cr, {double(p.width), double(p.height)}, 1);
            ctx.drawImage(*image, {{double(p.x), double(p.y)}, {double(p.width), double(p.height)}});
        } else if (marker.marker_type == litehtml::list_style_type_square) {
            cairo_rectangle(cr, p.x, p.y, p.width, p.height);
            cairo_fill(cr);
        } else if (marker.marker_type == litehtml::list_style_type_disc ||
                   marker.marker_type == litehtml::list_style_type_circle) {
            // The half pixel taken from the radius makes room for the circle's outline, which is
            // centred on the path. A marker 8 wide gets a radius of 3.5, and the stroke of 1
            // reaches just to 4.
            cairo_arc(cr, p.x + p.width / 2.0, p.y + p.height / 2.0, std::max(0.5, p.width / 2.0 - 0.5), 0, 2 * M_PI);
            if (marker.marker_type == litehtml::list_style_type_disc) {
                cairo_fill(cr);
            } else {
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
        cairo_restore(cr);
    }

    // --- The page -------------------------------------------------------------------------

    void set_caption(const char* caption) override {
        title = caption ? caption : "";
        litehtml::trim(title);
    }
    // The new base may be relative to the old one. Addresses resolved from here on use it; those
    // already listed stay as they are.
    void set_base_url(const char* url) override {
        if (url && *url) base_ = WebView::resolveUrl(base_, url);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    // Links are looked up by linkAt, so litehtml's own click handling has nothing to do.
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}

    // Stylesheets come from what the page was made with; the others are wanted.
    void import_css(std::string& text, const std::string& url, std::string& baseUrl) override {
        const std::string address = resolve(url.c_str(), baseUrl.c_str());
        // Listed before the lookup, so the address is recorded whether or not the sheet is at
        // hand. A missing sheet reads as empty.
        want(styleSheetUrls, address);
        auto it = resources_.styleSheets.find(address);
        text = it == resources_.styleSheets.end() ? std::string() : it->second;
        // From here litehtml resolves what the sheet names, its pictures and further imports,
        // against the sheet's own address rather than the page's.
        baseUrl = address;
    }

    // Clips are only remembered here; the drawing methods apply them. Rounded corners are not
    // followed: the clip is the plain rectangle.
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        clips_.push_back(pos);
    }
    void del_clip() override {
        if (!clips_.empty()) clips_.pop_back();
    }

    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, width_, kViewportHeight);
    }

    std::shared_ptr<litehtml::element> create_element(const char*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null leaves it to litehtml to make its own element for the tag.
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        // The same width as get_client_rect reports, so that the media rules chosen and the layout
        // agree.
        media.width = media.device_width = width_;
        media.height = media.device_height = kViewportHeight;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }

    void get_language(std::string& language, std::string& culture) const override {
        language = "zh";
        culture = "CN";
    }

private:
    // Frees what create_font made and empties the struct, so a second call would find nothing to
    // free. The callers hold the text engine's lock.
    static void release(PageFont& f) {
        if (f.layout) g_object_unref(f.layout);
        if (f.attributes) pango_attr_list_unref(f.attributes);
        if (f.description) pango_font_description_free(f.description);
        f = PageFont();
    }

    // Adds an address once, keeping the order of first use. What is not a web address, an empty
    // string among them, is left out.
    static void want(std::vector<std::string>& list, const std::string& url) {
        if (http::isWebAddress(url) && std::find(list.begin(), list.end(), url) == list.end()) list.push_back(url);
    }

    // An entry without a picture is treated like no entry. The pointer is good as long as the
    // resources keep the picture.
    const Image* imageFor(const std::string& url) const {
        auto it = resources_.images.find(url);
        return it == resources_.images.end() || !it->second ? nullptr : it->second.get();
    }

    // Narrows the context to the overlap of all clips in force. A cairo clip can only shrink until
    // it is restored, so callers save the context first and restore it after drawing.
    void applyClip(cairo_t* cr) const {
        for (const auto& c : clips_) {
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
            cairo_clip(cr);
        }
    }

    std::string base_;
    int width_;
    // A reference, not a copy: when layOutAgain puts new pictures into the resources, the next
    // lookup here finds them.
    const WebPageRenderer::Resources& resources_;
    std::vector<std::unique_ptr<PageFont>> fonts_;
    std::vector<litehtml::position> clips_;
    std::unique_ptr<icu::BreakIterator> breaker_;
    UText* text_ = nullptr;  // reopened on each text
    std::string piece_;
};

// The browser defaults, read once per thread that lays out pages.
litehtml::context& pageContext() {
    // One context per thread spares parsing the default styles for each page. It is not freed when
    // the thread ends, so a document made with it may live on.
    thread_local litehtml::context* context = [] {
        auto* c = new litehtml::context();
        c->load_master_stylesheet(kDefaultStyle);
        return c;
    }();
    return *context;
}

// --- Flattening --------------------------------------------------------------------------------

bool isVoid(GumboTag tag) {
    // These elements have no end tag and no content: serialize writes none for them, and
    // nestsPlainly does not count them as left open.
    switch (tag) {
        case GUMBO_TAG_AREA: case GUMBO_TAG_BASE: case GUMBO_TAG_BR: case GUMBO_TAG_COL: case GUMBO_TAG_EMBED:
        case GUMBO_TAG_HR: case GUMBO_TAG_IMG: case GUMBO_TAG_INPUT: case GUMBO_TAG_LINK: case GUMBO_TAG_META:
        case GUMBO_TAG_PARAM: case GUMBO_TAG_SOURCE: case GUMBO_TAG_TRACK: case GUMBO_TAG_WBR:
            return true;
        default:
            return false;
    }
}

// The parser has turned entities into characters, so they must be escaped again: text the page
// wrote with &lt; would otherwise come back as a tag. Quotes matter only inside attributes, which
// serialize writes in double quotes.
void appendEscaped(std::string& out, const char* text, bool attribute) {
    for (const char* c = text; *c; ++c) {
        switch (*c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += attribute ? "&quot;" : "\""; break;
            default: out += *c;
        }
    }
}

bool isTablePart(GumboTag tag) {
    switch (tag) {
        case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_COLGROUP: case GUMBO_TAG_COL:
        case GUMBO_TAG_THEAD: case GUMBO_TAG_TBODY: case GUMBO_TAG_TFOOT: case GUMBO_TAG_TR: case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            return true;
        default:
            return false;
    }
}

// Valid for the document, elements and templates alone, since the node's data is a union; walk
// checks the type before calling.
const GumboVector& childrenOf(const GumboNode* node) {
    return node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
}

bool isElement(const GumboNode* node) { return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE; }

// Serves both for where a node stands and for the most that is allowed.
struct Limits {
    int depth;
    int tables;
};

// Walks the tree without recursion (its depth is the page's to choose), each node with the depth
// of elements and of tables it is in.
template <class Visit>
void walk(const GumboNode* root, Visit&& visit) {
    // A node with children is visited twice: once on the way in, and once, with closing set, after
    // all its descendants. A false from the first visit skips both its children and the second
    // visit.
    struct Step {
        const GumboNode* node;
        Limits at;
        bool closing;
    };
    std::vector<Step> stack{{root, {0, 0}, false}};
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (!visit(step.node, step.at, step.closing) || step.closing) continue;
        if (!isElement(step.node) && step.node->type != GUMBO_NODE_DOCUMENT) continue;
        // Pushed before the children, so it comes off the stack after them.
        stack.push_back({step.node, step.at, true});
        // Elements count towards the depth even if serialize later drops their tags, so a node's
        // position is that in the source tree. The document is at 0 and the html element at 1.
        Limits inner{step.at.depth + 1, step.at.tables};
        if (isElement(step.node) && step.node->v.element.tag == GUMBO_TAG_TABLE) ++inner.tables;
        const GumboVector& children = childrenOf(step.node);
        // Pushed last to first, so that the first child is on top and the nodes come in the order
        // of the source.
        for (unsigned i = children.length; i-- > 0;)
            stack.push_back({static_cast<const GumboNode*>(children.data[i]), inner, false});
    }
}

// Deeper elements lose their tags; tables within too many tables lose theirs (litehtml measures
// a table's cells more than once, so each level of nesting multiplies the work).
bool kept(const GumboNode* node, Limits at, Limits max) {
    // A table is counted from its children on, so its parts stand one table deeper than its own
    // tag; the added 1 evens this out. With two tables allowed, the third table sees 2 >= 2 and is
    // dropped, its rows see 3 >= 3 and go too, while the second table's rows see 2 >= 3 and stay.
    // The node must be an element.
    return at.depth <= max.depth && !(isTablePart(node->v.element.tag) && at.tables >= max.tables + (node->v.element.tag != GUMBO_TAG_TABLE));
}

// Writes the tree back as HTML, leaving out the tags that exceed the limits but keeping the text
// and elements inside them. The same test runs on the way in and on the way out with the same
// position, so start and end tags stay paired.
std::string serialize(const GumboNode* root, Limits max) {
    std::string out;
    walk(root, [&](const GumboNode* node, Limits at, bool closing) {
        const bool element = isElement(node);
        const char* name = element ? gumbo_normalized_tagname(node->v.element.tag) : "";
        // The parser knows no name for a custom element. Written as a span, it still holds its
        // attributes and content.
        if (element && !*name) name = "span";
        const bool shown = element && kept(node, at, max);
        if (closing) {
            if (shown && !isVoid(node->v.element.tag)) out += std::string("</") + name + ">";
            return true;
        }
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            const GumboNode* parent = node->parent;
            // Entities are not decoded inside style and script, so escaping there would change the
            // code: a child selector's '>' would become &gt;.
            const bool raw = parent && parent->type == GUMBO_NODE_ELEMENT &&
                             (parent->v.element.tag == GUMBO_TAG_STYLE || parent->v.element.tag == GUMBO_TAG_SCRIPT);
            if (raw) out += node->v.text.text;
            else appendEscaped(out, node->v.text.text, false);
            return true;
        }
        if (!element) return node->type == GUMBO_NODE_DOCUMENT;  // comments and the doctype go
        // A style or script that loses its tag would show its text: it goes whole.
        if (!shown && (node->v.element.tag == GUMBO_TAG_STYLE || node->v.element.tag == GUMBO_TAG_SCRIPT)) return false;
        if (shown) {
            out += std::string("<") + name;
            const GumboVector& attrs = node->v.element.attributes;
            for (unsigned i = 0; i < attrs.length; ++i) {
                const auto* a = static_cast<const GumboAttribute*>(attrs.data[i]);
                out += std::string(" ") + a->name + "=\"";
                appendEscaped(out, a->value, true);
                out += '"';
            }
            out += '>';
        }
        return true;
    });
    return out;
}

// Counts without regard to case. It does not look at context, so a match in a comment or a longer
// name counts too; for flattened, which wants an upper bound, that costs no more than a closer
// look.
std::size_t countOf(const std::string& html, const char* needle) {
    std::size_t n = 0;
    const std::size_t len = std::strlen(needle);
    for (std::size_t i = 0; i + len <= html.size(); ++i)
        if (strncasecmp(html.data() + i, needle, len) == 0) ++n;
    return n;
}

// --- The beginning of a page -------------------------------------------------------------------

bool startsWithNoCase(const std::string& s, std::size_t at, std::string_view what) {
    // The first test keeps the subtraction from wrapping when the position is past the end.
    return at <= s.size() && s.size() - at >= what.size() && strncasecmp(s.data() + at, what.data(), what.size()) == 0;
}

// Elements whose content is text up to their end tag.
bool isRawText(std::string_view name) {
    for (const char* raw : {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "noscript"})
        if (name == raw) return true;
    return false;
}

// The '>' ending the tag whose name ends at `at`, past quoted attribute values; npos without one.
std::size_t tagEnd(const std::string& html, std::size_t at) {
    // In href="x>y" the inner '>' is passed over because the quote follows an '='. In title=it's
    // the value has already begun without quotes, so the apostrophe is plain text and the next '>'
    // ends the tag.
    char quote = 0;
    bool value = false;  // after an '=', where a quote opens a value
    for (std::size_t i = at; i < html.size(); ++i) {
        const char c = html[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '>') {
            return i;
        } else if (value && (c == '"' || c == '\'')) {
            quote = c;
            value = false;
        } else if (c == '=') {
            value = true;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            value = false;
        }
    }
    return std::string::npos;
}

// --- Nesting read from the tags ------------------------------------------------------------------

// Elements whose content the parser reads as text up to their end tag, wherever they stand
// outside svg and math (which the scan leaves to the parser).
bool isRawTextForParser(std::string_view name) {
    for (const char* raw : {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"})
        if (name == raw) return true;
    return false;
}

// Whether the page plainly nests within `max`, read from its tags without building a tree: true
// only when every end tag closes the element opened last, with room for what the parser adds
// (html and body, a body and a row in each table). Any other page, and anything the parser could
// read otherwise than this scan (unusual comments, script escapes, svg, math), gives false and is
// left to the parser. This spares well-formed pages a second parse.
bool nestsPlainly(const std::string& html, Limits max) {
    constexpr auto npos = std::string::npos;
    if (html.find('\0') != npos) return false;  // the parser reads it as another character
    std::vector<std::string> open;
    // The deepest nesting and the most tables the tags reach. The final test adds 4 to the depth,
    // and 2 for each nested table: a page 10 deep with tables two deep needs a limit of at least
    // 10 + 4 + 4 = 18.
    int tables = 0, deepest = 0, mostTables = 0;
    std::string name;
    for (std::size_t i = html.find('<'); i != npos; i = html.find('<', i + 1)) {
        if (html.compare(i, 4, "<!--") == 0) {
            // "<!-->" and "<!--->" end at once, and "--!>" ends one too.
            if (html.compare(i + 4, 1, ">") == 0 || html.compare(i + 4, 2, "->") == 0) return false;
            const std::size_t close = html.find("-->", i + 4), bang = html.find("--!>", i + 4);
            if (close == npos || bang < close) return false;
            // Left on the comment's '>', so the search goes on just after it and tags inside the
            // comment are not seen.
            i = close + 2;
            continue;
        }
        std::size_t n = i + 1;
        const bool closing = n < html.size() && html[n] == '/';
        if (closing) ++n;
        if (!closing && n < html.size() && (html[n] == '!' || html[n] == '?')) {
            // A declaration or a bogus comment: the first '>' ends it, quoted or not.
            const std::size_t end = html.find('>', n);
            if (end == npos) return false;
            i = end;
            continue;
        }
        if (n >= html.size() || !std::isalpha(static_cast<unsigned char>(html[n]))) {
            if (closing) return false;  // "</" not followed by a name: a bogus comment
            continue;                   // a '<' in the text
        }
        // The name runs, as the parser reads it, to white space, '/' or '>'.
        name.clear();
        // strchr would also match a zero byte and end the name there, but pages with one were
        // turned away at the start.
        while (n < html.size() && !std::strchr(" \t\n\f\r/>", html[n]))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[n++])));
        const std::size_t end = tagEnd(html, n);
        if (end == npos || name == "plaintext" || name == "svg" || name == "math") return false;
        const int depth = static_cast<int>(open.size()) + 1;
        if (closing) {
            // An omitted end tag is enough to fail: with a list item left open, the list's end tag
            // finds the item on top and the page goes to the parser.
            if (open.empty() || open.back() != name) return false;
            if (name == "table") --tables;
            open.pop_back();
        } else if (isRawTextForParser(name)) {
            deepest = std::max(deepest, depth);
            // Its end is its own end tag, the name followed by white space, '/' or '>'.
            std::size_t close = end + 1;
            // The length of "</" and the name: 7 for style. The character there must end the name,
            // so that a longer name beginning the same way is not taken for the end tag.
            const std::size_t after = name.size() + 2;
            while ((close = html.find("</", close)) != npos &&
                   !(startsWithNoCase(html, close + 2, name) && close + after < html.size() &&
                     std::strchr(" \t\n\f\r/>", html[close + after])))
                close += 2;
            if (close == npos) return false;
            // A script's "<!--" may hide its end tag from the parser.
            if (name == "script" && html.find("<!--", end) < close) return false;
            // Jumps past the end tag as well, so the element is not put on the open list and its
            // text is not scanned for tags.
            i = tagEnd(html, close + after);
            if (i == npos) return false;
            continue;
        } else {
            deepest = std::max(deepest, depth);
            // A slash before the '>' is not looked at: HTML ignores it on ordinary elements, so a
            // div written that way still opens one.
            if (!isVoid(gumbo_tagn_enum(name.data(), static_cast<unsigned>(name.size())))) {
                open.push_back(name);
                if (name == "table") mostTables = std::max(mostTables, ++tables);
            }
        }
        i = end;
    }
    // Two to spare besides what the parser may add.
    return mostTables <= max.tables && deepest + 4 + 2 * mostTables <= max.depth;
}

// litehtml walks every element on every draw. Block boxes far outside the area are marked skipped
// for one draw (and unmarked after), so a scroll step costs what the screen shows, not the page.
constexpr int kCullSlack = 64;

// Marks the boxes outside the area and lists them so that draw can unmark them. Boxes that may
// touch the area are searched further, so a long article loses its distant paragraphs though it is
// itself on screen.
void cull(const litehtml::element::ptr& el, const litehtml::position& area, std::vector<litehtml::element::ptr>& culled,
          int depth) {
    const int n = static_cast<int>(el->get_children_count());
    // Beyond this depth nothing is marked. Such elements are simply drawn by litehtml as usual, so
    // stopping costs time but no content.
    if (depth > 16) return;
    for (int i = 0; i < n; ++i) {
        litehtml::element::ptr child = el->get_child(i);
        // Positioned, floating and inline elements may paint away from the place their parent
        // suggests, so neither they nor what is inside them is judged here.
        if (!child || !child->is_visible() || child->is_positioned() || child->is_inline_box() ||
            child->get_float() != litehtml::float_none || child->get_display() == litehtml::display_inline ||
            child->get_display() == litehtml::display_inline_text)
            continue;
        const litehtml::position p = child->get_placement();
        // The box's margins, borders and padding, plus the slack. With an outer height of 130 and
        // a content of 100 it is 30 + 64 = 94; if the placement ends at 900 and the area begins at
        // 1000, then 994 < 1000 and the box is skipped.
        const int extra = child->height() - child->get_position().height + kCullSlack;
        if (p.bottom() + extra < area.top() || p.top() - extra > area.bottom()) {
            child->skip(true);
            culled.push_back(std::move(child));
        } else {
            cull(child, area, culled, depth + 1);
        }
    }
}

// Turns a width that is not a number, infinite, zero or negative into 0 and caps the rest, so that
// the conversion to int that follows is well defined.
double usableWidth(double width) { return std::isfinite(width) && width > 0 ? std::min(width, 10000.0) : 0; }

}  // namespace

// All that belongs to one page. The members' order matters: the container takes a reference to
// this copy of the resources, and the document calls the container, so they are built in that
// order and torn down in reverse.
struct WebPageRenderer::Impl {
    Impl(const std::string& baseUrl, double w, const Resources& r)
        : resources(r), container(baseUrl, static_cast<int>(std::floor(w)), resources), width(w) {}

    // Needs a document. Layout uses the whole pixels of the width, but the size reports the width
    // asked for, or the document's own when the content is wider: at 375.5 a page laid out at 375
    // still reports 375.5.
    void render() {
        document->render(container.width());
        size = {std::max(width, double(document->width())), double(document->height())};
    }

    using Images = std::map<std::string, std::shared_ptr<const Image>>;

    // Whether pictures coming or going between `before` and `resources` change a size the layout
    // reads: a picture of an image element whose width or height the page leaves to it, a list
    // marker's, or one the page uses in a way not read here. A picture that fills a box the page
    // sized itself is only drawn.
    bool picturesMove(const Images& before) {
        if (!usesRead) readUses();
        // A missing picture counts as 0 by 0, just as get_image_size reports it, so a picture's
        // arrival shows up as a change of size.
        auto sizeOf = [](const Images& images, const std::string& url) {
            auto it = images.find(url);
            if (it == images.end() || !it->second) return std::pair<long, long>{0, 0};
            return std::pair{std::lround(it->second->size().width), std::lround(it->second->size().height)};
        };
        auto moves = [&](const std::string& url) {
            if (sizeOf(before, url) == sizeOf(resources.images, url)) return false;
            auto use = sizedByPicture.find(url);
            // A picture that is not an image element's, such as a background, has no entry and is
            // taken to move the layout. Guessing so costs a layout; guessing otherwise could leave
            // boxes wrong.
            return listImages || use == sizedByPicture.end() || use->second;
        };
        // Both sets are gone through, to catch pictures that went as well as those that came.
        for (const Images* images : {&before, static_cast<const Images*>(&resources.images)})
            for (const auto& entry : *images)
                if (moves(entry.first)) return true;
        return false;
    }

    void readUses() {
        usesRead = true;
        // A stack of its own instead of recursion, as in walk, so that the page's depth does not
        // use up the thread's stack.
        std::vector<litehtml::element::ptr> stack;
        if (document->root()) stack.push_back(document->root());
        while (!stack.empty()) {
            const litehtml::element::ptr el = std::move(stack.back());
            stack.pop_back();
            if (el->get_display() == litehtml::display_inline_text) continue;
            if (dynamic_cast<litehtml::el_image*>(el.get())) {
                // Several elements may show the same picture; one that leaves a dimension to it is
                // enough. The address is resolved as in load_image, so that it matches the keys of
                // the images.
                bool& sized = sizedByPicture[container.resolve(el->get_attr("src"), nullptr)];
                sized = sized || el->get_css_width().is_predefined() || el->get_css_height().is_predefined();
            }
            if (el->get_display() == litehtml::display_list_item && el->get_style_property("list-style-image", true, nullptr))
                listImages = true;
            for (std::size_t i = 0, n = el->get_children_count(); i < n; ++i)
                stack.push_back(el->get_child(static_cast<int>(i)));
        }
    }

    // The page's own copy of the maps. The pictures themselves are shared, and stay alive while
    // this map holds them.
    Resources resources;
    PageContainer container;
    litehtml::document::ptr document;
    // Held while the page is laid out, drawn or asked.
    mutable std::mutex mutex;
    // The width as asked for, with its fraction, after usableWidth. The container holds it rounded
    // down.
    double width;
    Size size;
    // The addresses of the page's image elements, each with whether its size is left to its
    // picture, and whether list markers show pictures; read at the first layout again.
    std::map<std::string, bool> sizedByPicture;
    bool listImages = false;
    bool usesRead = false;
};

// Returns HTML whose nesting stays within the limits, trying the cheapest proof first: a count of
// tags, then a scan of the tags, then a full parse. If the parse too finds the page within the
// limits, the source is returned unchanged rather than written anew.
std::string WebPageRenderer::flattened(const std::string& html, int maxDepth, int maxTableDepth) {
    if (std::count(html.begin(), html.end(), '<') <= maxDepth && countOf(html, "<table") <= std::size_t(maxTableDepth))
        return html;
    const Limits max{maxDepth, maxTableDepth};
    if (nestsPlainly(html, max)) return html;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    // Without a tree there is nothing to flatten by, so the source goes on as it is.
    if (!output) return html;
    bool within = true;
    walk(output->document, [&](const GumboNode* node, Limits at, bool) {
        // Once a node breaks a limit the result stays false, and the nodes still on the stack are
        // passed over without looking into them.
        within = within && (!isElement(node) || kept(node, at, max));
        return within;
    });
    std::string result = within ? html : serialize(output->document, max);
    // The strings in the tree belong to the output, so it is destroyed after serialize has copied
    // them.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return result;
}

// The shortest start of the page that is at least `bytes` long and ends just after a tag or
// comment, outside any table or raw text. With bytes at 100 and a suitable tag ending at index
// 120, it returns 121 bytes. Elements may be left open, which the HTML parser closes by itself. It
// returns an empty string when there is no such place.
std::string WebPageRenderer::beginning(const std::string& html, std::size_t bytes) {
    constexpr auto npos = std::string::npos;
    // A cut inside a table would leave out rows, and with them what decides the widths of the
    // columns, so cutting waits until no table is open.
    int tables = 0;
    for (std::size_t i = html.find('<'); i != npos; i = html.find('<', i + 1)) {
        std::size_t end = npos;
        if (html.compare(i, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", i + 4);
            if (close == npos) return {};
            end = close + 2;
        } else {
            std::size_t n = i + 1;
            const bool closing = n < html.size() && html[n] == '/';
            if (closing) ++n;
            std::string name;
            while (n < html.size() && std::isalnum(static_cast<unsigned char>(html[n])))
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[n++])));
            const bool declaration = !closing && n < html.size() && (html[n] == '!' || html[n] == '?');
            if (name.empty() && !declaration) continue;  // a '<' in the text
            end = tagEnd(html, n);
            if (end == npos || name == "plaintext") return {};
            // A stray end tag must not take the count below zero, or it would hide the next real
            // table.
            if (name == "table") tables = closing ? std::max(0, tables - 1) : tables + 1;
            // The content is jumped over, so a "<table" written in a script is not counted and the
            // cut cannot fall inside a style.
            if (!closing && isRawText(name)) {
                std::size_t close = end + 1;
                while ((close = html.find("</", close)) != npos && !startsWithNoCase(html, close + 2, name)) close += 2;
                if (close == npos || (end = html.find('>', close)) == npos) return {};
            }
        }
        if (end + 1 >= bytes && tables == 0) return html.substr(0, end + 1);
        i = end;
    }
    return {};
}

std::unique_ptr<WebPageRenderer> WebPageRenderer::firstScreens(const std::string& html, const std::string& baseUrl,
                                                               double width, double height,
                                                               const Resources& resources) {
    const std::size_t whole = std::min(html.size(), kMaxSourceBytes);
    // Each try reads four times as much; the one that fills the screen costs at most a quarter
    // of the whole page, and all of them a third.
    for (std::size_t bytes = kFirstScreensBytes; bytes * 4 <= whole; bytes *= 4) {
        const std::string cut = beginning(html, bytes);
        // More than half of the page would save too little, and a cut can grow this long when a
        // large table or script has to be passed.
        if (cut.empty() || cut.size() * 2 > whole) return nullptr;
        auto page = std::make_unique<WebPageRenderer>(cut, baseUrl, width, resources);
        // A page too short for the screen is dropped and a longer beginning is tried.
        if (page->size().height >= height) return page;
    }
    return nullptr;
}

WebPageRenderer::WebPageRenderer(const std::string& html, const std::string& baseUrl, double width,
                                 const Resources& resources)
    : impl_(std::make_unique<Impl>(baseUrl, usableWidth(width), resources)) {
    // Cut first, so that the scan and the parse in flattened are bounded as well.
    const std::string source = flattened(cutAtCharacter(html, kMaxSourceBytes), kMaxDepth, kMaxTableDepth);
    impl_->document = litehtml::document::createFromString(source.c_str(), &impl_->container, &pageContext());
    // Without a document nothing is laid out; the methods that need one test for it.
    if (impl_->document) impl_->render();
}

// Lays the page out again only if the whole-pixel width or a size taken from a picture has
// changed. Going from 375.2 to 375.8 keeps 375, so it then depends on the pictures alone.
void WebPageRenderer::layOutAgain(double width, std::map<std::string, std::shared_ptr<const Image>> images) {
    std::lock_guard lock(impl_->mutex);
    // The new pictures must be in place before the layout asks for their sizes. The old ones are
    // kept here to compare against, and are let go on return.
    const Impl::Images before = std::exchange(impl_->resources.images, std::move(images));
    impl_->width = usableWidth(width);
    if (!impl_->document) return;
    const int w = static_cast<int>(std::floor(impl_->width));
    if (w != impl_->container.width()) {
        impl_->container.setWidth(w);
        impl_->document->media_changed();  // the page's @media rules that hold at the new width
    } else if (!impl_->picturesMove(before)) {
        return;  // nothing moves: the pictures are drawn where their boxes already are
    }
    impl_->render();
}

Size WebPageRenderer::size() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->size;
}

double WebPageRenderer::width() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->width;
}

WebPageRenderer::~WebPageRenderer() {
    if (impl_) impl_->document.reset();  // before the container it calls
}

const std::string& WebPageRenderer::title() const { return impl_->container.title; }
const std::vector<std::string>& WebPageRenderer::imageUrls() const { return impl_->container.imageUrls; }
const std::vector<std::string>& WebPageRenderer::styleSheetUrls() const { return impl_->container.styleSheetUrls; }

// Paints the part of the page inside clip, in page coordinates. Although const, it marks elements
// for a while, which the mutex keeps from other calls on the same page.
void WebPageRenderer::draw(GraphicsContext& context, const Rect& clip) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->document || !context.cairo()) return;
    const Rect c = clip.standardized();
    if (c.isEmpty() || !std::isfinite(c.x()) || !std::isfinite(c.y())) return;
    // Rounded outwards to whole pixels, so that edges are not lost: a clip from 10.4 to 20.2
    // becomes 10 to 21.
    const int x = static_cast<int>(std::floor(c.x())), y = static_cast<int>(std::floor(c.y()));
    const litehtml::position area(x, y, static_cast<int>(std::ceil(c.maxX())) - x, static_cast<int>(std::ceil(c.maxY())) - y);
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    cairo_clip(cr);
    std::vector<litehtml::element::ptr> culled;
    if (impl_->document->root()) cull(impl_->document->root(), area, culled, 0);
    impl_->document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &area);
    // The marks sit on the document's own elements, so they must be taken back before the mutex is
    // released; otherwise the next draw would leave these boxes out even where they are in view.
    for (const auto& el : culled) el->skip(false);
    cairo_restore(cr);
}

// Lays out and draws a page with the engine as it is: the source is neither cut nor flattened, and
// no boxes are skipped. The pointer returned keeps the whole page alive until the caller lets it
// go, and its deleter still knows the real type.
std::shared_ptr<const void> WebPageRenderer::engineOnly(const std::string& html, const std::string& baseUrl,
                                                       double width, const Resources& resources,
                                                       GraphicsContext& context, const Rect& clip, double* height) {
    auto impl = std::shared_ptr<Impl>(new Impl(baseUrl, usableWidth(width), resources), [](Impl* i) {
        i->document.reset();  // before the container it calls
        delete i;
    });
    impl->document = litehtml::document::createFromString(html.c_str(), &impl->container, &pageContext());
    // The pointer is returned even without a document; height is then left untouched.
    if (!impl->document) return impl;
    impl->render();
    if (height) *height = impl->size.height;
    if (cairo_t* cr = context.cairo()) {
        const int x = static_cast<int>(std::floor(clip.x())), y = static_cast<int>(std::floor(clip.y()));
        const litehtml::position area(x, y, static_cast<int>(std::ceil(clip.maxX())) - x,
                                      static_cast<int>(std::ceil(clip.maxY())) - y);
        cairo_save(cr);
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
        impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &area);
        cairo_restore(cr);
    }
    return impl;
}

// Finds the element at the point and climbs to the nearest a element with an href, so a hit on
// bold text inside a link finds the link. An a without an href is passed over. A blank href gives
// an empty string rather than nothing.
std::optional<std::string> WebPageRenderer::linkAt(Point p) const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->document || !impl_->document->root() || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    // The same whole-pixel point is passed twice, as the place in the document and in the window,
    // since the page is not scrolled within this renderer.
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    for (auto el = impl_->document->root()->get_element_by_point(x, y, x, y); el; el = el->parent()) {
        const char* tag = el->get_tagName();
        const char* href = el->get_attr("href");
        if (tag && litehtml::t_strcasecmp(tag, "a") == 0 && href) return impl_->container.resolve(href, nullptr);
    }
    return std::nullopt;
}

}  // namespace ui
