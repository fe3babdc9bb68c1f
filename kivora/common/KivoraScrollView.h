#pragma once
// A vertical scroll view that stacks the views it is given one below the other with a running
// cursor, then sizes its scrollable content to what was stacked (fitsToSizeForScroll, to be called
// after the last addition and after every cursor change).
#include <memory>

#include "ui/ScrollView.h"

class KivoraScrollView : public ui::ScrollView {
public:
    // A zero frame; the owner sizes it.
    KivoraScrollView();
    // Content (width, height − 49 + 1) until the first fit; the cursor at (0, 5).
    explicit KivoraScrollView(const ui::Rect& frame);

    // Starts the stack at `point`: the view goes there with its size, the cursor 5 below it.
    void addKRFirstSubViewwithPoint(const std::shared_ptr<ui::View>& view, ui::Point point);
    // Places the view at (leftPadding, cursor − 5 + topPadding) with its size; the top padding
    // stands in for the usual 5-point gap. With no view only the cursor moves, by the top padding.
    void addKRSubView(const std::shared_ptr<ui::View>& view, float leftPadding, float topPadding);
    // Moves the y cursor by `delta`, either way (rows of an embedded list added or removed).
    void updateCurrentYcord(float delta);
    // Content height = the cursor when it is below the frame's bottom, else frame height + 1, so
    // the page always scrolls a little.
    void fitsToSizeForScroll();

    float getCurrentYCord() const { return currentYcord_; }
    // The in-row x cursor.
    float getCurrentXCord() const { return tempXcord_; }
    float currentYcord() const { return currentYcord_; }
    void setCurrentYcord(float y) { currentYcord_ = y; }
    float currentXcord() const { return currentXcord_; }
    void setCurrentXcord(float x) { currentXcord_ = x; }

    static constexpr float kGap = 5;

private:
    float tempXcord_ = 0;
    float currentYcord_ = kGap;
    float currentXcord_ = 0;
};
