/*
 * Edits a player's profile in place. The rows, fields and photo show the record in mUser, and
 * changes are written straight into that shared object, so a save simply sends it whole.
 * viewDidLoad builds the form, fills it and starts observing, in that order. A photo takes its own
 * path, from sheet to picker to background upload, and its flags decide in BaoCunTow whether a
 * save is sent, refused or tried again later. baocun collects the texts before handing over to
 * that step, and a successful save returns to the root of the stack.
 */
#include "kivora/account/MineViewController.h"

#include <chrono>
#include <cstdio>

#include "base/DateFormatter.h"
#include "base/Text.h"
#include "base/Timer.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/account/ProfileFormRow.h"
#include "kivora/account/reloadPhoneNumViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TabBarController.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextInput.h"

namespace {

constexpr ui::Color kFormColor = ui::Color::rgb(20, 20, 20);
constexpr ui::Rect kAvatarFrame{117.5, 15, 85, 85};
// Half the avatar's side of 85, which turns the square into a circle.
constexpr double kAvatarRadius = 42.5;
constexpr double kNameTop = 110;
constexpr double kRowsTop = 165;
// Rows are 45 high, so a step of 50 leaves 5 points between them.
constexpr double kRowStep = 50;
constexpr double kRowHeight = 45;
constexpr double kInset = 10;
constexpr int kRows = 6;  // gender, birth month, height, weight, area, position
// The two extra steps are the signature and phone rows: 165 + 8 * 50 + 10 = 575. The phone row
// starts at 515 and ends at 560, inside that height. A new row must be counted here or the form
// cannot scroll to its end.
constexpr double kFormHeight = kRowsTop + (kRows + 2) * kRowStep + kInset;

// The value is passed as a long, so `format` must contain exactly one conversion for a long.
// Results over 31 characters are cut.
std::string formatted(const char* format, std::int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<long>(value));
    return text;
}

}  // namespace

MineViewController::MineViewController() : MineViewController(RegisterAreaChoice()) {}

MineViewController::MineViewController(RegisterAreaChoice areas)
    : BaseViewController(plainInterfaceFile(kInterfaceFile)), areas_(std::move(areas)) {}

MineViewController::~MineViewController() = default;

// Needs the object to be owned by a shared_ptr already, so it cannot be used from the constructor.
// The callbacks here take its result as a weak pointer, so that timers, requests and controls do
// not keep the screen alive.
std::shared_ptr<MineViewController> MineViewController::self() {
    return std::static_pointer_cast<MineViewController>(shared_from_this());
}

// Dereferences both pointers unchecked; viewDidLoad fills in whichever is missing, so it may be
// called from there on. The reference leads into the object shared with whoever set mUser, not
// into a copy.
ModelUser& MineViewController::record() const { return *mUser->data; }

// Gives the row that belongs to a picker type, and null for None, so callers have to check the
// result.
ui::Control* MineViewController::row(PickerType type) const {
    switch (type) {
        case Sex: return sexRow_.get();
        case Area: return areaRow_.get();
        case Height: return heightRow_.get();
        case Weight: return weightRow_.get();
        case None: break;
    }
    return nullptr;
}

// --- Loading ---------------------------------------------------------------------------------

void MineViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // A record without its user still edits (and saves) an empty one rather than failing.
    if (!mUser) mUser = std::make_shared<WrapperAdvanceUser>();
    if (!mUser->data) mUser->data = std::make_shared<ModelUser>();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    view()->setBackgroundColor(kFormColor);
    std::weak_ptr<MineViewController> weak = self();
    setRightButtonWithString(kSave, [weak] {
        if (auto s = weak.lock()) s->baocun();
    });
    // The order matters: setUI writes into labels and fields that buildForm creates, and observe
    // compares senders with those same fields.
    buildForm();
    setUI();
    observe();
}

void MineViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Paired with the endPage below, so a page pushed over the editor ends this one and coming
    // back begins it again.
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void MineViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// Lays everything out in design coordinates and rescales it in one pass near the end. Views listed
// in autoLyout_ take part in that pass; the scroll view is not listed, as it already has the real
// bounds, and its content size is therefore multiplied by hand.
void MineViewController::buildForm() {
    const double scale = widget::screenWidth() / kDesignWidth;
    scrollView_ = ui::make<ui::ScrollView>(view()->bounds());
    // The view takes its height below the bar once on the stack.
    scrollView_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    scrollView_->setContentSize({view()->bounds().width(), kFormHeight * scale});
    view()->addSubview(scrollView_);
    bg_ = ui::make<ui::View>(ui::Rect{0, 0, kDesignWidth, kFormHeight});
    bg_->setBackgroundColor(kFormColor);
    scrollView_->addSubview(bg_);
    autoLyout_.push_back(bg_);

    std::weak_ptr<MineViewController> weak = self();
    iconImage_ = ui::make<ui::ImageView>(kAvatarFrame);
    iconImage_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &MineViewController::tuxiang);
    iconImage_->addGestureRecognizer(tap);
    bg_->addSubview(iconImage_);
    autoLyout_.push_back(iconImage_);

    useName_ = addField(kNamePlaceholder, kNameTop);
    double y = kRowsTop;
    sexRow_ = addRow("性别", y, sex_, &MineViewController::sexClick);
    // Each `y += kRowStep` moves the running position on and passes the new value, so the order of
    // these calls is the order on screen: gender at 165, birthday at 215, and so on to the
    // signature at 465.
    birthRow_ = addRow("生日", y += kRowStep, lbris_, &MineViewController::bris);
    heightRow_ = addRow("身高", y += kRowStep, height_, &MineViewController::heightClick);
    weightRow_ = addRow("体重", y += kRowStep, weight_, &MineViewController::weightClick);
    areaRow_ = addRow("地区", y += kRowStep, lDiZhi_, &MineViewController::dizhiClick);
    positionRow_ = addRow("场上位置", y += kRowStep, lweizhi_, &MineViewController::weizhiClick);
    sagin_ = addField(kSignaturePlaceholder, y += kRowStep);

    phoneView_ = ui::make<ui::View>(ui::Rect{kInset, y += kRowStep, kDesignWidth - 2 * kInset, kRowHeight});
    phoneView_->setBackgroundColor(widget::colors::kPanel);
    auto phoneTap = ui::make<ui::TapGestureRecognizer>();
    phoneTap->addTarget(weak, &MineViewController::changePhoneNum);
    phoneView_->addGestureRecognizer(phoneTap);
    bg_->addSubview(phoneView_);
    autoLyout_.push_back(phoneView_);
    // Made by addField for its look, then moved from the form into the tappable panel. It stays in
    // autoLyout_, so the unscaled frame set here is rescaled along with the panel.
    cellPhoneTextFeild_ = addField(kPhonePlaceholder, 0);
    cellPhoneTextFeild_->removeFromSuperview();
    cellPhoneTextFeild_->setFrame({0, 0, phoneView_->frame().width(), kRowHeight});
    // Shown only: the number changes through the phone-change page, which a tap opens.
    cellPhoneTextFeild_->setUserInteractionEnabled(false);
    phoneView_->addSubview(cellPhoneTextFeild_);

    // Has to come after the last view is added, since a view listed later would keep its design
    // size. The avatar's radius and the row contents below depend on the scaled sizes.
    autoLayoutWith(autoLyout_, scale);
    kr__makeRoundedWithRadius(*iconImage_, kAvatarRadius * scale);
    for (auto* r : {sexRow_.get(), birthRow_.get(), heightRow_.get(), weightRow_.get(), areaRow_.get(),
                    positionRow_.get()}) {
        // The two labels inside a row are not in autoLyout_, so they are placed from the row's
        // scaled bounds. In a row 300 wide the first spans 10 to 160 and the second 100 to 290.
        // The indexes rely on the order in which ProfileFormRow adds its subviews.
        const ui::Rect b = r->bounds();
        r->subviews()[0]->setFrame({kInset, 0, b.width() / 2, b.height()});
        r->subviews()[1]->setFrame({b.width() / 3, 0, b.width() * 2 / 3 - kInset, b.height()});
    }
}

