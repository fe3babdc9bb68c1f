/*
 * Builds the prompt offered when no pitch is found: four labels, an upload button and a contact
 * number that a tap copies. The upload tap goes out through onUpload, so the host decides what
 * opens, while the copy tap is handled here with a toast over the prompt itself. The constructor
 * creates and styles the views without frames; layoutSubviews() places them from the current
 * bounds.
 */
#include "kivora/pitch/NoPitchPromptView.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Pasteboard.h"

#include <vector>

namespace {

constexpr ui::Color kLabelColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kBlue = ui::Color::rgb(108, 204, 230);
constexpr ui::Color kNumberColor = ui::Color::rgb(153, 153, 153);

std::shared_ptr<ui::Label> promptLabel(const char* text, ui::TextAlignment alignment) {
    auto label = ui::make<ui::Label>();
    label->setText(text);
    label->setFont(widget::helveticaNeue(15));
    label->setTextColor(kLabelColor);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

NoPitchPromptView::NoPitchPromptView(const ui::Rect& frame)
    : ui::View(frame),
      label1_(promptLabel(kNoPitch, ui::TextAlignment::Center)),
      label2_(promptLabel(kOr, ui::TextAlignment::Center)),
      label3_(promptLabel(kContact, ui::TextAlignment::Center)),
      label4_(promptLabel(kQQCaption, ui::TextAlignment::Right)),
      upload_(ui::make<ui::Button>(ui::ButtonType::Custom)),
      qq_(ui::make<ui::Button>(ui::ButtonType::Custom)) {
    setBackgroundColor(widget::colors::kBackground);
    upload_->setTitle(kUpload, ui::ControlState::Normal);
    upload_->setTitleColor(kBlue, ui::ControlState::Normal);
    if (auto* title = upload_->titleLabel()) title->setFont(widget::helveticaNeue(15));
    upload_->layer().setBorderWidth(0.5);
    upload_->layer().setBorderColor(kBlue);
    upload_->layer().setCornerRadius(2.5);
    // The view owns the button and the button owns this handler, so capturing a shared_ptr to the
    // view would make a cycle.
    upload_->addTarget([this](ui::Control&) { buttonClick(); }, ui::ControlEvents::TouchUpInside);

    ui::TextAttributes underlined;
    underlined.underline = true;
    underlined.color = kNumberColor;
    underlined.font = widget::helveticaNeue(15);
    qq_->setAttributedTitle(ui::AttributedString(NodataTableViewCell::supportQQ(), underlined), ui::ControlState::Normal);
    qq_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    qq_->addTarget([this](ui::Control&) { copyClick(); }, ui::ControlEvents::TouchUpInside);

    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{label1_, upload_, label2_, label3_, label4_, qq_})
        addSubview(v);
}

void NoPitchPromptView::buttonClick() {
    // Calling an empty std::function throws, so a tap does nothing until a host has set the
    // action.
    if (onUpload) onUpload();
}

// The toast is the copied text plus the suffix: "123" reads "123 已复制到剪切版".
void NoPitchPromptView::copyToPasteboard(const std::string& contact, ui::View& toastView) {
    ui::Pasteboard::general().setString(contact);
    KivoraProgressHud::showProgressPaneWithString(contact + kCopiedFormat, toastView);
}

void NoPitchPromptView::copyClick() { copyToPasteboard(NodataTableViewCell::supportQQ(), *this); }

void NoPitchPromptView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width();
    // Heights and vertical positions scale with the screen, widths with this view, and the 10- and
    // 20-point offsets not at all. With both 375 wide, s is 1 and the upload button runs from 115
    // to 260, which is centred.
    const double s = widget::screenWidth() / 375;
    label1_->setFrame({0, 42 * s, w, 20 * s});
    upload_->setFrame({w / 3 - 10, 80 * s, w / 3 + 20, 40 * s});
    label2_->setFrame({42 * s, 140 * s, w - 84 * s, 20 * s});
    label3_->setFrame({0, 180 * s, w, 20 * s});
    label4_->setFrame({0, 215 * s, w / 2 - 10, 20 * s});
    // Starts where the caption ends; the caption is right-aligned and the number left-aligned, so
    // the two read as one line.
    qq_->setFrame({w / 2 - 10, 215 * s, w / 3 - 15, 20 * s});
}
