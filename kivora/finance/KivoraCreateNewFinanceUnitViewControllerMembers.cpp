// The member table of the form: four lists with running totals, editable amounts, people added
// through the member chooser and removed by their rows' marks.
#include <algorithm>
#include <cstdio>

#include "base/WallClock.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraCents.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

using Form = KivoraCreateNewFinanceUnitViewController;

namespace {

// These numbers are the table's section numbers and also the indexes into lists_, kRowTagBase and
// kAddTags, so the order must stay the same in all of them. Even sections hold team members, odd
// ones people from outside the team.
enum MemberSection { kPaidMembers = 0, kPaidStrangers = 1, kUnpaidMembers = 2, kUnpaidStrangers = 3 };
// Numbered in a different order from the sections: 1 is an unpaid member here but the paid
// strangers there. Never use one as the other; the code below translates between them by
// comparison.
enum AddType { kAddPaidMember = 0, kAddUnpaidMember = 1, kAddPaidStranger = 2, kAddUnpaidStranger = 3 };
// Written to a person's state when they are added. deleteMemberFromFinanceDetailTable finds the
// right list again from this value, so it has to agree with the list the person is in.
constexpr std::int64_t kPaid = 0;
constexpr std::int64_t kUnpaid = 1;

double screenWidth() { return ui::Screen::main().bounds().size.width; }

// An empty string is not counted as missing. That is what keeps a row the user emptied from being
// refilled on the next redraw.
bool isZeroOrMissing(const std::optional<std::string>& amount) { return !amount || *amount == "0"; }

}  // namespace

// --- The table and its height ----------------------------------------------------------------

bool Form::memberTableShown() const { return memberTable_ && memberTable_->superview() != nullptr; }

// The table is built on first use and then reused. It must be in the scroll view before
// relayoutMembers runs, because adjustScrollViewContentHeight returns early while the table has no
// superview.
void Form::showMemberTable() {
    if (!memberTable_) {
        memberTable_ = ui::make<ui::TableView>(ui::Rect{10, 15 + kPanelHeight + kTableGap, screenWidth() - 20,
                                                        kTableBaseHeight},
                                               ui::TableViewStyle::Plain);
        memberTable_->setBackgroundColor(kBackgroundColor);
        memberTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // The table does not scroll by itself: it is made tall enough for its rows, and the
        // surrounding scroll view moves the whole form.
        memberTable_->setScrollEnabled(false);
        memberTable_->setShowsVerticalScrollIndicator(false);
        memberTable_->setDataSource(weakAs<ui::TableViewDataSource>());
        memberTable_->setDelegate(weakAs<ui::TableViewDelegate>());
    }
    if (!memberTable_->superview()) scrollView_->addSubview(memberTable_);
    relayoutMembers();
    memberTable_->reloadData();
}

// Only detaches the table. The object, the lists and the totals stay, so showMemberTable can bring
// the same people back.
void Form::hideMemberTable() {
    if (!memberTable_) return;
    memberTable_->removeFromSuperview();
    scrollView_->fitsToSizeForScroll();
}

std::size_t Form::peopleCount() const {
    std::size_t n = 0;
    for (const auto& list : lists_) n += list.size();
    return n;
}

// Each person adds one row height to a fixed base that covers the headers and footers. With a base
// of 310 and rows of 50, three people give 460.
void Form::resetScrollViewContentHeight() {
    if (!memberTable_) return;
    ui::Rect frame = memberTable_->frame();
    frame.size.height = kTableBaseHeight + kRowHeight * static_cast<double>(peopleCount());
    memberTable_->setFrame(frame);
}

void Form::adjustScrollViewContentHeight() {
    if (!memberTableShown()) return;
    const ui::Rect table = memberTable_->frame();
    // The content is kept at least one point taller than the view, so the form can still be
    // dragged when the table is short.
    const double own = scrollView_->frame().size.height + 1;
    scrollView_->setContentSize({scrollView_->frame().size.width, std::max(table.origin.y + table.size.height + 5, own)});
}

// The order matters: the content height is computed from the table's frame, so the frame has to be
// updated first.
void Form::relayoutMembers() {
    resetScrollViewContentHeight();
    adjustScrollViewContentHeight();
}

// --- Totals ----------------------------------------------------------------------------------

void Form::setTotalLabel(const std::weak_ptr<ui::Label>& label, const char* format, std::int64_t cents) {
    // The label belongs to a section header that viewForHeader builds anew, so it is held weakly
    // and may be gone. Nothing is lost then, since the next header takes its text from the stored
    // total.
    auto shown = label.lock();
    if (!shown) return;
    char text[128];
    std::snprintf(text, sizeof text, format, KivoraCents::yuan(cents));
    shown->setText(text);
}

