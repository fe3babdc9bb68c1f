/*
 * Lays out the badge chooser and turns taps into calls on its delegate. Loading the view builds a
 * scrolling column of captioned badge grids, then the bar under it. Each badge carries its number
 * in its view tag, so one handler serves them all and gets the number back by subtraction. The
 * delegate is held weakly and locked at each tap, so a tap after it has gone does nothing; the
 * chooser itself does not change or close on a tap.
 */
#include "kivora/team/KivoraChooseTeamLogoViewController.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/team/KivoraLogoChooseViewDelegate.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

KivoraChooseTeamLogoViewController::KivoraChooseTeamLogoViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

// The same string loads the badge's image and is reported to the delegate, so the receiver can
// load the chosen badge by that name.
std::string KivoraChooseTeamLogoViewController::imageNameWithIndex(int index) { return std::to_string(index); }

void KivoraChooseTeamLogoViewController::viewDidLoad() {
    // Shown over the form's window, not on a stack: none of the base screen's bar set-up.
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(kPanelColor);
    setUpLogoChooseView();
    setUpBottomButtonView();
}

std::shared_ptr<ui::View> KivoraChooseTeamLogoViewController::badgeGrid(int group) {
    const double w = ui::Screen::main().bounds().width();
    const double cell = w / 3;
    auto grid = ui::make<ui::View>(ui::Rect{0, 0, w, w});
    // shared_from_this needs the controller to be owned by a shared_ptr already, so the view must
    // not be loaded from the constructor. The weak target keeps the recognizers from holding the
    // controller that owns their views.
    std::weak_ptr<KivoraChooseTeamLogoViewController> weak =
        std::static_pointer_cast<KivoraChooseTeamLogoViewController>(shared_from_this());
    for (int k = 0; k < kGroupSize; ++k) {
        // Numbers run on across the groups, starting at 1: group 1 with k = 0 gives 10, and group
        // 2 with k = 8 gives 27.
        const int number = group * kGroupSize + k + 1;
        // Fills row by row, three to a row, with the inset on all four sides. On a 320-point width
        // a cell is 106.67 and a badge 76.67; k = 5 falls in column 2, row 1, at about (228.33,
        // 121.67).
        auto badge = ui::make<ui::ImageView>(ui::Rect{cell * (k % 3) + kBadgeInset, cell * (k / 3) + kBadgeInset,
                                                      cell - 2 * kBadgeInset, cell - 2 * kBadgeInset});
        badge->setImage(ui::Image::named(imageNameWithIndex(number)));
        badge->setUserInteractionEnabled(true);
        badge->setTag(kTagBase + number);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(weak, &KivoraChooseTeamLogoViewController::logoSelected);
        badge->addGestureRecognizer(tap);
        grid->addSubview(badge);
    }
    return grid;
}

void KivoraChooseTeamLogoViewController::setUpLogoChooseView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    scrollView_ = ui::make<KivoraScrollView>(ui::Rect{0, 0, w, screen.height() - kBarHeight});
    scrollView_->setBackgroundColor(kPanelColor);
    view()->addSubview(scrollView_);
    // Below where a bar and the status line would be; the form shows the chooser without a bar.
    const double top = (navigationController() ? navigationBarHeight() : 0) + 20 + 30;
    // Views stack downwards in the order they are added, the last argument being the gap above.
    // With top = 50 and w = 320, one group takes 15 + 5 + 0.5 + 1 + 320 = 341.5, so the captions
    // start at 50, 391.5 and 733.
    for (std::size_t group = 0; group < kGroupTitles.size(); ++group) {
        auto caption = setLabelWithFrame(ui::Rect{0, 0, w, kCaptionHeight}, widget::helveticaNeue(14),
                                         kGroupTitles[group], kCaptionColor, ui::TextAlignment::Center);
        auto divider = ui::make<ui::View>(ui::Rect{0, 0, w * 0.75, 0.5});
        divider->setBackgroundColor(kCaptionColor);
        if (group == 0)
            scrollView_->addKRFirstSubViewwithPoint(caption, {0, top});
        else
            scrollView_->addKRSubView(caption, 0, 0);
        // The line is three quarters of the width, so an eighth on the left centres it: 240 points
        // wide at x = 40 on a 320-point screen.
        scrollView_->addKRSubView(divider, static_cast<float>(w / 8), 5);
        scrollView_->addKRSubView(badgeGrid(static_cast<int>(group)), 0, 1);
    }
    // Comes after the last group, since the scrollable height has to cover everything added above.
    scrollView_->fitsToSizeForScroll();
}

void KivoraChooseTeamLogoViewController::setUpBottomButtonView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    std::weak_ptr<KivoraChooseTeamLogoViewController> weak =
        std::static_pointer_cast<KivoraChooseTeamLogoViewController>(shared_from_this());
    bottomBar_ = ui::make<ui::View>(ui::Rect{0, screen.height() - kBarHeight, w, kBarHeight});
    bottomBar_->setBackgroundColor(kBarColor);
    auto arrowBox = ui::make<ui::View>(ui::Rect{0, 0, 36, kBarHeight});
    auto arrow = ui::make<ui::ImageView>(ui::Rect{12, 12, 12, 24});
    arrow->setImage(ui::Image::named(kBackImageName));
    // The bar's tap box is taller than the arrow; keep the arrow's shape.
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    arrowBox->addSubview(arrow);
    bottomBar_->addSubview(arrowBox);
    auto close = ui::make<ui::TapGestureRecognizer>();
    close->addTarget(weak, &KivoraChooseTeamLogoViewController::returnBtnClicked);
    // The whole bar closes the chooser, the arrow included; the album label added below has its
    // own tap for its part.
    bottomBar_->addGestureRecognizer(close);

    // Starts where the arrow box ends and stops 13 points short of the right edge: on 320 points
    // it runs from 36 to 307, and the strip after it still closes.
    albumLabel_ = setLabelWithFrame(ui::Rect{36, 0, w - kBarHeight, kBarHeight}, widget::helveticaNeue(15),
                                    kAlbumText, kAlbumColor, ui::TextAlignment::Center);
    auto album = ui::make<ui::TapGestureRecognizer>();
    album->addTarget(weak, &KivoraChooseTeamLogoViewController::choosePhotoBtnClicked);
    albumLabel_->addGestureRecognizer(album);
    bottomBar_->addSubview(albumLabel_);
    view()->addSubview(bottomBar_);
}

void KivoraChooseTeamLogoViewController::logoSelected(ui::GestureRecognizer& tap) {
    auto* badge = tap.view();
    if (!badge) return;
    // Undoes the tag set in badgeGrid: tag 1002 is badge 3. Both places must use the same base.
    const int number = badge->tag() - kTagBase;
    if (auto d = logoChooseViewDelegate.lock()) d->logoChoosedWithName(imageNameWithIndex(number));
}

void KivoraChooseTeamLogoViewController::returnBtnClicked() {
    if (auto d = logoChooseViewDelegate.lock()) d->returnClicked();
}

void KivoraChooseTeamLogoViewController::choosePhotoBtnClicked() {
    if (auto d = logoChooseViewDelegate.lock()) d->choosedPhotoBtnClicked();
}
