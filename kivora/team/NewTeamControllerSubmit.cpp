// The team form's "完成": the checks, the badge upload, the create or update request and the
// outcome, with the floating message that shows most outcomes.
#include <nlohmann/json.hpp>

#include "base/UserDefaults.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/account/AccountReply.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUploadDTO.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/net/API.h"
#include "kivora/team/NewTeamController.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

// A missing view reads as empty text, so the checks and requests below need no null tests of their
// own.
std::string nameOf(const std::shared_ptr<ui::TextField>& field) { return field ? field->text() : std::string(); }
std::string textOf(const std::shared_ptr<ui::TextView>& view) { return view ? view->text() : std::string(); }

// The upload's answer when its status (if any) is an integer and its picture's path a text; the
// plain mapping would turn a number into a path.
std::shared_ptr<WrapperUploadDTO> uploadReply(const std::string& text) {
    // Parsing without exceptions: malformed text gives a discarded value, which is not an object
    // and so returns null on the next line.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return nullptr;
    // A missing status is accepted, but one such as "0" in quotes is refused.
    if (auto status = json.find("status"); status != json.end() && !status->is_number_integer()) return nullptr;
    const auto data = json.find("data");
    if (data == json.end() || !data->is_object()) return nullptr;
    if (auto url = data->find("url"); url == data->end() || !url->is_string()) return nullptr;
    // The mapping reads the raw text again, and only after the types it depends on have been
    // checked.
    return WrapperUploadDTO::objectFromJSON(text);
}

}  // namespace

// Runs the checks in form order, name before badge, and stops at the first that fails, so one
// message shows at a time. Only when all pass does the upload begin, and the team request follows
// from its reply.
void NewTeamController::Push() {
    if (textview) textview->endEditing(true);
    // Counted before the checks, so refused attempts are included.
    kit::Services::analytics().event(kSubmitEvent);
    const std::string name = nameOf(textview);
    if (name.empty()) return Donghua(kNameEmpty, false);
    if (stringContainsEmoji(name)) return KivoraProgressHud::showProgressPaneWithString(kNameEmoji, *view());
    if (!imageChoosed) return Donghua(kNoBadge, false);
    upLoadimage();
}

// Sends the picture first because the team request needs the path the server returns. The image
// view, not imageChoosed, decides here: in edit mode the flag is true even while no picture is
// loaded.
void NewTeamController::upLoadimage() {
    auto picture = newimage ? newimage->image() : nullptr;
    if (!picture) {
        // The team's badge has not arrived yet: the team keeps the badge it has.
        auto team = teamAllInfo ? teamAllInfo->teamInfo : nullptr;
        // Skips the upload and sends the stored path back, so the update does not replace the
        // badge. With no team the path is empty.
        if (!createsTeam()) return bianjixinxi(team ? team->teamImage : "");
        return Donghua(kNoBadge, false);
    }
    uploadHud_ = ui::make<KivoraProgressHud>();
    view()->addSubview(uploadHud_);
    uploadHud_->show(true);
    auto weak = weakSelf();
    // Shared by success and failure: takes the progress view down and returns the form, or null if
    // the form went away during the upload. Both callbacks must go through it, or the progress
    // view would stay up.
    auto finished = [weak]() -> std::shared_ptr<NewTeamController> {
        auto s = weak.lock();
        if (!s) return nullptr;
        if (s->uploadHud_) {
            s->uploadHud_->hide(false);
            s->uploadHud_->removeFromSuperview();
            s->uploadHud_.reset();
        }
        return s;
    };
    API::uploadImageWithImage(
        *picture, {},
        [finished](const APIRequestOperation& op) {
            auto s = finished();
            if (!s) return;
            // Null for a reply that uploadReply refuses, which the url line below allows for.
            s->dto = uploadReply(op.responseString());
            if (s->bigtext) s->bigtext->endEditing(true);
            // Records that an answer came, not that it was usable.
            s->upimage = true;
            // Every unusable reply becomes an empty path, so one test covers them all. With a
            // path, edit mode sends the update, while create mode tests the name again, since the
            // fields are read when the request is built and not when Push ran.
            const std::string url = s->dto && s->dto->data ? s->dto->data->url : "";
            if (url.empty())
                s->Donghua(kNoBadge, false);
            else if (!s->createsTeam())
                s->bianjixinxi(url);
            else if (nameOf(s->textview).empty())
                s->Donghua(kNameEmpty, false);
            else
                s->sendtext(url);
            // Editing was ended above, so the hint returns if the signature is empty.
            if (s->qianming) s->qianming->setHidden(!textOf(s->bigtext).empty());
        },
        [finished](const APIRequestOperation&, int) {
            if (auto s = finished()) s->Donghua(kServerBusy, false);
        });
}

// Creates the team with the current field values. Without a chosen pitch homeFieldId goes as "0"
// and areaId as an empty string; without a current user userId is 0.
void NewTeamController::sendtext(const std::string& imageUrl) {
    auto user = CurrentUser::get();
    auto weak = weakSelf();
    API::postPath(
        kCreatePath,
        {{"userId", std::to_string(user ? user->usersId : 0)},
         {"homeFieldId", homeFiledId.empty() ? "0" : homeFiledId},
         {"areaId", locationId},
         {"name", nameOf(textview)},
         {"imageUrl", imageUrl},
         {"signature", textOf(bigtext)}},
        [weak](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->teamReplied(op.responseString(), true);
        },
        [weak](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->Donghua(kCreateFailed, false);
        });
}

