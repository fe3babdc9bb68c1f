#include "PlaceholderPng.h"

#include <png.h>

#include <functional>
#include <vector>

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

}  // namespace

std::string placeholderPng(const std::string& seed) {
    constexpr int size = 48;
    const std::size_t h = std::hash<std::string>{}(seed);
    // Mid-range channels keep white text and dark placeholders readable on top.
    const unsigned char rgb[3] = {static_cast<unsigned char>(60 + (h & 0x7f)),
                                  static_cast<unsigned char>(60 + ((h >> 8) & 0x7f)),
                                  static_cast<unsigned char>(60 + ((h >> 16) & 0x7f))};
    std::vector<unsigned char> row(size * 3);
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // A lighter diagonal band tells neighbouring pictures apart.
            const int lift = (x + y) % 16 < 4 ? 50 : 0;
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = static_cast<unsigned char>(rgb[c] + lift);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
