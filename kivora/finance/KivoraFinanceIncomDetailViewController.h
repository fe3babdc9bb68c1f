#pragma once
// One fee item: what it collected and what is still owed, then the people who owe ("未收款")
// and those who paid ("已收款"). The captain and administrators confirm payments and drop people
// from the rows; the captain alone adds people through the item form. Every appearance loads the
// item again; each load that succeeds makes a new table, back at the top.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kivora/base/BaseViewController.h"
#include "kivora/player/KivoraPlayerListCellDelegate.h"
#include "ui/TableView.h"

class KivoraFeeListMember;
class KivoraFinanceUnitModel;
class KivoraProgressHud;
class KivoraRequestController;
namespace ui {
class Button;
}

class KivoraFinanceIncomDetailViewController : public BaseViewController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate,
                                               public KivoraPlayerListCellDelegate {
public:
    using Member = std::shared_ptr<KivoraFeeListMember>;

    static constexpr const char* kUntitled = "收入详情";
    static constexpr const char* kAnalyticsPage = "分摊详情页面";
    static constexpr const char* kUnpaidTitle = "未收款";
    static constexpr const char* kPaidTitle = "已收款";
    static constexpr const char* kAddTitle = "添加收入";
    static constexpr const char* kCellIdentifier = "financeIncomeDetailTableCell";
    static constexpr double kSummaryHeight = 110;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 15;
    static constexpr double kRowHeight = 55;
    static constexpr double kBarHeight = 49;
    static constexpr ui::Color kCollectedColor = ui::Color::rgb(175, 230, 108);
    static constexpr ui::Color kOwedColor = ui::Color::rgb(225, 70, 89);
    static constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);
    static constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);

    static std::shared_ptr<KivoraFinanceIncomDetailViewController> initWithIncomDetailViewControllerWithTeamId(
        std::int64_t teamId, std::int64_t fundId, bool isCaptainOrAdmin);
    KivoraFinanceIncomDetailViewController(std::int64_t teamId, std::int64_t fundId, bool isCaptainOrAdmin);
    ~KivoraFinanceIncomDetailViewController() override;

    // Entry: the roster as fee members; each item form gets its own copy.
    void setAllMemberList(std::vector<Member> members) { allMemberList_ = std::move(members); }
    const std::vector<Member>& allMemberList() const { return allMemberList_; }

    std::int64_t teamId() const { return teamId_; }
    std::int64_t fundId() const { return fundId_; }
    // Kept as given; the roles are asked of the user's session.
    bool isCaptainOrAdmin() const { return isCaptainOrAdmin_; }

    const std::shared_ptr<KivoraFinanceUnitModel>& financeUnitDetail() const { return financeUnitDetail_; }
    const std::vector<Member>& unPayedMemberList() const { return unPayedMemberList_; }
    const std::vector<Member>& payedMemberList() const { return payedMemberList_; }
    // Nullptr until a load has succeeded.
    const std::shared_ptr<ui::TableView>& financeMemberTableView() const { return table_; }
    // Nullptr unless the user is the team's captain.
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::string& serverResult() const { return serverResult_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void requestUnitDetail();
    void addUnPayedMemberClick();
    void confirmMemberPaymentWithMember(const Member& member) override;
    void deleteMemberFromPaymentTable(const Member& member) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;

private:
    void itemLoaded(const std::optional<nlohmann::json>& item, const std::string& failure);
    void rebuildTable();
    void buildBottomBar(double top);
    std::shared_ptr<ui::View> summaryHeader() const;
    // Confirm or drop: the fee entry goes to the server; success loads the item again.
    void changeFee(const Member& member, bool confirm);
    const std::vector<Member>* membersOf(int section) const;

    std::int64_t teamId_;
    std::int64_t fundId_;
    bool isCaptainOrAdmin_;
    std::vector<Member> allMemberList_;
    std::shared_ptr<KivoraFinanceUnitModel> financeUnitDetail_;
    std::vector<Member> selectedMemberList_, unPayedMemberList_, payedMemberList_;
    std::string serverResult_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<ui::TableView> table_;
    std::vector<std::shared_ptr<ui::View>> bar_;
    std::shared_ptr<ui::Button> addButton_;
};
