#pragma once
// The callout of the one-pitch map over the pitch's pin: the pitch's name and address on the
// bubble "map_popbackView", and a navigate button in its right third that asks the map screen to
// hand the route to a map application. A view of the app's own, given to the map kit as the pin's
// callout.
#include <memory>

#include "base/Value.h"
#include "ui/ImageView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class AnnotationViewDelegate {
public:
    virtual ~AnnotationViewDelegate() = default;
    virtual void JumpNavigation() = 0;
};

class AnnotationView : public ui::ImageView {
public:
    static constexpr const char* kBubbleImage = "map_popbackView";
    static constexpr const char* kNavigationImage = "map_navigation";

    // The style is kept and not read.
    static std::shared_ptr<AnnotationView> initWithFrame(const ui::Rect& frame, const base::Dictionary& style = {});
    explicit AnnotationView(const ui::Rect& frame);

    std::weak_ptr<AnnotationViewDelegate> delegate;

    ui::Label& nameLabel() const { return *nameLabel_; }
    ui::Label& placeLabel() const { return *placeLabel_; }
    ui::Button& navigationBtn() const { return *navigationBtn_; }

    void startNavigation();

private:
    void cretUI();

    base::Dictionary style_;
    std::shared_ptr<ui::Label> nameLabel_, placeLabel_;
    std::shared_ptr<ui::Button> navigationBtn_;
};
