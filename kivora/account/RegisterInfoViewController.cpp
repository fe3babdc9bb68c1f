/*
 * Builds the form in code and writes what the user enters into the ModelUser record, which the
 * next step receives by pointer. viewDidLoad creates the views first, then fills them from the
 * record and the area lists. Gender and area share one sliding panel slot and picker: shown_
 * decides what the picker callbacks answer, and wanted_ holds the panel asked for last while
 * another slides away. The next button checks name and avatar, uploads the picture, and pushes the
 * birthday step only once the server's path is stored. Tickets from picture_ and upload_ tell late
 * answers from current ones.
 */
#include "kivora/account/RegisterInfoViewController.h"

#include <chrono>

#include "base/DateFormatter.h"
#include "base/WallClock.h"
#include "kivora/account/ProfileFormRow.h"
#include "kivora/account/RegisterBirthdayViewController.h"
#include "kivora/account/RegisterStepForm.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelUploadDTO.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperUploadDTO.h"
#include "kivora/net/API.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr ui::Color kPlaceholderGrey = ui::Color::rgb(170, 170, 170);
// These frames are in the 320-wide design space; viewDidLoad passes the factor screen width / 320
// for them, about 1.17 on a 375-wide screen. The rows start at 170, 220 and 270.
constexpr ui::Rect kAvatarFrame{120, 20, 80, 80};
constexpr ui::Rect kNameFrame{10, 115, 300, 45};
constexpr double kRowsTop = 170;
constexpr double kRowStep = 50;
constexpr double kInset = 10;

}  // namespace

RegisterInfoViewController::RegisterInfoViewController() : RegisterInfoViewController(RegisterAreaChoice()) {}

RegisterInfoViewController::RegisterInfoViewController(RegisterAreaChoice areas)
    : BaseViewController(plainInterfaceFile(kInterfaceFile)), areas_(std::move(areas)) {}

// Needs the controller to be owned by a shared_ptr already, so it cannot be called from the
// constructor; the views and their targets are therefore set up from viewDidLoad on.
std::shared_ptr<RegisterInfoViewController> RegisterInfoViewController::self() {
    return std::static_pointer_cast<RegisterInfoViewController>(shared_from_this());
}

void RegisterInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (!mUser) mUser = std::make_shared<ModelUser>();
    buildNextButton();
    buildForm();
    autoLayoutWith(autoLyout_, widget::screenWidth() / kDesignWidth);
    // Runs after the scaling above because the halves are taken from the scaled bounds. It relies
    // on the caption and the value being a row's first two subviews. In a row 320 wide the value
    // runs from 160 to 310.
    for (auto* row : {sexRow_.get(), birthRow_.get(), areaRow_.get()}) {
        const ui::Rect b = row->bounds();
        row->subviews()[0]->setFrame({kInset, 0, b.width() / 2, b.height()});
        row->subviews()[1]->setFrame({b.width() / 2, 0, b.width() / 2 - kInset, b.height()});
    }
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    hud_ = std::make_shared<KivoraProgressHud>(*view());

    std::weak_ptr<RegisterInfoViewController> weak = self();
    mName_->setDelegate(weak);
    kr__makeRounded(*iconimage_);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The tap only ends editing; the touch must still reach the rows and buttons under it.
    tap->setCancelsTouchesInView(false);
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->view()->endEditing(true);
    });
    view()->addGestureRecognizer(tap);

    fillFromRecord();
    showArea();
    if (auto chosen = areas_.chosen()) mUser->userAreaId = chosen->areaId;
    // One reading of the clock serves both the label and the record, so they cannot fall into
    // different months.
    const base::Date now = base::now();
    lbris_->setText(base::DateFormatter(kBirthFormat).format(now));
    mUser->userBirthday = now;
}

