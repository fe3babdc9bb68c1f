#pragma once
// The team page's first row: the team card. The cell reports no height; the host gives the row
// TeamView::detailCardHeight of the same record.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

class TeamView;
class WrapperTeamAllInfo;

class TeamCell_1 : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kTeamCell_1ID";

    // A card without a team.
    static std::shared_ptr<TeamCell_1> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    // `fromVCtype` not 0: opened from a list, so the card has a follow button in `followTeam`'s state.
    static std::shared_ptr<TeamCell_1> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                     std::shared_ptr<WrapperTeamAllInfo> teamModel,
                                                     std::int64_t fromVCtype, std::int64_t followTeam);
    // Opened from the follows list: the follow button starts selected.
    static std::shared_ptr<TeamCell_1> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                     std::shared_ptr<WrapperTeamAllInfo> teamModel,
                                                     bool fromAttention);

    std::shared_ptr<WrapperTeamAllInfo> model;
    bool isFromFindVC = false;
    bool isFromAttention = false;
    std::int64_t isFollowTeam = 0;

    // The card, built on first use from the cell's model and switches.
    const std::shared_ptr<TeamView>& header();
    void updateUI(const std::shared_ptr<WrapperTeamAllInfo>& info);

    TeamCell_1(ui::TableViewCellStyle style, std::string reuseIdentifier);

private:
    static std::shared_ptr<TeamCell_1> make(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                            std::shared_ptr<WrapperTeamAllInfo> teamModel);
    void build();

    std::shared_ptr<TeamView> header_;
};