// Takes a difference in cents, negative when a person is removed or an amount is lowered. Only the
// label changes, so no row is rebuilt while someone is typing in it.
void Form::updateTotalPayedAmountWithSingleChange(std::int64_t cents) {
    totalPayedFeeCents_ += cents;
    setTotalLabel(paidTotalLabel_, kPaidTotal, totalPayedFeeCents_);
}

void Form::updateTotalUnpayedAmountWithSingleChange(std::int64_t cents) {
    totalUnPayedFeeCents_ += cents;
    setTotalLabel(unpaidTotalLabel_, kUnpaidTotal, totalUnPayedFeeCents_);
}

// Starts over from the per-head amount: amounts edited in single rows are overwritten. With three
// unpaid people at 50, 80 and 50, a new amount of 70 gives 210. The rows on screen show it only
// after the caller reloads the table.
void Form::updateTotalAmountLabel() {
    const std::int64_t perHead = KivoraCents::of(choosedAmount_);
    const auto count = [&](MemberSection a, MemberSection b) {
        return static_cast<std::int64_t>(lists_[a].size() + lists_[b].size());
    };
    // The totals are assigned, not adjusted, so any part of them that did not come from the people
    // in lists_ is dropped here.
    totalUnPayedFeeCents_ = perHead * count(kUnpaidMembers, kUnpaidStrangers);
    totalPayedFeeCents_ = perHead * count(kPaidMembers, kPaidStrangers);
    for (auto& list : lists_)
        for (auto& person : list) person->amount = choosedAmount_;
    setTotalLabel(paidTotalLabel_, kPaidTotal, totalPayedFeeCents_);
    setTotalLabel(unpaidTotalLabel_, kUnpaidTotal, totalUnPayedFeeCents_);
}

// Finds the person from the field's tag, which cellForRow set to the section's base plus the row.
// With a base of 3000 for section 2, tag 3001 is its second row. A tag outside the thousand
// numbers of every section changes nothing.
void Form::rowAmountEdited(ui::TextField& field) {
    const int tag = field.tag();
    for (std::size_t section = 0; section < kRowTagBase.size(); ++section) {
        const int index = tag - kRowTagBase[section];
        if (index < 0 || index >= 1000) continue;
        auto& list = lists_[section];
        // A field may outlast the row it was made for, so an index past the end of the list is
        // ignored.
        if (static_cast<std::size_t>(index) >= list.size()) return;
        auto& person = *list[static_cast<std::size_t>(index)];
        const bool paid = section == kPaidMembers || section == kPaidStrangers;
        // Has to be computed before the person's amount is overwritten. Going from 50 to 80 gives
        // a change of 3000 cents; an emptied field counts as 0 and takes the whole old amount out.
        const std::int64_t change = KivoraCents::of(field.text()) - KivoraCents::of(person.amount);
        // The old value out and the new one in, as one change; the table is not reloaded.
        person.amount = field.text();
        if (paid) updateTotalPayedAmountWithSingleChange(change);
        else updateTotalUnpayedAmountWithSingleChange(change);
        return;
    }
}

// --- Adding and removing people --------------------------------------------------------------

void Form::openMemberPopUp(std::shared_ptr<MemberPopUp> popUp) {
    popUp->setAllMemberPopDelegate(weakAs<KivoraAllMemberChoosePopViewDelegate>());
    memberPopUp_.show(*view(), std::move(popUp));
}

// Remembers which list the choice is meant for, since memberSelectedWithMemberArray receives only
// the people. An unknown tag leaves the remembered type alone and opens nothing.
void Form::addTeamMemberClicked(int tag) {
    if (tag != kAddPaidMemberTag && tag != kAddUnpaidMemberTag) return;
    currentAddstrangerType_ = tag == kAddPaidMemberTag ? kAddPaidMember : kAddUnpaidMember;
    const ui::Size screen = ui::Screen::main().bounds().size;
    openMemberPopUp(MemberPopUp::initWithFrame({0, 0, screen.width, screen.height - 49}, allMemberList_));
}

// Works like addTeamMemberClicked, but the pop-up asks for a name, so it is not given the pool of
// members.
void Form::addStrangerClicked(int tag) {
    if (tag != kAddPaidStrangerTag && tag != kAddUnpaidStrangerTag) return;
    currentAddstrangerType_ = tag == kAddPaidStrangerTag ? kAddPaidStranger : kAddUnpaidStranger;
    const ui::Size screen = ui::Screen::main().bounds().size;
    openMemberPopUp(MemberPopUp::initStrangerPopUpViewWithFrame({0, 0, screen.width, screen.height - 49}));
}

void Form::disMissAllMemberPopView() { memberPopUp_.dismiss(); }

