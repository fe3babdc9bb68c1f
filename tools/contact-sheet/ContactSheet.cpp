/*
 * Reads shot names and captions out of a simulator script, then draws the pictures of those names
 * as a captioned grid. Parsing works on the text alone and touches no files. Drawing loads every
 * picture before it makes the canvas, so one that cannot be read ends the call with an error and
 * no partial sheet.
 */
#include "ContactSheet.h"

#include <fstream>
#include <sstream>

#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/TextStyle.h"

namespace {

// Counts "\r" as blank, so scripts with Windows line ends read the same; a string of blanks alone
// gives an empty one.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::shared_ptr<ui::Image> readPicture(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ui::Image::decode(bytes.str());
}

}  // namespace

std::vector<SheetShot> ContactSheet::shotsOf(const std::string& scriptText) {
    std::vector<SheetShot> shots;
    std::istringstream lines(scriptText);
    for (std::string line; std::getline(lines, line);) {
        line = trim(line);
        // The blank after the word is required, so "shots x" is passed over, and so is a bare
        // "shot", whose trailing blanks are already trimmed off.
        if (line.rfind("shot ", 0) != 0 && line.rfind("shot\t", 0) != 0) continue;
        std::string rest = line.substr(5), comment;
        // As the script reads it: "#" opens a comment after a space.
        for (std::size_t i = 1; i < rest.size(); ++i)
            if (rest[i] == '#' && (rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
                // Copied before the resize below cuts it off the name.
                comment = trim(rest.substr(i + 1));
                rest.resize(i);
                break;
            }
        const std::string name = trim(rest);
        if (!name.empty()) shots.push_back({name, comment.empty() ? name : comment});
    }
    return shots;
}

std::shared_ptr<ui::Image> ContactSheet::draw(const std::vector<SheetShot>& shots, const std::filesystem::path& folder,
                                              std::string& error) {
    if (shots.empty()) {
        error = "no shots to draw";
        return nullptr;
    }
    std::vector<std::shared_ptr<ui::Image>> pictures;
    for (const SheetShot& shot : shots) {
        const auto file = folder / (shot.name + ".png");
        auto picture = readPicture(file);
        // An empty size is refused here because the first picture's width is a divisor below.
        if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) {
            error = "cannot read the picture " + file.string();
            return nullptr;
        }
        pictures.push_back(std::move(picture));
    }
    // A first picture of 20 x 36 pixels gives 160 * 36 / 20 = 288 points; later pictures are drawn
    // into the same box whatever their shape.
    const double thumbHeight = kThumbWidth * pictures[0]->pixelHeight() / pictures[0]->pixelWidth();
    // Fewer than six shots make a narrower sheet. There is at least one shot by now, so the
    // divisions by columns hold.
    const int columns = std::min<int>(kColumns, static_cast<int>(shots.size()));
    // Rounds up: 8 shots in 6 columns give (8 + 5) / 6 = 2 rows.
    const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
    const double cellWidth = kThumbWidth + kGap, cellHeight = thumbHeight + kCaptionHeight + kGap;
    // Each cell carries the gap after it, and the extra one is the left and top margin: six
    // columns are 14 + 6 * 174 = 1058 points wide.
    ui::GraphicsContext context({kGap + columns * cellWidth, kGap + rows * cellHeight}, kScale, true);
    context.setFillColor(ui::Color::rgb(238, 238, 238));
    context.fillRect({0, 0, context.size().width, context.size().height});

    ui::TextStyle style;
    style.font = ui::Font::systemFont(13);
    style.color = ui::Color::rgb(51, 51, 51);
    style.alignment = ui::TextAlignment::Center;
    style.lineBreakMode = ui::LineBreakMode::TruncateTail;
    style.numberOfLines = 1;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double x = kGap + static_cast<double>(i % columns) * cellWidth;
        const double y = kGap + static_cast<double>(i / columns) * cellHeight;
        const ui::Rect thumb{x, y, kThumbWidth, thumbHeight};
        context.drawImage(*pictures[i], thumb);
        context.setStrokeColor(ui::Color::rgb(200, 200, 200));
        context.setLineWidth(1);
        // Half a point outwards, the one-point line runs just outside the picture and covers none
        // of it.
        context.strokeRect({x - 0.5, y - 0.5, kThumbWidth + 1, thumbHeight + 1});
        context.drawText(ui::AttributedString(shots[i].caption), {x, y + thumbHeight + 4, kThumbWidth, kCaptionHeight - 4},
                         style);
    }
    return context.takeImage();
}
