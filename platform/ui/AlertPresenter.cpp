#include "ui/AlertPresenter.h"

#include <algorithm>

#include "base/Dispatch.h"
#include "ui/ModalAlert.h"

namespace ui {

AlertPresenter& AlertPresenter::shared() {
    static AlertPresenter presenter;
    return presenter;
}

void AlertPresenter::reset() {
    ++generation_;
    if (visible_) {
        visible_->visible_ = false;
        visible_->removeFromSuperview();
    }
    for (auto& entry : queue_) entry.alert->queued_ = false;
    visible_.reset();
    queue_.clear();
    leaving_ = false;
}

void AlertPresenter::enqueue(std::shared_ptr<ModalAlert> alert, std::weak_ptr<View> host) {
    alert->queued_ = true;
    queue_.push_back({std::move(alert), std::move(host)});
    showNext();
}

void AlertPresenter::remove(const ModalAlert* alert, double delay, std::function<void()> done) {
    if (visible_.get() != alert) {
        auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.alert.get() == alert; });
        if (it == queue_.end()) return;
        auto keep = it->alert;
        queue_.erase(it);
        keep->queued_ = false;
        if (done) done();
        return;
    }
    auto keep = std::move(visible_);
    leaving_ = true;
    const unsigned generation = generation_;
    auto finish = [this, keep, generation, done = std::move(done)] {
        if (generation != generation_) return;
        leaving_ = false;
        if (done) done();
        showNext();
    };
    if (delay > 0) base::dispatch::after(delay, finish);
    else finish();
}

void AlertPresenter::showNext() {
    if (visible_ || leaving_ || queue_.empty()) return;
    Entry next = std::move(queue_.front());
    queue_.erase(queue_.begin());
    visible_ = next.alert;
    auto host = next.host.lock();
    if (!host) host = host_.lock();
    visible_->appear(host.get());
}

}  // namespace ui
