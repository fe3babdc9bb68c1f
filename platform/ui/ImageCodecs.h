#pragma once
// PNG, JPEG and GIF to and from premultiplied ARGB pixels. Decoders never trust the bytes: bad or
// truncated data, and pictures beyond kMaxPixels, give nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ui::codecs {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // premultiplied, native order
};

constexpr std::size_t kMaxPixels = std::size_t(1) << 26;

std::optional<Pixels> decodePng(const std::uint8_t* data, std::size_t size);
std::optional<Pixels> decodeJpeg(const std::uint8_t* data, std::size_t size);
// The first frame on the logical screen, transparent where the frame does not cover it.
std::optional<Pixels> decodeGif(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> encodePng(const Pixels& pixels);
// Quality 0–1 on the phone toolkit's scale; transparent parts come out as if over black.
std::vector<std::uint8_t> encodeJpeg(const Pixels& pixels, double quality);
// The libjpeg quality (kLeastJpegQuality…100) a toolkit quality 0–1 is written at; out of range
// is clamped, not a number counts as 1.
int libjpegQuality(double quality);
constexpr int kLeastJpegQuality = 30;

std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// Unpremultiplied r, g, b, a of one pixel.
void unpremultiply(std::uint32_t argb, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a);

}  // namespace ui::codecs
