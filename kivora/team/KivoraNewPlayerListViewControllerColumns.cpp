// The column headers of each page, the local sort they start and the activity page's match count.
#include <algorithm>
#include <cstdio>

#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

using Page = KivoraNewPlayerListViewController::Page;
using Field = std::int64_t PlayerListModel::*;


constexpr ui::Color kColumnHeaderText = ui::Color::rgb(200, 200, 200);

// One sortable column. The arrow starts where the button ends, so arrowX is x minus width: for x
// 127 and width 45, the button spans w-127 to w-82 and the arrow sits at w-82. The key is not read
// when rate is set.
struct Column {
    Page page;
    const char* title;
    double x;  // design points from the right edge
    double width;
    double arrowX;
    const char* key;
    bool rate;
};

// By toggle, 1 to 10.
constexpr Column kColumns[] = {
    {Page::Roster, "", 0, 0, 0, "", false},
    {Page::Roster, "号码", 52, 35, 17, "jerseyNumber", false},
    {Page::Attendance, "赴约", 190, 45, 145, "attend", false},
    {Page::Attendance, "报名", 127, 45, 82, "signUp", false},
    {Page::Attendance, "赴约率", 64, 45, 19, "", true},
    {Page::Record, "进球", 127, 45, 82, "goalCount", false},
    {Page::Record, "助攻", 64, 45, 19, "assists", false},
    {Page::Cards, "黄牌", 127, 45, 82, "yellowCards", false},
    {Page::Cards, "红牌", 64, 45, 19, "redCards", false},
    {Page::Activity, "出勤", 127, 45, 82, "Activity", false},
    {Page::Activity, "活跃度", 64, 45, 19, "Activity", false},
};
// The last valid toggle. Entry 0 of the table is a filler that keeps the toggle usable as a direct
// index, so loops start at 1, and a new column needs this number raised along with its row.
constexpr int kToggles = 10;

// Attendance as a fraction of sign-ups, not capped: 5 of 4 gives 1.25. A null entry or zero
// sign-ups counts as 0, which avoids the division and keeps NaN out of the comparison.
float rateOf(const PlayerListModel* entry) {
    if (!entry || entry->signUp == 0) return 0;
    return static_cast<float>(entry->attend) / static_cast<float>(entry->signUp);
}

// The strict neighbour comparison of a full bubble sort keeps ties in their order: the stable
// order by the key, which stable_sort gives without the quadratic passes.
template <bool Ascending, class T, class Key>
void stableBy(std::vector<std::shared_ptr<T>>& list, Key key) {
    // The key receives raw pointers and must cope with null itself, because lists may hold empty
    // entries.
    std::stable_sort(list.begin(), list.end(), [key](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
        // Falling order swaps the operands instead of negating the result. A negated test would
        // call equal keys less than each other, which breaks the strict ordering stable_sort
        // requires. With A 3, B 1, C 3 falling gives A, C, B, and A stays ahead of C.
        if constexpr (Ascending) return key(a.get()) < key(b.get());
        else return key(b.get()) < key(a.get());
    });
}

// Turns the runtime direction into the compile-time one, so the direction is tested once per sort
// and not once per comparison.
template <class T, class Key>
void stableBy(std::vector<std::shared_ptr<T>>& list, bool ascending, Key key) {
    ascending ? stableBy<true>(list, key) : stableBy<false>(list, key);
}

// One sort per field, the field fixed at compile time.
template <Field F>
void byField(KivoraNewPlayerListViewController::Entries& list, bool ascending) {
    // A null entry sorts as zero, level with players whose field is zero.
    stableBy(list, ascending, [](const PlayerListModel* e) { return e ? e->*F : 0; });
}

using FieldSort = void (*)(KivoraNewPlayerListViewController::Entries&, bool);

