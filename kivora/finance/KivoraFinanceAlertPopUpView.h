#pragma once
// "发送缴费提醒": the team's members in arrears, each ticked or not, and the reminder for the ticked
// ones. The pop-up keeps a manager of its own, so the overview's lists never change; the first
// load starts as it is built. It reports closing and never removes itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/finance/FinancePopUpView.h"
#include "kivora/finance/KivoraFinanceAlertProtocol.h"
#include "ui/TableView.h"

class KivoraFinanceManager;
class KivoraPlayerTableCell;
class KivoraProgressHud;
namespace kit {
class RefreshHeader;
}  // namespace kit

class KivoraFinanceAlertPopUpView : public FinancePopUpView,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "发送缴费提醒";
    static constexpr const char* kNote = "系统将通过APP向选中的球员发送缴费提醒";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSendTitle = "发送";
    static constexpr const char* kNobodyOwes = "没有可选队员哦";
    static constexpr const char* kSent = "发送成功";
    static constexpr const char* kTickImage = "icon_select";
    static constexpr const char* kCellIdentifier = "financeAlertMemberListPopUpCell%d";
    static constexpr double kRowHeight = 50;
    static constexpr double kCloseDelay = 1.8;
    static constexpr ui::Color kTitleColor = ui::Color::rgb(151, 151, 151);
    static constexpr ui::Color kCancelColor = ui::Color::rgb(225, 70, 89);

    static std::shared_ptr<KivoraFinanceAlertPopUpView> initFinanceAlertPopViewWithTeamId(std::int64_t teamId);

    std::shared_ptr<KivoraFinanceAlertProtocol> finaceAlertViewDelegate() const { return delegate_.lock(); }
    void setFinaceAlertViewDelegate(std::weak_ptr<KivoraFinanceAlertProtocol> d) { delegate_ = std::move(d); }
    void clearDelegate() override { delegate_.reset(); }

    void refreshMemberListData();
    void sendBtnClicked();
    void cancelButtonClicked();
    void dismissClicked() override;

    const std::shared_ptr<KivoraFinanceManager>& financeManager() const { return manager_; }
    ui::TableView& tableView() const { return *table_; }
    ui::Button& sendButton() const { return *send_; }
    ui::Button& cancelButton() const { return *cancel_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<KivoraProgressHud>& progressHud() const { return hud_; }
    const std::string& resultString() const { return resultString_; }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    explicit KivoraFinanceAlertPopUpView(std::int64_t teamId);

private:
    void build();
    void loaded(const std::string& result);
    void sent(const std::string& result);
    // The row at `row`, made from the record there the first time it is asked for.
    std::shared_ptr<KivoraPlayerTableCell> rowAt(int row);

    std::int64_t teamId_;
    std::shared_ptr<KivoraFinanceManager> manager_;
    std::weak_ptr<KivoraFinanceAlertProtocol> delegate_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Button> cancel_, send_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<KivoraProgressHud> hud_;
    // One row a position, bound to the record held there since the last load.
    std::vector<std::shared_ptr<KivoraPlayerTableCell>> rows_;
    std::string resultString_;
};
