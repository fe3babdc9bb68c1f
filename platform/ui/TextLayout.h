#pragma once
// A laid-out text on Pango: the size it takes within width and height limits, its lines, and the
// drawing of exactly that layout. Layouts are cached per input (LRU) and safe to use from any thread;
// a measurement alone caches only the size.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/Geometry.h"
#include "ui/TextStyle.h"

typedef struct _cairo cairo_t;

namespace ui {

class TextLayout {
public:
    // A width or height limit of 0 or less (or infinity) means no limit on that axis.
    static std::shared_ptr<const TextLayout> make(const AttributedString& text, const TextStyle& style,
                                                  Size limit);
    static std::shared_ptr<const TextLayout> make(const std::string& text, const TextStyle& style, Size limit);
    // make(...)->size(), without keeping the layout when none is cached for the input.
    static Size measure(const AttributedString& text, const TextStyle& style, Size limit);
    static Size measure(const std::string& text, const TextStyle& style, Size limit);

    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Width of the widest shown line and height of the shown lines, in points (not rounded).
    Size size() const { return size_; }
    // Lines shown, and lines the text would take without a line or height limit.
    int lineCount() const { return lineCount_; }
    int naturalLineCount() const { return naturalLineCount_; }
    // Some text is not shown (cut lines or an ellipsis).
    bool isTruncated() const { return truncated_; }
    // The cut is marked with an ellipsis.
    bool isEllipsized() const { return ellipsized_; }
    // The width lines are aligned in (the limit, or the widest line without one).
    double layoutWidth() const { return layoutWidth_; }
    // Where the leftmost shown line starts within layoutWidth() (alignment moves it).
    double left() const { return left_; }
    // Distance from the top to the first line's baseline.
    double firstBaseline() const { return firstBaseline_; }

    // The insertion point before the text's byte `index` (its end past the last byte): x and the
    // line's top and height, width 0, in the layout's points as draw() places them.
    Rect cursorRect(std::size_t index) const;
    // The character boundary nearest `at` (the layout's points, as for cursorRect), as a byte
    // index: on the shown line `at` lies beside, else the nearest one.
    std::size_t indexAt(Point at) const;
    // The bands that cover bytes [from, to) as drawn, one a shown line the range touches (more
    // where mixed directions split it); a range that runs on past a line reaches the layout's edge.
    std::vector<Rect> rangeRects(std::size_t from, std::size_t to) const;

    // Draws the shown lines with their top-left at `origin` (points in `cr`'s user space).
    void draw(cairo_t* cr, Point origin) const;

    static void clearCache();
    // Layouts and measured sizes cached, each kept to kCacheCapacity.
    static std::size_t cacheSize();
    static constexpr std::size_t kCacheCapacity = 1024;

private:
    TextLayout() = default;
    struct Build;
    void* layout_ = nullptr;  // PangoLayout
    Size size_;
    int lineCount_ = 0;
    int naturalLineCount_ = 0;
    bool truncated_ = false;
    bool ellipsized_ = false;
    double left_ = 0;
    double layoutWidth_ = 0;
    double firstBaseline_ = 0;
    double clipOffset_ = 0;  // where an unwrapped clipped line starts, for its alignment
};

}  // namespace ui
