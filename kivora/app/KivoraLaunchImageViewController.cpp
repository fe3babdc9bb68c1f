/*
 * Shows a picture decoded from raw bytes for a short time, then has the app delegate launch the
 * main interface. Either the timer or a tap leads to handOver. A tap sets wasClicked, which the
 * timer checks, and the timer turns off touches before it hands over.
 */
#include "kivora/app/KivoraLaunchImageViewController.h"

#include "base/Dispatch.h"
#include "base/UserDefaults.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/model/ModelUser.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

void KivoraLaunchImageViewController::viewDidLoad() { wasClicked = false; }

void KivoraLaunchImageViewController::setImageViewWithData(const base::Bytes& data) {
    tmpImageView = std::make_shared<ui::ImageView>(view()->frame());
    tmpImageView->setImage(ui::Image::decode(data));  // unreadable bytes: an empty image view
    view()->addSubview(tmpImageView);
    std::weak_ptr<KivoraLaunchImageViewController> self =
        std::static_pointer_cast<KivoraLaunchImageViewController>(shared_from_this());
    const std::string link = base::UserDefaults::standard().stringForKey(kivora::defaults::kLaunchImageRedirectUrl);
    // Without a login or a link the picture takes no taps and simply waits for the timer.
    if (ModelUser::shareUser()->isLogined() && !link.empty()) {
        tmpImageView->setUserInteractionEnabled(true);
        tmpImageView->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([self](ui::GestureRecognizer&) {
            if (auto s = self.lock()) s->launchImageClicked();
        }));
    }
    // The weak pointer lets the controller go away before the 2.75 seconds are over; the block
    // then does nothing.
    base::dispatch::after(kShowDuration, [self] {
        auto s = self.lock();
        if (!s) return;
        s->tmpImageView->setUserInteractionEnabled(false);
        // After a tap at, say, one second the launch has already been started, so the timer must
        // not start it again.
        if (!s->wasClicked) s->handOver();
    });
}

void KivoraLaunchImageViewController::launchImageClicked() {
    if (wasClicked) return;
    tmpImageView->setUserInteractionEnabled(false);
    wasClicked = true;
    auto app = OSAppDelegate::shared();
    // Must be set before handOver, which may call launch() at once; set later, the flag would come
    // too late for that call.
    if (app) app->needRedirectToWebPage = true;
    handOver();
}

void KivoraLaunchImageViewController::handOver() {
    auto app = OSAppDelegate::shared();
    if (!app) return;
    // The cross-dissolve needs a window to run on, so without one the launch happens directly.
    if (!app->window) {
        app->launch();
        return;
    }
    ui::View::transitionWithView(*app->window, kHandOverDuration, ui::AnimationOptions::TransitionCrossDissolve,
                                 [app] { app->launch(); });
}
