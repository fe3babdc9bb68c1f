#pragma once
// A strip attached to a scroll view (a table, a collection) that runs an action when the user
// pulls the content past it: above the content for a refresh, below it to load more. While it
// refreshes it stays in sight; the owner ends it when the load is done. Both watch the scroll
// view's own drag, so the scroll view's delegate stays the owner's.
#include <functional>
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class ActivityIndicator;
class Label;
class ScrollView;
}  // namespace ui

namespace kit {

enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

class RefreshControl : public ui::View {
public:
    using Action = std::function<void()>;
    ~RefreshControl() override;

    RefreshState state() const { return state_; }
    bool isRefreshing() const { return state_ == RefreshState::Refreshing; }
    // Shows the strip and runs the action (on the main queue, right after).
    void beginRefreshing();
    void endRefreshing();
    // Takes the strip off its scroll view; it calls nothing after.
    void remove();
    ui::ScrollView* scrollView() const { return scroll_; }
    ui::Label& label() const { return *label_; }
    void layoutSubviews() override;

    static constexpr double kHeight = 54;

protected:
    RefreshControl() = default;
    void attach(ui::ScrollView& scroll, Action action);
    void setState(RefreshState state);
    // How far the content is pulled past this strip's edge now (points, 0 when not).
    virtual double overscroll() const = 0;
    virtual void place() = 0;
    virtual void showWhileRefreshing(bool show) = 0;
    virtual std::string textFor(RefreshState state) const = 0;

    ui::ScrollView* scroll_ = nullptr;

private:
    void dragChanged(bool ended);
    void refresh();

    Action action_;
    RefreshState state_ = RefreshState::Idle;
    double pulled_ = 0;
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ActivityIndicator> spinner_;
};

class RefreshHeader : public RefreshControl {
public:
    // Replaces a header the scroll view already has.
    static std::shared_ptr<RefreshHeader> attach(ui::ScrollView& scroll, Action action);
    template <class Owner>
    static std::shared_ptr<RefreshHeader> attach(ui::ScrollView& scroll, std::weak_ptr<Owner> owner,
                                                 void (Owner::*method)()) {
        return attach(scroll, [owner, method] {
            if (auto o = owner.lock()) ((*o).*method)();
        });
    }

protected:
    double overscroll() const override;
    void place() override;
    void showWhileRefreshing(bool show) override;
    std::string textFor(RefreshState state) const override;

private:
    double insetAdded_ = 0;
};

class LoadMoreFooter : public RefreshControl {
public:
    // Replaces a footer the scroll view already has.
    static std::shared_ptr<LoadMoreFooter> attach(ui::ScrollView& scroll, Action action);
    template <class Owner>
    static std::shared_ptr<LoadMoreFooter> attach(ui::ScrollView& scroll, std::weak_ptr<Owner> owner,
                                                  void (Owner::*method)()) {
        return attach(scroll, [owner, method] {
            if (auto o = owner.lock()) ((*o).*method)();
        });
    }

    // Ends a load and stops offering more until reset.
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

protected:
    double overscroll() const override;
    void place() override;
    void showWhileRefreshing(bool show) override;
    std::string textFor(RefreshState state) const override;

private:
    double insetAdded_ = 0;
};

}  // namespace kit
