#include "kivora/match/KivoraLeaveReasonView.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr double kReasonRowHeight = 40;
constexpr ui::Color kQuiet = ui::Color::rgb(151, 151, 151);
constexpr ui::Color kLeftBehind = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kChosenBack = ui::Color::rgb(45, 45, 45);

void notice(const std::string& message) {
    ui::make<ui::AlertView>("提示", message, std::weak_ptr<ui::AlertViewDelegate>(), std::string("确认"))->show();
}

}  // namespace

const std::vector<std::string>& KivoraLeaveReasonView::reasonArray() {
    static const std::vector<std::string> reasons = {"有工作/课程/会议等", "受伤了，无法参赛", "家里有急事，不方便出去",
                                                     "老婆给的应酬次数已达上限", "突然有事，十分抱歉。。"};
    return reasons;
}

KivoraLeaveReasonView::KivoraLeaveReasonView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<KivoraLeaveReasonView> KivoraLeaveReasonView::initWithFrame(const ui::Rect& frame) {
    auto view = ui::make<KivoraLeaveReasonView>(frame);
    view->build();
    // A cancel key is a tap in the close area.
    std::weak_ptr<KivoraLeaveReasonView> weak = view;
    ui::PopUpCancels::set(*view, [weak] {
        if (auto v = weak.lock())
            if (auto p = v->leaveReasonProtocol()) p->leaveReasonCloseAreaClicked();
    });
    return view;
}

void KivoraLeaveReasonView::build() {
    const double W = frame().width();
    const double H = frame().height();
    const ui::Font font = widget::font("HelveticaNeue", 15);
    const auto self = std::static_pointer_cast<KivoraLeaveReasonView>(shared_from_this());
    setBackgroundColor(ui::Color::clear());
    auto closeTap = ui::make<ui::TapGestureRecognizer>();
    closeTap->addTarget(std::weak_ptr<KivoraLeaveReasonView>(self), &KivoraLeaveReasonView::backgroundTapped);
    addGestureRecognizer(closeTap);

    backView_ = ui::make<ui::View>(ui::Rect{20, H / 2 - 165, W - 40, 330});
    backView_->setBackgroundColor(widget::colors::kBackground);
    backView_->layer().setShadowColor(ui::Color::black());
    backView_->layer().setShadowRadius(20);
    backView_->layer().setShadowOpacity(1);
    addSubview(backView_);

    const auto& reasons = reasonArray();
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        auto row = ui::make<ui::Label>(ui::Rect{50, kReasonRowHeight * static_cast<double>(i), W - 90, kReasonRowHeight});
        row->setFont(font);
        row->setText(reasons[i]);
        row->setTextColor(kQuiet);
        row->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        const std::weak_ptr<KivoraLeaveReasonView> weak = self;
        tap->addTarget([weak, i](ui::GestureRecognizer&) {
            if (auto v = weak.lock()) v->reasonTapped(i);
        });
        row->addGestureRecognizer(tap);
        backView_->addSubview(row);
        backView_->layer().addSublayer(
            widget::ruleLayer({0, kReasonRowHeight * static_cast<double>(i + 1) - 0.5, W - 40, 0.5}, kChosenBack));
        rows_.push_back(row);
    }

    field_ = ui::make<ui::TextView>(ui::Rect{0, 200, W - 40, 80});
    field_->setBackgroundColor(kChosenBack);
    field_->setFont(font);
    field_->setTextColor(kQuiet);
    field_->setText(kPlaceholder);
    field_->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self));
    backView_->addSubview(field_);

    submit_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 280, W - 40, 50});
    submit_->setTitle(std::string("提交"), ui::ControlState::Normal);
    submit_->setTitleColor(ui::Color::rgb(20, 20, 20), ui::ControlState::Normal);
    submit_->setBackgroundColor(ui::Color::rgb(245, 166, 23));
    submit_->addTarget(std::weak_ptr<KivoraLeaveReasonView>(self), &KivoraLeaveReasonView::submitClicked,
                       ui::ControlEvents::TouchUpInside);
    backView_->addSubview(submit_);

    backView_->setTransform(ui::AffineTransform::scale(0.8, 0.8));
    backView_->setAlpha(0);
    ui::View::animate(0.15, [panel = backView_] {
        panel->setTransform(ui::AffineTransform::identity());
        panel->setAlpha(1);
    });
}

void KivoraLeaveReasonView::fadeOut() {
    const auto self = std::static_pointer_cast<KivoraLeaveReasonView>(shared_from_this());
    ui::View::animate(
        0.15,
        [self] {
            self->setTransform(ui::AffineTransform::scale(1.2, 1.2));
            self->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}

ui::Label* KivoraLeaveReasonView::reasonLabel(std::size_t index) const {
    return index < rows_.size() ? rows_[index].get() : nullptr;
}

void KivoraLeaveReasonView::backgroundTapped() {
    // Rows, the button and the field keep their taps from this one: whatever else is hit closes.
    if (auto p = protocol_.lock()) p->leaveReasonCloseAreaClicked();
}

void KivoraLeaveReasonView::unchoose() {
    if (checkMark_) checkMark_->removeFromSuperview();
    checkMark_.reset();
    if (auto* row = choosedLabel()) {
        row->setBackgroundColor(ui::Color::clear());
        row->setTextColor(kLeftBehind);
    }
    chosen_ = -1;
}

void KivoraLeaveReasonView::reasonTapped(std::size_t index) {
    if (index >= rows_.size()) return;
    field_->resignFirstResponder();
    field_->setTextColor(kQuiet);
    unchoose();
    const double y = kReasonRowHeight * static_cast<double>(index);
    checkMark_ = ui::make<ui::View>(ui::Rect{0, y, 50, kReasonRowHeight});
    checkMark_->setBackgroundColor(kChosenBack);
    auto check = ui::make<ui::ImageView>(ui::Rect{15, 10, 20, 20});
    check->setImage(ui::Image::named("icon_chosen"));
    checkMark_->addSubview(check);
    backView_->addSubview(checkMark_);
    chosen_ = static_cast<int>(index);
    rows_[index]->setBackgroundColor(kChosenBack);
    rows_[index]->setTextColor(ui::Color::white());
}

void KivoraLeaveReasonView::didBeginEditing(ui::TextView& textView) {
    unchoose();
    if (textView.text() == kPlaceholder) textView.setText("");
    textView.setTextColor(ui::Color::white());
}

bool KivoraLeaveReasonView::shouldChangeTextInRange(ui::TextView&, base::Utf16Range range, const std::string&) {
    const std::size_t p = range.location;
    if (p > kReasonLimit && p > previousTextRangeLocation_) {
        char message[96];
        std::snprintf(message, sizeof message, "理由太长了哦,限24字,目前%zu/100字", p);
        notice(message);
    }
    previousTextRangeLocation_ = p;
    // Longer reasons still go through; the notice only warns.
    return true;
}

void KivoraLeaveReasonView::submitClicked() {
    std::string reason;
    if (auto* row = choosedLabel())
        reason = row->text();
    else if (field_->text() != kPlaceholder)
        reason = field_->text();
    if (reason.empty()) {
        notice(kNothingChosen);
        return;
    }
    if (auto p = protocol_.lock()) p->resonChoosed(reason);
}
