/*
 * Builds the team form's views in code and runs its inputs up to the moment of submission. The
 * constructor registers buildFormViews as the interface's builder; the builder fills the form's
 * view pointers, and viewDidLoad then scales, wires and, in edit mode, prefills them. The pitch
 * and badge pages answer through delegate calls, which leave their results in the labels, the
 * image view, homeFiledId, locationId, isbutenclic and imageChoosed. The submission code reads
 * those members later, so they must agree with what the user sees. The mode flags and teamAllInfo
 * have to be set before the view loads, because viewDidLoad reads them.
 */
#include "kivora/team/NewTeamController.h"

#include <mutex>

#include "base/Text.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/pitch/MainPlaceController.h"
#include "kivora/team/KivoraChooseTeamLogoViewController.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

namespace {

// The form's rows on the 320-point design; viewDidLoad scales them to the screen.
constexpr ui::Rect kBadgeFrame{110, 20, 100, 100};
// Rows are stacked with 10-point gaps: the name row ends at 140 + 44 = 184 and the pitch row
// starts at 194, which ends at 238 with the signature row at 248. Changing one height means moving
// the rows below it.
constexpr ui::Rect kNameRow{0, 140, 320, 44};
constexpr ui::Rect kPitchRow{0, 194, 320, 44};
constexpr ui::Rect kSignatureRow{0, 248, 320, 110};
constexpr double kTextSize = 15;  // on the 320-point design

// Only a coloured strip. The controls are siblings laid over it, not its children, so they use the
// root's coordinates.
std::shared_ptr<ui::View> row(const ui::Rect& frame) {
    auto v = ui::make<ui::View>(frame);
    v->setBackgroundColor(widget::colors::kRow);
    return v;
}

// Makes a placeholder as a separate label, so the form has to hide and show it by hand as editing
// starts and ends. The font stays at the unscaled size because the design scaling enlarges plain
// labels itself.
std::shared_ptr<ui::Label> hint(const ui::Rect& frame, const char* text) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setTextColor(widget::colors::kCaption);
    label->setFont(widget::helveticaNeue(kTextSize));
    return label;
}


// Lays everything out in 320-point coordinates, although the root already has the real screen's
// size. The frames become right only when viewDidLoad scales the views listed in autoLyout.
ui::InterfaceFiles::Objects buildFormViews(ui::Responder* owner) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto root = ui::make<ui::View>(screen);
    // The design scaling enlarges only plain labels' type; the fields and the pitch button take
    // the scaled size here, so every line of the form reads at one size.
    const ui::Font text = widget::helveticaNeue(kTextSize * screen.width() / 320);

    auto badge = ui::make<ui::ImageView>(kBadgeFrame);
    badge->setBackgroundColor(widget::colors::kPanel);

    auto nameRow = row(kNameRow);
    auto name = ui::make<ui::TextField>(ui::Rect{15, kNameRow.origin.y, 255, kNameRow.size.height});
    name->setTextColor(ui::Color::white());
    name->setFont(text);
    auto namePlaceholder = hint(ui::Rect{15, kNameRow.origin.y + 12, 255, 20}, NewTeamController::kNamePlaceholder);
    auto clear = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{275, kNameRow.origin.y + 4, 36, 36});
    clear->setTitle(NewTeamController::kClearTitle, ui::ControlState::Normal);
    clear->setTitleColor(widget::colors::kCaption, ui::ControlState::Normal);
    // The disabled colour is the one first seen, since the button works only while the name is
    // being edited.
    clear->setTitleColor(widget::colors::kSecondary, ui::ControlState::Disabled);

    auto pitchRow = row(kPitchRow);
    auto pitch = ui::make<ui::Button>(ui::ButtonType::Custom, kPitchRow);
    pitch->setTitle(NewTeamController::kPitchPrompt, ui::ControlState::Normal);
    pitch->setTitleColor(widget::colors::kCaption, ui::ControlState::Normal);
    // Left alignment plus a 15-point inset starts the prompt at the same x as the name field and
    // the chosen pitch's label.
    pitch->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    pitch->setTitleEdgeInsets({0, 15, 0, 0});
    if (auto* title = pitch->titleLabel()) title->setFont(text);
    auto pitchName = ui::make<ui::Label>(ui::Rect{15, kPitchRow.origin.y, 290, kPitchRow.size.height});
    pitchName->setFont(widget::helveticaNeue(kTextSize));
    // The label covers most of the pitch button, so it must let touches through or the row could
    // not be tapped.
    pitchName->setUserInteractionEnabled(false);

    auto signatureRow = row(kSignatureRow);
    auto signature = ui::make<ui::TextView>(
        ui::Rect{10, kSignatureRow.origin.y + 5, 300, kSignatureRow.size.height - 10});
    // Clear, so that the row strip behind it shows as the background.
    signature->setBackgroundColor(ui::Color::clear());
    signature->setTextColor(ui::Color::white());
    signature->setFont(text);
    auto signaturePlaceholder =
        hint(ui::Rect{15, kSignatureRow.origin.y + 12, 290, 20}, NewTeamController::kSignaturePlaceholder);
    signaturePlaceholder->setUserInteractionEnabled(false);
    // Both placeholders lie on top of their input views; without this, a tap on the hint would not
    // start editing.
    namePlaceholder->setUserInteractionEnabled(false);

    // The order is also the stacking order: each strip comes before its control, and each control
    // before the label laid over it. The same list becomes autoLyout, so a view left out here is
    // neither shown nor scaled.
    const std::vector<std::shared_ptr<ui::View>> views{badge,    nameRow,   name,         namePlaceholder,
                                                       clear,    pitchRow,  pitch,        pitchName,
                                                       signatureRow, signature, signaturePlaceholder};
    for (const auto& v : views) root->addSubview(v);

    // With another kind of owner the views are still built, but nothing is connected.
    if (auto* form = dynamic_cast<NewTeamController*>(owner)) {
        form->newimage = badge;
        form->textview = name;
        form->placeholder = namePlaceholder;
        form->butten = clear;
        form->bigtext = signature;
        form->qianming = signaturePlaceholder;
        form->mainbutten = pitch;
        form->mainlable = pitchName;
        form->autoLyout = views;
        // The form holds these buttons, so their targets are weak to avoid an ownership cycle.
        // shared_from_this needs a shared_ptr that already owns the form, so this cannot run
        // during construction.
        auto weak = std::weak_ptr<NewTeamController>(
            std::static_pointer_cast<NewTeamController>(form->shared_from_this()));
        clear->addTarget(weak, &NewTeamController::Delete, ui::ControlEvents::TouchUpInside);
        pitch->addTarget(weak, &NewTeamController::PushToOther, ui::ControlEvents::TouchUpInside);
    }
    return ui::InterfaceFiles::Objects{root};
}

}  // namespace

