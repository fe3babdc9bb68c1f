#pragma once
// The team page's second row: the statistics block. The host gives the row its height.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class TeamDetailView;
class WrapperTeamAllInfo;

class TeamCell_3 : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kTeamCell_3ID";
    static constexpr double kDetailViewHeight = 480;

    static std::shared_ptr<TeamCell_3> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                     std::shared_ptr<WrapperTeamAllInfo> teamModel);

    std::shared_ptr<WrapperTeamAllInfo> model;

    // Built on first use from the cell's model.
    const std::shared_ptr<TeamDetailView>& detailView();

    TeamCell_3(ui::TableViewCellStyle style, std::string reuseIdentifier);

private:
    std::shared_ptr<TeamDetailView> detailView_;
};
