/*
 * Shows two entries of a player's list in one row and writes finished edits straight into them.
 * setRowNum starts the fill: setData finds the player's list in the shared store, picks the row's
 * two entries and keeps shared pointers to them in left_ and right_. didEndEditing later writes
 * through those pointers without another lookup. The setters for category and section only store
 * their value, so both must be called before setRowNum.
 */
#include "kivora/match/InputTimeTableViewCell.h"

#include <algorithm>
#include <limits>

#include "base/Text.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/TableView.h"

namespace {

// Analytics of a minute edited, by kind; every kind from 3 on shares the last.
constexpr const char* kEditEvents[] = {"17", "19", "21", "23"};

constexpr ui::Color kBadgeBorder = ui::Color::rgb(97, 97, 97);

// A badge is a button used only to show a number, so interaction is off and it takes no taps.
std::shared_ptr<ui::Button> badge() {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom);
    b->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    b->titleLabel()->setFont(widget::helveticaNeue(14));
    b->setUserInteractionEnabled(false);
    return b;
}

std::shared_ptr<ui::TextField> minuteField() {
    auto f = ui::make<ui::TextField>();
    f->setKeyboardType(ui::KeyboardType::NumberPad);
    f->setTextColor(ui::Color::white());
    f->setFont(widget::helveticaNeue(15));
    f->setTextAlignment(ui::TextAlignment::Center);
    f->setBorderStyle(ui::TextBorderStyle::Line);
    return f;
}

std::shared_ptr<ui::Label> minuteLabel() {
    auto l = ui::make<ui::Label>();
    l->setText("分钟");
    l->setFont(widget::helveticaNeue(13));
    l->setTextColor(ui::Color::rgb(199, 199, 199));
    return l;
}

}  // namespace

InputTimeTableViewCell::InputTimeTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier),
      leftNumLabel_(badge()),
      rightNumLabel_(badge()),
      leftTime_(minuteField()),
      rightTime_(minuteField()),
      leftMinuteLabel_(minuteLabel()),
      minuteTimeLabel_(minuteLabel()) {
    setFrame({0, 0, widget::screenWidth(), kHeight});
    setBackgroundColor(widget::colors::kBackground);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             leftNumLabel_, leftTime_, leftMinuteLabel_, rightNumLabel_, rightTime_, minuteTimeLabel_})
        contentView().addSubview(v);
}