// The frame is worked out from the real screen size, so the button stays out of autoLyout_; listed
// there, it would be scaled a second time.
void RegisterInfoViewController::buildNextButton() {
    const double w = widget::screenWidth();
    const double h = w * RegisterStepForm::kButtonHeight / kDesignWidth;
    const double top = ui::Screen::main().bounds().height() - 64 - RegisterStepForm::kInset - h;
    nextButton_ = ui::make<ui::Button>(ui::ButtonType::Custom,
                                       ui::Rect{RegisterStepForm::kInset, top, w - 2 * RegisterStepForm::kInset, h});
    nextButton_->layer().setCornerRadius(RegisterStepForm::kCornerRadius);
    nextButton_->setBackgroundColor(kAccentColor);
    nextButton_->setTitle(std::string(kNext), ui::ControlState::Normal);
    nextButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    nextButton_->titleLabel()->setFont(widget::helveticaNeue(w * RegisterStepForm::kFontScale));
    nextButton_->addTarget(std::weak_ptr<RegisterInfoViewController>(self()),
                           &RegisterInfoViewController::nextButtonClick, ui::ControlEvents::TouchUpInside);
    view()->addSubview(nextButton_);
}

void RegisterInfoViewController::buildForm() {
    iconimage_ = ui::make<ui::ImageView>(kAvatarFrame);
    iconimage_->setImage(ui::Image::named(kPlaceholderImage));
    iconimage_->setUserInteractionEnabled(true);
    std::weak_ptr<RegisterInfoViewController> weak = self();
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &RegisterInfoViewController::shangChuanTouXiang);
    iconimage_->addGestureRecognizer(tap);
    view()->addSubview(iconimage_);
    autoLyout_.push_back(iconimage_);

    mName_ = ui::make<ui::TextField>(kNameFrame);
    mName_->setAttributedPlaceholder(ui::AttributedString(kNamePlaceholder, {.color = kPlaceholderGrey}));
    mName_->setTextColor(ui::Color::white());
    mName_->setBackgroundColor(widget::colors::kPanel);
    // An empty view as wide as the inset, there to keep the text off the field's left edge.
    mName_->setLeftView(ui::make<ui::View>(ui::Rect{0, 0, kInset, kNameFrame.size.height}));
    mName_->setLeftViewMode(ui::TextFieldViewMode::Always);
    view()->addSubview(mName_);
    autoLyout_.push_back(mName_);

    sexRow_ = addRow(kSexCaption, kRowsTop, lsex_, &RegisterInfoViewController::lsexClick);
    birthRow_ = addRow(kBirthCaption, kRowsTop + kRowStep, lbris_, &RegisterInfoViewController::lbrisClick);
    areaRow_ = addRow(kAreaCaption, kRowsTop + 2 * kRowStep, ldizhi_, &RegisterInfoViewController::ldizhiClick);
}

// Hands the value label back through the reference so that later code can set its text. The y is
// in design units, and the row joins autoLyout_ to be scaled with the rest.
std::shared_ptr<ui::Control> RegisterInfoViewController::addRow(const char* caption, double y,
                                                                std::shared_ptr<ui::Label>& value,
                                                                void (RegisterInfoViewController::*action)()) {
    auto row = ProfileFormRow::make(caption, y, kDesignWidth, value);
    row->addTarget(std::weak_ptr<RegisterInfoViewController>(self()), action, ui::ControlEvents::TouchUpInside);
    view()->addSubview(row);
    autoLyout_.push_back(row);
    return row;
}

// A plain registration starts with gender code 1 and an empty name. A WeChat or QQ one takes name,
// gender and picture from the record the caller filled in.
void RegisterInfoViewController::fillFromRecord() {
    if (!isWechatRegister && !isQQRegister) {
        mUser->userGender = 1;
        lsex_->setText(kSexes[1]);
        return;
    }
    mName_->setText(mUser->userName);
    // kSexes has two entries, so any non-zero code is shown as entry 1; the code in the record is
    // left as it is.
    lsex_->setText(kSexes[mUser->userGender != 0 ? 1 : 0]);
    std::weak_ptr<RegisterInfoViewController> weak = self();
    const auto ticket = picture_.reload();
    setImageWithURLString(*iconimage_, mUser->qqOrWeChatTempImgurl, kPlaceholderImage,
                          [weak, ticket](std::shared_ptr<ui::Image> image, kit::ImageError error, kit::ImageCacheType) {
                              auto s = weak.lock();
                              if (!s || !s->picture_.isCurrent(ticket)) return;
                              // avatar_ stays null after a failed load, so nextButtonClick still
                              // asks for a picture even though the view may show the placeholder.
                              if (error || !image) return void(s->picture_.fail(ticket));
                              s->avatar_ = std::move(image);
                              s->picture_.succeed(ticket, 1);
                          });
}

