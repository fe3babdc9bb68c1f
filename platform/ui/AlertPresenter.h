#pragma once
// Shows alerts one at a time: the first shown is visible, later ones wait in order and show as
// soon as the one before is gone. A visible alert's view is added to its host view: the one it
// was shown in (action sheets), else the presenter's host (the key window, once connected). With
// no host it is still visible here, so tests can read and press it.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

class ModalAlert;
class View;

class AlertPresenter {
public:
    static AlertPresenter& shared();

    void setHostView(std::weak_ptr<View> host) { host_ = std::move(host); }
    std::shared_ptr<View> hostView() const { return host_.lock(); }

    ModalAlert* visibleAlert() const { return visible_.get(); }
    std::size_t queuedCount() const { return queue_.size(); }

    // Forgets every alert without callbacks (between tests).
    void reset();

private:
    friend class ModalAlert;
    void enqueue(std::shared_ptr<ModalAlert> alert, std::weak_ptr<View> host);
    // Takes `alert` off screen or out of the queue; once `delay` has passed `done` runs and the
    // next alert shows.
    void remove(const ModalAlert* alert, double delay, std::function<void()> done);
    void showNext();

    struct Entry {
        std::shared_ptr<ModalAlert> alert;
        std::weak_ptr<View> host;
    };
    std::weak_ptr<View> host_;
    std::shared_ptr<ModalAlert> visible_;
    std::vector<Entry> queue_;
    // An alert is sliding away: the next waits for it.
    bool leaving_ = false;
    // Bumped whenever a show is scheduled, so a stale one does nothing.
    unsigned generation_ = 0;
};

}  // namespace ui