// Picks the sort for a column key. The entries are plain function pointers, which the jersey
// lambda can become because it captures nothing.
FieldSort sortFor(const std::string& key) {
    static const std::pair<const char*, FieldSort> sorts[] = {
        {"signUp", &byField<&PlayerListModel::signUp>},
        {"attend", &byField<&PlayerListModel::attend>},
        {"goalCount", &byField<&PlayerListModel::goalCount>},
        {"assists", &byField<&PlayerListModel::assists>},
        {"jerseyNumber",
         [](KivoraNewPlayerListViewController::Entries& list, bool ascending) {
             stableBy(list, ascending, [](const PlayerListModel* e) { return e ? e->jerseyNumber : 0; });
         }},
        {"yellowCards", &byField<&PlayerListModel::yellowCards>},
        {"redCards", &byField<&PlayerListModel::redCards>},
    };
    // The name is compared by content, since the key is a std::string, and the match is
    // case-sensitive.
    for (const auto& [name, sort] : sorts)
        if (key == name) return sort;
    // A key outside the table sorts by activity count. Both activity columns rely on this: their
    // key "Activity" has no row above, so a misspelt key would also land here without any error.
    return &byField<&PlayerListModel::activityCount>;
}

// The rate flag wins over the key: with it set, charge is ignored and the order comes from rateOf.
void sortEntries(KivoraNewPlayerListViewController::Entries& list, bool ascending, bool probability,
                 const std::string& charge) {
    if (probability) return stableBy(list, ascending, rateOf);
    sortFor(charge)(list, ascending);
}

// Roster members have one sortable value, the jersey number; a null member counts as number 0.
void sortMembers(KivoraNewPlayerListViewController::Members& list, bool ascending) {
    stableBy(list, ascending, [](const ModelTeamPlayer* e) { return e ? e->jerseyNumber : 0; });
}

}  // namespace

// Sorts the caller's list in place and returns that same list, not a copy. Ties keep the order
// left by the previous sort, so sorting by goals and then by assists leaves equal assists in goal
// order.
KivoraNewPlayerListViewController::Entries& KivoraNewPlayerListViewController::rising(Entries& list, bool probability,
                                                                                     const std::string& charge) {
    sortEntries(list, true, probability, charge);
    return list;
}

KivoraNewPlayerListViewController::Entries& KivoraNewPlayerListViewController::falling(Entries& list, bool probability,
                                                                                      const std::string& charge) {
    sortEntries(list, false, probability, charge);
    return list;
}

// The unnamed rate and key parameters match the Entries overload, so both kinds of list are called
// in the same way; neither has an effect here.
KivoraNewPlayerListViewController::Members& KivoraNewPlayerListViewController::rising(Members& list, bool,
                                                                                     const std::string&) {
    sortMembers(list, true);
    return list;
}

KivoraNewPlayerListViewController::Members& KivoraNewPlayerListViewController::falling(Members& list, bool,
                                                                                      const std::string&) {
    sortMembers(list, false);
    return list;
}

// Gives null for a toggle outside 1 to 10, and also for a column whose header has not been built.
// The pointer is borrowed; the controller keeps the button.
ui::Button* KivoraNewPlayerListViewController::columnButton(int toggle) const {
    return toggle >= 1 && toggle <= kToggles ? columnButtons_[toggle].get() : nullptr;
}

ui::ImageView* KivoraNewPlayerListViewController::upAndDownImageView(int toggle) const {
    return toggle >= 1 && toggle <= kToggles ? arrows_[toggle].get() : nullptr;
}

// 1 means the column's last sort was ascending, 0 that it was descending or has not run. An
// out-of-range toggle also reads 0.
int KivoraNewPlayerListViewController::click(int toggle) const {
    return toggle >= 1 && toggle <= kToggles ? clicks_[toggle] : 0;
}

