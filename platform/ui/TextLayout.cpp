/*
 * Lays text out with Pango, caches the result and answers size, cursor, hit and drawing queries
 * from it. make() and measure() first normalize the limits and turn the input into a byte key,
 * then take the engine's lock, look in the caches and run Build on a miss. Build wraps the text
 * once to count its natural lines, decides how many are shown, and after that adds an ellipsis.
 * The Pango layout can hold more lines than are shown, so rangeRects() and draw() stop at
 * lineCount_. The one lock guards both caches and the Pango work.
 */
#include "ui/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <string_view>
#include <unordered_map>

#include "ui/TextEngine.h"

namespace ui {

namespace {

// Pango units in a point. A double, so that dividing Pango's integers keeps the fraction.
constexpr double kUnit = PANGO_SCALE;

// Limits past a million points are no limit (and would overflow Pango's units).
double limitOf(double v) { return std::isfinite(v) && v > 0 && v < 1e6 ? v : 0; }

// The raw bytes keep the exact value, so limits that differ in the last bit get separate entries.
// The fixed length needs no separator.
void appendNumber(std::string& key, double v) {
    char buf[sizeof v];
    std::memcpy(buf, &v, sizeof v);
    key.append(buf, sizeof v);
}

// The NUL ends the name, whose length varies, before the size's bytes. '-' stands for no font.
void appendFont(std::string& key, const std::optional<Font>& f) {
    if (!f) return key.push_back('-');
    key += f->name();
    key.push_back('\0');
    appendNumber(key, f->pointSize());
}

void appendColor(std::string& key, const std::optional<Color>& c) {
    if (!c) return key.push_back('-');
    for (double v : {c->r, c->g, c->b, c->a}) appendNumber(key, v);
}

// Every input that changes the layout, as bytes.
std::string cacheKey(const AttributedString& text, const TextStyle& style, double w, double h) {
    std::string key = text.string();
    key.push_back('\0');
    for (const auto& run : text.runs()) {
        appendNumber(key, double(run.range.location));
        appendNumber(key, double(run.range.length));
        const TextAttributes& a = run.attributes;
        appendFont(key, a.font);
        appendColor(key, a.color);
        appendColor(key, a.backgroundColor);
        // Three states: on, explicitly off, unset. The last two lay out alike but are keyed apart.
        key.push_back(a.underline ? (*a.underline ? 'U' : 'u') : '-');
        if (a.paragraph) {
            appendNumber(key, a.paragraph->lineSpacing);
            key.push_back(a.paragraph->alignment ? char('0' + int(*a.paragraph->alignment)) : '-');
            key.push_back(a.paragraph->lineBreakMode ? char('0' + int(*a.paragraph->lineBreakMode)) : '-');
        } else {
            key.push_back('-');
        }
    }
    key.push_back('|');
    appendFont(key, style.font);
    appendColor(key, style.color);
    key.push_back(char('0' + int(style.alignment)));
    key.push_back(char('0' + int(style.lineBreakMode)));
    appendNumber(key, style.numberOfLines);
    appendNumber(key, style.lineSpacing);
    appendNumber(key, style.firstLineIndent);
    // Both have passed limitOf(), so 0, -5 and infinity share one entry.
    appendNumber(key, w);
    appendNumber(key, h);
    return key;
}

// Pango's 16-bit colour channel: out-of-range values are clamped first, and 0.5 becomes 32768.
guint16 channel(double v) { return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void addColor(PangoAttrList* list, const Color& c, guint start, guint end, bool background) {
    PangoAttribute* rgb = background ? pango_attr_background_new(channel(c.r), channel(c.g), channel(c.b))
                                     : pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b));
    // Pango's renderer reads alpha 0 as "not set" and would paint a fully transparent colour
    // opaque, so the lowest alpha passed is 1 of 65535.
    PangoAttribute* alpha = background ? pango_attr_background_alpha_new(std::max<guint16>(1, channel(c.a)))
                                       : pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a)));
    // Indices are bytes of the laid-out text, end excluded. The list owns each attribute once it
    // is inserted, so nothing is freed here.
    for (PangoAttribute* a : {rgb, alpha}) {
        a->start_index = start;
        a->end_index = end;
        pango_attr_list_insert(list, a);
    }
}

// A first-line indent is Pango's indent, which it gives every paragraph: the text's line breaks
// become line separators (U+2028, three bytes for one), so the text is one paragraph and only its
// first line is indented. `toShown` maps a byte offset of the text to one of the text shown.
constexpr std::string_view kLineSeparator = "\u2028";

