#pragma once
// The root of a view tree on the screen. It holds the root view controller (whose view fills it,
// below anything else added to the window), is hidden until made visible, and stacks with other
// windows by level. Touches start here: the window is the root hit testing begins at.
#include <memory>

#include "ui/View.h"

namespace ui {

class Image;
class ViewController;

class Window : public View {
public:
    // The screen's bounds.
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    Window* asWindow() const override { return const_cast<Window*>(this); }

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // On a visible window the old root (or what it presents) disappears and the new root appears,
    // neither animated; everything the old root presented goes with it.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // Shows the window and makes it the application's key window; the root appears.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_ && !isHidden(); }

    // The window as the screen shows it, status bar area included, at the screen's scale over
    // black.
    std::shared_ptr<Image> snapshot();

    // Windows of a higher level lie above those of a lower one.
    double level() const { return level_; }
    void setLevel(double level) { level_ = level; }
    static constexpr double kLevelNormal = 0;
    static constexpr double kLevelStatusBar = 1000;
    static constexpr double kLevelAlert = 2000;

private:
    std::shared_ptr<ViewController> root_;
    double level_ = kLevelNormal;
    bool visible_ = false;
};

}  // namespace ui
