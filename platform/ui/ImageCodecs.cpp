#include "ui/ImageCodecs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE declared first.
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace ui::codecs {

std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return (std::uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

void unpremultiply(std::uint32_t p, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) {
    a = static_cast<std::uint8_t>(p >> 24);
    auto div = [&](std::uint32_t c) {
        return a == 0 ? std::uint8_t(0) : static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    r = div((p >> 16) & 0xFF), g = div((p >> 8) & 0xFF), b = div(p & 0xFF);
}

namespace {
constexpr std::endian kNativeArgbOrder = std::endian::native;
static_assert(kNativeArgbOrder == std::endian::little || kNativeArgbOrder == std::endian::big);
bool sizeAllowed(std::size_t w, std::size_t h) { return w > 0 && h > 0 && w <= (1u << 16) && h <= (1u << 16) && w * h <= kMaxPixels; }
}  // namespace

// PNG --------------------------------------------------------------------------------------------

std::optional<Pixels> decodePng(const std::uint8_t* data, std::size_t size) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
    if (!sizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Read straight into the words: a native ARGB word is these four bytes in memory.
    image.format = kNativeArgbOrder == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    Pixels out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    out.argb.resize(std::size_t(out.width) * out.height);
    if (!png_image_finish_read(&image, nullptr, out.argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    for (std::uint32_t& px : out.argb) {
        const std::uint32_t a = px >> 24;
        if (a != 255)
            px = premultiply(std::uint8_t(px >> 16), std::uint8_t(px >> 8), std::uint8_t(px), std::uint8_t(a));
    }
    return out;
}

std::vector<std::uint8_t> encodePng(const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    std::vector<std::uint8_t> rgba(pixels.argb.size() * 4);
    for (std::size_t i = 0; i < pixels.argb.size(); ++i)
        unpremultiply(pixels.argb[i], rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(bytes);
    return out;
}

// JPEG -------------------------------------------------------------------------------------------

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

}  // namespace

std::optional<Pixels> decodeJpeg(const std::uint8_t* data, std::size_t size) {
    // Everything touched after setjmp lives outside the jump's scope and is plain data.
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    auto* out = new Pixels();
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        delete out;
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Opaque words straight from the decoder, in their native byte order.
    info.out_color_space = kNativeArgbOrder == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    if (!sizeAllowed(info.image_width, info.image_height)) jpegFail(reinterpret_cast<j_common_ptr>(&info));
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->argb.resize(std::size_t(out->width) * out->height);
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(out->argb.data() + y * out->width)};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    Pixels result = std::move(*out);
    delete out;
    return result;
}

// The phone toolkit's 0…1 is not libjpeg's 1…100. Its documentation says only that 0 is the
// strongest compression, yet a picture it writes at 0 stays legible, where libjpeg's 1 (tables
// scaled 50 times) leaves 8-pixel blocks of one colour: the formation board's names unreadable.
// So 0…1 runs linearly over kLeastJpegQuality…100. The floor is our own measurement, as no table
// of the toolkit's is published: the lowest libjpeg quality at which the uploaded board keeps its
// names and rings (the hub's upload test bounds its mean error against the board drawn).
int libjpegQuality(double quality) {
    const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    return static_cast<int>(std::lround(kLeastJpegQuality + q * (100 - kLeastJpegQuality)));
}

std::vector<std::uint8_t> encodeJpeg(const Pixels& pixels, double quality) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegQuiet;
    unsigned char* buffer = nullptr;
    unsigned long bytes = 0;
    auto* row = new std::vector<std::uint8_t>(std::size_t(pixels.width) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        delete row;
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &bytes);
    info.image_width = static_cast<JDIMENSION>(pixels.width);
    info.image_height = static_cast<JDIMENSION>(pixels.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, libjpegQuality(quality), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* src = pixels.argb.data() + std::size_t(info.next_scanline) * pixels.width;
        for (int x = 0; x < pixels.width; ++x) {
            // Premultiplied channels are the colour over black.
            (*row)[3 * x] = static_cast<std::uint8_t>(src[x] >> 16);
            (*row)[3 * x + 1] = static_cast<std::uint8_t>(src[x] >> 8);
            (*row)[3 * x + 2] = static_cast<std::uint8_t>(src[x]);
        }
        JSAMPROW rows[1] = {row->data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> out(buffer, buffer + bytes);
    std::free(buffer);
    delete row;
    return out;
}

// GIF --------------------------------------------------------------------------------------------

namespace {

struct GifSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

int gifRead(GifFileType* gif, GifByteType* into, int wanted) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, wanted)), src->size - src->offset);
    std::memcpy(into, src->data + src->offset, n);
    src->offset += n;
    return static_cast<int>(n);
}

}  // namespace

std::optional<Pixels> decodeGif(const std::uint8_t* data, std::size_t size) {
    GifSource source{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif) return std::nullopt;
    std::optional<Pixels> result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && sizeAllowed(gif->SWidth, gif->SHeight)) {
        const SavedImage& frame = gif->SavedImages[0];
        const GifImageDesc& d = frame.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        GraphicsControlBlock gcb;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &gcb);
        if (map && frame.RasterBits && d.Width > 0 && d.Height > 0) {
            Pixels out{gif->SWidth, gif->SHeight, {}};
            out.argb.assign(std::size_t(out.width) * out.height, 0);
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    const int cx = d.Left + x, cy = d.Top + y;
                    if (cx < 0 || cy < 0 || cx >= out.width || cy >= out.height) continue;
                    const int index = frame.RasterBits[std::size_t(y) * d.Width + x];
                    if (index == gcb.TransparentColor || index >= map->ColorCount) continue;
                    const GifColorType& c = map->Colors[index];
                    out.argb[std::size_t(cy) * out.width + cx] = premultiply(c.Red, c.Green, c.Blue, 255);
                }
            }
            result = std::move(out);
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}

}  // namespace ui::codecs
