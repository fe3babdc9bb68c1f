/*
 * Shows a user's picture and name on a tappable background and passes taps to a delegate. The
 * constructor builds the subviews, setUserModel fills them and installs the tap, and
 * layoutSubviews places them. A tap runs from the recognizer to headBackViewClick and on to
 * dlegate, which is held weakly and may be gone by then.
 */
#include "kivora/app/UserSetTableViewHeadView.h"

#include <algorithm>

#include "kivora/common/Clipping.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {
constexpr double kIconSize = 70, kInset = 15;
}

UserSetTableViewHeadView::UserSetTableViewHeadView()
    : headBackVeiw_(ui::make<ui::View>()),
      iconImgageView_(ui::make<ui::ImageView>()),
      userDetailLable_(ui::make<ui::Label>()),
      userNameLabel_(ui::make<ui::Label>()) {
    setFrame({0, 0, ui::Screen::main().bounds().width(), kHeight});
    headBackVeiw_->setBackgroundColor(ui::Color::rgb(31, 30, 32));
    userNameLabel_->setFont(ui::Font::systemFont(17));
    userNameLabel_->setTextColor(ui::Color::white());
    userDetailLable_->setFont(ui::Font::systemFont(13));
    userDetailLable_->setTextColor(ui::Color::rgb(153, 153, 153));
    headBackVeiw_->addSubview(iconImgageView_);
    headBackVeiw_->addSubview(userNameLabel_);
    headBackVeiw_->addSubview(userDetailLable_);
    addSubview(headBackVeiw_);
}

std::shared_ptr<UserSetTableViewHeadView> UserSetTableViewHeadView::load(ui::Responder* owner) {
    return objectOfInterfaceFile<UserSetTableViewHeadView>(
        kInterfaceFile, InterfaceFileEnd::First, [] { return ui::make<UserSetTableViewHeadView>(); }, owner);
}

// May be called again with another record. A null record or one without data gives an empty name
// and no picture address, leaving the placeholder image. The view must already be owned by a
// shared_ptr, because the first call uses shared_from_this.
void UserSetTableViewHeadView::setUserModel(std::shared_ptr<WrapperAdvanceUser> model) {
    userModel_ = std::move(model);
    kr__makeRounded(*iconImgageView_);
    const ModelUser* user = userModel_ ? userModel_->data.get() : nullptr;
    setImageWithURLString(*iconImgageView_, user ? std::optional<std::string>(user->userImage) : std::nullopt,
                          ui::Image::named(kPlaceholderImage));
    userNameLabel_->setText(user ? user->userName : std::string());
    headBackVeiw_->setUserInteractionEnabled(true);
    // One recognizer serves the view for life; adding one per call would make a single tap reach
    // the delegate several times.
    if (!tapInstalled_) {
        tapInstalled_ = true;
        auto tap = ui::make<ui::TapGestureRecognizer>();
        // The view owns the background, which holds the recognizer, so a strong pointer in the
        // closure would form a cycle and keep the view alive.
        std::weak_ptr<UserSetTableViewHeadView> self = std::static_pointer_cast<UserSetTableViewHeadView>(shared_from_this());
        tap->addTarget([self](ui::GestureRecognizer&) {
            if (auto s = self.lock()) s->headBackViewClick();
        });
        headBackVeiw_->addGestureRecognizer(tap);
    }
}

void UserSetTableViewHeadView::headBackViewClick() {
    if (auto d = dlegate.lock()) d->headViewClick();
}

// At 320 by 145 the picture's top is 37.5 and the texts start at 100, 205 wide. The name covers
// 46.5 to 70.5 and the detail starts at 74.5, a gap of 4 around the middle.
void UserSetTableViewHeadView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect area = bounds();
    headBackVeiw_->setFrame(area);
    iconImgageView_->setFrame({kInset, (area.height() - kIconSize) / 2, kIconSize, kIconSize});
    // Rounding comes after the frame, so it is applied to the picture at its final size.
    kr__makeRounded(*iconImgageView_);
    const double textX = kInset + kIconSize + 15;
    const double textWidth = std::max(0.0, area.width() - textX - kInset);
    userNameLabel_->setFrame({textX, area.height() / 2 - 26, textWidth, 24});
    userDetailLable_->setFrame({textX, area.height() / 2 + 2, textWidth, 20});
}