std::shared_ptr<ui::TextField> MineViewController::addField(const char* placeholder, double y) {
    auto field = ui::make<ui::TextField>(ui::Rect{kInset, y, kDesignWidth - 2 * kInset, kRowHeight});
    field->setAttributedPlaceholder(ui::AttributedString(placeholder, {.color = ui::Color::lightGray()}));
    field->setTextColor(ui::Color::white());
    field->setBackgroundColor(widget::colors::kPanel);
    // An empty view as wide as the inset keeps the text off the panel's edge.
    field->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kInset, kRowHeight}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
    bg_->addSubview(field);
    autoLyout_.push_back(field);
    return field;
}

// `value` refers to one of the label members, such as sex_, and is set while the row is made;
// setUI and the edit steps write through that member later. `action` runs on a touch that ends
// inside the row.
std::shared_ptr<ui::Control> MineViewController::addRow(const char* caption, double y,
                                                        std::shared_ptr<ui::Label>& value,
                                                        void (MineViewController::*action)()) {
    auto r = ProfileFormRow::make(caption, y, kDesignWidth, value);
    r->addTarget(std::weak_ptr<MineViewController>(self()), action, ui::ControlEvents::TouchUpInside);
    bg_->addSubview(r);
    autoLyout_.push_back(r);
    return r;
}

// Shows the record and writes back the defaults it lacks, so a save sends what the form shows.
void MineViewController::setUI() {
    ModelUser& u = record();
    setImageWithURLString(*iconImage_, u.userImage, ui::Image::named(kPlaceholderImage));
    useName_->setText(u.userName);

    // Folds every nonzero gender into 1, so a stored 2 becomes 1 and the index into kSexes is 0 or
    // 1.
    if (u.userGender != 0) u.userGender = 1;
    sex_->setText(kSexes[u.userGender]);

    showStoredArea();
    auto db = LocationUtil::shareInstance();
    lweizhi_->setText(db ? db->getPositionByid(u.position) : std::string());
    sagin_->setText(u.userSignature);

    // A missing birthday becomes the current time, in the record as well as on screen. Height and
    // weight below treat 0 as missing in the same way.
    if (!u.userBirthday) u.userBirthday = base::now();
    lbris_->setText(base::DateFormatter(kBirthFormat).format(*u.userBirthday));
    if (u.userHeight == 0) u.userHeight = kDefaultHeight;
    height_->setText(formatted(kHeightFormat, u.userHeight));
    if (u.userWeight == 0) u.userWeight = kDefaultWeight;
    weight_->setText(formatted(kWeightFormat, u.userWeight));
    if (!u.telphone.empty()) cellPhoneTextFeild_->setText(u.telphone);
}

// A stored area id is kept even when its name cannot be found; only the label then falls back to
// kNoArea. With no id, the current choice in areas_ is shown and written to the record, and with
// no choice either the id stays 0.
void MineViewController::showStoredArea() {
    ModelUser& u = record();
    if (u.userAreaId != 0) {
        auto db = LocationUtil::shareInstance();
        auto area = db ? db->locationWithLocationId(u.userAreaId) : nullptr;
        lDiZhi_->setText(area ? area->areaName(LocationUtil::sharedParentLookup()) : kNoArea);
        return;
    }
    if (auto first = areas_.chosen()) {
        lDiZhi_->setText(first->label);
        u.userAreaId = first->areaId;
    } else {
        lDiZhi_->setText(kNoArea);
    }
}

// --- Text ------------------------------------------------------------------------------------

