#pragma once
// What a tab strip tells its owner. Every operation is optional; the owner tells items apart by
// the tag of what it receives (tag − 1000 is the item's index).
namespace ui {
class Button;
class View;
}  // namespace ui

class KRIndicatorProtocol {
public:
    virtual ~KRIndicatorProtocol() = default;
    // Plain, navigation and ranking-top strips.
    virtual void indicatorButtonClicked(ui::Button& /*sender*/) {}
    // Ranking-bottom strip.
    virtual void bottomIndicatorButtonClicked(ui::Button& /*sender*/) {}
    // Secondary strip.
    virtual void secondIndicatorClikcked(ui::Button& /*sender*/) {}
    // Tab-bar and image-button strips: the tapped item view.
    virtual void tabBarButtonClicked(ui::View& /*item*/) {}
    // For adopters that ask for a login; the strip never sends it.
    virtual void showLoginWithMessage() {}
};
