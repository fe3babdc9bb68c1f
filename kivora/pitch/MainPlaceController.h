#pragma once
// The home-pitch chooser of the team form "选择球队主场": finds the device once, then lists the
// pitches near it, nearest first, 20 a page, narrowed by the search bar's keyword. A pitch opens
// the pitch page, which answers `controller` and pops back past this screen; the chooser answers
// nothing itself. A search without pitches puts the no-pitch prompt in the table's place until the
// bar's search or cancel brings the table back; the prompt opens the pitch upload form. The
// manager's loader pages the list: a load-more goes on after the rows shown, with their keyword,
// and a failed or empty page is the one asked next. The searches and the upload block the main
// thread. When the location service fails, or gives no fix within kLocateWait,
// the chooser says so and lists the pitches without distances.
#include <memory>
#include <optional>
#include <string>

#include "kit/UserLocationService.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/NearbySearchState.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class KivoraFeildManager;
class KivoraSearchBar;
class ModelPitch;
class NoPitchPromptView;
class PitchUploadForm;
class pitchnameDelegate;
namespace base {
class Timer;
}  // namespace base

class MainPlaceController : public BaseViewController,
                            public ui::SearchBarDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public kit::UserLocationDelegate {
public:
    static constexpr const char* kInterfaceFile = "MainPlaceController";
    static constexpr const char* kTitle = "选择球队主场";
    static constexpr const char* kEmptySearch = "请输入场地名称";
    static constexpr const char* kPlaceholder = "搜索场地名";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kNoFix = "未能获取您的位置，场地不显示距离";
    static constexpr double kLocateWait = 10;  // seconds
    static constexpr double kTopHeight = 44;
    static constexpr double kRowHeight = 95;
    static constexpr float kCellHeight = 94;

    MainPlaceController();
    ~MainPlaceController() override;

    // Entry: the form that receives the choice (not owned), and which kind of form it is, so the
    // pitch page finds its way back.
    std::weak_ptr<pitchnameDelegate> controller;
    bool isfromallteam = false;
    bool isfrombianjiqiudui = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void userLocationDidUpdate(const kit::Location& fix) override;
    void userLocationDidFail(kit::LocationError error) override;

    void Headresh();
    void Footrush();
    void SearchNewShuJu();
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Shows the no-pitch prompt in the table's place.
    void addField();
    // Opens the pitch upload form.
    void buttonClick();
    void copyClick();
    void QQNumberCopy() { copyClick(); }
    void weChatCopy();

    // Pushes the pitch page of `pitch`, told where the answer goes.
    void openPitchPage(std::shared_ptr<ModelPitch> pitch);

    const std::shared_ptr<ui::View>& topview() const { return topview_; }
    const std::shared_ptr<KivoraSearchBar>& MainSearchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableview();
    KivoraFeildManager& feildManager() { return *feildManager_; }
    const std::string& searchText() const { return searchText_; }
    const std::string& serverResult() const { return serverResult_; }
    bool tableHasRemoved() const { return tableHasRemoved_; }
    const std::shared_ptr<NoPitchPromptView>& noResultIntroBackView() const { return noResultIntroBackView_; }
    const std::shared_ptr<PitchUploadForm>& alphaView() const { return alphaView_; }
    const std::shared_ptr<kit::UserLocationService>& locationService() const { return locService_; }
    const std::optional<kit::Location>& currentLocation() const { return state_.currentLocation(); }

private:
    std::shared_ptr<MainPlaceController> self();
    bool showsFailureRow() const;
    void located();
    void locatingFailed();
    void putTableBack();
    void toast(const std::string& text, ui::View& on);

    std::shared_ptr<ui::View> topview_;
    std::shared_ptr<KivoraSearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableview_;
    std::shared_ptr<kit::UserLocationService> locService_;
    NearbySearchState state_;
    std::shared_ptr<base::Timer> locateTimer_;
    std::unique_ptr<KivoraFeildManager> feildManager_;
    std::string searchText_;
    std::string serverResult_;
    bool isFirstTimeLoaded_ = true;
    bool tableHasRemoved_ = false;
    std::shared_ptr<NoPitchPromptView> noResultIntroBackView_;
    std::shared_ptr<PitchUploadForm> alphaView_;
};
