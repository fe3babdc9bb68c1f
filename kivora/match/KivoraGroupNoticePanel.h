#pragma once
// The group text-message notice over a match screen: a dim layer and, on the window, the team's
// member groups with the month's message quota and "编辑分组"; a group opens its member panel above,
// everybody ticked, with "取消" and the send button. A member counts as picked while its usersId is
// negative (the id is the absolute value); the mark lives on the loaded group's own records. The
// host decides who may open it and which tags the two tables carry. Both server calls block the
// main thread (the lists are tens of rows). Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/GroupRecords.h"
#include "ui/AlertView.h"
#include "ui/AttributedString.h"
#include "ui/TableView.h"

class BaseViewController;
class KivoraRequestController;
namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

class KivoraGroupNoticePanel : public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate,
                               public std::enable_shared_from_this<KivoraGroupNoticePanel> {
public:
    static constexpr const char* kNoRightText = "仅队长/管理员有权操作哦";
    static constexpr const char* kGroupTitle = "选择分组";
    static constexpr const char* kEditTitle = "编辑分组";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSendTitle = "群发短信";
    static constexpr const char* kTopUpTitle = "短信不足，前去兑换";
    static constexpr const char* kNobodyText = "没有选择队员哦";
    static constexpr const char* kAlertTitle = "确定群发短信通知？";
    static constexpr const char* kAlertSend = "发送";
    static constexpr const char* kFailureText = "发送失败";
    static constexpr const char* kTopUpPageTitle = "短信";
    static constexpr const char* kCloseImage = "icon_remove";
    static constexpr const char* kArrowImage = "icon_found_right";
    static constexpr const char* kGroupReuseIdentifier = "GroupID";
    static constexpr const char* kOpenEvent = "1088";
    static constexpr const char* kEditEvent = "1089";
    static constexpr double kGroupRowHeight = 67;
    static constexpr double kMemberRowHeight = 50;

    // The two tables' tags, and whether a send counts as an opening too (the created-match page's habit).
    struct Tags {
        int groups, members;
        bool sendLogsOpening;
    };
    static constexpr Tags kConfirmPageTags{1, 2, true};
    static constexpr Tags kHubTags{100, 200, false};

    // `host` gives the window, the toasts' view and the navigation; `requests` is its controller.
    static std::shared_ptr<KivoraGroupNoticePanel> make(std::weak_ptr<BaseViewController> host,
                                                        std::shared_ptr<KivoraRequestController> requests,
                                                        std::int64_t teamId, std::int64_t matchId, Tags tags);
    KivoraGroupNoticePanel(std::weak_ptr<BaseViewController> host, std::shared_ptr<KivoraRequestController> requests,
                           std::int64_t teamId, std::int64_t matchId, Tags tags);
    ~KivoraGroupNoticePanel() override;

    // Logs the opening; without the right only a toast. Otherwise the dim layer and the group
    // panel on the host's window, then the groups are loaded.
    void open(bool allowed);
    bool isOpen() const;
    bool isMemberPanelOpen() const;

    // The quota line's text and colours: the number in the accent colour.
    static ui::AttributedString quotaText(int messageCount);
    // Applies a reply of the group list: false (nothing changed) unless it is an object with "status".
    bool applyGroupList(const nlohmann::json* reply);

    // Group row tap: its member panel, everybody picked.
    void openGroup(std::size_t index);
    // Member row tap: flips the member and every entry of the same id.
    void sentMembers(std::size_t index);
    // The send button.
    void sentMessage();
    // Back to the groups; the group keeps its records.
    void cancel();
    // Closes everything.
    void removeClick();
    void editButtonClick();

    int messageCount() const { return messageCount_; }
    int selectCount() const { return selectCount_; }
    const std::vector<std::shared_ptr<groupModel>>& groupDataArray() const { return groupDataArray_; }
    const std::shared_ptr<groupModel>& groupMemberModel() const { return groupMemberModel_; }
    const std::string& sendMessageStr() const { return sendMessageStr_; }

    ui::View* backDisolveView() const { return dim_.get(); }
    ui::View* messageBackView() const { return groupPanel_.get(); }
    ui::View* memberBackView() const { return memberPanel_.get(); }
    ui::TableView* groupTableView() const { return groupTable_.get(); }
    ui::TableView* memberTableView() const { return memberTable_.get(); }
    ui::Label* messageInfoLabel() const { return messageInfoLabel_.get(); }
    ui::Label* playerMessageInfoLabel() const { return playerMessageInfoLabel_.get(); }
    ui::Label* nameTitleLabel() const { return nameTitleLabel_.get(); }
    ui::Button* sentButton() const { return sentButton_.get(); }
    ui::Button* closeButton() const { return closeButton_.get(); }
    ui::Button* editButton() const { return editButton_.get(); }
    ui::Button* cancelButton() const { return cancelButton_.get(); }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    std::vector<memberModel>& workingList();
    void loadMessageData();
    void setUpMessageView();
    void setUpMemberBackView();
    void setselectMember();
    void applySendRule();
    void refreshQuotaLabels();
    void confirmSend();
    void stopCloseTimer();
    std::shared_ptr<ui::View> makePanel(const ui::Rect& frame) const;

    std::weak_ptr<BaseViewController> host_;
    std::shared_ptr<KivoraRequestController> requests_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::int64_t teamId_;
    std::int64_t matchId_;
    Tags tags_;
    double panelWidth_ = 0, panelHeight_ = 0;

    int messageCount_ = 0;
    int selectCount_ = 0;
    std::vector<std::shared_ptr<groupModel>> groupDataArray_;
    // The open group; the member panel works on its own list.
    std::shared_ptr<groupModel> groupMemberModel_;
    std::int64_t groupID_ = 0;
    std::vector<memberModel> sentMessageArray_;
    std::string sendMessageStr_;
    std::shared_ptr<base::Timer> closeTimer_;

    std::shared_ptr<ui::View> dim_;
    std::shared_ptr<ui::View> groupPanel_;
    std::shared_ptr<ui::View> memberPanel_;
    std::shared_ptr<ui::TableView> groupTable_;
    std::shared_ptr<ui::TableView> memberTable_;
    std::shared_ptr<ui::Label> messageInfoLabel_;
    std::shared_ptr<ui::Label> playerMessageInfoLabel_;
    std::shared_ptr<ui::Label> nameTitleLabel_;
    std::shared_ptr<ui::Button> sentButton_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ui::Button> cancelButton_;
};
