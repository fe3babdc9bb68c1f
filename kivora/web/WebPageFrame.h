#pragma once
// What the app's web page screens share: the web view's frame below the navigation bar, the
// swap to a fresh web view on each appearance, and the loading overlay around a load.
#include <memory>

#include "ui/WebView.h"

class BaseViewController;
namespace kit {
class ProgressOverlay;
}
namespace ui {
class Color;
}

// The screen below the bar: x 0, y 0, screen width, screen height − (bar height + 20).
ui::Rect webPageFrame(const BaseViewController& screen);

// A new web view with that delegate on top of the screen's view. The previous one is stopped and
// removed, so a late reply for the page it showed cannot reach the screen.
std::shared_ptr<ui::WebView> replaceWebView(BaseViewController& screen, const std::shared_ptr<ui::WebView>& previous,
                                            std::weak_ptr<ui::WebViewDelegate> delegate);

// Puts the overlay on top of `parent` and shows it.
void showOverlay(kit::ProgressOverlay& overlay, ui::View& parent);
// Hides it and takes it out of its view.
void hideOverlay(kit::ProgressOverlay& overlay);
