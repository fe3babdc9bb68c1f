#include "ui/Image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "testing/core/Fixture.h"
#include "ui/GraphicsContext.h"
#include "ui/ImageCodecs.h"

namespace ui {

namespace {

class ImageTest : public uitest::Fixture {
protected:
    void TearDown() override {
        Image::setPreferredScale(2);
        uitest::Fixture::TearDown();
    }
};

// Left half opaque orange, right half half-transparent blue.
std::shared_ptr<Image> twoTone(int w = 16, int h = 8) {
    GraphicsContext ctx({double(w), double(h)}, 1);
    ctx.setFillColor(Color::rgb(255, 128, 0));
    ctx.fillRect({0, 0, w / 2.0, double(h)});
    ctx.setFillColor(Color::rgb(0, 0, 255, 0.5));
    ctx.fillRect({w / 2.0, 0, w / 2.0, double(h)});
    return ctx.makeImage();
}

void expectNear(const Color& actual, const Color& expected, double tolerance) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// A 4 × 2 GIF written with the library itself: palette red, green, transparent index 2.
std::vector<std::uint8_t> makeGif() {
    struct Sink {
        std::vector<std::uint8_t> bytes;
    } sink;
    auto write = [](GifFileType* gif, const GifByteType* data, int n) {
        auto* s = static_cast<Sink*>(gif->UserData);
        s->bytes.insert(s->bytes.end(), data, data + n);
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, write, &error);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 2, 2, 0, map);
    GraphicsControlBlock gcb{0, false, 0, 2};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
    GifPixelType row1[4] = {0, 0, 1, 1}, row2[4] = {2, 2, 0, 1};
    EGifPutLine(gif, row1, 4);
    EGifPutLine(gif, row2, 4);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return sink.bytes;
}

TEST_F(ImageTest, PngRoundTripKeepsPixelsAndAlpha) {
    auto image = twoTone();
    const auto png = image->pngData();
    ASSERT_GT(png.size(), 8u);
    auto back = Image::decode(png, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 16);
    EXPECT_EQ(back->size(), (Size{8, 4}));
    EXPECT_EQ(back->scale(), 2);
    EXPECT_EQ(back->pixelColor(1, 1), Color::rgb(255, 128, 0));
    expectNear(back->pixelColor(12, 4), Color::rgb(0, 0, 255, 0.5), 0.01);
}

TEST_F(ImageTest, JpegRoundTripIsCloseAndQualityShrinksIt) {
    auto image = twoTone(64, 32);
    const auto best = image->jpegData(1), worst = image->jpegData(0);
    ASSERT_FALSE(best.empty());
    EXPECT_LT(worst.size(), best.size());
    auto back = Image::decode(best);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), (Size{64, 32}));
    expectNear(back->pixelColor(8, 16), Color::rgb(255, 128, 0), 0.05);
    // Alpha goes: the half-transparent blue comes out over black.
    expectNear(back->pixelColor(56, 16), Color::rgb(0, 0, 128), 0.05);
}

TEST_F(ImageTest, TheToolkitsJpegQualityRunsFromALegibleFloorToTheBest) {
    const struct {
        double toolkit;
        int libjpeg;
    } cases[] = {{0, codecs::kLeastJpegQuality}, {1, 100}, {0.5, 65}, {0.8, 86}, {-3, codecs::kLeastJpegQuality},
                 {7, 100}, {std::numeric_limits<double>::quiet_NaN(), 100}};
    for (const auto& c : cases) EXPECT_EQ(codecs::libjpegQuality(c.toolkit), c.libjpeg) << c.toolkit;
}

TEST_F(ImageTest, GifFirstFrameWithTransparency) {
    auto image = Image::decode(makeGif());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{4, 2}));
    EXPECT_EQ(image->pixelColor(0, 0), Color::red());
    EXPECT_EQ(image->pixelColor(3, 0), Color::green());
    EXPECT_EQ(image->pixelColor(0, 1).a, 0);
}

