#pragma once
// A web page shown as it is: the about page, the guide, the page behind a push or a message. The
// opener sets the title; the address is read once, when the view loads.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"

namespace ui {
class WebView;
}

class AboutViewContrller : public BaseViewController {
public:
    // `socrce` of a page opened right after publishing a post: back returns to the stack's root.
    static constexpr std::int32_t kSourceAfterPost = 1;

    std::int32_t socrce = 0;
    // Must be set before the view loads.
    std::string openUrl;
    std::string titleStr;

    void viewDidLoad() override;
    // Also shows the text as the navigation title.
    void setTitleStr(const std::string& title);
    const std::shared_ptr<ui::WebView>& web();
    void backClick() override;

private:
    std::shared_ptr<ui::WebView> web_;
};
