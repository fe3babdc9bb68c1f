#include "PlaceholderPng.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

}  // namespace

namespace {

enum class Kind { Person, Badge, Pitch, Photo };

Kind kindOf(const std::string& path) {
    if (path.find("/users/") != std::string::npos || path.find("/uploads/") != std::string::npos) return Kind::Person;
    if (path.find("/teams/") != std::string::npos) return Kind::Badge;
    if (path.find("/pitches/") != std::string::npos) return Kind::Pitch;
    return Kind::Photo;
}

// How much of the shape covers a pixel centre at (x, y) of a 0..1 square: 0 ground, 1 figure.
int shapeAt(Kind kind, double x, double y) {
    switch (kind) {
        case Kind::Person: {
            const bool head = (x - 0.5) * (x - 0.5) + (y - 0.38) * (y - 0.38) <= 0.18 * 0.18;
            const bool body = y >= 0.62 && (x - 0.5) * (x - 0.5) + (y - 1.02) * (y - 1.02) <= 0.36 * 0.36;
            return head || body;
        }
        case Kind::Badge: {
            // A crest: straight sides down to the middle, then narrowing to a point.
            if (y < 0.1 || y > 0.92 || x < 0.14 || x > 0.86) return 0;
            if (y < 0.5) return 1;
            const double half = 0.36 * (0.92 - y) / 0.42;
            return std::abs(x - 0.5) <= half;
        }
        case Kind::Pitch: {
            const double line = 0.025;
            const bool border = std::abs(x - 0.06) < line || std::abs(x - 0.94) < line || std::abs(y - 0.1) < line ||
                                std::abs(y - 0.9) < line;
            const double r = std::sqrt((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5));
            const bool centre = std::abs(x - 0.5) < line / 2 || std::abs(r - 0.16) < line / 2;
            return (border && x > 0.03 && x < 0.97 && y > 0.07 && y < 0.93) || centre ? 2 : 0;
        }
        case Kind::Photo:
            return 0;  // drawn by photoPixel
    }
    return 0;
}

// A post's photo reads as one taken at a game: sky, a stand in the seed's colour with its crowd,
// striped grass with a touchline and a ball; where the stand ends, the line runs and the ball lies
// differ from photo to photo.
struct Scene {
    unsigned char team[3];
    double standTop, standBottom, lineAt, lineSlope, ballX, ballY;
};

Scene sceneOf(std::size_t h, const unsigned char team[3]) {
    const auto part = [h](int shift, double from, double span) { return from + span * double((h >> shift) & 0xff) / 255.0; };
    return {{team[0], team[1], team[2]},
            part(24, 0.2, 0.15), part(32, 0.38, 0.1), part(40, 0.5, 0.15), part(48, -0.15, 0.3),
            part(56, 0.2, 0.6), part(4, 0.62, 0.25)};
}

void photoPixel(double x, double y, const Scene& scene, unsigned char* px) {
    const auto put = [px](int r, int g, int b) {
        px[0] = static_cast<unsigned char>(std::clamp(r, 0, 255));
        px[1] = static_cast<unsigned char>(std::clamp(g, 0, 255));
        px[2] = static_cast<unsigned char>(std::clamp(b, 0, 255));
    };
    if (y < scene.standTop) {
        const double t = y / scene.standTop;
        return put(int(120 + 70 * t), int(170 + 45 * t), int(225 + 15 * t));
    }
    if (y < scene.standBottom) {
        const int lift = (int(x * 64) + int(y * 96)) % 3 == 0 ? 45 : 0;
        return put(scene.team[0] + lift, scene.team[1] + lift, scene.team[2] + lift);
    }
    const double bx = x - scene.ballX, by = y - scene.ballY;
    const double ball = std::sqrt(bx * bx + by * by);
    if (ball < 0.012) return put(40, 40, 40);
    if (ball < 0.035) return put(245, 245, 245);
    if (std::abs(y - (scene.lineAt + scene.lineSlope * x)) < 0.006) return put(235, 240, 235);
    const int stripe = int((y - scene.standBottom) / 0.08) % 2 ? 12 : 0;
    put(52 + stripe, 128 + stripe, 64 + stripe);
}

// A square of RGBA rows as PNG bytes; empty when libpng fails. libpng reports a failure by
// longjmp, so the drawing stays out of this function.
std::string encodePng(const std::vector<unsigned char>& pixels, png_uint_32 size) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < size; ++y) png_write_row(png, &pixels[std::size_t{y} * size * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

std::string placeholderPng(const std::string& seed) {
    const Kind kind = kindOf(seed);
    // Large enough that no screen draws it scaled up more than 1.5 times; a post's photo is shown
    // across the whole screen (750 pixels on a 375-point phone at scale 2).
    const int size = kind == Kind::Photo ? 750 : 256;
    const std::size_t h = std::hash<std::string>{}(seed);
    // Mid-range channels keep white text and dark placeholders readable on top.
    const unsigned char rgb[3] = {static_cast<unsigned char>(60 + (h & 0x7f)),
                                  static_cast<unsigned char>(60 + ((h >> 8) & 0x7f)),
                                  static_cast<unsigned char>(60 + ((h >> 16) & 0x7f))};
    const Scene scene = sceneOf(h, rgb);
    // A person is a light figure on its colour; a badge its colour on nothing; a pitch is green.
    const unsigned char grass[3] = {46, 110, 60};
    const unsigned char* ground = kind == Kind::Pitch ? grass : rgb;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int shape = shapeAt(kind, (x + 0.5) / size, (y + 0.5) / size);
            unsigned char* px = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            if (kind == Kind::Photo) {
                photoPixel((x + 0.5) / size, (y + 0.5) / size, scene, px);
                px[3] = 255;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                const int base = kind == Kind::Pitch && (x * 8 / size) % 2 ? ground[c] + 12 : ground[c];
                px[c] = static_cast<unsigned char>(kind == Kind::Person && shape ? 235 : std::min(255, base + (shape == 2 ? 50 : 0)));
            }
            px[3] = kind == Kind::Badge && !shape ? 0 : 255;
        }
    }
    return encodePng(pixels, static_cast<png_uint_32>(size));
}
