/*
 * Lays out a pop-up for one of three faces and turns taps on it into delegate calls. A factory
 * makes the object first and then runs buildList or buildStranger, because wiring the table and
 * buttons needs a live shared pointer to the view. On the list faces a tapped row goes through
 * didSelectRow, which flips the mark on the cell and then adds to or removes from
 * selectedMemberList_; on the name face typing fills inputedStrangerName_. The button handlers
 * read that state and pass it to the weakly held delegate.
 */
#include "kivora/finance/KivoraFinanceAllMemberListPopView.h"

#include <algorithm>
#include <cstdio>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/GradientLayer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

using MemberListPopUp = KivoraFinanceAllMemberListPopView;

namespace {

// The result is cut at 159 bytes plus the terminator. The arguments travel as C varargs, so their
// types must match the conversions in the format exactly; nothing converts a mismatch.
template <class... Args>
std::string formatted(const char* format, Args... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

void outline(ui::Button& button) {
    button.layer().setBorderWidth(0.5);
    button.layer().setBorderColor(FinancePopUpView::kRuleColor);
}

}  // namespace

std::shared_ptr<MemberListPopUp> MemberListPopUp::initWithFrame(const ui::Rect& frame, std::vector<Member> allMemberList) {
    // The total is 0 because this face has no share labels that would show it.
    auto view = ui::make<MemberListPopUp>(Face::Members, frame, 0.0f, std::move(allMemberList));
    view->buildList();
    return view;
}

std::shared_ptr<MemberListPopUp> MemberListPopUp::initStrangerPopUpViewWithFrame(const ui::Rect& frame) {
    auto view = ui::make<MemberListPopUp>(Face::Stranger, frame, 0.0f, std::vector<Member>());
    view->buildStranger();
    return view;
}

std::shared_ptr<MemberListPopUp> MemberListPopUp::initOutComeDevidenMemberListWithFrame(const ui::Rect& frame, float totalAmount,
                                                                    std::vector<Member> allMemberList) {
    auto view = ui::make<MemberListPopUp>(Face::Share, frame, totalAmount, std::move(allMemberList));
    view->buildList();
    return view;
}

// Subviews can't be built here: shared_from_this() works only once a shared_ptr owns the object,
// so the factories call the build step afterwards.
MemberListPopUp::KivoraFinanceAllMemberListPopView(Face face, const ui::Rect& frame, float total, std::vector<Member> members)
    : face_(face), devidenTotalAmount_(total), allMemberList_(std::move(members)) {
    // The list faces cover the screen above the tab bar whatever they are given.
    if (face_ == Face::Stranger) setFrame(frame);
}

// --- Building --------------------------------------------------------------------------------

void MemberListPopUp::buildList() {
    buildFrame();
    viewWidth_ = panelWidth();
    viewHeight_ = panelHeight();
    const double w = viewWidth_, h = viewHeight_;
    // Table and buttons receive this as a weak_ptr. The view owns the table, so a strong reference
    // back would form a cycle and keep both alive.
    const auto self = std::static_pointer_cast<MemberListPopUp>(shared_from_this());
    ui::View& box = panel();

    if (face_ == Face::Members) {
        auto fade = ui::make<ui::GradientLayer>();
        fade->setFrame(dimmedArea().bounds());
        fade->setColors({ui::Color::clear(), ui::Color::black()});
        // Both points lie outside the unit square, so the edges never show the pure end colours.
        // The span is 1.6: the top edge is 0.4 / 1.6 = 25% of the way to black, the bottom edge
        // 1.4 / 1.6 = 87.5%.
        fade->setStartPoint({0.5, -0.4});
        fade->setEndPoint({0.5, 1.2});
        dimmedArea().layer().addSublayer(fade);
        box.addSubview(setLabelWithFrame({0, 0, w, kBandHeight}, widget::helveticaNeue(15), kMembersTitle,
                                         ui::Color::white(), ui::TextAlignment::Center));
    } else {
        devidenTitleLabel_ = setLabelWithFrame({0, 0, w, 25}, widget::helveticaNeue(15), "", kShareTitleColor,
                                               ui::TextAlignment::Center);
        devidenInfoLabel_ = setLabelWithFrame({0, 25, w, 30}, widget::helveticaNeue(13), "", ui::Color::white(),
                                              ui::TextAlignment::Center);
        box.addSubview(devidenTitleLabel_);
        box.addSubview(devidenInfoLabel_);
        // Must follow the creation of both labels, which it dereferences. With nothing ticked yet
        // it shows a count of 0 and the line for nobody.
        updateShareLabels();
    }
    addRule(0, 54.5, w);

    // The table takes what remains between the title band and a band of equal height kept for the
    // buttons.
    table_ = ui::make<ui::TableView>(ui::Rect{0, kBandHeight, w, h - 2 * kBandHeight}, ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    box.addSubview(table_);

    const bool share = face_ == Face::Share;
    auto bar = addButtonBar();
    // The widths leave a margin of 10 at both sides and a gap of 10 in the middle: with w = 300
    // the left button spans 10 to 145 and the right one 155 to 290.
    auto left = addBarButton(*bar, {10, 7, w / 2 - 15, 40}, share ? kCancelTitle : kBackTitle, kCancelColor, kPanelColor);
    outline(*left);
    // The same position means different things: on the share face it asks the owner to quit its
    // whole screen, on the member face just to close the pop-up.
    left->addTarget(std::weak_ptr<MemberListPopUp>(self), share ? &MemberListPopUp::cancelAndQuitBtnClicked : &MemberListPopUp::cancelButtonClicked,
                    ui::ControlEvents::TouchUpInside);
    auto right = addBarButton(*bar, {w / 2 + 5, 7, w / 2 - 15, 40}, share ? kCollectTitle : kAddTitle,
                              kButtonTitleColor, kAccentColor);
    right->addTarget(std::weak_ptr<MemberListPopUp>(self), share ? &MemberListPopUp::createDivedenBtnClicked : &MemberListPopUp::confrimBtnClicked,
                     ui::ControlEvents::TouchUpInside);
}

void MemberListPopUp::buildStranger() {
    buildFrame();
    viewWidth_ = kStrangerWidth;
    viewHeight_ = kStrangerHeight;
    const double w = viewWidth_, h = viewHeight_;
    const ui::Size screen = ui::Screen::main().bounds().size;
    const auto self = std::static_pointer_cast<MemberListPopUp>(shared_from_this());
    ui::View& box = panel();
    // With a width of 275 the box sits half a point right of centre, which keeps x whole on even
    // screen widths: 320 gives 160 - 137 = 23. Vertically it is centred 25 points above the middle
    // of the area over the tab bar.
    box.setFrame({screen.width / 2 - 137, (screen.height - kTabBarHeight - 50) / 2 - h / 2, w, h});

    box.addSubview(setLabelWithFrame({0, 0, w, kBandHeight}, widget::helveticaNeue(17), kStrangerTitle,
                                     ui::Color::white(), ui::TextAlignment::Center));
    nameField_ = ui::make<ui::TextField>(ui::Rect{10, 60, w - 20, 36});
    nameField_->setAttributedPlaceholder(ui::AttributedString(
        kNamePlaceholder, ui::TextAttributes{.font = widget::helveticaNeue(16), .color = kCaptionColor}));
    nameField_->setFont(widget::helveticaNeue(16));
    nameField_->setTextColor(ui::Color::white());
    nameField_->setTextAlignment(ui::TextAlignment::Center);
    nameField_->setBackgroundColor(kFieldColor);
    nameField_->layer().setCornerRadius(5);
    nameField_->setClipsToBounds(true);
    // This is how the typed name reaches the confirm handler, which reads the stored copy and not
    // the field.
    nameField_->addTarget(std::weak_ptr<MemberListPopUp>(self), &MemberListPopUp::textFeildTextChanged, ui::ControlEvents::EditingChanged);
    box.addSubview(nameField_);

    addRule(0, h - 43.5, w);
    auto bar = ui::make<ui::View>(ui::Rect{0, h - 43, w, 55});
    box.addSubview(bar);
    auto cancel = addBarButton(*bar, {10, 0, w / 2 - 15, 43}, kCancelTitle, kCaptionColor, kPanelColor);
    cancel->layer().setCornerRadius(0);
    cancel->addTarget(std::weak_ptr<MemberListPopUp>(self), &MemberListPopUp::cancelButtonClicked, ui::ControlEvents::TouchUpInside);
    auto confirm = addBarButton(*bar, {w / 2, 0, w / 2 - 15, 43}, kConfirmTitle, kAccentColor, kPanelColor);
    confirm->layer().setCornerRadius(0);
    confirm->addTarget(std::weak_ptr<MemberListPopUp>(self), &MemberListPopUp::addStrangerClicked, ui::ControlEvents::TouchUpInside);
    // The quarter point offset centres the half point line on the middle of the bar.
    bar->layer().addSublayer(widget::ruleLayer({w / 2 - 0.25, 0, 0.5, 43}, kRuleColor));
}

// --- The choice ------------------------------------------------------------------------------

std::string MemberListPopUp::shareLine(float total, std::size_t count) {
    // Handled apart to avoid dividing by zero. This format ends in %d, so the second argument has
    // to be an int, and the share prints as 0 without a decimal.
    if (count == 0) return formatted(kShareLineNobody, static_cast<double>(total), 0);
    // Display only: 100 among 3 prints 33.3, and three such shares add up to 99.9, not to the
    // total.
    const float share = total / static_cast<float>(count);
    return formatted(kShareLine, static_cast<double>(total), static_cast<double>(share));
}

void MemberListPopUp::updateShareLabels() {
    // Adding and removing call this on any face, but the labels exist on the share face alone and
    // are null elsewhere.
    if (face_ != Face::Share) return;
    devidenTitleLabel_->setText(formatted(kShareTitle, static_cast<int>(selectedMemberList_.size())));
    devidenInfoLabel_->setText(shareLine(devidenTotalAmount_, selectedMemberList_.size()));
}

void MemberListPopUp::addMemberToSelectedList(const Member& member) {
    // Appends without looking for duplicates, so the list keeps the order of ticking and the same
    // person can be in it twice.
    selectedMemberList_.push_back(member);
    updateShareLabels();
}

void MemberListPopUp::removeMemberFromSelectedList(const Member& member) {
    // Matches on user id, not on the pointer, so a copy of a member also finds its entry. Null
    // entries are skipped, but the argument itself must not be null. One match at most is erased,
    // and an unknown id changes nothing.
    const auto it = std::find_if(selectedMemberList_.begin(), selectedMemberList_.end(),
                                 [&](const Member& m) { return m && m->userId == member->userId; });
    if (it != selectedMemberList_.end()) selectedMemberList_.erase(it);
    updateShareLabels();
}

void MemberListPopUp::textFeildTextChanged(ui::TextField& field) { inputedStrangerName_ = field.text(); }

// --- Buttons ---------------------------------------------------------------------------------

void MemberListPopUp::dismissClicked() {
    // The lock keeps the delegate alive during the call and yields null once it is gone or
    // cleared, in which case the tap has no effect. The view doesn't remove itself.
    if (auto d = delegate_.lock()) d->disMissAllMemberPopView();
}

void MemberListPopUp::cancelButtonClicked() {
    // Logged here and not in dismissClicked, so closing by the dimmed area is not counted as a
    // cancel.
    kit::Services::analytics().event(kCancelEvent);
    dismissClicked();
}

void MemberListPopUp::confrimBtnClicked() {
    // An empty choice is sent as well, unlike on the share face, so the delegate must cope with an
    // empty list.
    if (auto d = delegate_.lock()) d->memberSelectedWithMemberArray(selectedMemberList_);
}

void MemberListPopUp::addStrangerClicked() {
    // Logged before the check, so refused attempts count too.
    kit::Services::analytics().event(kConfirmNameEvent);
    // Never edited and erased again are both refused. Blanks pass, as the name is not trimmed.
    if (!inputedStrangerName_ || inputedStrangerName_->empty()) {
        KivoraProgressHud::showProgressPaneWithString(kNoName, *this);
        return;
    }
    if (auto d = delegate_.lock()) d->addStrangerClickedWithStrangerName(*inputedStrangerName_);
}

void MemberListPopUp::createDivedenBtnClicked() {
    // Guarantees the delegate at least one member to divide the total by.
    if (selectedMemberList_.empty()) {
        KivoraProgressHud::showProgressPaneWithString(kNobodyTicked, *this);
        return;
    }
    if (auto d = delegate_.lock()) d->devidenUnitMemberSelected(selectedMemberList_);
}

void MemberListPopUp::cancelAndQuitBtnClicked() {
    if (auto d = delegate_.lock()) d->disMissAndQuitViewController();
}

// --- The list --------------------------------------------------------------------------------

int MemberListPopUp::numberOfRows(ui::TableView&, int) { return static_cast<int>(allMemberList_.size()); }

std::shared_ptr<KivoraPlayerTableCell> MemberListPopUp::rowAt(int row) {
    // The sign is tested first because a negative row cast to size_t would become a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= allMemberList_.size()) return nullptr;
    // Slots are filled on demand: if row 5 is asked for first, six slots exist and the first five
    // stay null until needed. Resizing comes before taking the reference below, which a
    // reallocation would leave dangling.
    if (rows_.size() <= static_cast<std::size_t>(row)) rows_.resize(static_cast<std::size_t>(row) + 1);
    auto& cell = rows_[static_cast<std::size_t>(row)];
    if (!cell)
        cell = KivoraPlayerTableCell::initTeamFinanceTabelMemberTableCellWithStyle(
            ui::TableViewCellStyle::Default, formatted(kCellIdentifier, row), allMemberList_[static_cast<std::size_t>(row)]);
    return cell;
}

std::shared_ptr<ui::TableViewCell> MemberListPopUp::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return rowAt(indexPath.row);
}

std::optional<double> MemberListPopUp::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void MemberListPopUp::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto cell = rowAt(indexPath.row);
    const auto& member = cell ? cell->feeListMember() : nullptr;
    if (!member) return;
    // The cell holds the tick and its new state decides between adding and removing. As rowAt
    // returns the same cell the table shows, mark and list move together.
    const bool tick = cell->toggleTick(kTickImage);
    if (tick) addMemberToSelectedList(member);
    else removeMemberFromSelectedList(member);
}
