/*
 * Builds a screen of two text lines, a two-column picker and a button from the layout given to the
 * constructor, and answers the picker's questions about its rows. Loading the view first makes
 * sure there is a record, then creates the controls. A press on the button goes through
 * nextButtonClick to the subclass's next, for which chosenText translates the selected rows back
 * into texts. The selection itself lives in the picker; the layout holds only the fixed texts and
 * the starting rows.
 */
#include "kivora/account/RegisterPickerStepViewController.h"

#include "kivora/account/RegisterStepForm.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelUser.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {
constexpr double kHeadingFontSize = 32;
constexpr double kLineFontSize = 15;
}  // namespace

RegisterPickerStepViewController::RegisterPickerStepViewController(Layout layout) : layout_(std::move(layout)) {}

// Both ends are included and there are no leading zeros: 1 to 12 gives twelve texts, "1" to "12".
// If from is greater than to, the list is empty.
std::vector<std::string> RegisterPickerStepViewController::numberTexts(int from, int to) {
    std::vector<std::string> texts;
    for (int n = from; n <= to; ++n) texts.push_back(std::to_string(n));
    return texts;
}

void RegisterPickerStepViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // A screen opened without a record gets a new one, so next can write to mUser without testing
    // for null.
    if (!mUser) mUser = std::make_shared<ModelUser>();
    setNavigationBarWithTitle("");
    dIYbackBarButtonItem();
    view()->setBackgroundColor(kBackground);
    createUI();
}

void RegisterPickerStepViewController::createUI() {
    const double w = widget::screenWidth();
    const double h = ui::Screen::main().bounds().height();
    view()->addSubview(setLabelWithFrame({0, 22, w, 35}, widget::helveticaNeue(kHeadingFontSize), layout_.heading,
                                         ui::Color::white(), ui::TextAlignment::Center));
    view()->addSubview(
        setLabelWithFrame({0, 70, w, 18}, kLineFontSize, layout_.line, kLineColor, ui::TextAlignment::Center));

    // Scales with the width from a 320-point design: at 375 points the button is 375/320, about
    // 1.17 times, as high as kButtonHeight.
    const double buttonHeight = w * RegisterStepForm::kButtonHeight / 320;
    nextButton_ = ui::make<ui::Button>(
        ui::ButtonType::Custom, ui::Rect{RegisterStepForm::kInset, h - 64 - RegisterStepForm::kInset - buttonHeight,
                                         w - 2 * RegisterStepForm::kInset, buttonHeight});
    nextButton_->layer().setCornerRadius(RegisterStepForm::kCornerRadius);
    nextButton_->setBackgroundColor(kAccentColor);
    nextButton_->setTitle(std::string(kNext), ui::ControlState::Normal);
    nextButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    nextButton_->titleLabel()->setFont(widget::helveticaNeue(w * RegisterStepForm::kFontScale));
    // The screen owns the button and the picker, so strong pointers back to it would form a cycle
    // and keep it alive. shared_from_this also requires that a shared_ptr already owns the screen
    // when its view loads.
    auto weak = std::weak_ptr<RegisterPickerStepViewController>(
        std::static_pointer_cast<RegisterPickerStepViewController>(shared_from_this()));
    nextButton_->addTarget(weak, &RegisterPickerStepViewController::nextButtonClick, ui::ControlEvents::TouchUpInside);
    view()->addSubview(nextButton_);

    // On a 320 by 568 screen this comes to 220 points wide and about 327 high.
    pickerView_ = ui::make<ui::PickerView>(ui::Rect{50, 90, w - 100, h - 64 - 100 - h / 12 - 30});
    pickerView_->setShowsSelectionIndicator(true);
    pickerView_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(weak));
    pickerView_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(weak));
    view()->addSubview(pickerView_);
    // Comes after the data source is set, because the picker learns from it which rows exist.
    for (int c = 0; c < 2; ++c) pickerView_->selectRow(layout_.columns[c].defaultRow, c, false);
}

std::string RegisterPickerStepViewController::chosenText(int column) const {
    // A column other than 0 or 1 throws here, whereas a missing picker or a row outside the list
    // gives an empty text.
    const auto& texts = layout_.columns.at(column).texts;
    const int row = pickerView_ ? pickerView_->selectedRowInComponent(column) : -1;
    return row >= 0 && row < static_cast<int>(texts.size()) ? texts[row] : std::string();
}

void RegisterPickerStepViewController::nextButtonClick() {
    // Before the view has loaded there is no picker and so no choice to hand on.
    if (pickerView_) next();
}

int RegisterPickerStepViewController::numberOfRowsInComponent(ui::PickerView&, int component) {
    return component >= 0 && component < 2 ? static_cast<int>(layout_.columns[component].texts.size()) : 0;
}

std::optional<double> RegisterPickerStepViewController::widthForComponent(ui::PickerView& picker, int) {
    // Has to agree with the label width in viewForRow; change both together.
    return picker.bounds().width() / 2;
}

std::shared_ptr<ui::View> RegisterPickerStepViewController::viewForRow(ui::PickerView& picker, int row, int component,
                                                                       std::shared_ptr<ui::View> reusing) {
    // The cast gives null when no view is offered or it is not a label, and a new one is made. A
    // reused label keeps its font and colours and gets only a new text, so both columns must share
    // one style.
    auto label = std::dynamic_pointer_cast<ui::Label>(reusing);
    if (!label) {
        label = ui::make<ui::Label>(ui::Rect{0, 0, picker.bounds().width() / 2, kRowHeight});
        label->setTextColor(ui::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clear());
        label->setFont(widget::helveticaNeue(layout_.rowFontSize));
    }
    const auto& column = layout_.columns.at(component);
    // The unit is added for display only: a row may show 1985年 while chosenText returns 1985.
    label->setText(row >= 0 && row < static_cast<int>(column.texts.size()) ? column.texts[row] + column.unit : "");
    return label;
}
