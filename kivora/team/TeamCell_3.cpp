/*
 * Wraps the statistics view in a table cell with a clear background. The model is stored before
 * detailView is first called, because that call builds the view from it and later calls return the
 * same view.
 */
#include "kivora/team/TeamCell_3.h"

#include "kivora/common/WidgetSupport.h"
#include "kivora/team/TeamDetailView.h"
#include "ui/Make.h"

TeamCell_3::TeamCell_3(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<TeamCell_3> TeamCell_3::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                      std::shared_ptr<WrapperTeamAllInfo> teamModel) {
    auto cell = ui::make<TeamCell_3>(style, reuseIdentifier);
    cell->model = std::move(teamModel);
    cell->contentView().addSubview(cell->detailView());
    cell->setBackgroundColor(ui::Color::clear());
    return cell;
}

const std::shared_ptr<TeamDetailView>& TeamCell_3::detailView() {
    if (!detailView_) {
        detailView_ = TeamDetailView::initTeamDeTailViewWithModel(model);
        // The frame is set here, at the screen's width and the fixed height, since the cell does
        // no layout of its own for the view.
        detailView_->setFrame({0, 0, widget::screenWidth(), kDetailViewHeight});
    }
    return detailView_;
}
