#pragma once
// The find page of teams or players: recommended and nearby entries, or the results of a keyword
// search, each section under its own header. So far the page holds its headers and their rule
// about recommendations; the lists and their loads come later.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/team/TeamSectionHeadTableViewCellDelegate.h"
#include "ui/TableView.h"

class FootBallTeamViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public TeamSectionHeadTableViewCellDelegate {
public:
    static constexpr const char* kTeamsTitle = "找球队";
    static constexpr const char* kPlayersTitle = "找球员";
    static constexpr const char* kNoMoreTeams = "亲，没有更多推荐球队~~";
    static constexpr const char* kNoMorePlayers = "亲，没有更多推荐球员~~";
    static constexpr double kHeaderHeight = 50;
    static constexpr double kSearchFirstHeaderHeight = 20;
    // Fewer recommendations than this have no list of their own.
    static constexpr std::size_t kMoreThreshold = 4;

    // Entry: the page lists teams (YES) or players (NO).
    bool isTEAM = true;

    void viewDidLoad() override;

    // Whether keyword-search results are shown.
    bool isSearching() const { return searching_; }
    void setSearching(bool searching);
    std::size_t recommendedCount() const { return recommended_; }
    void setRecommendedCount(std::size_t count) { recommended_ = count; }
    ui::TableView* tableView() const { return table_.get(); }

    void moreClick() override;
    void nearByClick() override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

private:
    bool searching_ = false;
    std::size_t recommended_ = 0;
    std::shared_ptr<ui::TableView> table_;
};
