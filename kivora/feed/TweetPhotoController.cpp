/*
 * Uploads a picture as soon as the form appears and posts it with a text once its address is
 * known. Publishing does not start the upload: clickSendMessage() looks at isImageUp and
 * isImageUpFail, tries again after a delay while both are false, and calls sendMessage() when the
 * address is there. The number in upload_ ties a reply to the picture it was sent for, so a
 * changed picture makes older replies void. Delayed work and network callbacks hold the form
 * weakly and do nothing once it is gone.
 */
#include "kivora/feed/TweetPhotoController.h"

#include <mutex>

#include "base/Dispatch.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUploadDTO.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/net/API.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

// The delegate is left empty because nothing depends on how the alert is closed.
void alertFailed() {
    ui::make<CustomAlertView>("", TweetPhotoController::kUploadFailed, std::weak_ptr<ui::AlertViewDelegate>{},
                              std::string(TweetPhotoController::kConfirm))
        ->show();
}

}  // namespace

// Builds the form's views in code under the name of an interface file, so loading by that name
// runs this function with the form as owner. At a width of 320 the text view spans 120 to 310,
// which leaves the same margin of 10 on the right as the photo has on the left.
void TweetPhotoController::registerInterfaceFile() {
    ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder* owner) {
        const ui::Rect screen = ui::Screen::main().bounds();
        const double w = screen.width();
        auto root = ui::make<ui::View>(screen);
        auto panel = ui::make<ui::View>(ui::Rect{0, 0, w, 170});
        auto photo = ui::make<ui::ImageView>(ui::Rect{10, 10, 100, 100});
        photo->setContentMode(ui::ContentMode::ScaleAspectFill);
        photo->setClipsToBounds(true);
        auto text = ui::make<ui::TextView>(ui::Rect{120, 10, w - 130, 100});
        text->setBackgroundColor(ui::Color::clear());
        text->setTextColor(ui::Color::white());
        text->setFont(widget::helveticaNeue(15));
        // Lies 6 points inside the text view's corner and is added after it, so the hint appears
        // on top, where typed text begins.
        auto placeholder = ui::make<ui::Label>(ui::Rect{126, 16, w - 140, 20});
        placeholder->setText(kPlaceholder);
        placeholder->setTextColor(widget::colors::kCaption);
        placeholder->setFont(widget::helveticaNeue(15));
        auto share = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, 122, w - 20, 38});
        share->setTitle(kShareTitle, ui::ControlState::Normal);
        share->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        share->setBackgroundColor(ui::Color::rgb(26, 173, 25));
        for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{photo, text, placeholder, share})
            panel->addSubview(v);
        root->addSubview(panel);
        // The fields and the share button's target are set for an owner of this type; another
        // owner gets the bare views.
        if (auto* form = dynamic_cast<TweetPhotoController*>(owner)) {
            form->viewcolor = panel;
            form->photoView = photo;
            form->phototext = text;
            form->whatSay = placeholder;
            form->shareButton = share;
            share->addTarget(form->weakSelf(), &TweetPhotoController::sharweixin, ui::ControlEvents::TouchUpInside);
        }
        return ui::InterfaceFiles::Objects{root};
    });
}

// The base class receives the name before the body has registered it, so the name must not be
// looked up until the view loads. An entry that already exists under the name is kept, and
// call_once makes the check run a single time for all forms.
TweetPhotoController::TweetPhotoController() : BaseViewController(kInterfaceFile) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (!ui::InterfaceFiles::has(kInterfaceFile)) registerInterfaceFile();
    });
}

// Needs a form already owned by a shared_ptr; in the constructor shared_from_this() would throw.
std::weak_ptr<TweetPhotoController> TweetPhotoController::weakSelf() {
    return std::static_pointer_cast<TweetPhotoController>(shared_from_this());
}

