#pragma once
// The full-screen pop-up that asks why the user takes leave: one of five preset reasons or an own
// text. It only reports; its owner sends the leave and removes the pop-up.
#include <memory>
#include <string>
#include <vector>

#include "kivora/match/KivoraLeaveReasonViewProtocol.h"
#include "ui/TextView.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KivoraLeaveReasonView : public ui::View, public ui::TextViewDelegate {
public:
    static const std::vector<std::string>& reasonArray();
    static constexpr const char* kPlaceholder = "自己写理由";
    static constexpr const char* kNothingChosen = "请选择或输入请假理由";
    static constexpr std::size_t kReasonLimit = 24;

    // Builds the pop-up over `frame` (the screen bounds) and plays its opening.
    static std::shared_ptr<KivoraLeaveReasonView> initWithFrame(const ui::Rect& frame);

    std::shared_ptr<KivoraLeaveReasonViewProtocol> leaveReasonProtocol() const { return protocol_.lock(); }
    void setLeaveReasonProtocol(std::weak_ptr<KivoraLeaveReasonViewProtocol> p) { protocol_ = std::move(p); }

    // For the owner once either report arrives: grows to 1.2 while fading out, then leaves its
    // superview.
    void fadeOut();

    // Taps.
    void reasonTapped(std::size_t index);
    void submitClicked();

    ui::View* backView() const { return backView_.get(); }
    ui::Label* reasonLabel(std::size_t index) const;
    ui::Label* choosedLabel() const { return chosen_ < 0 ? nullptr : reasonLabel(static_cast<std::size_t>(chosen_)); }
    ui::View* selectedImageAreaView() const { return checkMark_.get(); }
    ui::TextView* reasonTextView() const { return field_.get(); }
    ui::Button* submitButton() const { return submit_.get(); }

    // The own-reason field.
    void didBeginEditing(ui::TextView& textView) override;
    bool shouldChangeTextInRange(ui::TextView& textView, base::Utf16Range range, const std::string& replacement) override;

    explicit KivoraLeaveReasonView(const ui::Rect& frame);

private:
    void build();
    void backgroundTapped();
    void unchoose();

    std::weak_ptr<KivoraLeaveReasonViewProtocol> protocol_;
    std::shared_ptr<ui::View> backView_;
    std::vector<std::shared_ptr<ui::Label>> rows_;
    std::shared_ptr<ui::View> checkMark_;
    std::shared_ptr<ui::TextView> field_;
    std::shared_ptr<ui::Button> submit_;
    int chosen_ = -1;
    std::size_t previousTextRangeLocation_ = 0;
};
