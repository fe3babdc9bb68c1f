#pragma once
// The page for finding a team to join or going on to create one ("加入/创建球队"). One list serves
// two tabs: a keyword search over all teams, 20 a page, with pull-down and pull-up; and the teams
// of the people in the phone's address book, found by their mobile numbers. A row opens the team's
// detail page; the create button opens the team form. The list loader pages it: a pull-down, a search
// or a tab switch supersedes every load on the way, the start moves only on a page that arrived, and
// a failure keeps the rows and says so (a first load that fails says it in place of the rows). Main
// thread only.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Authorization.h"
#include "kit/Person.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

namespace kit {
class RefreshControl;
}
namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui
class ModelSearchTeamInfo;
class WrappersSearchTeamInfo;

class CreatTeamController : public BaseViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public ui::SearchBarDelegate {
public:
    static constexpr const char* kTitle = "加入/创建球队";
    static constexpr const char* kInterfaceFile = "CreatTeamController";
    static constexpr const char* kPageName = "创建球队页面";
    static constexpr const char* kSearchTabTitle = "搜索球队";
    static constexpr const char* kContactsTabTitle = "通讯录";
    static constexpr const char* kSearchPlaceholder = "输入球队名称";
    static constexpr const char* kCreateTitle = "创建球队";
    static constexpr const char* kContactsCaption = "通讯录里凯沃用户所在的球队";
    static constexpr const char* kDeniedTitle = "提示";
    static constexpr const char* kDeniedMessage = "请在设置－隐私－通讯录－开启通讯录访问权限";
    static constexpr const char* kDeniedButton = "确定";
    static constexpr const char* kSearchPath = "apis/search/allTeam";
    static constexpr const char* kContactsPath = "apis/search/team";
    static constexpr const char* kSearchIconOn = "icon－sousuo.png";
    static constexpr const char* kSearchIconOff = "icon－sousuo2－negative.png";
    static constexpr const char* kContactsIconOn = "icon－Tongxun－active.png";
    static constexpr const char* kContactsIconOff = "icon－Tongxun－negative.png";
    static constexpr int kPageSize = 20;
    static constexpr double kRowHeight = 80;
    static constexpr double kTabHeight = 44;
    static constexpr double kCaptionHeight = 44;
    static constexpr double kCreateHeight = 50;
    // The modes (`count`).
    static constexpr double kKeywordMode = 1;
    static constexpr double kContactsMode = 2;

    CreatTeamController();
    ~CreatTeamController() override;

    // Entry: opened from a user's team list; decides the flag the create button sets on the form.
    bool isfromallteam = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The phone list sent for the address book: every number in address-book order, without
    // "(", ")", blanks, "-" and no-break spaces, kept when it is a mobile number, joined with "|".
    static std::string PhoneNumber(const std::vector<kit::Person>& people);
    // Everyone in the address book; blocks until the access answer (the contacts service answers
    // on a worker thread, so waiting on the main thread cannot deadlock).
    static std::vector<kit::Person> getAllPhoneNumber();

    // Tabs and the create button.
    void SouSUO();
    void TongXunLU();
    void CreatNewTeam();
    // The load controls' actions.
    void resh();
    void footresh();

    // Page state.
    double mode() const { return count_; }
    const std::vector<std::shared_ptr<ModelSearchTeamInfo>>& teamarray() const { return teamarray_; }
    const std::shared_ptr<WrappersSearchTeamInfo>& wrappersteam() const { return wrappersteam_; }
    // The last keyword page applied (0 before any), and the start the next pull-up sends.
    int pagecount() const { return static_cast<int>(std::max<std::int64_t>(0, loader_.page() / kPageSize - 1)); }
    std::string str() const { return std::to_string(loader_.page()); }
    bool xialashuaxin() const { return loader_.loadingFirstPage(); }
    bool shanglajiazai() const { return loader_.loading() && !loader_.loadingFirstPage(); }
    const ListLoader& loader() const { return loader_; }

    // The interface file's views and those made in code.
    ui::Button* chaxunbutten() const { return chaxunbutten_.get(); }
    ui::Button* phonebutten() const { return phonebutten_.get(); }
    ui::ImageView* allteamimage() const { return allteamimage_.get(); }
    ui::ImageView* phoneteamimage() const { return phoneteamimage_.get(); }
    ui::SearchBar* search() const { return search_.get(); }
    ui::Button* creat() const { return creat_.get(); }
    ui::TableView* table() const { return table_.get(); }
    ui::Label* lable() const { return lable_.get(); }
    kit::RefreshControl* pullDownControl() const;
    kit::RefreshControl* pullUpControl() const;

    // The list.
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The search bar.
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

private:
    void buildInterfaceFileViews();
    void SearchView();
    void PhoneView();
    void picturechange(bool contacts);
    void layOutTable(double top);
    void startPullDown();
    // What the list is of: the contacts, or all teams for the bar's keyword.
    std::string query() const;
    void load(const ListLoader::Ticket& ticket);
    void SendSearchTeam(const ListLoader::Ticket& ticket);
    void SendPhoneNet(const ListLoader::Ticket& ticket);
    void FindPhoneListTeam() { SendPhoneNet(loader_.reload(query())); }
    void send(const ListLoader::Ticket& ticket, bool post, const std::string& path,
              std::vector<std::pair<std::string, std::string>> parameters);
    void received(const ListLoader::Ticket& ticket, const std::string* reply);
    // A first load failed: one row says so where the teams would be.
    bool showsFailureRow() const;
    void showDenied();
    void askForAccess();
    void accessAnswered(bool granted);

    double count_ = kKeywordMode;
    std::vector<std::shared_ptr<ModelSearchTeamInfo>> teamarray_;
    std::shared_ptr<WrappersSearchTeamInfo> wrappersteam_;
    // Keyword pages by their start offset; the contacts list is one page.
    ListLoader loader_{0, kPageSize};

    std::shared_ptr<ui::Button> chaxunbutten_, phonebutten_, creat_;
    std::shared_ptr<ui::ImageView> allteamimage_, phoneteamimage_;
    std::shared_ptr<ui::SearchBar> search_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Label> lable_;
    std::shared_ptr<ui::View> linelable_;
};