std::shared_ptr<InputTimeTableViewCell> InputTimeTableViewCell::cellWithTableView(ui::TableView& tableView) {
    // The cast gives null both when there is nothing to reuse and when the cell is of another
    // type; either way a new row is loaded.
    auto cell = std::dynamic_pointer_cast<InputTimeTableViewCell>(tableView.dequeueReusableCell(kIdentifier));
    if (!cell) cell = lastObjectOfInterfaceFile<InputTimeTableViewCell>(kInterfaceFile);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

int InputTimeTableViewCell::minuteOf(const std::string& text) {
    // The limit is checked in 64 bits before narrowing, so 4294967301 gives 0 instead of wrapping
    // to 5. The lower clamp only keeps the cast within the range of int.
    const std::int64_t v = base::integerValue(text);
    return v > kLastMinute ? 0 : static_cast<int>(std::max<std::int64_t>(v, std::numeric_limits<int>::min()));
}

void InputTimeTableViewCell::setRowNum(std::int32_t rowNum) {
    rowNum_ = rowNum;
    setData();
}

void InputTimeTableViewCell::setData() {
    left_.reset();
    right_.reset();
    PlayerBoxScoreModel::Entries* list = nullptr;
    auto& players = PlayerBoxScoreManager::ShareTaskManager().playerMarr();
    // A section out of range or a null player leaves list null. Both entries then stay null, the
    // left field is empty and the right half is hidden.
    if (sectionNum_ >= 0 && static_cast<std::size_t>(sectionNum_) < players.size() && players[sectionNum_])
        list = &PlayerBoxScoreManager::entries(*players[sectionNum_], category_);
    const auto at = [&](std::int64_t i) {
        return list && i >= 0 && static_cast<std::size_t>(i) < list->size() ? (*list)[i] : nullptr;
    };
    // Row 1 starts at index 2, so it shows entries 2 and 3 under badges 3 and 4. The product is
    // taken in 64 bits so that a large row number cannot overflow.
    const std::int64_t first = std::int64_t{rowNum_} * 2;
    left_ = at(first);
    right_ = at(first + 1);
    for (auto* b : {leftNumLabel_.get(), rightNumLabel_.get()}) {
        b->layer().setCornerRadius(leftNumLabel_->frame().height() / 2);
        b->layer().setBorderWidth(1);
        b->layer().setBorderColor(kBadgeBorder);
    }
    leftNumLabel_->setTitle(std::to_string(first + 1), ui::ControlState::Normal);
    // shared_from_this needs a shared_ptr that already owns the cell, so the delegate is set
    // during the fill and not in the constructor.
    leftTime_->setDelegate(std::static_pointer_cast<InputTimeTableViewCell>(shared_from_this()));
    leftTime_->setText(left_ ? left_->time : "");
    const bool single = !right_;
    // Visibility is set on every fill, before the early return, because a reused row may still
    // carry the state of its previous position.
    rightTime_->setHidden(single);
    rightNumLabel_->setHidden(single);
    minuteTimeLabel_->setHidden(single);
    if (single) return;
    rightNumLabel_->setTitle(std::to_string(first + 2), ui::ControlState::Normal);
    rightTime_->setDelegate(std::static_pointer_cast<InputTimeTableViewCell>(shared_from_this()));
    rightTime_->setText(right_->time);
}

bool InputTimeTableViewCell::shouldReturn(ui::TextField&) {
    // Either field may have the focus, so both give it up.
    leftTime_->resignFirstResponder();
    rightTime_->resignFirstResponder();
    return true;
}

bool InputTimeTableViewCell::shouldEndEditing(ui::TextField&) { return true; }

void InputTimeTableViewCell::didEndEditing(ui::TextField& field) {
    const int minute = minuteOf(field.text());
    // The field shows the minute kept: "023" typed after the new entry's "0" reads 23.
    if (!field.text().empty()) field.setText(std::to_string(minute));
    // The field's address decides which entry is written. A field left empty stays empty on
    // screen, but its entry still gets "0".
    auto& entry = &field == leftTime_.get() ? left_ : right_;
    if (entry) entry->time = std::to_string(minute);
    kit::Services::analytics().event(kEditEvents[category_ >= 0 && category_ < 3 ? category_ : 3]);
}

void InputTimeTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect area = contentView().bounds();
    const double half = area.width() / 2;
    constexpr double kBadge = 30, kField = 60, kLabel = 40;
    const double y = (area.height() - kBadge) / 2;
    // Here x is the left edge of a half: the badge starts at x + 15, the field at x + 55 and the
    // label at x + 121, ending at x + 161.
    const auto place = [&](double x, ui::Button& b, ui::TextField& f, ui::Label& l) {
        b.setFrame({x + 15, y, kBadge, kBadge});
        f.setFrame({x + 15 + kBadge + 10, y, kField, kBadge});
        l.setFrame({x + 15 + kBadge + 10 + kField + 6, y, kLabel, kBadge});
    };
    place(0, *leftNumLabel_, *leftTime_, *leftMinuteLabel_);
    place(half, *rightNumLabel_, *rightTime_, *minuteTimeLabel_);
    // setData took the radius from the frame of that moment; with the badge now 30 high, 15 makes
    // it a circle.
    for (auto* b : {leftNumLabel_.get(), rightNumLabel_.get()}) b->layer().setCornerRadius(kBadge / 2);
}
