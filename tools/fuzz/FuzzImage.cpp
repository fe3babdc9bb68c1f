// The image decoders on any bytes: no crash, no picture beyond the pixel limit, pixels that
// match the size they report.
#include <cstdint>

#include "FuzzCheck.h"
#include "ui/Image.h"
#include "ui/ImageCodecs.h"

namespace {

void check(const std::optional<ui::codecs::Pixels>& pixels) {
    if (!pixels) return;
    FUZZ_CHECK(pixels->width > 0 && pixels->height > 0);
    FUZZ_CHECK(std::size_t(pixels->width) * std::size_t(pixels->height) <= ui::codecs::kMaxPixels);
    FUZZ_CHECK(pixels->argb.size() == std::size_t(pixels->width) * std::size_t(pixels->height));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(ui::codecs::decodePng(data, size));
    check(ui::codecs::decodeJpeg(data, size));
    check(ui::codecs::decodeGif(data, size));
    ui::Image::decode(data, size);
    return 0;
}
