#pragma once
// The frame every finance pop-up shares: a dimmed area over the screen above the tab bar, whose
// tap asks the owner to close, and the dark panel that holds the pop-up's title, list and buttons.
// A pop-up only reports; its owner shows and removes it (FinancePopUpSlot). Main thread only.
#include <memory>

#include "ui/Color.h"
#include "ui/View.h"

namespace ui {
class Button;
}

class FinancePopUpView : public ui::View {
public:
    static constexpr double kTabBarHeight = 49;
    static constexpr double kBandHeight = 55;
    static constexpr double kDimAlpha = 0.8;
    static constexpr ui::Color kPanelColor = ui::Color::rgb(31, 30, 32);
    static constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);
    static constexpr ui::Color kAccentColor = ui::Color::rgb(253, 188, 7);
    static constexpr ui::Color kButtonTitleColor = ui::Color::rgb(31, 30, 32);

    // Covers (0, 0, screen width, screen height − 49); the panel is not built yet.
    FinancePopUpView();

    // The owner drops its delegate before it removes the pop-up.
    virtual void clearDelegate() = 0;
    // The dimmed area's tap.
    virtual void dismissClicked() = 0;

    ui::View& dimmedArea() const { return *dimmed_; }
    ui::View& panel() const { return *panel_; }
    double panelWidth() const { return panelWidth_; }
    double panelHeight() const { return panelHeight_; }

protected:
    // Builds the dimmed area and the panel at (10, 20, width − 20, height − 49 − 80).
    void buildFrame();
    // A 0.5-point rule in the panel.
    void addRule(double x, double y, double width);
    // A 15-point button of the bar at the panel's foot.
    std::shared_ptr<ui::Button> addBarButton(ui::View& bar, const ui::Rect& frame, const char* title,
                                              const ui::Color& titleColor, const ui::Color& background);
    // The bar (0, h − 55, w, 55) with the rule along its top.
    std::shared_ptr<ui::View> addButtonBar();

private:
    std::shared_ptr<ui::View> dimmed_;
    std::shared_ptr<ui::View> panel_;
    double panelWidth_ = 0;
    double panelHeight_ = 0;
};
