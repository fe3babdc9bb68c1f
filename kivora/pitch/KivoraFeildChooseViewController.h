#pragma once
// The game-pitch chooser: the search bar in the navigation bar, over one of three faces: the
// pitch history (newest first; only a hint while it is empty), the keyword results (nearest
// first, 20 a page), or the nothing-found face with the typed name, the upload form's button and
// the support contact. It answers at most once: "choosedFeildNameChanged" with a KRFeild, then
// pops; "取消" and the edge swipe pop without an answer. The history is written when the screen
// disappears and when the app resigns active.
// The manager fetches one page at a time, off the main thread, and its list loader decides on the
// main thread what a page changes: a search asked for while one runs supersedes it and waits for
// it to end, a pull-up is refused while a search is on its way, a superseded page changes
// nothing, and a failed refresh leaves the pull-up to go on after the rows shown. The table shows
// a copy of the rows taken on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/KRFeild.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class KivoraFeildManager;
class KivoraProgressHud;
class KivoraSearchBar;
class ModelPitch;
class NoPitchPromptView;
class PitchUploadForm;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class Label;
}

class KivoraFeildChooseViewController : public BaseViewController,
                                        public ui::SearchBarDelegate,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    using Pitches = std::vector<std::shared_ptr<ModelPitch>>;
    enum TableType { kHistory = 0, kResults = 1, kNothingFound = 2 };

    static constexpr const char* kPlaceholder = "搜索场地名称";
    static constexpr const char* kEmptyName = "请输入场地名称";
    static constexpr const char* kNoEmoji = "活动描述中不要带表情哦";
    static constexpr const char* kAddPrefix = "添加场地：";
    static constexpr const char* kAnalyticsPage = "场地选择页面";
    static constexpr const char* kHistoryReuseIdentifier = "gameCreateFeild";
    static constexpr const char* kResultReuseIdentifier = "mainPageSchedule";
    static constexpr double kRowHeight = 55;
    static constexpr double kResultRowHeight = 95;
    static constexpr float kResultCellHeight = 94;
    static constexpr double kListBottomGap = 55;

    KivoraFeildChooseViewController();
    ~KivoraFeildChooseViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Search bar.
    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    // Lists.
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // Actions.
    void refreshTable();
    void loadMoreFeilds();
    void createNewTeam();
    void buttonClick();
    void copyClick();
    void QQNumberCopy() { copyClick(); }
    void weChatCopy();
    void saveHistoryFeildFile();

    int tableType() const { return tableType_; }
    const std::string& searchText() const { return searchText_; }
    const std::string& serverResult() const { return serverResult_; }
    KivoraFeildManager& feildManager() { return *feildManager_; }
    const std::shared_ptr<KivoraSearchBar>& searchBar() const { return searchBar_; }
    // The list of the current face; nullptr for an empty history.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Label>& noResultIntroLabel() const { return noResultIntroLabel_; }
    const std::shared_ptr<ui::View>& noResultIntroBackView() const { return noResultIntroBackView_; }
    const std::shared_ptr<NoPitchPromptView>& noPitchPrompt() const { return prompt_; }
    const std::shared_ptr<ui::Label>& newTeamLabel() const { return newTeamLabel_; }
    const std::shared_ptr<PitchUploadForm>& alphaView() const { return alphaView_; }
    const std::shared_ptr<kit::RefreshHeader>& pullDownControl() const { return header_; }
    const std::shared_ptr<kit::LoadMoreFooter>& pullUpControl() const { return footer_; }
    // The rows the result list shows.
    const Pitches& rows() const { return rows_; }
    // True while a manager operation runs.
    bool isSearching() const { return running_; }

private:
    using Page = std::optional<std::vector<std::shared_ptr<ModelPitch>>>;

    std::shared_ptr<KivoraFeildChooseViewController> self();
    void setUpSearchBar();
    void setUpViews();
    void setUpNoResultLabel();
    std::shared_ptr<ui::TableView> makeList();
    void addField();
    void removeNothingFound();
    void removePullUp();
    void ask(const ListLoader::Ticket& ticket);
    void run(const ListLoader::Ticket& ticket);
    void finished(const ListLoader::Ticket& ticket, Page page);
    void shown(const ListLoader::Ticket& ticket, const std::string& result);
    // Checks the name and answers with it, or says why not; false when refused.
    bool answerIfClean(const KRFeild& record);
    void answer(const KRFeild& record);
    void uploaded(const std::string& name);
    void toast(const std::string& text);
    std::string pickTime() const;

    int tableType_ = kHistory;
    std::string searchText_;
    std::string serverResult_;
    std::shared_ptr<KivoraFeildManager> feildManager_;
    std::shared_ptr<KivoraProgressHud> searchHud_;
    std::shared_ptr<KivoraSearchBar> searchBar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    std::shared_ptr<ui::Label> noResultIntroLabel_;
    std::shared_ptr<ui::View> noResultIntroBackView_;
    std::shared_ptr<NoPitchPromptView> prompt_;
    std::shared_ptr<ui::Label> newTeamLabel_;
    std::shared_ptr<PitchUploadForm> alphaView_;
    Pitches rows_;
    bool running_ = false;
    std::optional<ListLoader::Ticket> waiting_;
    bool answered_ = false;
    base::NotificationCenter::Token resignToken_;
};
