// Draws every row of the picture table into assets/images/ (or --out DIR). The same table, font and
// libraries give the same bytes, so the committed pictures change only with their rows.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "IconPainter.h"
#include "IconTable.h"
#include "ui/Image.h"

namespace {

// A .jpg or .jpeg file of a ground alone (a pitch, a fill) holds a JPEG, as its name says: the
// large grounds decode several times faster than as PNG, and the team page's header is on the
// first frame. Glyphs and words stay PNG, where JPEG's halved colour would blur their edges, and
// so does a picture with transparency; decoding goes by content.
bool writtenAsJpeg(const IconRow& row, const ui::Image& image) {
    const std::string extension = std::filesystem::path(row.name).extension().string();
    if (extension != ".jpg" && extension != ".jpeg") return false;
    if (!row.glyph.empty() || !row.text.empty() || !row.words.empty()) return false;
    for (const std::uint32_t px : image.pixels())
        if (px >> 24 != 0xff) return false;
    return true;
}

constexpr double kJpegQuality = 0.95;

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path table = IconTable::defaultPath();
    std::filesystem::path out = std::filesystem::path(KIVORA_SOURCE_DIR) / "assets/images";
    std::filesystem::path fontFile = IconFont::defaultFontFile(), css = IconFont::defaultCssFile();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::filesystem::path { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--table") table = value();
        else if (arg == "--out") out = value();
        else if (arg == "--font") fontFile = value();
        else if (arg == "--css") css = value();
        else {
            std::cerr << "usage: kivora-icons [--table FILE] [--out DIR] [--font TTF] [--css FILE]\n";
            return 2;
        }
    }
    std::string error;
    auto rows = IconTable::load(table, error);
    auto font = rows ? IconFont::load(fontFile, css, error) : std::nullopt;
    if (!rows || !font) {
        std::cerr << "kivora-icons: " << error << "\n";
        return 1;
    }
    const IconPainter painter(std::move(*font));
    std::filesystem::create_directories(out);
    int failures = 0;
    for (const IconRow& row : rows->rows()) {
        const auto image = painter.paint(row, error);
        if (!image) {
            std::cerr << "kivora-icons: " << table.string() << " line " << row.line << ": " << error << "\n";
            ++failures;
            continue;
        }
        const auto bytes = writtenAsJpeg(row, *image) ? image->jpegData(kJpegQuality) : image->pngData();
        std::ofstream file(out / row.name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file) {
            std::cerr << "kivora-icons: cannot write " << (out / row.name).string() << "\n";
            ++failures;
            continue;
        }
        std::cout << row.name << ": " << image->pixelWidth() << "x" << image->pixelHeight() << "\n";
    }
    std::cout << rows->rows().size() - failures << " pictures in " << out.string() << "\n";
    return failures ? 1 : 0;
}
