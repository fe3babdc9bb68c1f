#include "kivora/account/KivoraThirdPartyLoginView.h"

#include "base/Log.h"
#include "kit/Services.h"
#include "kit/WeChat.h"
#include "kivora/account/QQLoginUtil.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/base/WeChatAuthState.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace {

constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kDarkLine = ui::Color::rgb(90, 90, 90);

}  // namespace

KivoraThirdPartyLoginView::KivoraThirdPartyLoginView(const ui::Rect& frame, std::string title)
    : ui::View(frame), title_(std::move(title)) {
    setUpSubViews();
}

void KivoraThirdPartyLoginView::setUpSubViews() {
    const bool weChat = VexorUtil::isWechatInstalled();
    const bool qq = VexorUtil::isQQInstalled();
    if (!weChat && !qq) return;
    const double width = frame().width();

    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setText(title_);
    titleLabel_->setFont(widget::helveticaNeue(13));
    titleLabel_->setTextColor(kCaptionColor);
    titleLabel_->sizeToFit();
    const ui::Size caption = titleLabel_->frame().size;
    titleLabel_->setFrame({(width - caption.width) / 2, 0, caption.width, caption.height});
    addSubview(titleLabel_);

    const double lineY = caption.height / 2;
    const ui::Rect label = titleLabel_->frame();
    layer().addSublayer(widget::ruleLayer({0, lineY, label.minX() - kCaptionGap, kHairline}, kDarkLine));
    layer().addSublayer(widget::ruleLayer(
        {label.maxX() + kCaptionGap, lineY, width - label.maxX() - kCaptionGap, kHairline}, kCaptionColor));
    layer().addSublayer(widget::ruleLayer({0, lineY + kLowerLineBelow, width, kHairline}, kDarkLine));

    const double buttonY = lineY + kButtonsBelowLine;
    const double centred = width / 2 - kButtonSize / 2;
    if (weChat)
        weChatFriendShare_ = loginButton(kWeChatImage, {qq ? width / 2 - 66 : centred, buttonY},
                                         &thirdPatyLoginProtocol::wechatLoginClicked);
    if (qq)
        qqLoginButton_ = loginButton(kQQImage, {weChat ? width / 2 + 22 : centred, buttonY},
                                     &thirdPatyLoginProtocol::qqLoginClicked);
}

std::shared_ptr<ui::Button> KivoraThirdPartyLoginView::loginButton(const char* image, ui::Point origin,
                                                                   void (thirdPatyLoginProtocol::*tap)()) {
    auto button =
        ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{origin.x, origin.y, kButtonSize, kButtonSize});
    button->setBackgroundImage(ui::Image::named(image), ui::ControlState::Normal);
    // The row lives inside the screen it reports to, so it reads the delegate at tap time.
    auto* row = this;
    button->addTarget([row, tap](ui::Control&) {
        if (auto delegate = row->thirdPartyLoginDelegate.lock()) ((*delegate).*tap)();
    }, ui::ControlEvents::TouchUpInside);
    addSubview(button);
    return button;
}

std::shared_ptr<KivoraThirdPartyLoginView> KivoraThirdPartyLoginView::addUnder(
    ui::View& container, const ui::View& anchor, const std::string& title,
    std::weak_ptr<thirdPatyLoginProtocol> delegate) {
    const ui::Rect under = anchor.superview() ? anchor.superview()->convertRectTo(anchor.frame(), &container)
                                              : anchor.frame();
    auto row = ui::make<KivoraThirdPartyLoginView>(
        ui::Rect{0, under.maxY() + kGapBelowAnchor, widget::screenWidth(), kHeight}, title);
    row->thirdPartyLoginDelegate = std::move(delegate);
    container.addSubview(row);
    return row;
}

bool KivoraThirdPartyLoginView::sendAuthRequest() {
    const bool sent = kit::Services::weChat().sendAuthRequest(kWeChatScope, WeChatAuthState::shared().begin());
    if (!sent) base::log::warning("WeChat did not take the sign-in request");
    return sent;
}

void KivoraThirdPartyLoginView::sendQQAuthRequest(ui::ViewController& screen) {
    QQLoginUtil::sharedInstance()->setUpQQAccessTokenRequestWithViewController(screen);
}
