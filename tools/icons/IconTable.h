#pragma once
// The table of bundled pictures (tools/icons/images.txt): one row a file of assets/images/, with
// its size, glyph, colour and ground. A new picture is a new row, never new code.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Geometry.h"

struct IconRow {
    enum class Ground { Plain, Fill, Disc, Rounded, Ring, Badge, Pitch, Callout };
    std::string name;  // the file name, byte for byte
    ui::Size points;
    int scale = 1;
    std::string glyph;  // an icon font name, empty for none
    bool glyphAtLeft = false;  // "name@left": in the square at the left end, not the centre
    std::string text;   // initials drawn in the text font, when there is no glyph
    double glyphSize = 0;
    ui::Color colour;
    Ground ground = Ground::Plain;
    ui::Color groundColour;
    // "words:TITLE|LINE|…": a page of words under the glyph, the title large in the glyph's colour
    // and the lines below it; the glyph then stands above the middle.
    std::vector<std::string> words;
    int line = 0;  // where the row is, for messages
};

class IconTable {
public:
    static std::filesystem::path defaultPath();
    // Rows in file order; nullopt with a message naming the line of the first bad row.
    static std::optional<IconTable> parse(const std::string& text, std::string& error);
    static std::optional<IconTable> load(const std::filesystem::path& file, std::string& error);

    const std::vector<IconRow>& rows() const { return rows_; }
    // The row that named() would load for a name as code asks for it ("arrow-left7",
    // "guide_3.jpg"), preferring the given scale as named() does; nullptr when none.
    const IconRow* rowFor(const std::string& askedName, int preferredScale = 2) const;

private:
    std::vector<IconRow> rows_;
};