TEST_F(ImageTest, CorruptOrForeignBytesGiveNoImage) {
    const auto png = twoTone()->pngData();
    const auto jpeg = twoTone()->jpegData(0.8);
    const auto gif = makeGif();
    auto cut = [](const std::vector<std::uint8_t>& v, std::size_t n) { return std::vector<std::uint8_t>(v.begin(), v.begin() + n); };
    auto flipped = png;
    flipped[40] ^= 0xFF;  // inside the compressed data: the checksum fails
    const std::vector<std::vector<std::uint8_t>> bad = {
        {}, {0x89, 'P', 'N', 'G'}, cut(png, png.size() / 2), flipped, cut(jpeg, 20), cut(gif, 14),
        std::vector<std::uint8_t>(100, 0xAB), std::vector<std::uint8_t>{'<', 'h', 't', 'm', 'l', '>', ' ', ' ', ' '},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(Image::decode(bad[i])) << "case " << i;
    EXPECT_FALSE(Image::decode(nullptr, 10));
    EXPECT_FALSE(Image::decode(std::string_view("GIF89a\x01\x00")));
}

TEST_F(ImageTest, NamedImagesByExactNameAndScale) {
    struct Case {
        const char* name;
        double scale;
        Size points;
        double imageScale;
    } found[] = {
        {"placeholder-square", 2, {10, 10}, 2},      // @2x preferred on a scale-2 screen
        {"placeholder-square.png", 2, {10, 10}, 2},  // with the extension too
        {"placeholder-square", 1, {10, 10}, 1},      // the 1x file on a scale-1 screen
        {"placeholder-square", 3, {10, 10}, 2},      // no @3x file: the sharpest there is
        {"placeholder-only1x", 2, {8, 4}, 1},        // no @2x file: the 1x one
        {"placeholder-photo.jpg", 2, {12, 6}, 1},
        {"placeholder-photo", 2, {12, 6}, 1},
        {"bg－icon－nil", 2, {60, 60}, 1},           // full-width hyphens kept as they are
        // A scale in the name loads that file at that scale, whatever the screen's.
        {"placeholder-square@2x", 1, {10, 10}, 2},
        {"placeholder-square@2x", 3, {10, 10}, 2},
        {"placeholder-square@2x.png", 1, {10, 10}, 2},
        {"news_kivora_bg@2x", 1, {50, 50}, 2},
        {"news_kivora_bg", 1, {50, 50}, 2},
    };
    for (const Case& c : found) {
        Image::setPreferredScale(c.scale);
        auto image = Image::named(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->size(), c.points) << c.name;
        EXPECT_EQ(image->scale(), c.imageScale) << c.name;
        EXPECT_EQ(image->name(), c.name);
    }
    Image::setPreferredScale(2);
    EXPECT_EQ(Image::named("placeholder-square"), Image::named("placeholder-square"));
    EXPECT_EQ(Image::named("placeholder-square")->pixelColor(0, 0), Color::blue());
    EXPECT_EQ(Image::named("placeholder-square@2x")->pixelColor(0, 0), Color::blue());
    for (const char* missing : {"", "NULL", "placeholder-Square", "placeholder-square.gif", "bg-icon-nil",
                                "placeholder-square@2x@2x", "placeholder-square@3x",
                                "placeholder-only1x@2x", "../fonts.conf", "images/placeholder-square", ".."})
        EXPECT_FALSE(Image::named(missing)) << missing;
}

TEST_F(ImageTest, CropAndBlurKeepTheirExtent) {
    auto image = twoTone(40, 20);
    auto crop = image->cropped({4, 2, 20, 10});
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->size(), (Size{20, 10}));
    EXPECT_EQ(crop->pixelColor(0, 0), Color::rgb(255, 128, 0));
    expectNear(crop->pixelColor(19, 9), Color::rgb(0, 0, 255, 0.5), 0.01);
    // Clipped to the picture; nothing left gives nothing.
    EXPECT_EQ(image->cropped({30, 10, 50, 50})->size(), (Size{10, 10}));
    EXPECT_FALSE(image->cropped({50, 50, 5, 5}));

    auto scaled = Image::decode(image->pngData(), 2);
    auto blurred = scaled->blurred(3);
    EXPECT_EQ(blurred->size(), scaled->size());
    EXPECT_EQ(blurred->scale(), 2);
    // The sharp edge in the middle softens; far from it the colour holds.
    const Color left = blurred->pixelColor(4, 10), middle = blurred->pixelColor(20, 10);
    EXPECT_GT(left.r, 0.9);
    EXPECT_GT(middle.b, 0.2);
    EXPECT_GT(middle.r, 0.2);
    EXPECT_EQ(scaled->blurred(0)->pixels(), scaled->pixels());
    // Outside counts as clear: the corners fade, the middle of the orange half stays nearly opaque.
    EXPECT_LT(blurred->pixelColor(0, 0).a, 0.6);
    EXPECT_GT(blurred->pixelColor(10, 10).a, 0.8);
}