void TweetPhotoController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TweetPhotoController>(shared_from_this());
    auto weak = weakSelf();
    if (viewcolor) viewcolor->setBackgroundColor(widget::colors::kPanel);
    dIYbackBarButtonItem();
    setTitle(kTitle);
    setNavigationBarWithTitle(kTitle);
    isImageUp = isImageUpFail = false;
    if (phototext) phototext->setDelegate(self);
    if (photoView) {
        photoView->setUserInteractionEnabled(true);
        // The image has to be set before the view loads, because it is taken over here and
        // uploaded at the end of this method.
        photoView->setImage(image);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(weak, &TweetPhotoController::ImviewTouch);
        photoView->addGestureRecognizer(tap);
    }
    // The form owns the button and the button owns this closure, so a strong pointer here would
    // keep the form alive for good.
    setRightButtonWithString(kPublish, [weak] {
        if (auto s = weak.lock()) s->clickSendMessage();
    }, ui::Color::rgb(225, 70, 89));
    // Comes last because it uploads what photoView shows, which was set above.
    uploadImage();
}

// Created on first use and then kept, so later calls return the same picker with its settings.
const std::shared_ptr<kit::ImagePicker>& TweetPhotoController::imagecoller() {
    if (!imagecoller_) {
        imagecoller_ = kit::ImagePicker::create();
        imagecoller_->setSourceType(kit::ImagePickerSource::PhotoLibrary);
        imagecoller_->setAllowsEditing(true);
        imagecoller_->setDelegate(weakSelf());
    }
    return imagecoller_;
}

// --- Upload and post -------------------------------------------------------------------------

void TweetPhotoController::uploadImage() {
    isImageUp = isImageUpFail = false;
    dto.reset();
    // Counted up before the check for a picture, so even a call without one makes earlier replies
    // void. If upload 1 is under way when a second picture is picked, upload_ becomes 2, and the
    // reply carrying 1 is dropped without touching dto or the flags.
    const std::uint64_t upload = ++upload_;
    auto picture = photoView ? photoView->image() : nullptr;
    if (!picture) return;
    auto weak = weakSelf();
    API::uploadImageWithImage(
        *picture, {},
        [weak, upload](const APIRequestOperation& op) {
            auto s = weak.lock();
            if (!s || s->upload_ != upload) return;
            // A reply without the picture's address is no upload: posting it would lose the picture.
            auto reply = WrapperUploadDTO::objectFromJSON(op.responseString());
            if (!reply || !reply->data || reply->data->url.empty()) return s->uploadFailed();
            s->dto = reply;
            s->isImageUp = true;
        },
        [weak, upload](const APIRequestOperation&, int) {
            auto s = weak.lock();
            if (s && s->upload_ == upload) s->uploadFailed();
        });
}

// Hides the progress display because a publish may be waiting on this upload. The flag stays set
// until an upload starts anew, and until then clickSendMessage() refuses to post.
void TweetPhotoController::uploadFailed() {
    progressHud()->hide(true);
    alertFailed();
    isImageUpFail = true;
}

void TweetPhotoController::clickSendMessage() {
    // Gone back: the form never posts.
    if (!navigationController()) return;
    view()->endEditing(true);
    progressHud()->setLabelText(kUploading);
    progressHud()->show(true);
    // The picture can have been taken away since the upload, for example by getimage() with null;
    // a finished upload does not count then.
    const bool noPicture = !photoView || !photoView->image();
    if (isImageUpFail || noPicture) {
        progressHud()->hide(true);
        alertFailed();
        return;
    }
    // The flag and the reply are set together in the upload callback, so sendMessage() finds an
    // address that was checked there.
    if (isImageUp && dto) return sendMessage();
    auto weak = weakSelf();
    // The upload is still running, so the method calls itself again later. The repetition ends
    // with success, with a failed upload, or when the form has left its navigation controller.
    base::dispatch::after(kRetestDelay, [weak] {
        if (auto s = weak.lock()) s->clickSendMessage();
    });
}

