#pragma once
// The spinning wheel that says work is going on; hidden while stopped unless told otherwise.
#include <optional>

#include "ui/View.h"

namespace ui {

class GraphicsContext;

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicator : public View {
public:
    // Sized for the style (37 points for the large one, 20 for the others).
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicator() override;

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    // The spokes' colour; the style's own (white or grey) when unset.
    Color color() const;
    void setColor(const std::optional<Color>& color);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    Size sizeThatFits(Size size) const override;

private:
    void draw(GraphicsContext& context, const Rect& bounds) const;

    ActivityIndicatorStyle style_;
    std::optional<Color> color_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};

}  // namespace ui
