#pragma once
// The page of one championship: a bottom bar of three tabs switches between its news (a server
// web page), its rankings (a strip of three sub-tabs over three server web pages) and its schedule
// (the matches by stage and day, fetched again on every tap of its tab). A bar button shares the
// championship's share page. Pages are made on first show, load once and stay; the bottom bar
// stays in front of them.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/ChampionshipSchedule.h"
#include "ui/Color.h"
#include "ui/TableView.h"

class KivoraIndicator;
class ModelChampionship;
class ModelUser;
namespace ui {
class WebView;
}

class ChampionshipDetailViewController : public BaseViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public KRIndicatorProtocol {
public:
    static constexpr const char* kNewsTitle = "资讯";
    static constexpr const char* kRankingTitle = "排行榜";
    static constexpr const char* kScheduleTitle = "赛程";
    static constexpr const char* kStandingsTitle = "积分榜";
    static constexpr const char* kScorersTitle = "射手榜";
    static constexpr const char* kReportsTitle = "赛报";
    static constexpr const char* kShareImage = "icon－share";
    static constexpr const char* kMatchesPath = "apis/championship/getMatches";
    static constexpr const char* kLoadedText = "加载成功";
    static constexpr const char* kLoadFailedText = "加载失败";
    static constexpr double kLoadedDelay = 0.5;
    static constexpr double kLoadFailedDelay = 0.6;
    static constexpr const char* kShareText = " -- 热乎乎的战报新鲜呈送";
    static constexpr const char* kSharePath = "vantor_api/pages/sharepages?matchChampionshipId=";
    static constexpr const char* kShareImageName = "icon";
    static constexpr const char* kAnalyticsPage = "赛事详情页面";
    static constexpr double kBottomBarHeight = 50;
    static constexpr double kStripHeight = 44;
    static constexpr ui::Color kStripColor = ui::Color::rgb(45, 45, 45);

    // Entry:
    std::shared_ptr<ModelChampionship> model;
    std::string championshipId;   // decimal text
    std::string navigationTitle;  // kNewsTitle or kRankingTitle chooses the first tab

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The bottom bar's taps: tag 1000 news, 1001 rankings, any other the schedule.
    void tabBarButtonClicked(ui::View& item) override;
    // The ranking strip's taps: tag 1000 standings, 1001 top scorers, any other match reports.
    void secondIndicatorClikcked(ui::Button& sender) override;

    static std::string stringformType(std::int64_t stage) { return ChampionshipSchedule::stringformType(stage); }
    void shareClick();
    void showLogin();

    // The page addresses below the API base.
    std::string newsUrl() const;
    std::string standingsUrl() const;
    std::string scorersUrl() const;
    std::string reportsUrl() const;
    std::string shareUrl() const;

    // The pages made so far; nullptr before their first show.
    ui::WebView* ziXun() const { return ziXun_.get(); }
    ui::View* rankView() const { return rankView_.get(); }
    ui::WebView* jiFen() const { return jiFen_.get(); }
    ui::WebView* sheShou() const { return sheShou_.get(); }
    ui::WebView* saiBao() const { return saiBao_.get(); }
    ui::TableView* saiChen() const { return saiChen_.get(); }
    KivoraIndicator* tabBar() const { return tabBar_.get(); }
    KivoraIndicator* rankStrip() const { return rankStrip_.get(); }
    ui::View* bottomBar() const { return bottomBar_.get(); }
    const ChampionshipSchedule& schedule() const { return schedule_; }
    // Handles one schedule reply text as the request's success does.
    void scheduleLoaded(const std::string& text);
    // Schedule replies handled (successes and failures alike).
    int scheduleReplies() const { return scheduleReplies_; }

    // Table of the schedule.
    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

private:
    std::shared_ptr<ChampionshipDetailViewController> self();
    double pageHeight() const;
    void buildBottomBar();
    // Brings `page` in front of the other tab pages, under the bottom bar and a showing overlay.
    void showPage(ui::View& page);
    std::shared_ptr<ui::WebView> makeWebPage(const ui::Rect& frame, const std::string& url);
    void showNews();
    void showRanking();
    void showRankPage(int tag);
    ui::TableView& scheduleTable();

    void loadSchedule();
    void scheduleArrived(const ListLoader::Ticket& ticket, const std::string* text);
    void scheduleFailed();
    void keepOverlayInFront();

    std::shared_ptr<ModelUser> ModelUser_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<KivoraIndicator> tabBar_;
    std::shared_ptr<KivoraIndicator> rankStrip_;
    std::shared_ptr<ui::WebView> ziXun_, jiFen_, sheShou_, saiBao_;
    std::shared_ptr<ui::View> rankView_;
    ui::WebView* rankPage_ = nullptr;  // the ranking tab's sub-page, kept across tab changes
    std::shared_ptr<ui::TableView> saiChen_;
    ChampionshipSchedule schedule_;
    ListLoader scheduleLoader_;
    int scheduleReplies_ = 0;
};
