// The profile editor's two bottom panels: the list panel (gender, area, height, weight) and the
// birth-month panel. At most one is up; opening one first slides the other down.
#include <algorithm>
#include <cstdio>

#include "base/DateFormatter.h"
#include "kivora/account/MineViewController.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"

namespace {

std::string rowText(const char* format, std::int64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

constexpr int kSexRows = static_cast<int>(std::size(MineViewController::kSexes));

}  // namespace

double MineViewController::panelHiddenTop() const {
    return ui::Screen::main().bounds().height() - (navigationBarHeight() + 20);
}

double MineViewController::panelShownTop() const { return panelHiddenTop() - kPanelHeight; }

void MineViewController::placePanels(double listTop, double dateTop, bool raised) {
    for (auto [panel, top] : {std::pair{pickerView_.get(), listTop}, std::pair{datePicker_.get(), dateTop}}) {
        if (!panel) continue;
        ui::Rect f = panel->frame();
        f.origin.y = top;
        panel->setFrame(f);
    }
    bg_->setTransform(raised ? ui::AffineTransform::translation(0, -kPanelHeight) : ui::AffineTransform::identity());
}

static std::shared_ptr<ui::Button> doneButton(MineViewController& screen, double width) {
    auto button = ui::make<ui::Button>(
        ui::ButtonType::Custom, ui::Rect{width - MineViewController::kDoneFromRight, MineViewController::kDoneTop,
                                         MineViewController::kDoneSide, MineViewController::kDoneSide});
    button->setTitle(std::string(MineViewController::kDone), ui::ControlState::Normal);
    button->setTitleColor(MineViewController::kDoneColor, ui::ControlState::Normal);
    button->setTitleColor(BaseViewController::kBackgroundColor, ui::ControlState::Highlighted);
    button->addTarget(std::weak_ptr<MineViewController>(
                          std::static_pointer_cast<MineViewController>(screen.shared_from_this())),
                      &MineViewController::btnClick, ui::ControlEvents::TouchUpInside);
    return button;
}

void MineViewController::buildListPanel() {
    if (pickerView_) return;
    const double w = widget::screenWidth();
    pickerView_ = ui::make<ui::View>(ui::Rect{0, panelHiddenTop(), w, kPanelHeight});
    pickerView_->setBackgroundColor(ui::Color::black());
    picker_ = ui::make<ui::PickerView>(ui::Rect{0, kPickerTop, w, kPickerHeight});
    picker_->setDataSource(std::weak_ptr<ui::PickerViewDataSource>(self()));
    picker_->setDelegate(std::weak_ptr<ui::PickerViewDelegate>(self()));
    pbtn_ = doneButton(*this, w);
    pickerView_->addSubview(picker_);
    pickerView_->addSubview(pbtn_);
    // Kept in place while closed: a cancel key closes it only while it is up.
    ui::PopUpCancels::setIfOpen(*pickerView_, [weak = std::weak_ptr<MineViewController>(self())] {
        auto s = weak.lock();
        if (!s || s->pickerType_ == None) return false;
        s->closePanels();
        return true;
    });
}

void MineViewController::buildDatePanel() {
    if (datePicker_) return;
    const double w = widget::screenWidth();
    datePicker_ = ui::make<ui::View>(ui::Rect{0, panelHiddenTop(), w, kPanelHeight});
    // The form is taller than the screen and rises only by the panel's height, so a clear panel
    // shows its last rows through the wheel: the birth panel takes the list panel's ground.
    datePicker_->setBackgroundColor(ui::Color::black());
    monthPicker_ = MyDatePicker::initWithFrame(ui::Rect{0, kPickerTop, w, kPickerHeight}, record().userBirthday);
    monthPicker_->setDelegate(std::weak_ptr<MyDatePickerDelegate>(self()));
    dbtn_ = doneButton(*this, w);
    datePicker_->addSubview(monthPicker_);
    datePicker_->addSubview(dbtn_);
    ui::PopUpCancels::setIfOpen(*datePicker_, [weak = std::weak_ptr<MineViewController>(self())] {
        auto s = weak.lock();
        if (!s || !s->dateIsShow_) return false;
        s->closePanels();
        return true;
    });
}

// --- Opening and closing ---------------------------------------------------------------------

void MineViewController::sexClick() { openList(Sex); }
void MineViewController::heightClick() { openList(Height); }
void MineViewController::weightClick() { openList(Weight); }

void MineViewController::dizhiClick() {
    if (areas_.isEmpty()) return;
    openList(Area);
}

void MineViewController::openList(PickerType type) {
    if (pickerType_ == type) return;
    pickerType_ = type;
    buildListPanel();
    pbtn_->setTitle(std::string(kDone), ui::ControlState::Normal);
    pickerAnimation();
}

void MineViewController::pickerAnimation() {
    if (pickerView_->superview() != view().get()) view()->addSubview(pickerView_);
    view()->bringSubviewToFront(pickerView_.get());
    useName_->endEditing(true);
    sagin_->endEditing(true);
    cellPhoneTextFeild_->endEditing(true);
    dateIsShow_ = false;
    std::weak_ptr<MineViewController> weak = self();
    const double hidden = panelHiddenTop();
    ui::View::animate(
        kSlideDuration, [weak, hidden] { if (auto s = weak.lock()) s->placePanels(hidden, hidden, false); },
        [weak](bool) {
            auto s = weak.lock();
            // Closed or switched to the birth month meanwhile: stay down.
            if (!s || s->pickerType_ == None || s->dateIsShow_) return;
            s->picker_->reloadAllComponents();
            const ModelUser& u = s->record();
            switch (s->pickerType_) {
                case Height:
                    if (u.userHeight >= kFirstHeight && u.userHeight <= kLastHeight)
                        s->picker_->selectRow(static_cast<int>(u.userHeight - kFirstHeight), 0, false);
                    break;
                case Weight:
                    if (u.userWeight >= kFirstWeight && u.userWeight <= kLastWeight)
                        s->picker_->selectRow(static_cast<int>(u.userWeight - kFirstWeight), 0, false);
                    break;
                case Sex: s->picker_->selectRow(std::clamp(s->sexRowShown_, 0, kSexRows - 1), 0, false); break;
                case Area:
                    for (int c = 0; c < RegisterAreaChoice::kColumns; ++c)
                        s->picker_->selectRow(s->areas_.row(c), c, false);
                    break;
                default: break;
            }
            ui::View::animate(kSlideDuration, [weak] {
                if (auto s = weak.lock()) s->placePanels(s->panelShownTop(), s->panelHiddenTop(), true);
            });
        });
}

void MineViewController::bris() {
    if (dateIsShow_) return;
    buildDatePanel();
    dbtn_->setTitle(std::string(kDone), ui::ControlState::Normal);
    pickerType_ = None;
    useName_->endEditing(true);
    dateIsShow_ = true;
    if (datePicker_->superview() != view().get()) view()->addSubview(datePicker_);
    view()->bringSubviewToFront(datePicker_.get());
    std::weak_ptr<MineViewController> weak = self();
    const double hidden = panelHiddenTop();
    const double dateTop = datePicker_->frame().minY();
    ui::View::animate(
        kSlideDuration, [weak, hidden, dateTop] { if (auto s = weak.lock()) s->placePanels(hidden, dateTop, false); },
        [weak](bool) {
            auto s = weak.lock();
            if (!s || !s->dateIsShow_) return;
            ui::View::animate(kSlideDuration, [weak] {
                if (auto s = weak.lock()) s->placePanels(s->panelHiddenTop(), s->panelShownTop(), true);
            });
        });
}

void MineViewController::closePanels() {
    pickerType_ = None;
    dateIsShow_ = false;
    std::weak_ptr<MineViewController> weak = self();
    const double hidden = panelHiddenTop();
    ui::View::animate(kSlideDuration, [weak, hidden] {
        if (auto s = weak.lock()) s->placePanels(hidden, hidden, false);
    });
}

void MineViewController::btnClick() {
    pickerType_ = None;
    dateIsShow_ = false;
    std::weak_ptr<MineViewController> weak = self();
    const double bottom = ui::Screen::main().bounds().height();
    ui::View::animate(kSlideDuration, [weak, bottom] {
        if (auto s = weak.lock()) s->placePanels(bottom, bottom, false);
    });
}

// --- List panel ------------------------------------------------------------------------------

int MineViewController::numberOfComponents(ui::PickerView&) {
    return pickerType_ == Area ? RegisterAreaChoice::kColumns : 1;
}

int MineViewController::numberOfRowsInComponent(ui::PickerView&, int component) {
    switch (pickerType_) {
        case Sex: return kSexRows;
        case Area: return static_cast<int>(areas_.list(component).size());
        case Height: return static_cast<int>(kLastHeight - kFirstHeight + 1);
        case Weight: return static_cast<int>(kLastWeight - kFirstWeight + 1);
        default: return 0;
    }
}

std::optional<double> MineViewController::widthForComponent(ui::PickerView& picker, int) {
    return picker.bounds().width() / std::max(1, numberOfComponents(picker));
}

std::shared_ptr<ui::View> MineViewController::viewForRow(ui::PickerView& picker, int row, int component,
                                                         std::shared_ptr<ui::View>) {
    auto label = ui::make<ui::Label>();
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    const int rows = numberOfRowsInComponent(picker, component);
    if (row < 0 || row >= rows) return label;
    switch (pickerType_) {
        case Sex: label->setText(kSexes[row]); break;
        case Area: label->setText(areas_.nameAt(component, row)); break;
        case Height: label->setText(rowText("%dcm", kFirstHeight + row)); break;
        case Weight: label->setText(rowText("%dkg", kFirstWeight + row)); break;
        default: break;
    }
    return label;
}

void MineViewController::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(picker, component)) return;
    pbtn_->setTitle(std::string(kDone), ui::ControlState::Normal);
    ModelUser& u = record();
    switch (pickerType_) {
        case Sex:
            sexRowShown_ = row;
            sex_->setText(kSexes[row]);
            u.userGender = row;
            break;
        case Area: {
            areas_.choose(component, row);
            picker.reloadAllComponents();
            for (int c = component + 1; c < RegisterAreaChoice::kColumns; ++c) picker.selectRow(0, c, false);
            // The district column is browsed only.
            if (auto chosen = component < 2 ? areas_.chosen() : std::nullopt) {
                lDiZhi_->setText(chosen->label);
                u.userAreaId = chosen->areaId;
            }
            break;
        }
        case Height:
            u.userHeight = kFirstHeight + row;
            height_->setText(rowText("%dcm", u.userHeight));
            break;
        case Weight:
            u.userWeight = kFirstWeight + row;
            weight_->setText(rowText("%dkg", u.userWeight));
            break;
        default: break;
    }
}

// --- Birth-month panel -----------------------------------------------------------------------

void MineViewController::datePickerValueChange(base::Date date) {
    if (dbtn_) dbtn_->setTitle(std::string(kDone), ui::ControlState::Normal);
    lbris_->setText(base::DateFormatter(kBirthFormat).format(date));
    record().userBirthday = date;
}
