#include "kivora/match/KivoraLeaveReasonView.h"

#include "ui/Button.h"
#include "ui/TextField.h"

const std::vector<std::string>& KivoraLeaveReasonView::presetReasons() {
    static const std::vector<std::string> reasons;
    return reasons;
}

KivoraLeaveReasonView::KivoraLeaveReasonView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<KivoraLeaveReasonView> KivoraLeaveReasonView::initWithFrame(const ui::Rect& frame) {
    return std::make_shared<KivoraLeaveReasonView>(frame);
}

void KivoraLeaveReasonView::reasonTapped(std::size_t) {}
void KivoraLeaveReasonView::closeAreaClicked() {}
void KivoraLeaveReasonView::confirmClicked() {}
std::string KivoraLeaveReasonView::chosenReason() const { return {}; }
ui::Button* KivoraLeaveReasonView::reasonButton(std::size_t index) const {
    return index < reasons_.size() ? reasons_[index].get() : nullptr;
}
void KivoraLeaveReasonView::build() {}
