/*
 * Builds the panel in code, checks and sends what was typed, and turns the reply's status into a
 * toast, an alert or nothing. create stores the host's steps and then lays out the controls, whose
 * taps and text changes come back to the form through weak references. certainClick runs the
 * upload and, on status 0, raises an alert; the alert's button ends in clickedButtonAtIndex, which
 * removes the panel and calls the host. cancelClick is the other way out and skips the uploaded
 * step.
 */
#include "kivora/pitch/PitchUploadForm.h"

#include <nlohmann/json.hpp>

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/Transition.h"

namespace {

constexpr ui::Color kRule = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kCaption = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kBorder = ui::Color::rgb(88, 88, 88);

// Screen points per design point: 1 on a 375-point screen, 1.104 on a 414-point one.
double scale() { return widget::screenWidth() / 375; }

// A status the reply states as a whole number; nothing for an unreadable reply.
std::optional<std::int64_t> statusOf(const std::optional<std::string>& reply) {
    if (!reply) return std::nullopt;
    // With exceptions off, broken text parses to a discarded value, which is not an object, so it
    // ends as nothing, like a missing reply.
    const auto json = nlohmann::json::parse(*reply, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto it = json.find("status");
    // A status sent as text, such as "0", or as 0.0 is refused here, before DataWrapper reads the
    // reply, and so counts as a failed upload.
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    auto wrapper = DataWrapper::objectFromJSON(*reply);
    if (!wrapper) return std::nullopt;
    return wrapper->status;
}

std::shared_ptr<ui::Label> caption(ui::View& into, const ui::Rect& frame, const char* text) {
    auto label = ui::make<ui::Label>(frame);
    label->setText(text);
    label->setFont(widget::helveticaNeue(15));
    label->setTextColor(kCaption);
    into.addSubview(label);
    return label;
}

void rule(ui::View& into, const ui::Rect& frame, double opacity) {
    auto line = ui::make<ui::View>(frame);
    line->setBackgroundColor(kRule);
    line->layer().setOpacity(opacity);
    into.addSubview(line);
}

std::shared_ptr<ui::TextField> field(ui::View& into, const ui::Rect& frame, const char* placeholder, int tag) {
    auto f = ui::make<ui::TextField>(frame);
    ui::TextAttributes look;
    look.color = kRule;
    look.font = widget::helveticaNeue(15);
    // The placeholder carries its own color, so the hint is gray while typed text is white.
    f->setAttributedPlaceholder(ui::AttributedString(placeholder, look));
    f->setTextColor(ui::Color::white());
    f->setFont(widget::helveticaNeue(15));
    f->setBackgroundColor(ui::Color::clear());
    f->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    f->setTag(tag);
    into.addSubview(f);
    return f;
}

// The placeholder is a label laid inside the text view. It goes back through placeholderLabel, so
// the form can show or hide it as the text changes.
std::shared_ptr<ui::TextView> textArea(ui::View& into, const ui::Rect& frame, int tag, const char* placeholder,
                                       int placeholderTag, std::shared_ptr<ui::Label>& placeholderLabel) {
    const double s = scale();
    auto v = ui::make<ui::TextView>(frame);
    v->setBackgroundColor(ui::Color::clear());
    v->setTextColor(ui::Color::white());
    v->setFont(widget::helveticaNeue(15));
    v->setTag(tag);
    placeholderLabel = ui::make<ui::Label>(ui::Rect{3, 0, 100 * s, 30 * s});
    placeholderLabel->setText(placeholder);
    placeholderLabel->setNumberOfLines(0);
    placeholderLabel->setFont(widget::helveticaNeue(15));
    placeholderLabel->setTextColor(kRule);
    placeholderLabel->setTag(placeholderTag);
    v->addSubview(placeholderLabel);
    into.addSubview(v);
    return v;
}

std::shared_ptr<ui::Button> panelButton(ui::View& into, const ui::Rect& frame, const char* title, ui::Color titleColor,
                                        ui::Color background) {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    b->setTitle(title, ui::ControlState::Normal);
    b->setTitleColor(titleColor, ui::ControlState::Normal);
    if (auto* label = b->titleLabel()) label->setFont(widget::helveticaNeue(18));
    b->setBackgroundColor(background);
    b->layer().setCornerRadius(2.5);
    b->layer().setBorderWidth(1);
    b->layer().setBorderColor(kBorder);
    into.addSubview(b);
    return b;
}

}  // namespace

std::shared_ptr<PitchUploadForm> PitchUploadForm::create(double y, Host host) {
    const double s = scale();
    auto form = ui::make<PitchUploadForm>(ui::Rect{15 * s, y, widget::screenWidth() - 30 * s, 420 * s});
    form->host_ = std::move(host);
    // build takes shared_from_this, which works once a shared pointer owns the form, so it runs
    // here and not in the constructor.
    form->build();
    return form;
}

PitchUploadForm::PitchUploadForm(const ui::Rect& frame) : ui::View(frame) {}

void PitchUploadForm::build() {
    const double s = scale();
    const double F = bounds().width();
    setBackgroundColor(widget::colors::kPanel);

    auto title = ui::make<ui::Label>(ui::Rect{0, 0, F, 50 * s});
    title->setText(kTitle);
    title->setTextColor(ui::Color::white());
    title->setFont(widget::helveticaNeue(18));
    title->setTextAlignment(ui::TextAlignment::Center);
    addSubview(title);
    rule(*this, {0, 50 * s, F, 1}, 0.5);

    const char* captions[] = {"场地名", "电话", "地址", "价格"};
    // Rows are 50 design points high: captions start at 50, 100, 150 and 200 and fill the row,
    // while a 30-point field starts 10 lower, at 60, 110 and 160, to sit in its middle.
    for (int i = 0; i < 4; ++i) caption(*this, {15 * s, (50 + 50.0 * i) * s, 60 * s, 50 * s}, captions[i]);
    name_ = field(*this, {80 * s, 60 * s, F - 95, 30 * s}, "场地名称", 2000);
    phone_ = field(*this, {80 * s, 110 * s, F - 95, 30 * s}, "11位手机号", 2001);
    phone_->setKeyboardType(ui::KeyboardType::NumberPad);
    address_ = field(*this, {80 * s, 160 * s, F - 95, 30 * s}, "场地位置", 2002);
    for (int i = 0; i < 3; ++i) rule(*this, {15 * s, (100 + 50.0 * i) * s, F - 15 * s, 1}, 0.5);

    price_ = textArea(*this, {80 * s, 210 * s, F - 95, 65 * s}, 100, "场地价格", 888, pricePlaceholder_);
    rule(*this, {15 * s, 285 * s, F - 15 * s, 1}, 0.5);
    caption(*this, {15 * s, 285 * s, 60 * s, 50 * s}, "描述");
    describe_ = textArea(*this, {80 * s, 295 * s, F - 95, 65 * s}, 101, "场地描述", 999, describePlaceholder_);
    rule(*this, {0, 370 * s, F, 1}, 0.5);

    // Two equal buttons with three gaps of 8. At scale 1, F is 345 and B is 160.5: the first spans
    // 8 to 168.5, the second 176.5 to 337, which leaves 8 at the right.
    const double B = (F - 24 * s) / 2;
    cancel_ = panelButton(*this, {8 * s, 378 * s, B, 34 * s}, kCancel, widget::colors::kWarning, ui::Color::clear());
    confirm_ = panelButton(*this, {B + 16 * s, 378 * s, B, 34 * s}, kConfirm, widget::colors::kBackground,
                           ui::Color::rgb(97, 197, 225));
    // The form owns these controls, so a strong pointer back to it would make a cycle and keep the
    // panel alive after its removal.
    std::weak_ptr<PitchUploadForm> weak = std::static_pointer_cast<PitchUploadForm>(shared_from_this());
    cancel_->addTarget(weak, &PitchUploadForm::cancelClick, ui::ControlEvents::TouchUpInside);
    confirm_->addTarget(weak, &PitchUploadForm::certainClick, ui::ControlEvents::TouchUpInside);
    price_->setDelegate(weak);
    describe_->setDelegate(weak);
}

void PitchUploadForm::show() {
    ui::Transition enter(ui::TransitionType::Push, ui::TransitionSubtype::FromTop);
    enter.duration = kTransitionDuration;
    layer().addAnimation(enter, "enter");
}

KivoraRequestController& PitchUploadForm::requestVC() {
    if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
    return *requestVC_;
}

void PitchUploadForm::toast(const std::string& text) {
    // A panel without a superview shows the toast on itself.
    ui::View* host = superview() ? superview() : this;
    KivoraProgressHud::showProgressPaneWithString(text, *host);
}

void PitchUploadForm::certainClick() {
    // Whichever input has the focus gives it up before a toast, the blocking request or the alert
    // comes.
    for (ui::View* input : std::initializer_list<ui::View*>{name_.get(), phone_.get(), address_.get(), price_.get(),
                                                             describe_.get()})
        input->resignFirstResponder();
    // The name is checked before the address, so with both empty just the name's toast appears. A
    // text of spaces passes, since nothing is trimmed.
    if (name_->text().empty()) return toast(kNameMissing);
    if (address_->text().empty()) return toast(kAddressMissing);
    // Without a shared user the upload still goes out, with user id 0.
    ModelUser_ = ModelUser::shareUser();
    const auto reply = requestVC().loadField(name_->text(), address_->text(), ModelUser_ ? ModelUser_->usersId : 0,
                                             phone_->text(), price_->text(), describe_->text(), "", "");
    const auto status = statusOf(reply);
    if (!status || *status == -1) return toast(kFailed);
    if (*status != 0) return;
    // Kept apart from the field, so the host gets the name that was uploaded, whatever the field
    // holds when the alert is answered.
    uploadedName_ = name_->text();
    std::weak_ptr<PitchUploadForm> weak = std::static_pointer_cast<PitchUploadForm>(shared_from_this());
    ui::make<ui::AlertView>(kSuccessTitle, kSuccessMessage, weak, std::string(kSuccessButton))->show();
}

void PitchUploadForm::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 0) return;
    // The removal can drop the last owner of the form; keep holds it alive until the host's steps,
    // which live in host_, have run.
    auto keep = shared_from_this();
    removeFromSuperview();
    if (host_.uploaded) host_.uploaded(uploadedName_);
    if (host_.closed) host_.closed();
}

void PitchUploadForm::cancelClick() {
    auto keep = shared_from_this();
    // The panel leaves at once; the transition is what a person sees of it.
    ui::Transition leave(ui::TransitionType::Push, ui::TransitionSubtype::FromBottom);
    leave.duration = kTransitionDuration;
    layer().addAnimation(leave, "leave");
    removeFromSuperview();
    if (host_.closed) host_.closed();
}

void PitchUploadForm::didChange(ui::TextView&) {
    // A change in either text view sets both placeholders again, so the sender need not be told
    // apart.
    textChanged();
    textChanged1();
}

void PitchUploadForm::textChanged() { pricePlaceholder_->setAlpha(price_->text().empty() ? 1 : 0); }

void PitchUploadForm::textChanged1() { describePlaceholder_->setAlpha(describe_->text().empty() ? 1 : 0); }