// Fills only the slots of the given page, so it has to run once for each page before all ten
// toggles have a button and an arrow.
void KivoraNewPlayerListViewController::buildHeaders(Page page, ui::View& header) {
    // Screen width in design points. Positions are worked out in these units and multiplied by the
    // scale at the end, so (w - 64) * s lies 64 scaled points from the right edge.
    const double w = widget::screenWidth() / scale();
    const double s = scale();
    const ui::Font font = widget::helveticaNeue(12.5 * s);
    if (page == Page::Roster)
        header.addSubview(setLabelWithFrame({(w - 112) * s, 0, 40 * s, kHeaderHeight * s}, font, "角色", kColumnHeaderText,
                                            ui::TextAlignment::Left));
    // The controller holds the button and the button holds its handler, so a strong pointer in the
    // handler would keep all of them alive. shared_from_this also requires that a shared_ptr
    // already owns the controller, which rules out calling this from the constructor.
    const std::weak_ptr<KivoraNewPlayerListViewController> weak =
        std::static_pointer_cast<KivoraNewPlayerListViewController>(shared_from_this());
    for (int toggle = 1; toggle <= kToggles; ++toggle) {
        const Column& c = kColumns[toggle];
        if (c.page != page) continue;
        auto button =
            ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{(w - c.x) * s, 0, c.width * s, kHeaderHeight * s});
        button->setTitle(std::string(c.title), ui::ControlState::Normal);
        button->setTitleColor(kColumnHeaderText, ui::ControlState::Normal);
        button->titleLabel()->setFont(font);
        button->addTarget([weak, toggle](ui::Control&) {
            // The handler does nothing once the controller is gone. This s is the controller, not
            // the scale outside.
            if (auto s = weak.lock()) s->sortColumn(toggle);
        }, ui::ControlEvents::TouchUpInside);
        header.addSubview(button);
        columnButtons_[toggle] = button;
        auto arrow = ui::make<ui::ImageView>(ui::Rect{(w - c.arrowX) * s, 9 * s, 6 * s, 6 * s});
        // The down arrow goes with a click state of 0; the first tap turns it up.
        arrow->setImage(ui::Image::named(kSortDown));
        header.addSubview(arrow);
        arrows_[toggle] = arrow;
    }
}

// Flips the column's direction, then updates the arrow, sorts the page's list and reloads its
// table. Other columns keep their own state and arrow, so returning to one continues from its last
// direction.
void KivoraNewPlayerListViewController::sortColumn(int toggle) {
    if (toggle < 1 || toggle > kToggles) return;
    const Column& c = kColumns[toggle];
    // The flip comes before the sort, so from the initial 0 the first tap gives 1, ascending, and
    // the second gives 0, descending.
    clicks_[toggle] = clicks_[toggle] ? 0 : 1;
    const bool ascending = clicks_[toggle] == 1;
    if (arrows_[toggle]) arrows_[toggle]->setImage(ui::Image::named(ascending ? kSortUp : kSortDown));
    // The roster page sorts playerList, which holds members; the other pages sort the statistics
    // list that entries returns, and are skipped if it is null.
    if (c.page == Page::Roster) {
        ascending ? rising(playerList, false, c.key) : falling(playerList, false, c.key);
    } else if (Entries* list = entries(c.page)) {
        ascending ? rising(*list, c.rate, c.key) : falling(*list, c.rate, c.key);
    }
    // The list was reordered in place, so the table must read its rows again.
    if (tables_[c.page]) tables_[c.page]->reloadData();
}

// Replaces the label instead of editing it. The old one is removed first, so repeated calls do not
// stack labels, and without an activity page no label remains.
void KivoraNewPlayerListViewController::setAllMatchLabel() {
    if (performanceLabel_) performanceLabel_->removeFromSuperview();
    performanceLabel_.reset();
    if (!pages_[Page::Activity]) return;
    const double s = scale();
    const ui::Font font = widget::helveticaNeue(14 * s);
    // Room enough for any 32-bit int: at most eleven characters with the sign, plus the
    // terminator.
    char count[32];
    std::snprintf(count, sizeof count, "%d", matchCount_);
    // Two runs, a white prefix and then the number in its own colour; appending keeps each run's
    // attributes.
    ui::AttributedString text(kMatchCountPrefix, ui::TextAttributes{.font = font, .color = ui::Color::white()});
    text.append(ui::AttributedString(count, ui::TextAttributes{.font = font, .color = kMatchCountColor}));
    const double pageWidth = pages_[Page::Activity]->bounds().width();
    performanceLabel_ = setLabelWithFrame({32 * s, 25 * s, pageWidth - 50 * s, 29 * s}, font, text, ui::Color::white(),
                                          ui::TextAlignment::Center);
    performanceLabel_->setBackgroundColor(widget::colors::kBackground);
    pages_[Page::Activity]->addSubview(performanceLabel_);
}