TEST_F(ImageTest, MangledBytesNeverCrashTheDecoders) {
    const std::vector<std::vector<std::uint8_t>> inputs = {twoTone(24, 12)->pngData(), twoTone(24, 12)->jpegData(0.7),
                                                           makeGif()};
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int decoded = 0;
    for (const auto& input : inputs) {
        for (int round = 0; round < 150; ++round) {
            auto bytes = input;
            // A few bytes changed after the signature, sometimes cut short as well.
            for (int k = 0; k < 1 + int(next() % 4); ++k) bytes[8 + next() % (bytes.size() - 8)] = std::uint8_t(next());
            if (round % 3 == 0) bytes.resize(8 + next() % (bytes.size() - 8));
            if (auto image = Image::decode(bytes)) {
                ++decoded;
                EXPECT_EQ(image->pixels().size(), std::size_t(image->pixelWidth()) * image->pixelHeight());
            }
        }
    }
    SUCCEED() << decoded << " of 450 mangled inputs still decoded";
}

TEST_F(ImageTest, ImageContextDrawsShapesImagesAndCaps) {
    GraphicsContext ctx({20, 10}, 2);
    ctx.setFillColor(Color::black());
    ctx.fillRect({0, 0, 20, 10});
    ctx.drawImage(*Image::filled({1, 1}, Color::rgb(20, 20, 20)), {10, 0, 10, 10});
    ctx.setStrokeColor(Color::white());
    ctx.setLineWidth(2);
    ctx.strokeLine({0, 5}, {10, 5});
    auto image = ctx.makeImage();
    EXPECT_EQ(image->pixelWidth(), 40);
    EXPECT_EQ(image->size(), (Size{20, 10}));
    EXPECT_EQ(image->pixelColor(2, 2), Color::black());
    EXPECT_EQ(image->pixelColor(30, 2), Color::rgb(20, 20, 20));
    EXPECT_EQ(image->pixelColor(10, 10), Color::white());

    // A resizable image keeps its corners when stretched.
    GraphicsContext small({4, 4}, 1);
    small.setFillColor(Color::red());
    small.fillRect({0, 0, 4, 4});
    small.setFillColor(Color::blue());
    small.fillRect({1, 1, 2, 2});
    auto capped = small.makeImage()->resizable({1, 1, 1, 1});
    GraphicsContext big({20, 20}, 1);
    big.drawImage(*capped, {0, 0, 20, 20});
    auto out = big.makeImage();
    EXPECT_EQ(out->pixelColor(0, 0), Color::red());
    EXPECT_EQ(out->pixelColor(10, 10), Color::blue());
    EXPECT_EQ(out->pixelColor(2, 10), Color::blue());
}

TEST_F(ImageTest, AStretchedPictureAtAFractionalPlaceShowsNoSeamsBetweenItsPieces) {
    // One colour throughout, caps of 12 points: any lighter column is the ground between pieces.
    auto bubble = Image::filled({30, 20}, Color::rgb(45, 45, 45), 2)->resizable({6, 12, 6, 12});
    for (double x : {0.0, 0.25, 10.3, 31.7}) {
        GraphicsContext ctx({120, 30}, 2);
        ctx.setFillColor(Color::white());
        ctx.fillRect({0, 0, 120, 30});
        ctx.drawImage(*bubble, {x, 5.5, 80.4, 20});
        auto out = ctx.makeImage();
        for (int px = static_cast<int>(std::ceil(2 * x)) + 1; px < static_cast<int>(2 * (x + 80.4)) - 1; ++px)
            EXPECT_EQ(out->pixelColor(px, 30), Color::rgb(45, 45, 45)) << "at " << x << ", pixel " << px;
    }
}

}  // namespace
}  // namespace ui
