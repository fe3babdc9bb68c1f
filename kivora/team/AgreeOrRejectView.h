#pragma once
// The bar that answers a join request: "同意" on the left, "拒绝" on the right, laid out in code
// from the frame's width. Each tap is counted, then handed to the weak delegate. Main thread only.
#include <memory>

#include "kivora/team/AgreeOrRejectViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Button;
}

class AgreeOrRejectView : public ui::View {
public:
    static constexpr const char* kAgreeTitle = "同意";
    static constexpr const char* kRejectTitle = "拒绝";
    static constexpr const char* kAgreeEvent = "10";
    static constexpr const char* kRejectEvent = "11";
    static constexpr const char* kAgreeImage = "message_right_normal.png";
    static constexpr const char* kRejectImage = "message_wrong_normal.png";
    // Each button is (width − 30) / 2 wide: 9 from either edge, 12 apart.
    static constexpr double kEdge = 9;
    static constexpr double kGap = 12;
    static constexpr double kButtonTop = 8;
    static constexpr double kButtonHeight = 40;

    static std::shared_ptr<AgreeOrRejectView> initWithFrame(const ui::Rect& frame);
    explicit AgreeOrRejectView(const ui::Rect& frame);

    void setDelegate(std::weak_ptr<AgreeOrRejectViewDelegate> delegate) { delegate_ = std::move(delegate); }
    ui::Button* agreeButton() const { return agree_.get(); }
    ui::Button* rejectButton() const { return reject_.get(); }

private:
    void build();
    void agreeTapped();
    void rejectTapped();

    std::weak_ptr<AgreeOrRejectViewDelegate> delegate_;
    std::shared_ptr<ui::Button> agree_;
    std::shared_ptr<ui::Button> reject_;
};