// Going byte by byte is enough in UTF-8: '\n' does not occur inside a longer sequence. "a\nb"
// grows from 3 bytes to 5.
std::string oneParagraph(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += kLineSeparator;
        else out.push_back(c);
    }
    return out;
}

// Adds two bytes for each line break before the offset. In "a\nb" the b at 2 moves to 4, while the
// break itself stays at 1. Only the counting is clamped to the text, not the offset returned.
std::size_t toShown(const std::string& text, std::size_t offset, bool oneParagraphText) {
    if (!oneParagraphText) return offset;
    const std::size_t end = std::min(offset, text.size());
    return offset + (kLineSeparator.size() - 1) * std::count(text.begin(), text.begin() + end, '\n');
}

// The base colour goes in first, over the whole text; run colours are inserted later and win where
// they apply. The caller owns the list returned and must unref it.
PangoAttrList* attributesFor(const AttributedString& text, const TextStyle& style, bool oneParagraphText) {
    PangoAttrList* list = pango_attr_list_new();
    addColor(list, style.color, 0, G_MAXUINT, false);
    for (const auto& run : text.runs()) {
        // Two steps: the run's location becomes a byte offset in the original text, then one in
        // the text shown. Swapping them would count line breaks at the wrong place.
        const guint start =
            static_cast<guint>(toShown(text.string(), text.byteOffset(run.range.location), oneParagraphText));
        const guint end = static_cast<guint>(
            toShown(text.string(), text.byteOffset(run.range.location + run.range.length), oneParagraphText));
        const TextAttributes& a = run.attributes;
        if (a.font) {
            PangoFontDescription* d = detail::TextEngine::describe(*a.font);
            PangoAttribute* attr = pango_attr_font_desc_new(d);
            // The attribute holds its own copy of the description, so this one is freed at once.
            pango_font_description_free(d);
            attr->start_index = start, attr->end_index = end;
            pango_attr_list_insert(list, attr);
        }
        if (a.color) addColor(list, *a.color, start, end, false);
        if (a.backgroundColor) addColor(list, *a.backgroundColor, start, end, true);
        if (a.underline && *a.underline) {
            PangoAttribute* attr = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            attr->start_index = start, attr->end_index = end;
            pango_attr_list_insert(list, attr);
        }
    }
    return list;
}

struct LineBox {
    double x, top, bottom, width, baseline;
};

// Boxes in points, with tops, bottoms and baselines measured from the layout's top. Pango gives
// even an empty text one line, so the result has at least one box and Build may read lines[0].
std::vector<LineBox> lineBoxes(PangoLayout* layout) {
    std::vector<LineBox> boxes;
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        boxes.push_back({logical.x / kUnit, logical.y / kUnit, (logical.y + logical.height) / kUnit,
                         logical.width / kUnit, pango_layout_iter_get_baseline(it) / kUnit});
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return boxes;
}

bool truncates(LineBreakMode m) {
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateMiddle;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode m) {
    switch (m) {
        case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
        case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
        case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
        default: return PANGO_ELLIPSIZE_NONE;
    }
}

// Least recently used entries go first once `capacity` is passed. The index points into the
// entries' own keys, so each key is stored once.
template <class Value>
class Lru {
public:
    // A hit moves the entry to the front. Splicing keeps list iterators valid, so the index needs
    // no update. The pointer returned lasts until the entry is evicted or cleared: copy the value
    // while the lock is held.
    const Value* find(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }
    // The key must not be present yet; callers put only after find() missed under the same lock.
    // The entry goes into the list before it is indexed, because the index's view must point at
    // the stored string, which stays in place as list nodes do not move.
    void put(std::string key, Value value, std::size_t capacity) {
        entries_.emplace_front(std::move(key), std::move(value));
        index_[entries_.front().first] = entries_.begin();
        while (entries_.size() > capacity) {
            // Erase from the index first: its key is a view into the entry that pop_back()
            // destroys.
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
    }
    void clear() {
        index_.clear();
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }

private:
    std::list<std::pair<std::string, Value>> entries_;  // most recently used first
    std::unordered_map<std::string_view, typename decltype(entries_)::iterator> index_;
};

// Allocated once and not deleted, so no cached layout is destroyed during static teardown, where
// its destructor would still take the engine's lock.
Lru<std::shared_ptr<const TextLayout>>& layouts() {
    static auto* c = new Lru<std::shared_ptr<const TextLayout>>();
    return *c;
}

// Sizes of texts measured without being kept: a measurement alone keeps no Pango layout alive,
// so measuring a long list frees each layout as soon as it is read and reuses its memory.
Lru<Size>& sizes() {
    static auto* c = new Lru<Size>();
    return *c;
}

}  // namespace

