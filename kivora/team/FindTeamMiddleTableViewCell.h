#pragma once
// The record row of the team detail page: the team's coins, goals for and against with the
// difference, and wins, ties and losses with their shares in circular gauges. It answers no taps.
// Setting the model rebuilds the row from scratch. Main thread only.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class TableView;
class View;
}  // namespace ui
class KivoraCircleProgressView;
class WrapperTeamAllInfo;

class FindTeamMiddleTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "findMiddleTeam_id";
    static constexpr double kHeight = 280;
    static constexpr const char* kCoinIcon = "icon_team_coin";

    FindTeamMiddleTableViewCell();
    ~FindTeamMiddleTableViewCell() override;

    static std::shared_ptr<FindTeamMiddleTableViewCell> cellWithTableView(ui::TableView& tableView);

    const std::shared_ptr<WrapperTeamAllInfo>& teamModel() const { return teamModel_; }
    void setTeamModel(std::shared_ptr<WrapperTeamAllInfo> model);

    // count / total as a float; 0 without games.
    static float share(long long count, long long total);
    // "%0.f%%" of share × 100.
    static std::string percentText(float share);

    ui::View* iconBackView() const { return iconBackView_.get(); }
    ui::View* socreBackView() const { return socreBackView_.get(); }
    ui::View* standingsBackView() const { return standingsBackView_.get(); }
    double viewWidth() const { return viewWidth_; }

private:
    void creatUI();

    std::shared_ptr<WrapperTeamAllInfo> teamModel_;
    std::shared_ptr<ui::View> iconBackView_, socreBackView_, standingsBackView_;
    double viewWidth_ = 0;
};
