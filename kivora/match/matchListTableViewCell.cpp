/*
 * Supplies a table with past-match rows: a queued cell if there is one, else one from the
 * interface file, else one built in code. However a row was obtained, setModel rewrites the text
 * of each label it has, so nothing of the previously shown match remains, and layoutSubviews
 * places the labels by the current width. The cell holds its labels weakly, so each use locks the
 * reference first and skips a label that is gone.
 */
#include "kivora/match/matchListTableViewCell.h"

#include <cstdio>

#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/AttributedString.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr ui::Color kRowColor = ui::Color::rgb(31, 30, 32);
constexpr ui::Color kNameColor = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kDetailColor = ui::Color::rgb(151, 151, 151);

// Only an empty text is replaced; one made of spaces is shown as it is.
std::string orMissing(const std::string& text) { return text.empty() ? matchListTableViewCell::kMissing : text; }

}  // namespace

matchListTableViewCell::matchListTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<matchListTableViewCell> matchListTableViewCell::create() {
    auto cell = ui::make<matchListTableViewCell>();
    cell->setBackgroundColor(kRowColor);
    cell->contentView().setBackgroundColor(kRowColor);
    // The label must go into the content view here, because the cell itself keeps only a weak
    // reference and would otherwise lose it once the local pointer ends.
    auto add = [&](double size, const ui::Color& colour) {
        auto label = ui::make<ui::Label>();
        label->setFont(widget::helveticaNeue(size));
        label->setTextColor(colour);
        cell->contentView().addSubview(label);
        return label;
    };
    cell->teamNameLabel_ = add(16, kNameColor);
    cell->timeLabel_ = add(13, kDetailColor);
    cell->placeLabel_ = add(13, kDetailColor);
    return cell;
}

std::shared_ptr<matchListTableViewCell> matchListTableViewCell::cellWithTableView(ui::TableView& tableView) {
    // The cast gives null both for an empty queue and for a queued cell of another class, and
    // either case leads to a new row.
    std::shared_ptr<matchListTableViewCell> cell =
        std::dynamic_pointer_cast<matchListTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier));
    if (!cell) {
        cell = objectOfInterfaceFile<matchListTableViewCell>(kInterfaceFile, InterfaceFileEnd::First, &create);
        // A registered layout without the team name is no row this list can fill.
        if (!cell->teamNameLabel()) cell = create();
    }
    // Set after all the branches, so queued, loaded and built rows behave alike.
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::string matchListTableViewCell::middleText(const historyMatchModel& m) {
    // Both scores must be -1 to mean "no score"; 0 and 0 is a real result and gives "  0-0  ".
    if (m.teamAScore == -1 && m.teamBScore == -1) return kNoScore;
    // Two 32-bit numbers take at most 11 characters each; with 5 fixed characters and the
    // terminator that is 28, so the text is not cut.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "  %d-%d  ", m.teamAScore, m.teamBScore);
    return buffer;
}

void matchListTableViewCell::setModel(const historyMatchModel& model) {
    model_ = model;
    if (auto label = teamNameLabel_.lock()) {
        ui::AttributedString text(orMissing(model.teamAname));
        // Only this middle piece carries a colour attribute; the names on either side are added
        // without one.
        const ui::AttributedString middle(middleText(model), ui::TextAttributes{.color = kScoreColor});
        text.append(middle);
        text.append(ui::AttributedString(orMissing(model.teamBname)));
        label->setAttributedText(text);
    }
    if (auto label = timeLabel_.lock()) label->setText(orMissing(model.matchTime));
    if (auto label = placeLabel_.lock()) label->setText(orMissing(model.pitchName));
    setNeedsLayout();
}

void matchListTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = contentView().bounds().width();
    // The margin is 15 on each side, so a width of 375 leaves 345. The lines span 12 to 36, 44 to
    // 60 and 60 to 76, which fits the row height of 82.
    if (auto label = teamNameLabel_.lock()) label->setFrame({15, 12, w - 30, 24});
    if (auto label = timeLabel_.lock()) label->setFrame({15, 44, w - 30, 16});
    if (auto label = placeLabel_.lock()) label->setFrame({15, 60, w - 30, 16});
}
