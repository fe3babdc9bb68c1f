/*
 * Draws team badges and title banners as PNG bytes and gathers them under the image paths found in
 * the fixture store's records. drawn() reads the records and calls badge() or banner() for the
 * pictures they name; both share the small helpers for text and encoding. No state is kept between
 * calls, and a text field that is absent or not a string counts as empty.
 */
#include "DemoPictures.h"

#include <cstdio>
#include <functional>

#include "FixtureStore.h"
#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/TextStyle.h"

namespace DemoPictures {

namespace {

using json = nlohmann::json;

std::string pngOf(ui::GraphicsContext& context) {
    const auto image = context.takeImage();
    if (!image) return {};
    const auto bytes = image->pngData();
    return std::string(bytes.begin(), bytes.end());
}

ui::Color colourOf(const std::string& hex, const std::string& seed) {
    unsigned r = 0, g = 0, b = 0;
    char rest = 0;
    // The trailing %c must find nothing: a result of exactly 3 means three hex values and no
    // leftover. "#C8323C" gives 200, 50, 60; "red" fails the length test and takes the hash below.
    if (hex.size() == 7 && std::sscanf(hex.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &rest) == 3)
        return ui::Color::rgb(r, g, b);
    // Seven bits for each channel, 0 to 127, plus 60 keep it between 60 and 187, so the white
    // letters and ring stand out.
    const std::size_t h = std::hash<std::string>{}(seed);
    return ui::Color::rgb(60 + double(h & 0x7f), 60 + double((h >> 8) & 0x7f), 60 + double((h >> 16) & 0x7f));
}

// The first `n` characters of a UTF-8 text.
std::string leading(const std::string& text, int n) {
    std::size_t end = 0;
    for (int taken = 0; end < text.size() && taken < n; ++taken) {
        // Steps over a lead byte, then over its continuation bytes (10xxxxxx), so valid text is
        // cut between characters: of "星河FC", n = 2 takes 6 bytes.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

void centred(ui::GraphicsContext& context, const std::string& text, double y, double size, bool bold,
             const ui::Color& colour) {
    ui::TextStyle style;
    style.font = bold ? ui::Font::boldSystemFont(size) : ui::Font::systemFont(size);
    style.color = colour;
    style.alignment = ui::TextAlignment::Center;
    style.lineBreakMode = ui::LineBreakMode::TruncateTail;
    style.numberOfLines = 1;
    // The box spans the whole width, so the text is centred on the picture; 1.4 times the font
    // size leaves room for one line.
    context.drawText(ui::AttributedString(text), {0, y, context.size().width, size * 1.4}, style);
}

}  // namespace

std::string badge(const std::string& teamName, const std::string& colour) {
    constexpr double side = 128;
    ui::GraphicsContext context({side, side}, 2);
    const ui::Color fill = colourOf(colour, teamName);
    context.setFillColor(fill);
    context.fillEllipse({2, 2, side - 4, side - 4});
    context.setStrokeColor(ui::Color::white());
    context.setLineWidth(4);
    context.strokeEllipse({10, 10, side - 20, side - 20});
    // The box is 36 * 1.4 = 50.4 high; starting it at 64 - 25 = 39 puts its middle at 64.2, close
    // to the centre of the disc.
    centred(context, leading(teamName, 2), side / 2 - 25, 36, true, ui::Color::white());
    return pngOf(context);
}

std::string banner(const std::string& title, const std::string& subtitle) {
    constexpr double width = 375, height = 150;
    ui::GraphicsContext context({width, height}, 2, true);
    context.drawLinearGradient({ui::Color::rgb(20, 92, 60), ui::Color::rgb(46, 150, 90)}, {0, 1}, {0, 0}, {width, height});
    // The halfway line and centre circle of a pitch, faint behind the title.
    context.setStrokeColor(ui::Color::rgb(255, 255, 255, 0.18));
    context.setLineWidth(3);
    context.strokeLine({width / 2, 0}, {width / 2, height});
    context.strokeEllipse({width / 2 - 45, height / 2 - 45, 90, 90});
    centred(context, title, 38, 30, true, ui::Color::white());
    centred(context, subtitle, 88, 15, false, ui::Color::rgb(230, 245, 235));
    return pngOf(context);
}

std::map<std::string, std::string> drawn(const FixtureStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& team : store.searchTeams("", 0, -1).value("datas", json::array())) {
        const auto path = team.find("teamImage");
        // Without a path there is no key to serve the badge under, so the team is skipped.
        if (path == team.end() || !path->is_string() || path->get<std::string>().empty()) continue;
        const auto name = team.find("teamName");
        const auto colour = team.find("badgeColor");
        out[path->get<std::string>()] = badge(name != team.end() && name->is_string() ? name->get<std::string>() : "",
                                              colour != team.end() && colour->is_string() ? colour->get<std::string>() : "");
    }
    const auto text = [](const json& record, const char* key) {
        const auto it = record.find(key);
        return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const json hub = store.discoverBanner("").value("data", json::object());
    if (!text(hub, "activityGraph").empty())
        out[text(hub, "activityGraph")] = banner(text(hub, "title"), text(hub, "subtitle"));
    // The launch picture travels by its full address; below the origin "" it is its path.
    const json slogan = store.slogan("").value("data", json::object());
    std::string launch = text(slogan, "sloganImgSrc");
    // The server looks pictures up by the request path without its leading slash, so the key must
    // not have one either.
    if (launch.rfind('/', 0) == 0) launch.erase(0, 1);
    if (!launch.empty()) out[launch] = banner(text(slogan, "sloganName"), text(slogan, "sloganSubtitle"));
    return out;
}

}  // namespace DemoPictures