// Nested in TextLayout to reach its private constructor and fields. run() expects the engine's
// lock to be held and w and h to have passed limitOf(), with 0 for no limit.
struct TextLayout::Build {
    static std::shared_ptr<const TextLayout> run(const AttributedString& text, const TextStyle& baseStyle, double w,
                                                 double h) {
        TextStyle style = baseStyle;
        // A paragraph style in the text replaces the line spacing even when its own is 0, but
        // alignment and line break mode only where it sets them.
        if (auto p = text.paragraphStyle()) {
            style.lineSpacing = p->lineSpacing;
            if (p->alignment) style.alignment = *p->alignment;
            if (p->lineBreakMode) style.lineBreakMode = *p->lineBreakMode;
        }
        std::shared_ptr<TextLayout> result(new TextLayout());
        PangoLayout* layout = pango_layout_new(detail::TextEngine::shared().context());
        // From here the result owns the Pango layout, so the early return for empty text needs no
        // cleanup.
        result->layout_ = layout;
        const bool indented = std::isfinite(style.firstLineIndent) && style.firstLineIndent > 0;
        const std::string single = indented ? oneParagraph(text.string()) : std::string();
        const std::string& laidOut = indented ? single : text.string();
        pango_layout_set_text(layout, laidOut.data(), static_cast<int>(laidOut.size()));
        PangoFontDescription* d = detail::TextEngine::describe(style.font);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
        PangoAttrList* attrs = attributesFor(text, style, indented);
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);

        // Justified text maps to left because the stretching is switched on separately below;
        // lines that are not stretched, such as a paragraph's last, start at the left.
        static constexpr struct {
            TextAlignment a;
            PangoAlignment p;
        } alignments[] = {{TextAlignment::Left, PANGO_ALIGN_LEFT},     {TextAlignment::Center, PANGO_ALIGN_CENTER},
                          {TextAlignment::Right, PANGO_ALIGN_RIGHT},   {TextAlignment::Justified, PANGO_ALIGN_LEFT},
                          {TextAlignment::Natural, PANGO_ALIGN_LEFT}};
        for (const auto& a : alignments)
            if (a.a == style.alignment) pango_layout_set_alignment(layout, a.p);
        pango_layout_set_justify(layout, style.alignment == TextAlignment::Justified);
        // Negative, NaN and infinite spacing count as 0. The cap keeps the units in an int: 10000
        // points are 10240000.
        const double spacing = std::isfinite(style.lineSpacing) ? std::clamp(style.lineSpacing, 0.0, 10000.0) : 0;
        pango_layout_set_spacing(layout, static_cast<int>(std::lround(spacing * kUnit)));
        if (indented)
            pango_layout_set_indent(layout, static_cast<int>(std::lround(std::min(style.firstLineIndent, 10000.0) * kUnit)));
        pango_layout_set_wrap(layout, style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR
                                                                                      : PANGO_WRAP_WORD_CHAR);
        // One clipped line does not wrap: it runs on and is cut at the edge.
        const bool clipOneLine = style.lineBreakMode == LineBreakMode::Clip && style.numberOfLines == 1;
        // Left unset, Pango's width stays -1, which draw() later takes as the sign to clip.
        // limitOf() keeps w below a million, so w * 1024 stays near 1.02e9 at most and fits an
        // int.
        if (w > 0 && !clipOneLine) pango_layout_set_width(layout, static_cast<int>(std::lround(w * kUnit)));

