#pragma once
// The pitch list "球场" of the discover page: the server's pitches for a keyword, 20 a page,
// nearest first, under a search strip. Every appearance asks for the first page again; the first
// map-kit fix moves the device position and asks again. The list loader pages it: a first page
// supersedes every load on the way and replaces the rows only when its own reply maps; a
// load-more carries the keyword of the rows and goes on after them; a failure (or a reply that
// does not read as a pitch list) keeps the rows and says so. Only a keyword whose search came
// back empty shows the one prompt row that opens the pitch upload form. A row tap, "我的", a row's favourite and the
// upload need a login; the map button does not.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/UserLocationService.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/FindFieldTableViewCellDelegate.h"
#include "kivora/pitch/UploadFieldTableViewCell.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class ModelPitch;
class ModelUser;
class PitchUploadForm;
class WrappersPitch;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class Button;
}

class FootBallFieldViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public FindFieldTableViewCellDelegate,
                                    public UploadFieldTableViewCellDelegate,
                                    public kit::UserLocationDelegate {
public:
    static constexpr const char* kTitle = "球场";
    static constexpr const char* kMine = "我的";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kPlaceholder = "搜索场地名";
    static constexpr const char* kSearchImage = "icon_player_search";
    static constexpr const char* kAnalyticsPage = "球场页面";
    static constexpr const char* kListPath = "apis/search/pitch";
    static constexpr double kStripHeight = 40;
    static constexpr double kRowHeight = 144;
    static constexpr int kPageSize = 20;

    FootBallFieldViewController();
    ~FootBallFieldViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getPitchData();
    void goFresh();
    void loadMoreData();
    void cancleSearch();
    bool shouldReturn(ui::TextField& field) override;

    void userLocationDidUpdate(const kit::Location& fix) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void jumpToMap(const std::shared_ptr<ModelPitch>& pitch) override;
    void collectionFieldresult(const std::string& text) override;
    void jumpToLogin() override { showLogin(); }
    void showLogin();
    void MyField();
    void addField() override;

    const std::shared_ptr<ui::View>& searchBackView() const { return searchBackView_; }
    const std::shared_ptr<ui::TextField>& searchTextField() const { return searchTextField_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<ModelPitch>>& pitchArr() const { return pitchArr_; }
    const std::string& searchText() const { return searchText_; }
    const std::shared_ptr<WrappersPitch>& wrapperspitch() const { return wrapperspitch_; }
    // The page the next load-more asks for.
    std::int32_t pageCounter() const { return static_cast<std::int32_t>(loader_.page() / kPageSize); }
    const ListLoader& loader() const { return loader_; }
    const std::shared_ptr<kit::RefreshHeader>& pullDownControl() const { return header_; }
    const std::shared_ptr<kit::LoadMoreFooter>& pullUpControl() const { return footer_; }
    const std::shared_ptr<PitchUploadForm>& alphaView() const { return alphaView_; }
    const std::shared_ptr<kit::UserLocationService>& locationService() const { return locService_; }

private:
    std::shared_ptr<FootBallFieldViewController> self();
    void buildSearchStrip();
    void send(const ListLoader::Ticket& ticket);
    void received(const ListLoader::Ticket& ticket, const std::string* reply);
    bool showsPrompt() const;
    void stopLocating();
    bool loggedIn();

    std::shared_ptr<ui::View> searchBackView_;
    std::shared_ptr<ui::TextField> searchTextField_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    std::vector<std::shared_ptr<ModelPitch>> pitchArr_;
    std::string searchText_;
    std::shared_ptr<WrappersPitch> wrapperspitch_;
    ListLoader loader_{0, kPageSize};
    bool located_ = false;
    bool appeared_ = false;
    std::shared_ptr<kit::UserLocationService> locService_;
    std::shared_ptr<ModelUser> ModelUser_;
    std::shared_ptr<PitchUploadForm> alphaView_;
};
