#pragma once
// A sheet of choices sliding up from the bottom: an optional title, the destructive button first,
// the other buttons in order, and the cancel button always last. Shown in a view (over the whole
// screen that view is on) or from the tab bar; one alert or sheet shows at a time. Create with
// ui::make.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ModalAlert.h"

namespace ui {

class ActionSheet;
class Label;

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, int /*index*/) {}
    virtual void willDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
    virtual void didDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
};

class ActionSheet : public ModalAlert {
public:
    ActionSheet();
    ActionSheet(const std::string& title, std::weak_ptr<ActionSheetDelegate> delegate,
                const std::optional<std::string>& cancelButtonTitle,
                const std::optional<std::string>& destructiveButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    std::weak_ptr<ActionSheetDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    // -1 when there is none.
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int firstOtherButtonIndex() const;
    // Adds a button before the cancel button, which stays last; the new button's index.
    int addButtonWithTitle(const std::string& title);

    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle style) { style_ = style; }

    void showInView(View& view);
    void showFromTabBar(View& tabBar);
    // Where it was last shown from.
    View* shownInView() const { return shownIn_.lock().get(); }
    bool wasShownFromTabBar() const { return fromTabBar_; }

    void layoutSubviews() override;

protected:
    void notifyClicked(int index) override;
    void notifyWillDismiss(int index) override;
    void notifyDidDismiss(int index) override;
    void rebuild() override;

private:
    void build();
    void showOver(View& view, bool fromTabBar);

    std::weak_ptr<ActionSheetDelegate> delegate_;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    int destructiveIndex_ = -1;
    std::weak_ptr<View> shownIn_;
    bool fromTabBar_ = false;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
