#pragma once
// The strip of section index titles down a table's right edge. A finger on it (down or moving)
// reports the title under it; the table's own gestures never see those touches.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/View.h"

namespace ui {

class Label;

class TableViewIndex : public View {
public:
    TableViewIndex();

    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(const std::vector<std::string>& titles);
    void setTitleColor(const Color& color);
    // Called with the index of the title under the finger, once per title it reaches.
    void setOnSelect(std::function<void(int)> onSelect) { onSelect_ = std::move(onSelect); }
    // The index of the title at `y` (this view's coordinates), or -1.
    int titleIndexAt(double y) const;

    void layoutSubviews() override;
    bool allowsAncestorGesture(const GestureRecognizer& recognizer) const override;
    void touchesBegan(const Touches& touches, const Event& event) override;
    void touchesMoved(const Touches& touches, const Event& event) override;
    void touchesEnded(const Touches& touches, const Event& event) override;
    void touchesCancelled(const Touches& touches, const Event& event) override;

    static constexpr double kWidth = 15;
    static constexpr double kLineHeight = 14;

private:
    double firstTop() const;
    void report(const Touches& touches);

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<Label>> labels_;
    Color titleColor_ = Color::rgb(0, 122, 255);
    std::function<void(int)> onSelect_;
    int last_ = -1;
};

}  // namespace ui
