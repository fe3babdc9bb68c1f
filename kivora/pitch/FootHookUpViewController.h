#pragma once
// The pick-up games page "野球": for each of the user's favourite pitches, a column of one-hour
// slots from 15:00 to 18:00, today (from the current hour) and tomorrow, with how many want to
// play, the friends among them and the user's own sign-ups. It loads everything with one request
// on every appearance. Tapping a pitch of the strip asks whether to remove it from the
// favourites; the bar's add button opens the pitch search. The strip and the columns of both days
// scroll together through the application's shared offset. A load that fails or is refused says
// "加载失败" and keeps the grid; only a good reply without pitches asks to add some.
//
// The opener sets userID and places the page directly above the root of its stack: a pitch
// added from the search returns to the second screen of the stack.
#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class FootballHookUpGrid;
class HorizontalTableView;
class WrapperAdvanceFootballHookUp;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class FootHookUpViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "野球";
    static constexpr const char* kAddImage = "icon－AddYeQiuChang";
    static constexpr const char* kBackground = "bg－YeQiu";
    static constexpr const char* kLoad = "apis/footballHookUp/getByUserId";
    static constexpr const char* kDeleteFavourite = "apis/user/deleteFavorPitch";
    static constexpr const char* kLoadFailed = "加载失败";
    static constexpr double kLoadFailedDuration = 1;
    static constexpr double kHideDelay = 0.5;
    static constexpr const char* kToday = "今天";
    static constexpr const char* kTomorrow = "明天";
    static constexpr const char* kNoPitches = "您还未选择喜爱的野球场\n请前往添加";
    static constexpr const char* kRemoveFormat = "是否删除野球场地\n[%@]";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kRemove = "删除";
    static constexpr double kDesignWidth = 320;
    static constexpr double kStripHeight = 44;   // on the design width
    static constexpr double kBandHeight = 120;   // one slot hour, on the design width
    static constexpr double kHeaderHeight = 25;
    static constexpr double kEmptyHeader = 0.01;
    static constexpr int kLastTodayHour = 18;     // from 19:00 today has no row
    static constexpr ui::Color kHeaderColor = ui::Color::rgb(45, 45, 45);
    static constexpr ui::Color kHeaderText = ui::Color::rgb(199, 199, 199);

    FootHookUpViewController();
    ~FootHookUpViewController() override;

    // Entry: the current user's id as decimal text.
    std::string userID;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void netRequest();
    void dataProcess(const WrapperAdvanceFootballHookUp& reply);
    void noPitchesDetail();
    void setUI();
    void searchClick();
    std::shared_ptr<ui::Label> getTimeLableWithTime(const std::string& time, ui::Point point);

    // The grid the day rows and slot views read and change.
    const std::shared_ptr<FootballHookUpGrid>& grid() const { return grid_; }
    HorizontalTableView* placeView() const { return placeView_.get(); }
    ui::TableView* footballHookUpDeatilView() const { return footballHookUpDeatilView_.get(); }
    bool isFrist() const { return isFrist_; }
    int placeSelct() const { return placeSelct_; }
    const ListLoader& loader() const { return loader_; }
    // A slot's sign-up or take-off did not happen: its mark is back, the rows show it, a toast says why.
    void slotChangeFailed(const std::string& why);

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    std::shared_ptr<FootHookUpViewController> self();
    void handleReply(const ListLoader::Ticket& ticket, const std::string& text);
    void loadFailed(const ListLoader::Ticket& ticket);
    void removePitch(std::size_t index);
    void followOffSet(const base::Notification& notification);
    static int ht();
    bool todayHasRow() const;

    std::shared_ptr<FootballHookUpGrid> grid_;
    std::shared_ptr<ui::ImageView> background_;
    std::shared_ptr<HorizontalTableView> placeView_;
    std::shared_ptr<ui::TableView> footballHookUpDeatilView_;
    std::weak_ptr<ui::AlertView> noPitchesAlert_, removeAlert_;
    base::NotificationCenter::Token offSetToken_;
    int placeSelct_ = -1;
    bool isFrist_ = false;
    ListLoader loader_;
};