void MineViewController::observe() {
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<MineViewController> weak = self();
    auto onChange = [weak](const base::Notification& n) {
        auto s = weak.lock();
        // The pointer form of any_cast gives null instead of throwing when the sender is of
        // another type. The observation is not tied to one sender, so the pointer comparison below
        // picks out this screen's two fields.
        auto* const* field = std::any_cast<ui::TextField*>(&n.object);
        if (!s || !field || !*field) return;
        if (*field == s->useName_.get() || *field == s->sagin_.get()) s->limitLength(**field);
    };
    // Both fields through one observation; the sender picks the limit.
    textChanged_ = center.addObserver(ui::kTextFieldTextDidChangeNotification, onChange);
    phoneChanged_ = center.addObserver(kivora::notification::kChangePhotoNum, [weak](const base::Notification& n) {
        if (auto s = weak.lock()) s->chaneNewPhotoNum(n.userInfo);
    });
}

// Returns nothing when the text is fine, otherwise the shortened text. Lengths are UTF-16 units
// and the longest allowed is limit - 1. With a limit of 5, "abcd" passes and "abcde" becomes
// "abcd", while "abc😀" (3 + 2 units) becomes "abc". The limit must be at least 1, since limit - 1
// would wrap round at 0.
std::optional<std::string> MineViewController::cutToLimit(const std::string& text, std::size_t limit) {
    if (base::utf16Length(text) < limit) return std::nullopt;
    // After the last whole character within limit − 1 units, so an emoji is never left half.
    std::size_t keep = 0;
    for (const auto& character : base::composedCharacterRanges(text)) {
        if (character.location + character.length > limit - 1) break;
        keep = character.location + character.length;
    }
    return base::utf16Substr(text, 0, keep);
}

void MineViewController::limitLength(ui::TextField& field) {
    // A Chinese input method composes in place: its pinyin counts only once committed.
    if (ui::TextInput::primaryLanguage() == kChineseInput && field.markedTextRange()) return;
    const bool isName = &field == useName_.get();
    const auto cut = cutToLimit(field.text(), isName ? kNameLimit : kSignatureLimit);
    if (!cut) return;
    // The shortened text is below the limit, so checking it again would find nothing to cut and
    // raise no second alert.
    field.setText(*cut);
    ui::make<CustomAlertView>(isName ? kNameTooLong : kSignatureTooLong, "", std::weak_ptr<ui::AlertViewDelegate>(),
                              std::string(kAlertButton))
        ->show();
}

// Reads the fields as they stand, so a save does not depend on didEndEditing having run for each
// of them.
void MineViewController::copyTexts() {
    record().userName = useName_->text();
    record().userSignature = sagin_->text();
}

void MineViewController::didBeginEditing(ui::TextField&) { closePanels(); }

// Other fields that share this delegate, such as the phone number, match neither test and leave
// the record alone.
void MineViewController::didEndEditing(ui::TextField& field) {
    if (&field == useName_.get()) record().userName = field.text();
    if (&field == sagin_.get()) record().userSignature = field.text();
}

bool MineViewController::shouldReturn(ui::TextField&) {
    useName_->endEditing(true);
    sagin_->endEditing(true);
    bg_->setTransform(ui::AffineTransform::identity());
    return true;
}

// --- Position and phone ----------------------------------------------------------------------

void MineViewController::weizhiClick() {
    // Off a navigation stack there is nowhere to push the chooser, so the tap does nothing. The
    // choice comes back through senderLocation.
    auto* nav = navigationController();
    if (!nav) return;
    auto chooser = std::make_shared<RegisterLocationViewController>();
    chooser->isUseForMine = true;
    chooser->delegate = std::weak_ptr<RegisterLocationViewControllerDelegate>(self());
    nav->pushViewController(chooser, true);
}

void MineViewController::senderLocation(std::int64_t index, const std::string& name) {
    lweizhi_->setText(name);
    // setUI looks this value up with getPositionByid, so `index` has to be a position's id and not
    // a place in some list.
    record().position = index;
}