        // Empty text keeps a zero size and lineCount_ 0, on which the other queries return early.
        // The Pango layout stays, so cursorRect() can still give a caret of the font's height.
        if (text.empty()) {
            result->layoutWidth_ = w;
            return result;
        }
        // Measured before any ellipsis is set, or the lines it removes would be missing from the
        // natural count.
        std::vector<LineBox> lines = lineBoxes(layout);
        const int natural = static_cast<int>(lines.size());
        int shown = style.numberOfLines > 0 ? std::min(natural, style.numberOfLines) : natural;
        // Counts the lines whose bottom is within h, with a little room for rounding. Bottoms of
        // 18, 36 and 54 with h 40 give 2; with h 10 none fits, but one is still shown.
        if (h > 0) {
            int fit = 0;
            while (fit < shown && lines[fit].bottom <= h + 1e-6) ++fit;
            shown = std::max(1, fit);
        }
        result->naturalLineCount_ = natural;
        result->truncated_ = shown < natural;
        if (shown < natural && truncates(style.lineBreakMode)) {
            // A height limit over the whole layout: Pango keeps the lines that fit and puts the
            // ellipsis on the last of them, across paragraphs.
            pango_layout_set_ellipsize(layout, ellipsizeMode(style.lineBreakMode));
            // The mode is set before the height, since Pango leaves a height without an ellipsize
            // mode undefined. The height is the bottom of the last line to keep, in whole units.
            pango_layout_set_height(layout, static_cast<int>(std::floor(lines[shown - 1].bottom * kUnit)));
            // The ellipsis changes the lines, so the boxes are read again. There may now be fewer,
            // and the smaller count keeps the indexing below in range.
            lines = lineBoxes(layout);
            shown = std::min<int>(shown, static_cast<int>(lines.size()));
        } else if (shown == natural && w > 0 && truncates(style.lineBreakMode) && style.numberOfLines == 1) {
            // Nothing to cut, but a single line still ellipsizes if it is wider than the limit.
            pango_layout_set_ellipsize(layout, ellipsizeMode(style.lineBreakMode));
            pango_layout_set_height(layout, -1);
            lines = lineBoxes(layout);
        }
        // Asked of Pango, not assumed: without a width it adds no ellipsis, even though lines were
        // cut.
        if (pango_layout_is_ellipsized(layout)) result->truncated_ = result->ellipsized_ = true;
        double widest = 0, left = lines[0].x;
        for (int i = 0; i < shown; ++i) {
            widest = std::max(widest, lines[i].width);
            left = std::min(left, lines[i].x);
        }
        if (clipOneLine && w > 0) {
            if (widest > w) result->truncated_ = true;
            // Unwrapped, Pango aligns within the line itself: a line that fits is placed here.
            const double room = std::max(0.0, w - widest);
            if (style.alignment == TextAlignment::Center) result->clipOffset_ = room / 2;
            if (style.alignment == TextAlignment::Right) result->clipOffset_ = room;
            widest = std::min(widest, w);
        }
        result->lineCount_ = shown;
        result->size_ = {widest, lines[shown - 1].bottom};
        result->layoutWidth_ = w > 0 ? w : widest;
        result->firstBaseline_ = lines[0].baseline;
        result->left_ = clipOneLine ? 0 : std::max(0.0, left);
        return result;
    }
};

// The key is built before locking to keep the lock short. The lock is then held through the build,
// so a second thread with the same input waits and finds the finished layout. A layout evicted
// later lives on while a caller holds it.
std::shared_ptr<const TextLayout> TextLayout::make(const AttributedString& text, const TextStyle& style, Size limit) {
    const double w = limitOf(limit.width), h = limitOf(limit.height);
    std::string key = cacheKey(text, style, w, h);
    std::lock_guard lock(detail::TextEngine::shared().lock());
    if (const auto* kept = layouts().find(key)) return *kept;
    auto layout = Build::run(text, style, w, h);
    layouts().put(std::move(key), layout, kCacheCapacity);
    return layout;
}

std::shared_ptr<const TextLayout> TextLayout::make(const std::string& text, const TextStyle& style, Size limit) {
    return make(AttributedString(text), style, limit);
}

// A full layout answers first, then a kept size. A miss in both builds a layout but stores just
// its size.
Size TextLayout::measure(const AttributedString& text, const TextStyle& style, Size limit) {
    const double w = limitOf(limit.width), h = limitOf(limit.height);
    std::string key = cacheKey(text, style, w, h);
    std::lock_guard lock(detail::TextEngine::shared().lock());
    if (const auto* kept = layouts().find(key)) return (*kept)->size();
    if (const Size* size = sizes().find(key)) return *size;
    // The same layout make() would keep, read and let go.
    const Size size = Build::run(text, style, w, h)->size();
    sizes().put(std::move(key), size, kCacheCapacity);
    return size;
}

Size TextLayout::measure(const std::string& text, const TextStyle& style, Size limit) {
    return measure(AttributedString(text), style, limit);
}

// This also runs with the lock already held: for measure()'s temporary, for evicted entries and in
// clearCache(). The engine's lock must therefore let one thread take it again.
TextLayout::~TextLayout() {
    if (!layout_) return;
    std::lock_guard lock(detail::TextEngine::shared().lock());
    g_object_unref(static_cast<PangoLayout*>(layout_));
}

Rect TextLayout::cursorRect(std::size_t index) const {
    if (!layout_) return {0, 0, 0, 0};
    std::lock_guard lock(detail::TextEngine::shared().lock());
    auto* layout = static_cast<PangoLayout*>(layout_);
    // An index past the end is moved to the end, as Pango accepts only positions within its text.
    const std::size_t length = std::strlen(pango_layout_get_text(layout));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout, static_cast<int>(std::min(index, length)), &strong, nullptr);
    return {clipOffset_ + strong.x / kUnit, strong.y / kUnit, 0, strong.height / kUnit};
}

