#include "ui/Image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <unordered_map>

#include "base/Sandbox.h"
#include "ui/ImageCodecs.h"

namespace ui {

namespace {

double validScale(double s) { return std::isfinite(s) && s > 0 ? s : 1; }

std::atomic<double> gPreferredScale{2};

struct NamedCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Image>> images;
    std::set<std::string> missing;
};
NamedCache& namedCache() {
    static NamedCache* cache = new NamedCache();
    return *cache;
}

codecs::Pixels pixelsOf(const Image& image) {
    return {image.pixelWidth(), image.pixelHeight(), image.pixels()};
}

// Three box blurs of growing width approximate a Gaussian of `sigma` pixels (in place on one
// channel plane). Outside the picture counts as transparent, as image filters treat it.
void boxBlurLine(const float* in, float* out, int n, int stride, int r) {
    const float scale = 1.0f / float(2 * r + 1);
    double sum = 0;
    for (int i = 0; i <= std::min(r, n - 1); ++i) sum += in[std::size_t(i) * stride];
    for (int i = 0; i < n; ++i) {
        out[std::size_t(i) * stride] = float(sum) * scale;
        const int add = i + r + 1, drop = i - r;
        if (add < n) sum += in[std::size_t(add) * stride];
        if (drop >= 0) sum -= in[std::size_t(drop) * stride];
    }
}

void gaussianBlur(std::vector<float>& plane, int w, int h, double sigma) {
    if (sigma <= 0) return;
    // Box widths for three passes (after the usual approximation of a Gaussian by boxes).
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - 3.0 * wl * wl - 4.0 * 3 * wl - 3 * 3) / (-4.0 * wl - 4);
    const int m = static_cast<int>(std::lround(mIdeal));
    std::vector<float> tmp(plane.size());
    for (int pass = 0; pass < 3; ++pass) {
        const int r = ((pass < m ? wl : wu) - 1) / 2;
        if (r <= 0) continue;
        for (int y = 0; y < h; ++y) boxBlurLine(plane.data() + std::size_t(y) * w, tmp.data() + std::size_t(y) * w, w, 1, r);
        for (int x = 0; x < w; ++x) boxBlurLine(tmp.data() + x, plane.data() + x, h, w, r);
    }
}

bool hasSuffix(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// 2 or 3 for a name ending in "@2x" or "@3x", else 0.
int scaleSuffix(const std::string& name) {
    for (int scale : {2, 3})
        if (hasSuffix(name, "@" + std::to_string(scale) + "x")) return scale;
    return 0;
}

}  // namespace

Image::Image(int w, int h, std::vector<std::uint32_t> pixels, double scale)
    : pixelWidth_(std::max(0, w)), pixelHeight_(std::max(0, h)), scale_(validScale(scale)), pixels_(std::move(pixels)) {
    pixels_.resize(std::size_t(pixelWidth_) * pixelHeight_, 0);
}

std::shared_ptr<Image> Image::decode(const std::uint8_t* data, std::size_t size, double scale) {
    if (!data || size < 8) return nullptr;
    std::optional<codecs::Pixels> px;
    static const std::uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(data, png, sizeof png) == 0) {
        px = codecs::decodePng(data, size);
    } else if (data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        px = codecs::decodeJpeg(data, size);
    } else if (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0) {
        px = codecs::decodeGif(data, size);
    }
    if (!px) return nullptr;
    return std::make_shared<Image>(px->width, px->height, std::move(px->argb), scale);
}

std::shared_ptr<Image> Image::decode(const Bytes& data, double scale) { return decode(data.data(), data.size(), scale); }

std::shared_ptr<Image> Image::decode(std::string_view data, double scale) {
    return decode(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), scale);
}

void Image::setPreferredScale(double scale) {
    gPreferredScale = validScale(scale);
    clearNamedCache();
}

double Image::preferredScale() { return gPreferredScale; }

namespace {
std::atomic<std::uint64_t> gNamedGeneration{0};
}  // namespace

void Image::clearNamedCache() {
    auto& cache = namedCache();
    std::lock_guard lock(cache.mutex);
    cache.images.clear();
    gNamedGeneration.fetch_add(1, std::memory_order_acq_rel);
}

std::uint64_t Image::namedCacheGeneration() { return gNamedGeneration.load(std::memory_order_acquire); }