// Static because the constructor calls it to get the base class's argument, before the form itself
// exists. call_once keeps registration to one attempt even across threads, and a builder already
// registered under the name is left in place.
std::string NewTeamController::interfaceFile() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (!ui::InterfaceFiles::has(kInterfaceFile)) ui::InterfaceFiles::registerFile(kInterfaceFile, buildFormViews);
    });
    return kInterfaceFile;
}

NewTeamController::NewTeamController() : BaseViewController(interfaceFile()) {}

// For callbacks that may outlive the form: they lock it and do nothing when it is gone. The form
// must already be owned by a shared_ptr.
std::weak_ptr<NewTeamController> NewTeamController::weakSelf() {
    return std::static_pointer_cast<NewTeamController>(shared_from_this());
}

void NewTeamController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<NewTeamController>(shared_from_this());
    auto weak = weakSelf();
    // Comes before the badge's corner radius is set, because that is taken from the scaled frame.
    // On a 375-point screen the factor is 375 / 320, so the 100-point badge becomes about 117 and
    // its radius about 58.6, which keeps it a circle.
    autoLayoutWith(autoLyout, ui::Screen::main().bounds().width() / 320);
    if (newimage) {
        newimage->setContentMode(ui::ContentMode::ScaleAspectFill);
        newimage->setClipsToBounds(true);
        newimage->layer().setCornerRadius(newimage->frame().height() / 2);
        newimage->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(weak, &NewTeamController::toCaramer);
        newimage->addGestureRecognizer(tap);
    }
    if (textview) textview->setDelegate(self);
    if (bigtext) bigtext->setDelegate(self);

    dIYbackBarButtonItem();
    setNavigationBarWithTitle(createsTeam() ? kTitle : kEditTitle);
    // A team being edited counts as having a badge, so the check in Push passes without a new
    // pick.
    imageChoosed = !createsTeam();
    // The form owns this item, so its action holds the form weakly.
    doneItem_ = std::make_shared<ui::BarButtonItem>(kDone, ui::BarButtonItemStyle::Done, [weak](ui::BarButtonItem&) {
        if (auto s = weak.lock()) s->Push();
    });
    doneItem_->setTintColor(kAccentColor);
    navigationItem().setRightBarButtonItem(doneItem_);
    // didBeginEditing turns the clear button on for the name field, and touchesBegan turns it off
    // again.
    if (butten) butten->setEnabled(false);
    if (!createsTeam()) xiugaiqiudui();
}