void MineViewController::changePhoneNum() {
    auto* nav = navigationController();
    if (!nav) return;
    auto page = std::make_shared<reloadPhoneNumViewController>();
    // The page gets the same record, not a copy. The new number also arrives by notification,
    // which chaneNewPhotoNum handles.
    page->mUser = mUser;
    nav->pushViewController(page, true);
}

void MineViewController::chaneNewPhotoNum(const base::Dictionary& info) {
    const auto it = info.find(kivora::notification::kChangePhotoNumNewPhoto);
    // A notification without the number, or with something other than text there, changes neither
    // the field nor the record.
    if (it == info.end() || it->second.type() != base::Value::Type::Text) return;
    const std::string number = it->second.asString();
    cellPhoneTextFeild_->setText(number);
    record().telphone = number;
}

// --- Photo -----------------------------------------------------------------------------------

void MineViewController::tuxiang() {
    view()->endEditing(true);
    sheet_ = ui::make<ui::ActionSheet>(kSheetTitle, std::weak_ptr<ui::ActionSheetDelegate>(self()),
                                       std::string(kCancel), std::nullopt, std::vector<std::string>{kCamera, kAlbum});
    auto* tabs = tabBarController();
    if (tabs && tabs->view())
        sheet_->showFromTabBar(*tabs->view());
    else
        sheet_->showInView(*view());
}

void MineViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    // Buttons are told apart by title, so their order in the sheet does not matter. Cancel matches
    // neither title and ends at the camera check.
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (title == kAlbum) {
        if (kit::ImagePicker::isSourceTypeAvailable(kit::ImagePickerSource::PhotoLibrary))
            presentPicker(kit::ImagePickerSource::PhotoLibrary);
        return;
    }
    if (title != kCamera || !kit::ImagePicker::isSourceTypeAvailable(kit::ImagePickerSource::Camera)) return;
    const auto access = kit::ImagePicker::cameraAuthorization();
    // Just these two states stop here with an explanation; any other goes on to the picker.
    if (access == kit::Authorization::Restricted || access == kit::Authorization::Denied) {
        ui::make<CustomAlertView>(kCameraDeniedTitle, kCameraDenied, std::weak_ptr<ui::AlertViewDelegate>(),
                                  std::string(kCameraDeniedButton))
            ->show();
        return;
    }
    presentPicker(kit::ImagePickerSource::Camera);
}

void MineViewController::presentPicker(kit::ImagePickerSource source) {
    // One picker is created on first use and kept. The source is set on each call, because the
    // last one may have been the other.
    if (!imagePicker_) {
        imagePicker_ = kit::ImagePicker::create();
        imagePicker_->setAllowsEditing(true);
        imagePicker_->setDelegate(std::weak_ptr<kit::ImagePickerDelegate>(self()));
    }
    imagePicker_->setSourceType(source);
    imagePicker_->present(*this, true);
}

void MineViewController::imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                                     const kit::PickedMedia& info) {
    picker.dismiss(true);
    // Editing is switched on for the picker, so the user's edited picture is preferred and the
    // original is the fallback. With neither, the avatar and any earlier upload stay as they were.
    auto picked = info.editedImage ? info.editedImage : image;
    if (!picked) return;
    iconImage_->setImage(picked);
    upload(std::move(picked));
}

void MineViewController::imagePickerDidCancel(kit::ImagePicker& picker) { picker.dismiss(true); }

void MineViewController::upload(std::shared_ptr<ui::Image> image) {
    // A new photo starts over: the answer of an earlier upload no longer decides the save.
    const std::uint64_t number = ++uploads_;
    isShanChuanIcon_ = true;
    isImageUp_ = isImageUpFail_ = false;
    std::weak_ptr<MineViewController> weak = self();
    API::uploadImageWithImage(
        *image, {},
        [weak, number](const APIRequestOperation& op) {
            // A local copy whose address is valid just for the call below. The failure callback
            // passes null instead, and uploadAnswered tells the two apart by that.
            const std::string text = op.responseString();
            if (auto s = weak.lock()) s->uploadAnswered(number, &text);
        },
        [weak, number](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->uploadAnswered(number, nullptr);
        });
}