// Updates the team. The pitch and area ids switch together on one test, so they cannot come from
// different pitches. For a team at pitch 12 in area 3, "12" and "3" are sent until GetPitchName
// stores a new choice; a team without a pitch sends "0" for both.
void NewTeamController::bianjixinxi(const std::string& imageUrl) {
    auto team = teamAllInfo ? teamAllInfo->teamInfo : nullptr;
    auto pitch = team ? team->pitchHomeFieldInstance : nullptr;
    const bool chosen = isbutenclic == kYes;
    auto weak = weakSelf();
    API::postPath(
        kUpdatePath,
        {{"teamId", std::to_string(team ? team->teamId : 0)},
         {"homeFieldId", chosen ? homeFiledId : std::to_string(pitch ? pitch->pitchId : 0)},
         {"areaId", chosen ? locationId : std::to_string(pitch ? pitch->pitchAreaId : 0)},
         {"name", nameOf(textview)},
         {"imageUrl", imageUrl},
         {"signature", textOf(bigtext)}},
        [weak](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->teamReplied(op.responseString(), false);
        },
        [weak](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->Donghua(kUpdateFailed, false);
        });
}

void NewTeamController::teamReplied(const std::string& reply, bool creating) {
    // A reply without an integer status is no success: the team may not exist.
    auto envelope = AccountReply::fromJSON(reply);
    // Zero and above count as success. A failure shows the server's own message if it has one, and
    // the form stays open with its input for another try.
    if (!envelope || envelope->status < 0) {
        const std::string msg = envelope ? envelope->msg : "";
        KivoraProgressHud::showProgressPaneWithString(msg.empty() ? kServerBusy : msg, *view());
        return;
    }
    // An edit leaves the form through the floating message; a creation leaves it through the
    // alert's button.
    if (!creating) return Donghua(kUpdated, true);
    base::UserDefaults::standard().setString(kivora::defaults::kTeamChanged, "1");
    // Built once and kept, because clickedButtonAtIndex recognises it by address.
    if (!alerview_) alerview_ = ui::make<CustomAlertView>(kAlertTitle, kCreated, weakSelf(), std::string(kConfirm));
    alerview_->show();
    ModelUser::modelUserUpdate();
}

// The button index is ignored, and an alert other than the creation one does nothing.
void NewTeamController::clickedButtonAtIndex(ui::AlertView& alert, int) {
    if (&alert == alerview_.get()) popForm();
}

// Pops only while this form is the top page. Otherwise a late callback would close whatever page
// had been opened over it.
void NewTeamController::popForm() {
    if (auto* nav = navigationController(); nav && nav->topViewController() == this) nav->popViewController(true);
}

// --- The floating message --------------------------------------------------------------------

const std::shared_ptr<ui::View>& NewTeamController::biggestview() {
    if (!biggestview_) {
        biggestview_ = ui::make<ui::View>(ui::Screen::main().bounds());
        biggestview_->setBackgroundColor(ui::Color::clear());
    }
    return biggestview_;
}

const std::shared_ptr<ui::Label>& NewTeamController::biggestlbale() {
    if (!biggestlbale_) {
        const ui::Rect screen = ui::Screen::main().bounds();
        // Centred across and 30% down: on a 320 by 568 screen, x is (320 - 150) / 2 = 85 and y is
        // 170.4.
        biggestlbale_ = ui::make<ui::Label>(ui::Rect{(screen.width() - kMessageWidth) / 2, screen.height() * 0.3,
                                                     kMessageWidth, kMessageHeight});
        biggestlbale_->layer().setCornerRadius(10);
        biggestlbale_->setClipsToBounds(true);
        biggestlbale_->setBackgroundColor(kMessageColor);
        biggestlbale_->setTextAlignment(ui::TextAlignment::Center);
        // Attached once, when the label is made; later messages only change its text.
        biggestview()->addSubview(biggestlbale_);
    }
    return biggestlbale_;
}

void NewTeamController::Tishi(const std::string& text) {
    view()->addSubview(biggestview());
    biggestlbale()->setText(text);
}

// Shows one message and then clears it. The label and its cover are reused, so the state left by
// the last run has to be reset first.
void NewTeamController::Donghua(const std::string& text, bool issuccess) {
    Tishi(text);
    // Off until the fade completes, so a second submission cannot start under the message.
    if (doneItem_) doneItem_->setEnabled(false);
    auto label = biggestlbale();
    // The previous fade left the label at 0, and without this the next message would be invisible.
    label->setAlpha(1);
    auto weak = weakSelf();
    // Waits kMessageShown, then fades for kMessageFade: 1 + 1 = 2 seconds before the completion
    // runs.
    ui::View::animate(
        kMessageFade, kMessageShown, ui::AnimationOptions::CurveEaseInOut, [label] { label->setAlpha(0); },
        [weak, issuccess](bool) {
            auto s = weak.lock();
            if (!s) return;
            // Removing the cover gives the form its touches back; the label stays inside it for
            // the next message.
            s->biggestview()->removeFromSuperview();
            if (s->doneItem_) s->doneItem_->setEnabled(true);
            // teamReplied passes true after an update, so the form closes only once the user has
            // had time to read the message.
            if (issuccess && !s->isfromcreat) s->popForm();
        });
}