// Copies the existing team into the form. Without a team the form stays blank. The pitch's ids are
// not copied to homeFiledId or locationId; bianjixinxi takes them from the team unless another
// pitch was chosen here.
void NewTeamController::xiugaiqiudui() {
    auto team = teamAllInfo ? teamAllInfo->teamInfo : nullptr;
    if (!team) return;
    if (newimage) setImageWithURLString(*newimage, team->teamImage, kit::ImageCompletion{});
    if (textview) textview->setText(team->teamName);
    const std::string pitchName = team->pitchHomeFieldInstance ? team->pitchHomeFieldInstance->pitchName : "";
    if (mainlable) {
        mainlable->setText(pitchName);
        mainlable->setTextColor(ui::Color::white());
    }
    // The prompt would run under the team's pitch.
    if (mainbutten && !pitchName.empty()) mainbutten->setTitle("", ui::ControlState::Normal);
    if (bigtext) bigtext->setText(team->signature);
    if (placeholder) placeholder->setHidden(true);
    if (qianming) qianming->setHidden(true);
}

// --- Editing ---------------------------------------------------------------------------------

void NewTeamController::Delete() {
    if (textview) textview->setText("");
}

// Shared by no other input: the signature has its own overload, which has no clear button to
// enable.
void NewTeamController::didBeginEditing(ui::TextField&) {
    if (placeholder) placeholder->setHidden(true);
    if (butten) butten->setEnabled(true);
}

void NewTeamController::didBeginEditing(ui::TextView&) {
    if (qianming) qianming->setHidden(true);
}

// The limit counts UTF-16 units, not visible characters, so an emoji may use two or more of the
// 70.
void NewTeamController::didChange(ui::TextView& text) {
    const std::string& typed = text.text();
    if (base::utf16Length(typed) <= kSignatureLimit) return;
    KivoraProgressHud::showProgressPaneWithString(kSignatureTooLong, *view());
    // Cut after the last whole character within the limit, so an emoji is never left half.
    std::size_t keep = 0;
    // With 69 units typed and then a two-unit emoji, the total is 71: the last range ends at 69 +
    // 2 = 71, the loop stops, and keep stays at 69. If the very first character were longer than
    // the limit, keep would stay 0 and the text would be emptied.
    for (const auto& character : base::composedCharacterRanges(typed)) {
        if (character.location + character.length > kSignatureLimit) break;
        keep = character.location + character.length;
    }
    text.setText(base::utf16Substr(typed, 0, keep));
}

// A touch that reaches the form itself ends editing in both inputs. Each placeholder comes back
// only if its input is empty, otherwise it would be drawn over the text.
void NewTeamController::touchesBegan(const ui::Touches&, const ui::Event&) {
    if (textview) textview->endEditing(true);
    if (placeholder && textview) placeholder->setHidden(!textview->text().empty());
    if (butten) butten->setEnabled(false);
    if (bigtext) bigtext->endEditing(true);
    if (qianming && bigtext) qianming->setHidden(!bigtext->text().empty());
}

// --- Home pitch ------------------------------------------------------------------------------

void NewTeamController::PushToOther() {
    if (textview) textview->endEditing(true);
    auto* nav = navigationController();
    if (!nav) return;
    // The chooser gets this form as its delegate and reports through GetPitchName. The cast goes
    // by way of NewTeamController because the base pointer has no direct static conversion to the
    // delegate interface.
    auto chooser = std::make_shared<MainPlaceController>();
    chooser->controller = std::static_pointer_cast<pitchnameDelegate>(
        std::static_pointer_cast<NewTeamController>(shared_from_this()));
    // At most one origin flag is passed on, and isfromallteam wins. A form opened with isfromcreat
    // alone sets neither.
    if (isfromallteam)
        chooser->isfromallteam = true;
    else if (isfrombianjiqiudui)
        chooser->isfrombianjiqiudui = true;
    nav->pushViewController(chooser, true);
}

