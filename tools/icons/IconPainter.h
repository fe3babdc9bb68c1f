#pragma once
// Draws the rows of the picture table with Cairo and Pango: the ground, then the icon font's glyph
// (or the initials) centred on it, or above a page's words. Its own font map holds only the icon font and the text family,
// so a picture never depends on what else a machine has installed.
#include <memory>
#include <string>

#include "IconFont.h"
#include "IconTable.h"

typedef struct _PangoContext PangoContext;
typedef struct _cairo cairo_t;

namespace ui {
class Image;
}

class IconPainter {
public:
    explicit IconPainter(IconFont font);
    ~IconPainter();
    IconPainter(const IconPainter&) = delete;
    IconPainter& operator=(const IconPainter&) = delete;

    // The picture of one row; nullptr with a message when its glyph is not in the font.
    std::shared_ptr<ui::Image> paint(const IconRow& row, std::string& error) const;

    static constexpr const char* kTextFamily = "WenQuanYi Micro Hei";
    static constexpr const char* kTextFontDir = "/usr/share/fonts/truetype/wqy";

    // A page of words: where the glyph's centre and the first line stand, as parts of the
    // height; the sizes of the title and the lines; the margin on either side.
    static constexpr double kGlyphAboveWords = 0.36, kWordsTop = 0.58;
    static constexpr double kTitleSize = 26, kLineSize = 15, kWordsMargin = 24;

private:
    void drawWords(cairo_t* cr, const IconRow& row) const;

    IconFont font_;
    PangoContext* context_ = nullptr;
};