void TweetPhotoController::sendMessage() {
    auto user = CurrentUser::get();
    const std::string url = dto && dto->data ? dto->data->url : "";
    auto weak = weakSelf();
    // Shared by both outcomes of the request. On failure the form and dto stay as they are, so
    // another tap on publish posts again without a second upload.
    auto finish = [weak](bool posted) {
        auto s = weak.lock();
        if (!s) return;
        s->progressHud()->setLabelText(posted ? kPosted : kUploadFailed);
        s->progressHud()->hide(true, kCloseDelay);
        if (!posted) return;
        if (auto d = s->delegete.lock()) d->shuaxinshuju();
        // Waits as long as the progress display does, so the message can be read before the form
        // closes.
        base::dispatch::after(kCloseDelay, [weak] {
            auto form = weak.lock();
            if (!form) return;
            // Another screen may have come on top, or the form may be gone, during the delay;
            // popping without this check would close the wrong screen.
            if (auto* nav = form->navigationController(); nav && nav->topViewController() == form.get())
                nav->popViewController(true);
        });
    };
    API::postPath(
        kPostPath,
        {{"tweetsType", "0"},
         {"tweetsContent", phototext ? phototext->text() : ""},
         {"createUserId", std::to_string(user ? user->usersId : 0)},
         {"tweetsImgUrl", url},
         {"mediaUrl", ""},
         {"tweetsPitchId", ""}},
        [finish](const APIRequestOperation& op) {
            // Only an accepted post closes the form; a refusal keeps text and picture.
            auto reply = DataWrapper::objectFromJSON(op.responseString());
            // A reply that cannot be read counts as a failure. Status 0 and above is accepted, -1
            // is not.
            finish(reply && reply->status >= 0);
        },
        [finish](const APIRequestOperation&, int) { finish(false); });
}

// Takes the picture from the view and not from the upload, so sharing works before the upload has
// finished or after it has failed.
void TweetPhotoController::sharweixin() {
    auto& share = kit::Services::share();
    share.setWeChatMessageType(kit::ShareMessageType::Image);
    kit::ShareContent content;
    content.text = kShareFormat + (phototext ? phototext->text() : std::string());
    if (photoView && photoView->image()) content.image = photoView->image()->pngData();
    share.presentShareSheet(AppConfig::serviceAppKey(), content, {kit::SharePlatform::WeChatSession}, {});
}

// --- Picture ---------------------------------------------------------------------------------

void TweetPhotoController::ImviewTouch() {
    auto shown = photoView ? photoView->image() : nullptr;
    if (!shown) {
        imagecoller()->present(*this, true);
        return;
    }
    auto* nav = navigationController();
    if (!nav) return;
    auto big = ui::make<TweetBigPhotoController>();
    big->image = shown;
    big->delegate = weakSelf();
    nav->pushViewController(big, true);
}

// Replaces the picture without uploading it, unlike the picker's path. With null the view becomes
// empty, so publishing is refused and the next tap opens the picker. Raising upload_ keeps the
// reply for the old picture from being taken for the new state.
void TweetPhotoController::getimage(std::shared_ptr<ui::Image> picture) {
    if (photoView) photoView->setImage(std::move(picture));
    dto.reset();
    isImageUp = false;
    ++upload_;
}

void TweetPhotoController::imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> picked,
                                                       const kit::PickedMedia&) {
    picker.dismiss(true);
    // Without a picked image the earlier picture and its upload stay valid.
    if (!picked || !photoView) return;
    // Has to come before uploadImage(), which reads the picture from the view.
    photoView->setImage(picked);
    uploadImage();
}

void TweetPhotoController::imagePickerDidCancel(kit::ImagePicker& picker) { picker.dismiss(true); }

void TweetPhotoController::touchesEnded(const ui::Touches&, const ui::Event&) {
    if (phototext && !phototext->isExclusiveTouch()) phototext->endEditing(true);
}

// Runs on each change, so the hint comes back when the text is deleted completely.
void TweetPhotoController::didChange(ui::TextView& text) {
    if (whatSay) whatSay->setHidden(!text.text().empty());
}
