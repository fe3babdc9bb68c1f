#pragma once
// Where a screen keeps the one pop-up of a kind it shows: showing a new one first removes the
// earlier one; it comes up from alpha 0 and scale 0.8 and goes back the same way, then loses its
// delegate and leaves the screen. Main thread only.
#include <functional>
#include <memory>

#include "ui/Geometry.h"
#include "ui/View.h"

template <class PopUp>
class FinancePopUpSlot {
public:
    static constexpr double kDuration = 0.15;
    static constexpr double kSmall = 0.8;

    const std::shared_ptr<PopUp>& current() const { return *popUp_; }

    void show(ui::View& host, std::shared_ptr<PopUp> popUp) {
        remove();
        *popUp_ = std::move(popUp);
        auto& p = *popUp_;
        p->setAlpha(0);
        p->setTransform(ui::AffineTransform::scale(kSmall, kSmall));
        host.addSubview(p);
        ui::View::animate(kDuration, [p] {
            p->setAlpha(1);
            p->setTransform(ui::AffineTransform::identity());
        });
    }

    // Animated; `after` runs once the pop-up is gone.
    void dismiss(std::function<void()> after = {}) {
        if (!*popUp_) return;
        auto p = *popUp_;
        std::weak_ptr<std::shared_ptr<PopUp>> held = popUp_;
        ui::View::animate(
            kDuration,
            [p] {
                p->setAlpha(0);
                p->setTransform(ui::AffineTransform::scale(kSmall, kSmall));
            },
            [held, p, after = std::move(after)](bool) {
                // A pop-up shown meanwhile stays; so does nothing of a slot gone with its screen.
                auto slot = held.lock();
                if (slot && *slot == p) slot->reset();
                p->clearDelegate();
                p->removeFromSuperview();
                if (slot && after) after();
            });
    }

    // At once.
    void remove() {
        if (!*popUp_) return;
        auto p = std::move(*popUp_);
        p->clearDelegate();
        p->removeFromSuperview();
    }

private:
    // Shared with a running dismissal, which outlives neither the slot's word nor the pop-up.
    std::shared_ptr<std::shared_ptr<PopUp>> popUp_ = std::make_shared<std::shared_ptr<PopUp>>();
};
