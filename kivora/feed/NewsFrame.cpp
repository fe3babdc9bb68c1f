/*
 * Turns a post and a screen width into a photo count and a row height. Everything scales by width
 * / 375 except the font size and the height of the measuring box.
 */
#include "kivora/feed/NewsFrame.h"

#include <algorithm>

#include "base/Text.h"
#include "kivora/model/NewsModel.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"
#include "ui/TextStyle.h"

std::vector<std::string> NewsFrame::photoPaths(const NewsModel& post) {
    if (post.imgUrl.empty()) return {};
    return base::split(post.imgUrl, ",");
}

int NewsFrame::photoRows(int imageCount) {
    if (imageCount <= 0) return 0;
    // Rounds up to whole rows, then caps: 4 photos give 6 / 3 = 2, 10 give 4 and are cut to 3.
    return std::min(3, (imageCount + 2) / 3);
}

double NewsFrame::thumbnailSide(double screenWidth) {
    const double s = screenWidth / 375;
    // At 375 points: (375 - 54) / 3 = 107.
    return (screenWidth - (2 * kTextInset + 2 * kThumbnailGap) * s) / 3;
}

double NewsFrame::contentHeight(const std::string& content, double screenWidth) {
    const double s = screenWidth / 375;
    // An empty text is not measured and takes the padding alone.
    if (content.empty()) return kTextPadding * s;
    ui::TextStyle style;
    style.font = ui::Font::systemFont(kFontSize);
    const auto size = ui::TextLayout::measure(content, style, {screenWidth - 2 * kTextInset * s, kTextBoxHeight});
    return size.height + kTextPadding * s;
}

// A match post with four photos and no text at 375 comes to 5 + 125 + 30 + 2 * 113 + 5 = 391.
void NewsFrame::layoutFor(double screenWidth) {
    if (!newmodel) return;
    const double s = screenWidth / 375;
    imageCount = static_cast<std::int32_t>(photoPaths(*newmodel).size());
    const int rows = photoRows(imageCount);
    double height = contentHeight(newmodel->content, screenWidth) + kFixed * s;
    if (newmodel->matchId > 0) height += kMatchStrip * s;
    height += rows * (thumbnailSide(screenWidth) + kThumbnailRowGap * s);
    if (rows > 0) height += kPhotoPadding * s;
    cellHeight = height;
}

std::shared_ptr<NewsFrame> NewsFrame::frameFor(std::shared_ptr<NewsModel> post, double screenWidth) {
    auto frame = std::make_shared<NewsFrame>();
    frame->newmodel = std::move(post);
    frame->layoutFor(screenWidth);
    return frame;
}
