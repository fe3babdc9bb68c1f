#pragma once
// The nearby pitch search "全部场地": finds the device once, then lists the pitches around it,
// nearest first, 20 a page, narrowed by the search bar's keyword. A row opens the pitch detail,
// its map button the pitch map, its favourite button changes the favourite on the server. A
// search without pitches fades the no-pitch prompt in below the bar, in the list's place; the
// prompt opens the pitch upload form and copies the support number. Every return to the screen
// reloads page 0. The manager's loader pages the list: a pull-up goes on after the rows shown,
// with their keyword, and a failed or empty page is the one asked next. The searches block the main thread; only the favourite requests run in the background.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/UserLocationService.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/KivoraFeildCellButtonDelegate.h"
#include "kivora/pitch/NearbySearchState.h"
#include "kivora/pitch/PitchFavouriteToggle.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class KivoraFeildManager;
class KivoraSearchBar;
class NoPitchPromptView;
class PitchUploadForm;

class KivoraFeildSearchViewController : public BaseViewController,
                                        public ui::SearchBarDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public kit::UserLocationDelegate,
                                        public KivoraFeildCellButtonDelegate {
public:
    static constexpr const char* kTitle = "全部场地";
    static constexpr const char* kPlaceholder = "输入场地名称";
    static constexpr const char* kEmptySearch = "请输入场地名称";
    static constexpr const char* kAnalyticsPage = "场地搜索页面";
    static constexpr const char* kReuseIdentifier = "feildSearchCell";
    static constexpr double kRowHeight = 165;
    static constexpr float kCellHeight = 150;
    static constexpr double kFadeIn = 0.5;  // seconds, the no-pitch prompt

    KivoraFeildSearchViewController();
    ~KivoraFeildSearchViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void userLocationDidUpdate(const kit::Location& fix) override;
    void userLocationDidFail(kit::LocationError error) override;

    void headerReFreshing();
    void footerReFreshing();

    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void jumpToMap(const std::shared_ptr<ModelPitch>& pitch) override;
    // Ignored while the pitch's last change still runs.
    void collectBtnClicked(TweetFind1ViewCell& cell, std::int64_t feildId, bool isFavorite) override;

    // The no-pitch prompt in the list's place.
    void addField();
    // Opens the pitch upload form.
    void buttonClick();
    void copyClick();
    void QQNumberCopy() { copyClick(); }
    void weChatCopy();

    const std::shared_ptr<KivoraSearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    KivoraFeildManager& feildManager() { return *feildManager_; }
    const std::string& searchText() const { return searchText_; }
    const std::string& serverResult() const { return serverResult_; }
    bool tableHasRemoved() const { return tableHasRemoved_; }
    const std::shared_ptr<NoPitchPromptView>& noResultIntroBackView() const { return noResultIntroBackView_; }
    const std::shared_ptr<PitchUploadForm>& alphaView() const { return alphaView_; }
    const std::shared_ptr<kit::UserLocationService>& locService() const { return locService_; }
    const std::optional<kit::Location>& currentLocation() const { return state_.currentLocation(); }
    const NearbySearchState& searchState() const { return state_; }
    // True while the favourite change of the pitch runs.
    bool isChangingFavourite(std::int64_t feildId) const {
        auto it = favourites_.find(feildId);
        return it != favourites_.end() && it->second.isRunning();
    }

private:
    std::shared_ptr<KivoraFeildSearchViewController> self();
    bool showsFailureRow() const;
    void setUpFeildSearchSubViews();
    void located();
    // The list back in front, the prompt gone, when the prompt had taken its place.
    void putTableBack();
    void toast(const std::string& text);

    std::shared_ptr<KivoraSearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::UserLocationService> locService_;
    NearbySearchState state_;
    std::unique_ptr<KivoraFeildManager> feildManager_;
    std::map<std::int64_t, PitchFavouriteToggle> favourites_;
    std::string searchText_;
    std::string serverResult_;
    bool isFirstTimeLoaded_ = true;
    bool tableHasRemoved_ = true;
    std::shared_ptr<NoPitchPromptView> noResultIntroBackView_;
    std::shared_ptr<PitchUploadForm> alphaView_;
};
