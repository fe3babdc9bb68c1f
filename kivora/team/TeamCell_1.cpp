/*
 * Wraps the team card in a table cell. The three initWithStyle forms share make for the common
 * set-up, then store the switches that say where the page was opened from, and finish with build,
 * which adds the card. The card is created once, on the first call to header, so the switches have
 * to be set before build runs.
 */
#include "kivora/team/TeamCell_1.h"

#include "kivora/common/WidgetSupport.h"
#include "kivora/team/TeamView.h"
#include "ui/Make.h"

TeamCell_1::TeamCell_1(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<TeamCell_1> TeamCell_1::make(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                             std::shared_ptr<WrapperTeamAllInfo> teamModel) {
    auto cell = ui::make<TeamCell_1>(style, reuseIdentifier);
    cell->model = std::move(teamModel);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    return cell;
}

// The record is null here, and header passes that null on to the card's factory and to its height
// calculation.
std::shared_ptr<TeamCell_1> TeamCell_1::initWithStyle(ui::TableViewCellStyle style,
                                                      const std::string& reuseIdentifier) {
    auto cell = make(style, reuseIdentifier, nullptr);
    cell->build();
    return cell;
}

std::shared_ptr<TeamCell_1> TeamCell_1::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                      std::shared_ptr<WrapperTeamAllInfo> teamModel,
                                                      std::int64_t fromVCtype, std::int64_t followTeam) {
    auto cell = make(style, reuseIdentifier, std::move(teamModel));
    // Any value other than 0 counts as opened from a list; the number itself is not kept.
    cell->isFromFindVC = fromVCtype != 0;
    cell->isFollowTeam = followTeam;
    cell->build();
    return cell;
}

std::shared_ptr<TeamCell_1> TeamCell_1::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                      std::shared_ptr<WrapperTeamAllInfo> teamModel,
                                                      bool fromAttention) {
    auto cell = make(style, reuseIdentifier, std::move(teamModel));
    cell->isFromAttention = fromAttention;
    cell->build();
    return cell;
}

void TeamCell_1::build() { addSubview(header()); }

const std::shared_ptr<TeamView>& TeamCell_1::header() {
    // Later calls return the same card, so changing model or the switches afterwards does not
    // alter it.
    if (header_) return header_;
    header_ = TeamView::initTeamDetailViewWithModel(model);
    header_->setFrame({0, 0, widget::screenWidth(), TeamView::detailCardHeight(model.get())});
    if (isFromAttention) {
        // The two origins exclude each other: coming from the follows list clears the find switch
        // and leaves isFollowTeam unused.
        header_->setFromAttention(true);
        header_->setIsFromFind(false);
    } else {
        header_->setIsFromFind(isFromFindVC);
        header_->setIsFollow(isFollowTeam != 0);
    }
    return header_;
}

// Refreshes the existing card in place; the cell's own model and the card's frame are left as they
// were.
void TeamCell_1::updateUI(const std::shared_ptr<WrapperTeamAllInfo>& info) { header()->updateUI(info); }
