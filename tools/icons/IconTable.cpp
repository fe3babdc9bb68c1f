#include "IconTable.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

const std::map<std::string, IconRow::Ground> kGrounds = {
    {"plain", IconRow::Ground::Plain},     {"fill", IconRow::Ground::Fill},   {"disc", IconRow::Ground::Disc},
    {"rounded", IconRow::Ground::Rounded}, {"ring", IconRow::Ground::Ring},   {"badge", IconRow::Ground::Badge},
    {"pitch", IconRow::Ground::Pitch},     {"callout", IconRow::Ground::Callout}};

const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".gif"};

bool parseColour(const std::string& text, ui::Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    if (text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
    auto byte = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16); };
    out = ui::Color::rgb(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) / 255.0 : 1.0);
    return true;
}

bool parseNumber(const std::string& text, double& out) {
    std::size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && out >= 0;
}

// "arrow-left7@2x.png" -> base "arrow-left7", scale 2, extension ".png".
struct FileName {
    std::string base;
    int scale = 1;
    std::string extension;
};

FileName split(const std::string& name) {
    FileName f{name, 1, ""};
    for (const char* ext : kExtensions) {
        const std::string e = ext;
        if (f.base.size() > e.size() && f.base.compare(f.base.size() - e.size(), e.size(), e) == 0) {
            f.extension = e;
            f.base.resize(f.base.size() - e.size());
        }
    }
    for (int s : {2, 3}) {
        const std::string tag = "@" + std::to_string(s) + "x";
        if (f.base.size() > tag.size() && f.base.compare(f.base.size() - tag.size(), tag.size(), tag) == 0) {
            f.scale = s;
            f.base.resize(f.base.size() - tag.size());
        }
    }
    return f;
}

}  // namespace

std::filesystem::path IconTable::defaultPath() { return std::filesystem::path(KIVORA_SOURCE_DIR) / "tools/icons/images.txt"; }

std::optional<IconTable> IconTable::parse(const std::string& text, std::string& error) {
    IconTable table;
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash == 0 || (hash != std::string::npos && line.find_first_not_of(" \t") == hash))
            continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string word; fields >> word;) f.push_back(word);
        if (f.empty()) continue;
        // An optional last column of words; the words themselves hold no blank.
        std::string words;
        bool hasWords = false;
        if (f.size() > 7 && f.back().rfind("words:", 0) == 0) {
            hasWords = true;
            words = f.back().substr(6);
            f.pop_back();
        }
        // A name may hold single spaces; the six columns after it never do.
        while (f.size() > 7) {
            f[0] += " " + f[1];
            f.erase(f.begin() + 1);
        }
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (f.size() != 7) return fail("expected 7 columns (name points scale glyph size colour ground), got " +
                                       std::to_string(f.size()));
        IconRow row;
        if (hasWords && words.empty()) return fail("\"words:\" has an empty line");
        for (std::size_t at = 0; !words.empty() && at <= words.size();) {
            const std::size_t bar = std::min(words.find('|', at), words.size());
            if (bar == at) return fail("\"words:" + words + "\" has an empty line");
            row.words.push_back(words.substr(at, bar - at));
            at = bar + 1;
        }
        row.line = number;
        row.name = f[0];
        if (!names.insert(row.name).second) return fail("\"" + row.name + "\" has a row already");
        if (split(row.name).extension.empty()) return fail("\"" + row.name + "\" needs .png, .jpg, .jpeg or .gif");
        const auto x = f[1].find('x');
        if (x == std::string::npos || !parseNumber(f[1].substr(0, x), row.points.width) ||
            !parseNumber(f[1].substr(x + 1), row.points.height) || row.points.width <= 0 || row.points.height <= 0)
            return fail("points \"" + f[1] + "\" is not WIDTHxHEIGHT");
        if (f[2] != "1" && f[2] != "2" && f[2] != "3") return fail("scale \"" + f[2] + "\" is not 1, 2 or 3");
        row.scale = f[2][0] - '0';
        if (split(row.name).scale != row.scale)
            return fail("\"" + row.name + "\" is at scale " + std::to_string(split(row.name).scale) + ", the row says " + f[2]);
        if (f[3].rfind("text:", 0) == 0)
            row.text = f[3].substr(5);
        else if (f[3] != "-")
            row.glyph = f[3];
        if (constexpr std::string_view kLeft = "@left";
            row.glyph.size() > kLeft.size() && row.glyph.ends_with(kLeft)) {
            row.glyph.resize(row.glyph.size() - kLeft.size());
            row.glyphAtLeft = true;
        }
        if (!parseNumber(f[4], row.glyphSize)) return fail("glyph size \"" + f[4] + "\" is not a number");
        if ((!row.glyph.empty() || !row.text.empty()) && row.glyphSize <= 0) return fail("a glyph needs a size");
        if (!parseColour(f[5], row.colour)) return fail("colour \"" + f[5] + "\" is not #rrggbb or #rrggbbaa");
        const auto colon = f[6].find(':');
        const auto ground = kGrounds.find(f[6].substr(0, colon));
        if (ground == kGrounds.end()) return fail("unknown ground \"" + f[6] + "\"");
        row.ground = ground->second;
        if (row.ground != IconRow::Ground::Plain &&
            (colon == std::string::npos || !parseColour(f[6].substr(colon + 1), row.groundColour)))
            return fail("ground \"" + f[6] + "\" needs :#rrggbb");
        table.rows_.push_back(std::move(row));
    }
    return table;
}

std::optional<IconTable> IconTable::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto table = parse(text.str(), error);
    if (!table) error = file.string() + ": " + error;
    return table;
}

const IconRow* IconTable::rowFor(const std::string& askedName, int preferredScale) const {
    // The files named() tries, in its order: the preferred scale's, then 3x, 2x, 1x, each with the
    // asked extension or, without one, every extension it knows.
    std::string base = askedName;
    std::vector<std::string> extensions;
    for (const char* ext : kExtensions) {
        const std::string e = ext;
        if (base.size() > e.size() && base.compare(base.size() - e.size(), e.size(), e) == 0) {
            base.resize(base.size() - e.size());
            extensions = {e};
        }
    }
    if (extensions.empty()) extensions.assign(std::begin(kExtensions), std::end(kExtensions));
    std::vector<int> scales = {preferredScale};
    for (int s : {3, 2, 1})
        if (s != preferredScale) scales.push_back(s);
    for (int s : scales)
        for (const std::string& ext : extensions) {
            const std::string file = base + (s == 1 ? "" : "@" + std::to_string(s) + "x") + ext;
            for (const IconRow& row : rows_)
                if (row.name == file) return &row;
        }
    return nullptr;
}
