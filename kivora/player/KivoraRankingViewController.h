#pragma once
// The rankings page: team or player rankings (the switch at the bottom) in three categories (the
// strip of the header, or a swipe of the pager), filtered by all, local or followed (the title's
// panel); 20 rows a page with a pull-up for more, and the viewer's own ranking in the header. A row
// opens the team's or the player's page. Loads run one at a time in the overlay's background work;
// one asked for meanwhile follows it, with the query as it is then. Each category's list and page
// are its loader's (in the manager): a failure keeps the rows and says so; a table with no rows
// shows the failure, or ">_<" only after a reply that listed nothing.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "ui/Color.h"
#include "ui/TableView.h"

class KivoraIndicator;
class KivoraProgressHud;
class KivoraRankManager;
namespace kit {
class LoadMoreFooter;
}
namespace ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

class KivoraRankingViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public KRIndicatorProtocol {
public:
    static constexpr const char* kAnalyticsPage = "排行榜页面";
    static constexpr const char* kFilterTitles[3] = {"全部", "本地", "关注"};
    static constexpr const char* kTeamTitles[3] = {"场次", "进球", "球币"};
    static constexpr const char* kPlayerTitles[3] = {"场次", "进球", "助攻"};
    static constexpr const char* kClassTitles[2] = {"球队排名", "球员排名"};
    static constexpr const char* kEmptyNotice = ">_<";
    static constexpr const char* kInitialName = "队名";
    static constexpr const char* kInitialRank = "暂无  |  暂无";
    static constexpr const char* kArrowImage = "icon_ranking_menu";
    static constexpr const char* kPatternImage = "find_rank_personal";
    static constexpr const char* kDefaultIcon = "icon－football－moren.png";
    static constexpr int kTableTag = 1000;
    static constexpr int kFilterTag = 100;
    static constexpr double kHeaderHeight = 90;
    static constexpr double kBottomHeight = 40;
    static constexpr double kPanelWidth = 102;
    static constexpr double kPanelHeight = 106;
    static constexpr double kPanelDuration = 0.2;
    static constexpr ui::Color kHeaderColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kBandColor = ui::Color::rgb(45, 45, 45);
    static constexpr ui::Color kStripColor = ui::Color::rgb(35, 35, 35);
    static constexpr ui::Color kPanelColor = ui::Color::rgb(60, 60, 60);
    static constexpr ui::Color kBarColor = ui::Color::rgb(253, 188, 7);

    explicit KivoraRankingViewController(std::int64_t teamId = 0);
    ~KivoraRankingViewController() override;
    static std::shared_ptr<KivoraRankingViewController> initKivoraRankViewControllerWithTeamId(std::int64_t teamId);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The header strip (tag 1000 + category) and the bottom switch (1000 teams, 1001 players).
    void indicatorButtonClicked(ui::Button& sender) override;
    void bottomIndicatorButtonClicked(ui::Button& sender) override;
    // The title's button opens and closes the filter panel; a panel button (tag 100 + i) picks.
    void moreClick(ui::Button& sender);
    void filterClick(ui::Button& sender);

    void refreshTeamRankTableType();
    void loadMoreRankData();
    void setUpHeadData();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    std::int64_t teamId() const { return teamId_; }
    int headIndex() const { return headIndex_; }
    int bottomIndex() const { return bottomIndex_; }
    int type() const { return type_; }
    const std::string& serverResult() const { return serverResult_; }
    KivoraRankManager& rankManager() const { return *rankManager_; }
    KivoraProgressHud* rankHud() const { return hud_.get(); }
    KivoraIndicator* headIndicator() const { return headIndicator_.get(); }
    KivoraIndicator* bottomIndicator() const { return bottomIndicator_.get(); }
    ui::ScrollView* mainScrollView() const { return mainScrollView_.get(); }
    ui::TableView* tableAt(int category) const { return tables_.at(static_cast<std::size_t>(category)).get(); }
    ui::TableView* currentTabelView() const { return currentTabelView_; }
    kit::LoadMoreFooter* footerAt(int category) const { return footers_.at(static_cast<std::size_t>(category)).get(); }
    ui::Button* navigationTitleButton() const { return navigationTitleButton_.get(); }
    ui::ImageView* arrowImageView() const { return arrowImageView_.get(); }
    ui::View* filterfeldBackView() const { return filterfeldBackView_.get(); }
    ui::ImageView* iconImageView() const { return iconImageView_.get(); }
    ui::Label* nameLabel() const { return nameLabel_.get(); }
    ui::Label* rankLabel() const { return rankLabel_.get(); }
    // Loads finished (successes and failures), and whether one runs or waits.
    int loadsFinished() const { return loadsFinished_; }
    bool loadRunning() const { return loadRunning_; }
    std::size_t loadsWaiting() const { return loads_.size(); }

private:
    // Which lists a load empties when it starts: none, or those aside the one it loads.
    enum class Clear { None, All };
    struct Load {
        bool more = false;
        Clear clear = Clear::None;
    };

    std::shared_ptr<KivoraRankingViewController> self();
    double screenWidth() const;
    void buildTitleView();
    void buildHeader();
    void buildPager();
    void buildBottom();
    void buildFilterPanel();
    void closeFilterPanel(bool animated);

    void enqueue(Load load);
    void runNextLoad();
    void loadFinished(int category, const std::string& result);
    int categoryOf(const ui::TableView& tableView) const;
    int countOf(int category) const;
    // The category's table shows one notice row: its failure, or ">_<" after an empty success.
    bool showsNotice(int category) const;

    std::int64_t teamId_;
    int headIndex_ = 0;
    int bottomIndex_ = 0;
    int type_ = 1;
    std::string serverResult_;
    std::shared_ptr<KivoraRankManager> rankManager_;
    std::shared_ptr<KivoraProgressHud> hud_;
    std::shared_ptr<ui::View> headBackView_;
    std::shared_ptr<KivoraIndicator> headIndicator_, bottomIndicator_;
    std::shared_ptr<ui::ImageView> iconImageView_, arrowImageView_;
    std::shared_ptr<ui::Label> nameLabel_, rankLabel_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::array<std::shared_ptr<ui::TableView>, 3> tables_;
    std::array<std::shared_ptr<kit::LoadMoreFooter>, 3> footers_;
    ui::TableView* currentTabelView_ = nullptr;
    std::shared_ptr<ui::Button> navigationTitleButton_;
    std::shared_ptr<ui::View> filterfeldBackView_;
    std::deque<Load> loads_;
    bool loadRunning_ = false;
    int loadsFinished_ = 0;
};
