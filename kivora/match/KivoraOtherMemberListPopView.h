#pragma once
// The pop-up "其他球员" of the match-day hub: the members outside the sign-up lists, for whom the
// captain or an administrator signs up or excuses (before 45 minutes ahead of the start) or checks
// in (from then on). It works on its owner's own array, so a member it removes leaves the owner's
// list at once. One action runs at a time under the overlay; it only reports closing, and its
// owner removes it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/match/KivoraOtherMemberListPoPViewProtocol.h"
#include "kivora/player/KivoraPlayerListCellDelegate.h"
#include "ui/TableView.h"
#include "ui/View.h"

class KivoraProgressHud;
class KivoraRequestController;
class ModelMatchMember;
namespace ui {
class Button;
}

class KivoraOtherMemberListPopView : public ui::View,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KivoraPlayerListCellDelegate {
public:
    using Member = std::shared_ptr<ModelMatchMember>;
    using Members = std::vector<Member>;

    static constexpr const char* kTitle = "其他球员";
    static constexpr const char* kCloseTitle = "关闭";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kReuseIdentifier = "ohterListCell";
    static constexpr const char* kSignedUp = "报名成功";
    static constexpr const char* kExcused = "请假成功";
    static constexpr const char* kCheckedIn = "签到成功";
    static constexpr float kToastSeconds = 0.5f;
    static constexpr double kRowHeight = 50;
    // 1: sign up or excuse; 2: check in.
    static constexpr std::int32_t kSignUpList = 1;
    static constexpr std::int32_t kCheckInList = 2;

    static std::shared_ptr<KivoraOtherMemberListPopView> initCurrentMatchOtherMemberViewWith(
        std::shared_ptr<Members> list, std::int64_t teamId, std::int64_t matchId);
    static std::shared_ptr<KivoraOtherMemberListPopView> initHisToryMatchOtherMemberViewWith(
        std::shared_ptr<Members> list, std::int64_t teamId, std::int64_t matchId);

    void setOtherListDelegate(std::weak_ptr<KivoraOtherMemberListPoPViewProtocol> delegate) {
        otherListDelegate_ = std::move(delegate);
    }

    // The rows' buttons.
    void signUpForOtherMember(const Member& member) override;
    void leaveForOtherMember(const Member& member) override;
    void checkInForOtherMember(const Member& member) override;

    // Takes the first member with that user id out of the list and redraws it.
    void removeListMemberWithId(std::int64_t userId);

    std::int32_t currentListType() const { return currentListType_; }
    const Members& otherMemberList() const { return *otherMemberList_; }
    const std::string& serverResult() const { return serverResult_; }
    ui::TableView* otherListTableView() const { return otherListTableView_.get(); }
    ui::View* tableViewBackView() const { return tableViewBackView_.get(); }
    ui::Button* closeButton() const { return closeButton_.get(); }
    KivoraProgressHud* progressHud() const { return progressHud_.get(); }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    KivoraOtherMemberListPopView(const ui::Rect& frame, std::int32_t listType, std::shared_ptr<Members> list,
                                 std::int64_t teamId, std::int64_t matchId);

private:
    using Operation = std::string (KivoraRequestController::*)(std::int64_t, const std::string&, const std::string&);
    static std::shared_ptr<KivoraOtherMemberListPopView> make(std::int32_t listType, std::shared_ptr<Members> list,
                                                              std::int64_t teamId, std::int64_t matchId);
    void build();
    void closeClicked();
    void act(const Member& member, Operation operation, const char* success);

    std::int32_t currentListType_;
    std::shared_ptr<Members> otherMemberList_;
    std::int64_t teamId_, matchId_;
    double viewWidth_ = 0, viewHeight_ = 0;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::string serverResult_;
    std::shared_ptr<ui::TableView> otherListTableView_;
    std::shared_ptr<ui::View> tableViewBackView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::weak_ptr<KivoraOtherMemberListPoPViewProtocol> otherListDelegate_;
};
