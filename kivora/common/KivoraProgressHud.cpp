/*
 * Runs background work under a reusable overlay and shows short text toasts that hide themselves.
 * The three toast functions share makeToast, which adds and shows the overlay, and then schedule
 * its hide. They keep no pointer to it afterwards, so the view it was added to is what holds it
 * until the hide removes it.
 */
#include "kivora/common/KivoraProgressHud.h"

#include <memory>
#include <optional>
#include <utility>

#include "base/Text.h"
#include "ui/Color.h"
#include "ui/Make.h"

namespace {

// Adds and shows a text-only overlay on `view`; returns it with the text placed and whether the
// text went to the detail line.
std::pair<std::shared_ptr<kit::ProgressOverlay>, bool> makeToast(const std::string& text, ui::View& view,
                                                                std::optional<ui::Point> offset) {
    // A plain overlay, so the box colours set by the KivoraProgressHud constructors do not apply
    // to toasts.
    auto toast = ui::make<kit::ProgressOverlay>(view);
    if (offset) {
        toast->setXOffset(offset->x);
        toast->setYOffset(offset->y);
    }
    view.addSubview(toast);
    toast->show(true);
    toast->setMode(kit::ProgressOverlayMode::Text);
    // Without this, hidden toasts would pile up in the view, as nothing here removes them later.
    toast->setRemoveFromSuperViewOnHide(true);
    toast->setMargin(10);
    toast->setCornerRadius(3);
    // Counts UTF-16 units, not bytes: 17 Chinese characters are 17 units and stay a title, while
    // 16 letters and an emoji make 18 and go to the detail line.
    const bool detail = base::utf16Length(text) >= KivoraProgressHud::kDetailFromLength;
    if (detail)
        toast->setDetailsLabelText(text);
    else
        toast->setLabelText(text);
    return {toast, detail};
}

}  // namespace

KivoraProgressHud::KivoraProgressHud() { setColor(ui::Color::rgb(20, 20, 20)); }

KivoraProgressHud::KivoraProgressHud(const ui::View& view) : kit::ProgressOverlay(view) {
    setColor(ui::Color::black());
}

void KivoraProgressHud::showAnimated(bool animated, Work work, Completion completion) {
    showWhileExecuting(std::move(work), std::move(completion), animated);
}

void KivoraProgressHud::showProgressPaneWithString(const std::string& text, ui::View& view) {
    auto [toast, detail] = makeToast(text, view, std::nullopt);
    view.bringSubviewToFront(toast.get());
    toast->hide(true, detail ? kDetailDuration : kTitleDuration);
}

void KivoraProgressHud::showProgressPaneWithString(const std::string& text, ui::View& view, float time) {
    // The length still picks the line that holds the text, but no longer the delay.
    auto [toast, detail] = makeToast(text, view, std::nullopt);
    view.bringSubviewToFront(toast.get());
    toast->hide(true, time);
}

void KivoraProgressHud::showProgressPaneWithString(const std::string& text, ui::View& view, ui::Point point) {
    auto [toast, detail] = makeToast(text, view, point);
    toast->hide(true, detail ? kDetailDuration : kTitleDuration);
}
