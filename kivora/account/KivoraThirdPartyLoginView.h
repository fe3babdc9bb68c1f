#pragma once
// The row of WeChat and QQ buttons under the sign-in and first registration forms: a caption
// between two hairlines and a button per installed client. With neither client installed the row
// is an empty area. Taps go to the screen's `thirdPatyLoginProtocol`; the requests the screens
// send are here too, so every screen starts an attempt the same way. Main thread only.
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui

class thirdPatyLoginProtocol {
public:
    virtual ~thirdPatyLoginProtocol() = default;
    virtual void wechatLoginClicked() = 0;
    virtual void qqLoginClicked() = 0;
};

class KivoraThirdPartyLoginView : public ui::View {
public:
    static constexpr double kHeight = 100;
    static constexpr double kGapBelowAnchor = 44;
    static constexpr double kButtonSize = 44;
    static constexpr double kButtonsBelowLine = 28;
    static constexpr double kCaptionGap = 10;
    static constexpr double kHairline = 0.5;
    static constexpr double kLowerLineBelow = 100;
    static constexpr const char* kWeChatImage = "icon_wechat";
    static constexpr const char* kQQImage = "icon_qq";
    static constexpr const char* kWeChatScope = "snsapi_userinfo";

    // Builds the row at once; which buttons it has is fixed from here on.
    KivoraThirdPartyLoginView(const ui::Rect& frame, std::string title);

    // The one placement every screen uses: x 0, the screen's width, kHeight high, its top
    // kGapBelowAnchor under `anchor`'s bottom edge, added to `container`.
    static std::shared_ptr<KivoraThirdPartyLoginView> addUnder(ui::View& container, const ui::View& anchor,
                                                               const std::string& title,
                                                               std::weak_ptr<thirdPatyLoginProtocol> delegate);

    // A WeChat authorisation for a new attempt with its own fresh state; false when WeChat refused it.
    static bool sendAuthRequest();
    // A QQ authorisation whose failures toast on `screen`.
    static void sendQQAuthRequest(ui::ViewController& screen);

    std::weak_ptr<thirdPatyLoginProtocol> thirdPartyLoginDelegate;

    const std::string& title() const { return title_; }
    // Null when that client is not installed (the caption too when neither is).
    ui::Label* titleLabel() const { return titleLabel_.get(); }
    ui::Button* weChatButton() const { return weChatFriendShare_.get(); }
    ui::Button* qqButton() const { return qqLoginButton_.get(); }

private:
    void setUpSubViews();
    std::shared_ptr<ui::Button> loginButton(const char* image, ui::Point origin, void (thirdPatyLoginProtocol::*tap)());

    std::string title_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> weChatFriendShare_, qqLoginButton_;
};
