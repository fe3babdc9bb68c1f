#pragma once
// A control showing a title and an image over an optional background image, each kept per state;
// a state without its own value shows the normal state's.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/AttributedString.h"
#include "ui/Control.h"

namespace ui {

class Image;
class ImageView;
class Label;

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    Button(ButtonType type, const Rect& frame);
    ButtonType buttonType() const { return type_; }

    // An unset value (nullopt, nullptr) removes the state's own value.
    void setTitle(const std::optional<std::string>& title, ControlState state);
    void setTitleColor(const std::optional<Color>& color, ControlState state);
    void setImage(std::shared_ptr<Image> image, ControlState state);
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state);
    // Shown instead of the plain title of the same state when set.
    void setAttributedTitle(const std::optional<AttributedString>& title, ControlState state);

    // The state's own value, else the normal state's.
    std::string titleForState(ControlState state) const;
    Color titleColorForState(ControlState state) const;
    std::shared_ptr<Image> imageForState(ControlState state) const;
    std::shared_ptr<Image> backgroundImageForState(ControlState state) const;
    std::optional<AttributedString> attributedTitleForState(ControlState state) const;

    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<Image> currentBackgroundImage() const { return backgroundImageForState(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitleForState(state()); }

    // The parts, for their font and look; their content follows the state.
    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }

    const EdgeInsets& contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);

    // Where the parts go inside `bounds`: image and title side by side, placed together by the
    // content alignment, each then moved by its own insets.
    Rect imageRectForBounds(const Rect& bounds) const;
    Rect titleRectForBounds(const Rect& bounds) const;

    // Image and title side by side plus the content insets.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void tintColorDidChange() override;

protected:
    void stateDidChange() override;

private:
    void build();
    void refresh();
    Size imageSize() const;
    Size titleSize() const;
    // Both parts' rectangles for `bounds`: image first, title second.
    std::pair<Rect, Rect> partRects(const Rect& bounds) const;

    template <class T>
    using PerState = std::map<unsigned, T>;

    ButtonType type_;
    PerState<std::string> titles_;
    PerState<Color> titleColors_;
    PerState<std::shared_ptr<Image>> images_;
    PerState<std::shared_ptr<Image>> backgroundImages_;
    PerState<AttributedString> attributedTitles_;
    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
};

}  // namespace ui
