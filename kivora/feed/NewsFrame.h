#pragma once
// The layout record of one feed row: the post, its photo count and the row's height, which the
// list's owner computes once and the row reads.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct NewsModel;

class NewsFrame {
public:
    std::shared_ptr<NewsModel> newmodel;
    std::int32_t imageCount = 0;
    double cellHeight = 0;

    // The post's photo paths: its image text split at ","; none when that text is empty.
    static std::vector<std::string> photoPaths(const NewsModel& post);
    // Rows of three thumbnails: 0 without photos, 1 for up to three, at most 3.
    static int photoRows(int imageCount);
    // Height of the post's text as the row sets it, 5 design points of padding included.
    static double contentHeight(const std::string& content, double screenWidth);
    // Fills imageCount and cellHeight for a screen `screenWidth` wide; nothing without a post.
    void layoutFor(double screenWidth);
    // A new record for `post`, laid out for `screenWidth`.
    static std::shared_ptr<NewsFrame> frameFor(std::shared_ptr<NewsModel> post, double screenWidth);

    // The row's measures on the 375-point design, scaled by screen width / 375.
    static constexpr double kFontSize = 13;
    static constexpr double kTextInset = 24;  // each side of the text
    static constexpr double kTextPadding = 5;
    static constexpr double kHeader = 60;  // author, above the text
    static constexpr double kFixed = 15 + 110;  // header, gaps and the praise bar
    static constexpr double kMatchStrip = 30;
    static constexpr double kThumbnailGap = 3;
    static constexpr double kThumbnailRowGap = 6;
    static constexpr double kPhotoPadding = 5;
    static constexpr double kTextBoxHeight = 1000;
    // Side of one thumbnail.
    static double thumbnailSide(double screenWidth);
};