// Takes the pitch chooser's answer. A missing key reads as an empty string, which clears the
// earlier value instead of leaving a mix of two pitches.
void NewTeamController::GetPitchName(const PitchInfo& info) {
    auto value = [&info](const char* key) {
        const auto it = info.find(key);
        return it == info.end() ? std::string() : it->second;
    };
    homeFiledId = value(kHomeFieldId);
    locationId = value(kAreaId);
    // bianjixinxi compares this with kYes to decide between the ids stored here and the team's
    // own.
    isbutenclic = value(kClicked);
    if (mainlable) {
        mainlable->setText(value(kPitchName));
        mainlable->setFont(widget::helveticaNeue(17));
        mainlable->setTextColor(ui::Color::white());
    }
    // The prompt and the label share one row, so the prompt must go once a name is shown.
    if (mainbutten) mainbutten->setTitle("", ui::ControlState::Normal);
}

// --- Badge -----------------------------------------------------------------------------------

const std::shared_ptr<KivoraChooseTeamLogoViewController>& NewTeamController::chooseLogoVC() {
    // Made lazily, since the delegate pointer needs an owned form, and then reused each time the
    // badge is tapped.
    if (!chooseLogoVC_) {
        chooseLogoVC_ = ui::make<KivoraChooseTeamLogoViewController>();
        chooseLogoVC_->logoChooseViewDelegate = std::static_pointer_cast<KivoraLogoChooseViewDelegate>(
            std::static_pointer_cast<NewTeamController>(shared_from_this()));
    }
    return chooseLogoVC_;
}

const std::shared_ptr<kit::ImagePicker>& NewTeamController::pickcontroler() {
    if (!pickcontroler_) {
        pickcontroler_ = kit::ImagePicker::create();
        pickcontroler_->setSourceType(kit::ImagePickerSource::PhotoLibrary);
        pickcontroler_->setAllowsEditing(true);
        pickcontroler_->setDelegate(weakSelf());
    }
    return pickcontroler_;
}

void NewTeamController::toCaramer() {
    if (textview) textview->endEditing(true);
    const ui::Rect screen = ui::Screen::main().bounds();
    auto chooser = chooseLogoVC()->view();
    // Starts one screen height below its resting place: on a 568-point screen the centre moves
    // from 852 to 284.
    chooser->setCenter({screen.width() / 2, screen.height() * 1.5});
    // Over the bars: into the window's frontmost view, not the form's own.
    auto window = ui::Application::shared().keyWindow();
    ui::View* host = window.get();
    // Falls back to the form's own window when there is no key window; with neither there is
    // nowhere to show the chooser.
    if (!host && view()->window()) host = view()->window();
    if (!host) return;
    if (!host->subviews().empty()) host = host->subviews().back().get();
    host->addSubview(chooser);
    ui::View::animate(kSlideDuration, 0, ui::AnimationOptions::CurveEaseInOut,
                      [chooser, screen] { chooser->setCenter({screen.width() / 2, screen.height() / 2}); });
}

// Ends every visit to the built-in badges. A null badge means close and keep the current one. The
// chooser leaves the view tree only when the slide has finished, or the movement would not be
// seen.
void NewTeamController::slideChooserOut(std::shared_ptr<ui::Image> badge) {
    if (!chooseLogoVC_) return;
    const ui::Rect screen = ui::Screen::main().bounds();
    auto chooser = chooseLogoVC_->view();
    auto weak = weakSelf();
    ui::View::animate(
        kSlideDuration, 0, ui::AnimationOptions::CurveEaseOut,
        [weak, chooser, screen, badge] {
            chooser->setCenter({screen.width() / 2, screen.height() * 1.5});
            auto s = weak.lock();
            // imageChoosed is set only together with a real picture, because Push trusts it as
            // proof that a badge is in place.
            if (!s || !badge || !s->newimage) return;
            s->newimage->setImage(badge);
            s->imageChoosed = true;
        },
        [chooser](bool) { chooser->removeFromSuperview(); });
}

void NewTeamController::logoChoosedWithName(const std::string& name) {
    // A badge whose picture is missing changes nothing.
    slideChooserOut(ui::Image::named(name));
}

void NewTeamController::returnClicked() { slideChooserOut(nullptr); }

void NewTeamController::choosedPhotoBtnClicked() {
    // Removed at once, without the slide: the chooser sits over the form in the window, and the
    // album picker takes its place.
    if (chooseLogoVC_) chooseLogoVC_->view()->removeFromSuperview();
    pickcontroler()->present(*this, true);
}

void NewTeamController::imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                                    const kit::PickedMedia&) {
    // Dismissed before the checks, so the picker closes even when it hands back no image and the
    // old badge stays.
    picker.dismiss(true);
    if (!image || !newimage) return;
    newimage->setImage(std::move(image));
    imageChoosed = true;
}

void NewTeamController::imagePickerDidCancel(kit::ImagePicker& picker) { picker.dismiss(true); }
