#pragma once
// The answer bar of the team page: an accept and a decline button laid out on the 320-point design
// and rescaled on load. It only reports the tap to its weak delegate (no analytics). Main thread only.
#include <memory>
#include <vector>

#include "kivora/common/BaseViewFromXib.h"
#include "kivora/team/RequestViewDelegate.h"

namespace ui {
class Button;
}

class RequestView : public BaseViewFromXib {
public:
    static constexpr const char* kInterfaceFile = "RequestView";
    static constexpr const char* kAcceptTitle = "接受邀请";
    static constexpr const char* kDeclineTitle = "拒绝";
    static constexpr double kDesignWidth = 320;
    static constexpr double kHeight = 55;

    RequestView();
    // From the interface file, its views rescaled by screen width / 320.
    static std::shared_ptr<RequestView> load();

    void setDelegate(std::weak_ptr<RequestViewDelegate> delegate) { delegate_ = std::move(delegate); }
    ui::Button* acceptButton() const { return accept_.get(); }
    ui::Button* declineButton() const { return decline_.get(); }
    const std::vector<std::shared_ptr<ui::View>>& autoLayout() const { return autoLayout_; }

    void rightClick();
    void wrongClick();

private:
    void wire();

    std::weak_ptr<RequestViewDelegate> delegate_;
    std::shared_ptr<ui::Button> accept_;
    std::shared_ptr<ui::Button> decline_;
    std::vector<std::shared_ptr<ui::View>> autoLayout_;
};
