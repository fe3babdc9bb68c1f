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
    // Rows of three thumbnails: 0 without photos, at most 3.
    static int photoRows(int imageCount);
    // Fills imageCount and cellHeight for a row `screenWidth` wide.
    void layoutFor(double screenWidth);
};