std::size_t TextLayout::indexAt(Point at) const {
    if (!layout_ || lineCount_ == 0) return 0;
    std::lock_guard lock(detail::TextEngine::shared().lock());
    // Takes off the clipOffset_ that cursorRect() adds, so the two agree on x. The y limit lies
    // one Pango unit above the bottom of the shown lines; at the bottom itself Pango could hit a
    // line that was cut.
    auto* layout = static_cast<PangoLayout*>(layout_);
    // Below the lines shown, the last of them.
    const double y = std::clamp(at.y, 0.0, std::max(0.0, size_.height - 1 / kUnit));
    int index = 0, trailing = 0;
    pango_layout_xy_to_index(layout, static_cast<int>(std::lround((at.x - clipOffset_) * kUnit)),
                             static_cast<int>(std::lround(y * kUnit)), &index, &trailing);
    // The trailing edge of the grapheme hit lies `trailing` characters past its start.
    const char* text = pango_layout_get_text(layout);
    // A hit on the right half of a three-byte ideograph at byte 0 gives index 0 and trailing 1, so
    // the result is 3. On the left half trailing is 0 and the result is 0.
    return static_cast<std::size_t>(g_utf8_offset_to_pointer(text + index, trailing) - text);
}

std::vector<Rect> TextLayout::rangeRects(std::size_t from, std::size_t to) const {
    std::vector<Rect> out;
    if (!layout_ || lineCount_ == 0 || to <= from) return out;
    std::lock_guard lock(detail::TextEngine::shared().lock());
    auto* layout = static_cast<PangoLayout*>(layout_);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    int shown = 0;
    // The `continue` below jumps to the loop's condition, so a skipped line still advances the
    // iterator and counts towards lineCount_.
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        const auto start = static_cast<std::size_t>(line->start_index);
        // The length leaves out the line break. With lines at bytes 0-5 and 6-9, the range [5, 8)
        // skips the first line and touches the second.
        const auto end = start + static_cast<std::size_t>(line->length);
        // A range that starts at the end of a line or ends at its start leaves that line alone;
        // an empty line it runs through still shows a sliver.
        if (to <= start || from > end || (from == end && end > start)) continue;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, static_cast<int>(from), static_cast<int>(to), &ranges, &count);
        // Pango may hand adjacent ranges (the text, then the run on to the edge): one band of them.
        for (int i = 0; i < count; ++i) {
            // Each pair is a left and a right edge in Pango units. Pairs 0-10240 and 10240-40960
            // join into one band 40 points wide. As i > 0, out.back() is a band of this same line.
            const int left = ranges[2 * i], right = ranges[2 * i + 1];
            if (i > 0 && left <= ranges[2 * i - 1]) {
                Rect& last = out.back();
                last.size.width = std::max(last.width(), clipOffset_ + right / kUnit - last.x());
                continue;
            }
            out.push_back({clipOffset_ + left / kUnit, logical.y / kUnit, (right - left) / kUnit, logical.height / kUnit});
        }
        g_free(ranges);
    } while (++shown < lineCount_ && pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
    if (!layout_ || lineCount_ == 0 || !cr) return;
    std::lock_guard lock(detail::TextEngine::shared().lock());
    auto* layout = static_cast<PangoLayout*>(layout_);
    cairo_save(cr);
    // No Pango width means the lines run on, so they are cut at layoutWidth_: the limit, or the
    // widest shown line without one. The save and restore around the drawing keep the clip from
    // the caller's later work.
    if (pango_layout_get_width(layout) < 0 && layoutWidth_ > 0) {
        cairo_rectangle(cr, origin.x, origin.y, layoutWidth_, size_.height);
        cairo_clip(cr);
    }
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    int index = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        // Pango draws a line from its baseline, not its top; logical.x carries the alignment
        // within the layout.
        cairo_move_to(cr, origin.x + clipOffset_ + logical.x / kUnit,
                      origin.y + pango_layout_iter_get_baseline(it) / kUnit);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(it));
    } while (++index < lineCount_ && pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    cairo_restore(cr);
}

// Layouts that callers still hold stay valid; the cache drops just its own references.
void TextLayout::clearCache() {
    std::lock_guard lock(detail::TextEngine::shared().lock());
    layouts().clear();
    sizes().clear();
}

// An input that was measured and later made counts twice, once in each cache, so the sum can reach
// twice kCacheCapacity.
std::size_t TextLayout::cacheSize() {
    std::lock_guard lock(detail::TextEngine::shared().lock());
    return layouts().size() + sizes().size();
}

}  // namespace ui