void Form::memberSelectedWithMemberArray(const Members& chosen) {
    // Copied before the pop-up is dismissed, so the people stay alive even if the reference points
    // into something the pop-up owns.
    const Members members = chosen;
    memberPopUp_.dismiss();
    const bool paid = currentAddstrangerType_ == kAddPaidMember;
    auto& list = lists_[paid ? kPaidMembers : kUnpaidMembers];
    for (const auto& m : members) {
        if (!m) continue;
        // No amount is written here. cellForRow fills in a missing one with the per-head amount,
        // which is the same amount the total is raised by below.
        m->state = paid ? kPaid : kUnpaid;
        list.push_back(m);
    }
    // Whoever is now in the list leaves the pool, so the chooser cannot offer the same person
    // twice. The comparison is by shared pointer, not by name or id.
    std::erase_if(allMemberList_, [&](const Member& p) { return std::find(list.begin(), list.end(), p) != list.end(); });
    const std::int64_t added = KivoraCents::of(choosedAmount_) * static_cast<std::int64_t>(members.size());
    if (paid) updateTotalPayedAmountWithSingleChange(added);
    else updateTotalUnpayedAmountWithSingleChange(added);
    relayoutMembers();
    if (memberTable_) memberTable_->reloadData();
}

void Form::addStrangerClickedWithStrangerName(const std::string& name) {
    memberPopUp_.dismiss();
    auto person = std::make_shared<KivoraFeeListMember>();
    // A userId of 0 is what marks someone as not being a team member; deletion relies on it to
    // pick the list and to keep the person out of the pool.
    person->userId = 0;
    person->name = name;
    person->date = getCurrentTimeTillSecond(base::now());
    const bool paid = currentAddstrangerType_ == kAddPaidStranger;
    person->state = paid ? kPaid : kUnpaid;
    lists_[paid ? kPaidStrangers : kUnpaidStrangers].push_back(std::move(person));
    const std::int64_t perHead = KivoraCents::of(choosedAmount_);
    if (paid) updateTotalPayedAmountWithSingleChange(perHead);
    else updateTotalUnpayedAmountWithSingleChange(perHead);
    if (memberTable_) memberTable_->reloadData();
    relayoutMembers();
}

// The list follows from the person's state and userId. What comes off the total is the person's
// own amount, not the per-head one, so a row edited to 80 lowers it by 80.
void Form::deleteMemberFromFinanceDetailTable(const Member& member) {
    if (!member) return;
    const bool paid = member->state == kPaid;
    const bool stranger = member->userId == 0;
    auto& list = lists_[stranger ? (paid ? kPaidStrangers : kUnpaidStrangers) : (paid ? kPaidMembers : kUnpaidMembers)];
    const auto it = std::find(list.begin(), list.end(), member);
    // Someone who is no longer in the list is ignored, so the same person cannot be subtracted
    // twice.
    if (it == list.end()) return;
    list.erase(it);
    const std::int64_t amount = KivoraCents::of(member->amount);
    if (paid) updateTotalPayedAmountWithSingleChange(-amount);
    else updateTotalUnpayedAmountWithSingleChange(-amount);
    // Members return to the end of the pool, not to their old place, and can be chosen again.
    if (!stranger) allMemberList_.push_back(member);
    relayoutMembers();
    if (memberTable_) memberTable_->reloadData();
}

// --- Text fields -----------------------------------------------------------------------------

void Form::didBeginEditing(ui::TextField& field) {
    // Amounts start over; a description is edited in place.
    if (&field != descriptionField_.get()) field.setText("");
}

// Fields are told apart by identity. Whatever is neither the description nor the common amount is
// taken for a row's field and resolved by its tag.
void Form::didEndEditing(ui::TextField& field) {
    if (&field == descriptionField_.get()) {
        choosedDescription_ = field.text();
    } else if (&field == amountField_.get()) {
        // Focusing the field clears it, so leaving without typing ends up here. The per-head
        // amount becomes "0", while this branch leaves the rows and totals untouched.
        if (field.text().empty()) {
            choosedAmount_.assign(1, '0');  // not = "0": gcc 12 reads that as an overlapping copy
            return;
        }
        choosedAmount_ = field.text();
        updateTotalAmountLabel();
        // updateTotalAmountLabel changed the people but not their cells; the reload makes the rows
        // show the new amount.
        if (memberTable_) memberTable_->reloadData();
    } else {
        rowAmountEdited(field);
    }
}

// --- Table -----------------------------------------------------------------------------------

int Form::numberOfSections(ui::TableView&) { return static_cast<int>(lists_.size()); }

