#pragma once
// A button on a navigation bar: a title, an image or a view of the caller's own, with a style and
// a tint, and an action run when it is tapped. Changes show on the bar that carries it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/BarItemChanges.h"
#include "ui/Color.h"

namespace ui {

class Image;
class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem>, public BarItemChanges {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, BarButtonItemStyle style, Action action = {});
    BarButtonItem(std::shared_ptr<Image> image, BarButtonItemStyle style, Action action = {});
    // The view is shown as it is; it handles its own touches.
    explicit BarButtonItem(std::shared_ptr<View> customView);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style);
    // Unset: the bar's tint.
    const std::optional<Color>& tintColor() const { return tint_; }
    void setTintColor(const std::optional<Color>& color);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // A fixed width; 0 lets the content decide.
    double width() const { return width_; }
    void setWidth(double width);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // One action; `method` is skipped once the owner is gone.
    void setAction(Action action) { action_ = std::move(action); }
    template <class Owner>
    void setTarget(std::weak_ptr<Owner> owner, void (Owner::*method)(BarButtonItem&)) {
        setAction([owner = std::move(owner), method](BarButtonItem& item) {
            if (auto o = owner.lock()) ((*o).*method)(item);
        });
    }
    template <class Owner>
    void setTarget(std::weak_ptr<Owner> owner, void (Owner::*method)()) {
        setAction([owner = std::move(owner), method](BarButtonItem&) {
            if (auto o = owner.lock()) ((*o).*method)();
        });
    }
    bool hasAction() const { return static_cast<bool>(action_); }
    // What a tap on its button does (nothing while disabled).
    void trigger();

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<View> customView_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::optional<Color> tint_;
    bool enabled_ = true;
    double width_ = 0;
    int tag_ = 0;
    Action action_;
};

}  // namespace ui
