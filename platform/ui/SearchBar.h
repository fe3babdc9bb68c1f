#pragma once
// A search strip: a text field inside (reachable for its look), an optional cancel button on the
// right, a bar tint and a background image. The keyboard's edits of the inner field reach the
// delegate as textDidChange; its return key is the search button. Create with ui::make.
#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

namespace ui {

class Button;
class Image;
class ImageView;
class SearchBar;
class TextField;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool shouldBeginEditing(SearchBar&) { return true; }
    virtual void textDidBeginEditing(SearchBar&) {}
    virtual void textDidEndEditing(SearchBar&) {}
    virtual void textDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchButtonClicked(SearchBar&) {}
    virtual void cancelButtonClicked(SearchBar&) {}
};

class SearchBar : public View {
public:
    static constexpr double kHeight = 44;

    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    const std::string& text() const;
    void setText(const std::string& text);
    const std::string& placeholder() const;
    void setPlaceholder(const std::string& placeholder);

    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows, bool animated = false);
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(const std::optional<Color>& color);
    const std::shared_ptr<Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);

    TextField& searchField() const { return *field_; }
    Button& cancelButton() const { return *cancel_; }

    std::weak_ptr<SearchBarDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // The inner field holds the focus.
    bool isEditing() const;

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;

private:
    class FieldDelegate;
    friend class FieldDelegate;
    void build();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    std::shared_ptr<ImageView> background_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::optional<Color> barTint_;
    std::shared_ptr<Image> backgroundImage_;
    bool showsCancel_ = false;
};

}  // namespace ui