void MineViewController::uploadAnswered(std::uint64_t number, const std::string* text) {
    // Drops answers to replaced photos. If a second photo is picked while the first is on its way,
    // uploads_ is 2 and the first answer, numbered 1, must not set the path or the flags.
    if (number != uploads_) return;
    // A reply that yields no stored path counts as a failure, just like a request that did not get
    // through.
    const auto path = text ? WrapperUploadDTO::storedPath(*text) : std::nullopt;
    if (path) {
        record().userImage = *path;
        isImageUp_ = true;
        return;
    }
    isImageUpFail_ = true;
    progressHud()->setLabelText(kUploadFailed);
    progressHud()->hide(true, kUploadFailHide);
}

// --- Saving ----------------------------------------------------------------------------------

void MineViewController::baocun() {
    // Editing ends first so that composed text is committed before the fields are read and
    // checked.
    useName_->endEditing(true);
    sagin_->endEditing(true);
    copyTexts();
    closePanels();
    // Stops before the overlay appears and before anything is sent. The record already holds the
    // name at this point, but it goes no further until a save passes this check.
    if (stringContainsEmoji(useName_->text())) return KivoraProgressHud::showProgressPaneWithString(kEmojiName, *view());
    auto& hud = progressHud();
    hud->setLabelText(kUploading);
    view()->bringSubviewToFront(hud.get());
    hud->show(true);
    BaoCunTow();
}

// Runs from baocun and again from its own timer. Without a new photo it sends at once; with one it
// sends after a successful upload, gives up after a failed one, and otherwise schedules another
// look. Failure is tested first, or a failed upload would be waited for without end.
void MineViewController::BaoCunTow() {
    auto& hud = progressHud();
    // The failure flag is cleared by upload(), so saving again ends here until another photo is
    // picked.
    if (isShanChuanIcon_ && isImageUpFail_) {
        retry_.reset();
        hud->setLabelText(kUploadFailed);
        hud->hide(true, kOverlayHide);
        return;
    }
    if (isShanChuanIcon_ && !isImageUp_) {
        // One waiting save at a time; the timer holds the screen weakly, so leaving ends the wait.
        std::weak_ptr<MineViewController> weak = self();
        retry_ = base::Timer::scheduled(kRetryInterval, false, [weak](base::Timer&) {
            if (auto s = weak.lock()) s->BaoCunTow();
        });
        hud->hide(true, kOverlayHide);
        return;
    }
    retry_.reset();
    // A new controller for each save, so a failure message from an earlier attempt cannot be shown
    // for this one.
    requestController_ = std::make_shared<KivoraRequestController>();
    // Shown again because a pass that waited for the photo has hidden it. updateUserInfo returns
    // the answer itself, so this call does not come back until the request is over.
    hud->show(false);
    const std::string answer = requestController_->updateUserInfo(record());
    // "0" stands for success. Anything else keeps the user on the form with the edits intact,
    // showing the controller's message or, when that is empty, the raw answer.
    if (answer == "0") {
        hud->setLabelText(kSaved);
        hud->hide(true, kOverlayHide);
        return popToRootLater();
    }
    hud->setLabelText(requestController_->requestFailMsg().empty() ? answer : requestController_->requestFailMsg());
    hud->hide(true, kOverlayHide);
}

void MineViewController::popToRootLater() {
    std::weak_ptr<MineViewController> weak = self();
    // Fires once, after the delay. If the screen has been destroyed or has left its stack by then,
    // nothing is popped.
    pop_ = base::Timer::scheduled(kPopDelay, false, [weak](base::Timer&) {
        auto s = weak.lock();
        if (!s) return;
        if (auto* nav = s->navigationController()) nav->popToRootViewController(true);
    });
}
