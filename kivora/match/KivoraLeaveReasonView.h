#pragma once
// The full-screen pop-up that asks why the user takes leave: five preset reasons or an own text.
#include <memory>
#include <string>
#include <vector>

#include "kivora/match/KivoraLeaveReasonViewProtocol.h"
#include "ui/View.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class KivoraLeaveReasonView : public ui::View {
public:
    static const std::vector<std::string>& presetReasons();
    static constexpr const char* kNothingChosen = "请选择或填写请假原因";

    // Builds the pop-up over `frame` (the screen bounds) and animates it in.
    static std::shared_ptr<KivoraLeaveReasonView> initWithFrame(const ui::Rect& frame);

    std::shared_ptr<KivoraLeaveReasonViewProtocol> leaveReasonProtocol() const { return protocol_.lock(); }
    void setLeaveReasonProtocol(std::weak_ptr<KivoraLeaveReasonViewProtocol> p) { protocol_ = std::move(p); }

    // Actions.
    void reasonTapped(std::size_t index);
    void closeAreaClicked();
    void confirmClicked();

    // The reason a confirm would send now; empty when none.
    std::string chosenReason() const;
    ui::TextField* ownReasonField() const { return field_.get(); }
    ui::Button* reasonButton(std::size_t index) const;
    ui::Button* confirmButton() const { return confirm_.get(); }

    explicit KivoraLeaveReasonView(const ui::Rect& frame);

private:
    void build();

    std::weak_ptr<KivoraLeaveReasonViewProtocol> protocol_;
    std::shared_ptr<ui::View> box_;
    std::vector<std::shared_ptr<ui::Button>> reasons_;
    std::shared_ptr<ui::TextField> field_;
    std::shared_ptr<ui::Button> confirm_;
    int chosen_ = -1;
};