int Form::numberOfRows(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(lists_.size())) return 0;
    return static_cast<int>(lists_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> Form::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Stays null for an index outside the lists. The steps below check for that before they use
    // the person or the section number.
    Member person;
    if (indexPath.section >= 0 && indexPath.section < static_cast<int>(lists_.size())) {
        const auto& list = lists_[static_cast<std::size_t>(indexPath.section)];
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < list.size())
            person = list[static_cast<std::size_t>(indexPath.row)];
    }
    // The amount is filled in when the row is drawn. The totals are not touched, because adding
    // the person has already counted the per-head amount.
    if (person && isZeroOrMissing(person->amount)) person->amount = choosedAmount_;
    auto cell = KivoraPlayerTableCell::initTeamIncomeDetailMemberTabelCellWithStyle(ui::TableViewCellStyle::Default,
                                                                                  kRowIdentifier, person);
    cell->setDelegate(weakAs<KivoraPlayerListCellDelegate>());
    // The cell has no amount field for a viewer who may not edit, so a null pointer is normal
    // here.
    if (auto* field = cell->amountTextFeild(); field && person) {
        // The tag holds the row's current position. It is outdated once the list changes, so
        // adding and removing people both reload the table.
        field->setTag(kRowTagBase[static_cast<std::size_t>(indexPath.section)] + indexPath.row);
        field->setDelegate(weakAs<ui::TextFieldDelegate>());
    }
    return cell;
}

std::optional<double> Form::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

// Must give the same heights as viewForHeader builds. Member sections are taller because the total
// stands above their bar.
std::optional<double> Form::heightForHeader(ui::TableView&, int section) {
    return section == kPaidMembers || section == kUnpaidMembers ? kTotalHeaderHeight : kBarHeaderHeight;
}

std::optional<double> Form::heightForFooter(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> Form::viewForHeader(ui::TableView&, int section) {
    const double w = screenWidth();
    const bool members = section == kPaidMembers || section == kUnpaidMembers;
    auto header = ui::make<ui::View>(ui::Rect{0, 0, w - 20, members ? kTotalHeaderHeight : kBarHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    if (members) {
        const bool paid = section == kPaidMembers;
        auto total = setLabelWithFrame({20, 20, w - 30, 25}, widget::helveticaNeue(17), "",
                                       paid ? kPaidColor : kUnpaidColor, ui::TextAlignment::Left);
        header->addSubview(total);
        (paid ? paidTotalLabel_ : unpaidTotalLabel_) = total;
        // Each new header reads the stored total again, so a reload keeps the sum even though the
        // previous label is gone.
        setTotalLabel(total, paid ? kPaidTotal : kUnpaidTotal, paid ? totalPayedFeeCents_ : totalUnPayedFeeCents_);
    }
    // In member sections the bar starts at 45, just below the total label, which begins at 20 and
    // is 25 high.
    auto bar = ui::make<ui::View>(ui::Rect{0, members ? 45.0 : 0.0, w - 20, kBarHeaderHeight});
    bar->setBackgroundColor(kFieldColor);
    bar->addSubview(setLabelWithFrame({15, 0, w - 35, kBarHeaderHeight}, widget::helveticaNeue(15),
                                      members ? kChooseMembers : kOthers, ui::Color::white(), ui::TextAlignment::Left));
    auto add = ui::make<ui::View>(ui::Rect{w - 60, 0, 40, 40});
    // Listed in section order, which differs from the order of AddType.
    static constexpr std::array<int, 4> kAddTags = {kAddPaidMemberTag, kAddPaidStrangerTag, kAddUnpaidMemberTag,
                                                    kAddUnpaidStrangerTag};
    const int tag = kAddTags[static_cast<std::size_t>(std::clamp(section, 0, 3))];
    add->setTag(tag);
    auto mark = ui::make<ui::ImageView>(ui::Rect{10, 13, 14, 14});
    mark->setImage(ui::Image::named(kAddImage));
    add->addSubview(mark);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    // The form owns the table and with it this recognizer, so a strong capture could keep the form
    // alive through its own table.
    std::weak_ptr<Form> weak = weakAs<Form>();
    tap->addTarget([weak, tag, members](ui::GestureRecognizer&) {
        auto s = weak.lock();
        if (!s) return;
        if (members) s->addTeamMemberClicked(tag);
        else s->addStrangerClicked(tag);
    });
    add->addGestureRecognizer(tap);
    bar->addSubview(add);
    header->addSubview(bar);
    return header;
}

std::shared_ptr<ui::View> Form::viewForFooter(ui::TableView&, int) {
    auto spacer = ui::make<ui::View>(ui::Rect{0, 0, screenWidth() - 20, kFooterHeight});
    spacer->setBackgroundColor(ui::Color::clear());
    return spacer;
}