std::vector<std::string> Image::missingNames() {
    auto& cache = namedCache();
    std::lock_guard lock(cache.mutex);
    return {cache.missing.begin(), cache.missing.end()};
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    auto& cache = namedCache();
    // Only names that passed the check below are kept.
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.images.find(name); it != cache.images.end()) return it->second;
    }
    // A name is one file of the images folder, never a path out of it.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return nullptr;
    static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".gif"};
    std::string base = name;
    std::vector<std::string> extensions;
    for (const char* ext : kExtensions)
        if (hasSuffix(name, ext)) {
            base = name.substr(0, name.size() - std::strlen(ext));
            extensions = {ext};
        }
    if (extensions.empty()) extensions.assign(std::begin(kExtensions), std::end(kExtensions));
    std::vector<int> scales;
    if (const int named = scaleSuffix(base)) {
        // The name asks for that file itself, at its scale.
        base.resize(base.size() - 3);
        scales = {named};
    } else {
        // Best scale first: the screen's own, then the others from the largest down.
        scales = {static_cast<int>(std::lround(preferredScale()))};
        for (int s : {3, 2, 1})
            if (s != scales[0]) scales.push_back(s);
    }
    const std::filesystem::path dir = base::Bundle::resourceDirectory() / "images";
    std::shared_ptr<Image> found;
    for (int s : scales) {
        for (const std::string& ext : extensions) {
            const std::string file = base + (s == 1 ? "" : "@" + std::to_string(s) + "x") + ext;
            std::error_code ec;
            const std::filesystem::path path = dir / file;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            const auto bytes = std::filesystem::file_size(path, ec);
            if (ec || bytes > (64u << 20)) continue;
            std::FILE* f = std::fopen(path.c_str(), "rb");
            if (!f) continue;
            Bytes data(bytes);
            const std::size_t read = std::fread(data.data(), 1, data.size(), f);
            std::fclose(f);
            data.resize(read);
            found = decode(data, s);
            if (found) {
                found->name_ = name;
                break;
            }
        }
        if (found) break;
    }
    std::lock_guard lock(cache.mutex);
    cache.images[name] = found;
    if (!found) cache.missing.insert(name);
    return found;
}

std::shared_ptr<Image> Image::filled(Size size, const Color& color, double scale) {
    scale = validScale(scale);
    const int w = std::max(0, static_cast<int>(std::ceil(size.width * scale - 1e-9)));
    const int h = std::max(0, static_cast<int>(std::ceil(size.height * scale - 1e-9)));
    if (std::size_t(w) * h > codecs::kMaxPixels) return nullptr;
    const std::uint32_t px = codecs::premultiply(color.red8(), color.green8(), color.blue8(), color.alpha8());
    return std::make_shared<Image>(w, h, std::vector<std::uint32_t>(std::size_t(w) * h, px), scale);
}

Color Image::pixelColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_) return Color::clear();
    std::uint8_t r, g, b, a;
    codecs::unpremultiply(pixels_[std::size_t(y) * pixelWidth_ + x], r, g, b, a);
    return Color::rgb(r, g, b, a / 255.0);
}

Image::Bytes Image::pngData() const { return codecs::encodePng(pixelsOf(*this)); }

Image::Bytes Image::jpegData(double quality) const { return codecs::encodeJpeg(pixelsOf(*this), quality); }

std::shared_ptr<Image> Image::cropped(const Rect& rect) const {
    const Rect px = Rect{rect.x() * scale_, rect.y() * scale_, rect.width() * scale_, rect.height() * scale_}
                        .standardized()
                        .integral()
                        .intersection(Rect{0, 0, double(pixelWidth_), double(pixelHeight_)});
    if (px.isEmpty()) return nullptr;
    const int x0 = static_cast<int>(px.x()), y0 = static_cast<int>(px.y());
    const int w = static_cast<int>(px.width()), h = static_cast<int>(px.height());
    std::vector<std::uint32_t> out(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + std::size_t(y) * w, pixels_.data() + std::size_t(y0 + y) * pixelWidth_ + x0,
                    std::size_t(w) * sizeof(std::uint32_t));
    return std::make_shared<Image>(w, h, std::move(out), scale_);
}

std::shared_ptr<Image> Image::blurred(double radius) const {
    auto out = std::make_shared<Image>(pixelWidth_, pixelHeight_, pixels_, scale_);
    const double sigma = std::isfinite(radius) ? std::max(0.0, radius) * scale_ : 0;
    if (sigma <= 0 || pixels_.empty()) return out;
    const std::size_t n = pixels_.size();
    std::vector<float> plane(n);
    for (int shift : {24, 16, 8, 0}) {
        for (std::size_t i = 0; i < n; ++i) plane[i] = float((pixels_[i] >> shift) & 0xFF);
        gaussianBlur(plane, pixelWidth_, pixelHeight_, sigma);
        for (std::size_t i = 0; i < n; ++i) {
            const auto v = static_cast<std::uint32_t>(std::clamp(std::lround(plane[i]), 0L, 255L));
            out->pixels_[i] = (shift == 24 ? 0 : out->pixels_[i] & ~(0xFFu << shift)) | (v << shift);
        }
    }
    // Premultiplied colour never exceeds alpha.
    for (std::uint32_t& p : out->pixels_) {
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = std::min(a, (p >> 16) & 0xFF), g = std::min(a, (p >> 8) & 0xFF), b = std::min(a, p & 0xFF);
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return out;
}

std::shared_ptr<Image> Image::resizable(const EdgeInsets& capInsets) const {
    auto out = std::make_shared<Image>(pixelWidth_, pixelHeight_, pixels_, scale_);
    out->name_ = name_;
    out->capInsets_ = capInsets;
    return out;
}

}  // namespace ui
