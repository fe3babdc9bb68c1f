#pragma once
// The nearby search: pitches around the device (nearest first), teams and players around the user
// or among the address book's numbers, each 20 a page. Finds the device once before the first
// pitch list; an empty pitch or team list gives way to a notice panel. Pitch rows carry the
// favourite star and the map; rows open the pitch, team or player page. The list loader pages
// it: a reply for a list that has changed since it was asked is dropped, a refresh replaces the
// rows only when its reply maps, an element that does not map is left out, and a failed or
// refused load keeps the rows and says so (with nothing shown, in the list's place).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/UserLocationService.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/KivoraFeildCellButtonDelegate.h"
#include "kivora/pitch/NearbySearchState.h"
#include "kivora/pitch/PitchFavouriteToggle.h"
#include "ui/AlertView.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class KivoraProgressHud;
class ModelPitch;
class ModelSearchTeamInfo;
class ModelUser;
class TweetFindView;
namespace ui {
class Button;
class SegmentedControl;
}  // namespace ui

class TweetFindController : public BaseViewController,
                            public ui::SearchBarDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::AlertViewDelegate,
                            public kit::UserLocationDelegate,
                            public KivoraFeildCellButtonDelegate {
public:
    static constexpr const char* kInterfaceFile = "TweetFindController";
    static constexpr const char* kTitle = "发现";
    static constexpr const char* kAnalyticsPage = "发现页面";
    static constexpr const char* kPitchPath = "apis/search/pitch";
    static constexpr const char* kPhoneTeamPath = "apis/search/team";
    static constexpr const char* kAllTeamPath = "apis/search/allTeam";
    static constexpr const char* kPhoneUserPath = "apis/search/user";
    static constexpr const char* kAllUserPath = "apis/search/allUser";
    static constexpr const char* kAllTitle = "全部";
    static constexpr const char* kContactsTitle = "联系人";
    static constexpr const char* kDeniedTitle = "提示";
    static constexpr const char* kDeniedMessage = "请在设置－通用－还原－还原隐私与位置中重新设置";
    static constexpr const char* kDeniedButton = "确定";
    static constexpr const char* kNoPitch = "没有找到你的地盘？联系凯沃1天内添加";
    static constexpr const char* kWeChatPrefix = "微信软妹:  ";
    static constexpr const char* kQQPrefix = "QQ软妹:  ";
    static constexpr const char* kNoTeam = "凯沃正在玩命积累用户,力求早日实现约球";
    static constexpr const char* kSelectedImage = "bg－tabselect－read.png";
    static constexpr const char* kPitchReuseIdentifier = "feildSearchCell";
    static constexpr const char* kPlayerReuseIdentifier = "KivoraPlayerTableCell";
    static constexpr const char* kPlaceholders[3] = {"搜索附近场地", "搜索附近球队", "搜索附近的球员"};
    static constexpr int kPageSize = 20;
    static constexpr double kPitchRowHeight = 95;
    static constexpr double kOtherRowHeight = 80;
    static constexpr float kPitchCellHeight = 94;

    TweetFindController();
    ~TweetFindController() override;

    // Entry: the segment to open with (0 pitches, 1 teams, 2 players); 2 also preselects the
    // players' 联系人 and makes the back button return to the stack's second screen.
    double switchone = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backClick() override;

    void userLocationDidStart() override;
    void userLocationDidUpdate(const kit::Location& fix) override;
    void userLocationDidFail(kit::LocationError error) override;

    // The load controls' actions.
    void ReshNew();
    void reshFootNew();
    void CollerChange();
    void touch1();
    void touch2();

    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void jumpToMap(const std::shared_ptr<ModelPitch>& pitch) override;
    void collectBtnClicked(TweetFind1ViewCell& cell, std::int64_t feildId, bool isFavorite) override;
    void weChatCopy();
    void QQNumberCopy();

    // Page state.
    double unmbe() const { return unmbe_; }
    // The start of the page shown last, and whether a refresh is on the way.
    int tiaoshucount() const { return static_cast<int>(std::max<std::int64_t>(0, loader_.page() - kPageSize)); }
    bool firstTimeLoad() const { return firstTimeLoad_; }
    bool touchdownresh() const { return loader_.loadingFirstPage(); }
    const ListLoader& loader() const { return loader_; }
    bool tableHasRemoved() const { return tableHasRemoved_; }
    const std::string& searchText() const { return searchText_; }
    std::size_t rowCount() const;
    const std::vector<std::shared_ptr<ModelPitch>>& pitches() const { return pitches_; }
    const std::vector<std::shared_ptr<ModelSearchTeamInfo>>& teams() const { return teams_; }
    const std::vector<std::shared_ptr<ModelUser>>& users() const { return users_; }
    const std::optional<kit::Location>& currentLocation() const { return state_.currentLocation(); }
    const NearbySearchState& searchState() const { return state_; }
    // Search replies handled, those dropped as late included.
    std::size_t repliesHandled() const { return repliesHandled_; }

    // Views.
    const std::shared_ptr<TweetFindView>& tabev() const { return tabev_; }
    const std::shared_ptr<ui::SegmentedControl>& switchdiffent() const { return switchdiffent_; }
    const std::shared_ptr<ui::SearchBar>& searchba() const { return searchba_; }
    const std::shared_ptr<ui::View>& childrenView() const { return childrenView_; }
    ui::Button& butten1();
    ui::Button& butten2();
    const std::shared_ptr<ui::View>& noResultIntroBackView() const { return noResultIntroBackView_; }
    const std::shared_ptr<kit::UserLocationService>& locService() const { return locService_; }

private:
    using Load = ListLoader::Ticket;

    std::shared_ptr<TweetFindController> self();
    int segment() const;
    void buildHeader();
    void creatNewPage();
    void CreatSecondPage();
    void located();
    // A refresh of the current list from the pull-down control (nothing before it is attached).
    void beginRefresh();
    void load(const Load& ticket);
    // What the list is of now: segment, sub-list and keyword.
    std::string query() const;
    bool apply(const Load& current, const std::string& reply);
    void SearchNewShuJu(const Load& load);
    void sendNear(const Load& load, bool post, const char* path, bool contacts);
    void received(const Load& load, const std::string* reply);
    void panduanshuabushuaxin(const Load& load);
    void chongxinjiazaishuju();
    void bunengdianji();
    void keyidianji();
    void Allselectstate();
    void Phoneselect();
    void butten1settitlecolor();
    void butten2settitlecolor();
    void AllowPhoneList();
    void Tishi();
    void setUpNoPitchFoundIntroView();
    void setUpNoTeamFountIntroView();
    void showPanel(std::shared_ptr<ui::View> panel);
    void removePanel();
    std::shared_ptr<ui::Button> makeSubListButton(const char* title, double x, void (TweetFindController::*action)());

    std::shared_ptr<ui::View> childrenView_;
    std::shared_ptr<ui::SegmentedControl> switchdiffent_;
    std::shared_ptr<ui::SearchBar> searchba_;
    std::shared_ptr<TweetFindView> tabev_;
    std::shared_ptr<ui::Button> butten1_;
    std::shared_ptr<ui::Button> butten2_;
    std::shared_ptr<ui::View> noResultIntroBackView_;
    std::shared_ptr<kit::UserLocationService> locService_;
    std::shared_ptr<KivoraProgressHud> progressHUD_;
    PitchFavouriteToggle favourite_;
    NearbySearchState state_;

    double unmbe_ = 0;
    bool firstTimeLoad_ = true;
    bool tableHasRemoved_ = false;
    std::string searchText_;
    // Superseded whenever the list changes meaning (segment, sub-list, keyword, refresh), so a
    // reply for an earlier list is dropped.
    ListLoader loader_{0, kPageSize};
    std::size_t repliesHandled_ = 0;
    std::vector<std::shared_ptr<ModelPitch>> pitches_;
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> teams_;
    std::vector<std::shared_ptr<ModelUser>> users_;
};