// Label and userAreaId change together when both province and city are chosen. When a province
// without cities is picked later, the label already has text, so both keep their earlier values.
void RegisterInfoViewController::showArea() {
    if (areas_.isEmpty()) return ldizhi_->setText(kNoArea);
    if (auto chosen = areas_.chosen()) {
        ldizhi_->setText(chosen->label);
        mUser->userAreaId = chosen->areaId;
    } else if (ldizhi_->text().empty()) {
        // A first province without cities: its name alone, nothing stored.
        ldizhi_->setText(areas_.nameAt(0, 0));
    }
}

// --- Panels ---------------------------------------------------------------------------------

void RegisterInfoViewController::lsexClick() { showPanel(Panel::Sex); }

void RegisterInfoViewController::ldizhiClick() {
    if (areas_.isEmpty()) {
        view()->endEditing(true);
        return;
    }
    showPanel(Panel::Area);
}

// Opens no panel: the month shown here is the current one, and the user picks the real one on the
// next step.
void RegisterInfoViewController::lbrisClick() {
    view()->endEditing(true);
    btnClick();
}

// Clearing wanted_ comes first and counts even when no panel is shown: if gender is sliding away
// to make room for area, the pending callback then finds wanted_ changed and does not open the
// area panel.
void RegisterInfoViewController::btnClick() {
    wanted_ = Panel::None;
    if (shown_ != Panel::None) slideDown({});
}

// Closes any panel before the name field takes the input, the reverse of showPanel, which ends
// editing before a panel opens.
bool RegisterInfoViewController::shouldBeginEditing(ui::TextField&) {
    btnClick();
    return true;
}

bool RegisterInfoViewController::shouldReturn(ui::TextField&) {
    view()->endEditing(true);
    return true;
}

// Tapping the row of the open panel changes nothing. With gender open, a tap on area slides gender
// down and opens area when that ends. A second tap during the slide finds shown_ at None and opens
// area at once; the callback then sees shown_ set and does not build another panel.
void RegisterInfoViewController::showPanel(Panel which) {
    view()->endEditing(true);
    wanted_ = which;
    if (shown_ == which) return;
    if (shown_ == Panel::None) return slideUp(which);
    std::weak_ptr<RegisterInfoViewController> weak = self();
    slideDown([weak, which] {
        auto s = weak.lock();
        if (s && s->wanted_ == which && s->shown_ == Panel::None) s->slideUp(which);
    });
}

// The panel's top when open, in the view's coordinates; adding kPanelRise gives its top when
// hidden. With a screen 568 high and a bar 44 high, it rests at 568 - 64 - 235 = 269 and starts
// from 504.
double RegisterInfoViewController::panelRestingTop() const {
    return ui::Screen::main().bounds().height() - (navigationBarHeight() + 20) - kPanelRise;
}

void RegisterInfoViewController::slideUp(Panel which) {
    const double w = widget::screenWidth();
    panel_ = ui::make<ui::View>(ui::Rect{0, panelRestingTop() + kPanelRise, w, kPanelHeight});
    panel_->setBackgroundColor(ui::Color::clear());
    panelDone_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - kDoneFromRight, 0, kDoneSide, kDoneSide});
    panelDone_->setTitle(std::string(kDone), ui::ControlState::Normal);
    panelDone_->setTitleColor(kDoneColor, ui::ControlState::Normal);
    panelDone_->setTitleColor(kBackgroundColor, ui::ControlState::Highlighted);
    panelDone_->addTarget(std::weak_ptr<RegisterInfoViewController>(self()), &RegisterInfoViewController::btnClick,
                          ui::ControlEvents::TouchUpInside);
    panelPicker_ = ui::make<ui::PickerView>(ui::Rect{0, kPickerTop, w, kPickerHeight});
    // Set together with panelPicker_ before the data source is attached, because the picker
    // callbacks read both; the other way round, a query made on attaching would be answered for no
    // panel.
    shown_ = which;
    panelPicker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self()));
    panelPicker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self()));
    panel_->addSubview(panelPicker_);
    panel_->addSubview(panelDone_);
    view()->addSubview(panel_);
    // A cancel key closes the panel as its done button does.
    ui::PopUpCancels::set(*panel_, [weak = std::weak_ptr<RegisterInfoViewController>(self())] {
        if (auto s = weak.lock()) s->btnClick();
    });
    // A new picker is built for each opening, so its wheels are put on the choices already held,
    // without animation.
    if (which == Panel::Area)
        for (int c = 0; c < RegisterAreaChoice::kColumns; ++c) panelPicker_->selectRow(areas_.row(c), c, false);
    else
        panelPicker_->selectRow(mUser->userGender == 0 ? 0 : 1, 0, false);
    // The closures hold the panel itself and not the member, which slideDown may clear before this
    // slide has ended.
    auto panel = panel_;
    ui::View::animate(kSlideDuration, [panel, top = panelRestingTop()] {
        ui::Rect f = panel->frame();
        f.origin.y = top;
        panel->setFrame(f);
    });
}

