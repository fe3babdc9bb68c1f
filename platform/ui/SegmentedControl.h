#pragma once
// A row of titled segments, at most one selected. A tap on another segment selects it and sends
// ValueChanged; a momentary control sends the event on every tap and keeps no selection. Code
// selects silently.
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class Button;

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> items = {});

    int numberOfSegments() const { return static_cast<int>(items_.size()); }
    // Empty for an index out of range.
    std::string titleForSegmentAtIndex(int index) const;
    void setTitle(const std::string& title, int index);
    // Clamped to the ends.
    void insertSegmentWithTitle(const std::string& title, int index);
    void removeSegmentAtIndex(int index);
    void removeAllSegments();

    int selectedSegmentIndex() const { return selected_; }
    // An index out of range selects nothing.
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool momentary) { momentary_ = momentary; }
    bool isEnabledForSegmentAtIndex(int index) const;
    void setEnabledForSegmentAtIndex(bool enabled, int index);

    // The segment under a point in this control's coordinates, or kNoSegment.
    int segmentAtPoint(Point p) const;

    void layoutSubviews() override;
    void tintColorDidChange() override;

protected:
    void tapEndedInside(const Touch& touch) override;

private:
    struct Segment {
        std::string title;
        bool enabled = true;
        std::shared_ptr<Button> button;
    };
    void rebuild();
    void refresh();

    std::vector<Segment> items_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
};

}  // namespace ui