void RegisterInfoViewController::slideDown(std::function<void()> then) {
    // The members are cleared before the slide starts, so from here on the panel counts as closed:
    // a new one can open meanwhile, and calls from the old picker no longer match panelPicker_.
    // The closures below keep the old view alive until it is removed.
    auto panel = std::exchange(panel_, nullptr);
    panelPicker_.reset();
    panelDone_.reset();
    shown_ = Panel::None;
    if (!panel) {
        if (then) then();
        return;
    }
    ui::View::animate(
        kSlideDuration,
        [panel, bottom = panelRestingTop() + kPanelRise] {
            ui::Rect f = panel->frame();
            f.origin.y = bottom;
            panel->setFrame(f);
        },
        [panel, then = std::move(then)](bool) {
            panel->removeFromSuperview();
            if (then) then();
        });
}

int RegisterInfoViewController::numberOfComponents(ui::PickerView& picker) {
    // A picker whose panel is closing is no longer the current one and gets no columns, so it
    // never reads lists meant for another panel.
    if (&picker != panelPicker_.get()) return 0;
    return shown_ == Panel::Area ? RegisterAreaChoice::kColumns : 1;
}

int RegisterInfoViewController::numberOfRowsInComponent(ui::PickerView& picker, int component) {
    if (&picker != panelPicker_.get()) return 0;
    if (shown_ == Panel::Sex) return static_cast<int>(std::size(kSexes));
    return static_cast<int>(areas_.list(component).size());
}

// Area columns get a third of the width each, gender the whole. The lower bound of 1 avoids
// dividing by zero for a picker that is not current, which reports 0 columns.
std::optional<double> RegisterInfoViewController::widthForComponent(ui::PickerView& picker, int) {
    return picker.bounds().width() / std::max(1, numberOfComponents(picker));
}

std::shared_ptr<ui::View> RegisterInfoViewController::viewForRow(ui::PickerView& picker, int row, int component,
                                                                 std::shared_ptr<ui::View> reusing) {
    auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
    if (!label) {
        label = ui::make<ui::Label>();
        label->setTextColor(ui::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clear());
    }
    std::string text;
    if (&picker == panelPicker_.get()) {
        if (shown_ == Panel::Sex)
            text = row >= 0 && row < static_cast<int>(std::size(kSexes)) ? kSexes[row] : "";
        else
            text = areas_.nameAt(component, row);
    }
    // Set on each call, even to an empty string, since a reused label still carries the text of
    // its former row.
    label->setText(text);
    return label;
}

void RegisterInfoViewController::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (&picker != panelPicker_.get()) return;
    if (shown_ == Panel::Sex) {
        if (row < 0 || row >= static_cast<int>(std::size(kSexes))) return;
        lsex_->setText(kSexes[row]);
        mUser->userGender = row;
        return;
    }
    // The choice must come before the reloads, which read the new lists. A new province reloads
    // columns 1 and 2, a new city column 2, and a district none; the wheels go to row 0 to match
    // the rows reset in areas_.
    areas_.choose(component, row);
    for (int c = component + 1; c < RegisterAreaChoice::kColumns; ++c) {
        picker.reloadComponent(c);
        picker.selectRow(0, c, false);
    }
    showArea();
}

// --- Avatar ---------------------------------------------------------------------------------

void RegisterInfoViewController::shangChuanTouXiang() {
    view()->endEditing(true);
    // Sheet and image picker are each created on first use and kept for later taps.
    if (!action_)
        action_ = ui::make<ui::ActionSheet>(kSheetTitle, std::weak_ptr<ui::ActionSheetDelegate>(self()),
                                            std::string(kCancel), std::string(kCamera),
                                            std::vector<std::string>{kAlbum});
    action_->showInView(*view());
}

void RegisterInfoViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    // Goes by the button's title, so the order of the sheet's buttons does not matter; the cancel
    // title matches neither and ends here.
    if (title != kCamera && title != kAlbum) return;
    if (!imagecoller_) {
        imagecoller_ = kit::ImagePicker::create();
        imagecoller_->setAllowsEditing(true);
        imagecoller_->setDelegate(std::weak_ptr<kit::ImagePickerDelegate>(self()));
    }
    imagecoller_->setSourceType(title == kCamera ? kit::ImagePickerSource::Camera
                                                 : kit::ImagePickerSource::PhotoLibrary);
    imagecoller_->present(*this, true);
}

void RegisterInfoViewController::imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image>,
                                                             const kit::PickedMedia& info) {
    picker.dismiss(true);
    // Editing is switched on for this picker and only the edited image is used; without one, the
    // present avatar and any load under way stay as they are.
    if (!info.editedImage) return;
    // The user's pick replaces a WeChat or QQ picture still on its way.
    picture_.supersede();
    cancelCurrentImageLoad(*iconimage_);
    iconimage_->setImage(info.editedImage);
    avatar_ = info.editedImage;
}

void RegisterInfoViewController::imagePickerDidCancel(kit::ImagePicker& picker) { picker.dismiss(true); }

// --- Next -----------------------------------------------------------------------------------

void RegisterInfoViewController::nextButtonClick() {
    // Taps during an upload are ignored, so one screen does not send the picture twice. The name
    // goes into the record before it is checked, so a refused name is stored there until the next
    // tap overwrites it.
    if (upload_.loading()) return;
    view()->endEditing(true);
    mUser->userName = mName_->text();
    if (mUser->userName.empty()) return RegisterStepForm::alert(kEmptyName);
    if (stringContainsEmoji(mUser->userName)) return KivoraProgressHud::showProgressPaneWithString(kEmojiName, *view());
    if (!avatar_) return KivoraProgressHud::showProgressPaneWithString(kNoAvatar, *view());
    upload();
}

// The ticket is taken before the request starts and travels with both callbacks, so the loader can
// tell which upload an answer belongs to.
void RegisterInfoViewController::upload() {
    const auto ticket = upload_.reload();
    view()->addSubview(hud_);
    hud_->show(true);
    // A late answer still belongs to the shared record, so the callbacks keep the screen.
    auto s = self();
    API::uploadImageWithImage(
        *avatar_, {}, [s, ticket](const APIRequestOperation& op) { s->uploadSucceeded(ticket, op.responseString()); },
        [s, ticket](const APIRequestOperation&, int) { s->uploadFailed(ticket); });
}

void RegisterInfoViewController::uploadSucceeded(const ListLoader::Ticket& ticket, const std::string& text) {
    // Without the stored picture's path the avatar is not on the server: going on would
    // register the account without the picture the user chose.
    const auto path = WrapperUploadDTO::storedPath(text);
    if (!path) return uploadFailed(ticket);
    // If the loader turns the ticket down, nothing below runs: the HUD and the record stay
    // untouched and no second step is pushed.
    if (!upload_.succeed(ticket, 1)) return;
    hud_->hide(false);
    hud_->removeFromSuperview();
    mUser->userImage = *path;
    registerUserInfo();
}

// Also reached from uploadSucceeded when the answer holds no stored path, so both kinds of failure
// show the same message and stay on this screen.
void RegisterInfoViewController::uploadFailed(const ListLoader::Ticket& ticket) {
    if (!upload_.fail(ticket)) return;
    hud_->hide(true);
    hud_->removeFromSuperview();
    KivoraProgressHud::showProgressPaneWithString(kUploadFailed, *view());
}

// Without a navigation controller there is nowhere to push, and the image path simply remains in
// the record. The new step shares the same ModelUser, not a copy, and gets it and both flags
// before it is pushed.
void RegisterInfoViewController::registerUserInfo() {
    auto* nav = navigationController();
    if (!nav) return;
    auto next = std::make_shared<RegisterBirthdayViewController>();
    next->mUser = mUser;
    next->isWechatRegister = isWechatRegister;
    next->isQQRegister = isQQRegister;
    nav->pushViewController(next, true);
}
