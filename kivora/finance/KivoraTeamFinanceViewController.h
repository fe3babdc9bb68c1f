#pragma once
// "队费": one team's balances, then its income and expense units by month, all of them or only
// those with money outstanding. Captains and administrators record income and expenses, remind
// members in arrears and delete units; every member opens a fee item's detail and his own fees.
// Every appearance loads the first page again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/finance/FinancePopUpSlot.h"
#include "kivora/finance/KivoraFinanceAlertProtocol.h"
#include "kivora/finance/KivoraFinanceCreateIncomeViewProtocol.h"
#include "ui/TableView.h"

class KivoraCreateIncomeUnitPopUpView;
class KivoraFeeListMember;
class KivoraFinanceAlertPopUpView;
class KivoraFinanceManager;
class KivoraFinanceUnitModel;
class KivoraIndicator;
class KivoraProgressHud;
class KivoraRequestController;
class KivoraScrollView;
class ModelTeamPlayer;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit
namespace ui {
class Button;
class Label;
}  // namespace ui

class KivoraTeamFinanceViewController : public BaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KRIndicatorProtocol,
                                        public KivoraFinanceCreateIncomeViewProtocol,
                                        public KivoraFinanceAlertProtocol {
public:
    static constexpr const char* kTitle = "队费";
    static constexpr const char* kAnalyticsPage = "队费";
    static constexpr const char* kRemindTitle = "缴费提醒";
    static constexpr const char* kExpenseTitle = "支出";
    static constexpr const char* kIncomeTitle = "收入";
    static constexpr const char* kAllTitle = "全部";
    static constexpr const char* kOutstandingTitle = "未收款";
    static constexpr const char* kDeleted = "删除队费成功";
    static constexpr const char* kExpenseEvent = "1047";
    static constexpr const char* kIncomeEvent = "1050";
    static constexpr const char* kOwnFeesEvent = "1052";
    static constexpr const char* kOutstandingEvent = "1053";
    static constexpr const char* kRemindEvent = "1083";
    static constexpr const char* kIncomeImage = "icon_money_income";
    static constexpr const char* kExpenseImage = "icon_money_totalexpenditure";
    static constexpr const char* kOutstandingImage = "icon_team_money_normal";
    static constexpr double kHeaderHeight = 270;
    static constexpr double kMonthHeaderHeight = 30;
    static constexpr double kBarHeight = 49;
    static constexpr int kAllTag = 1000;
    static constexpr ui::Color kBalanceColor = ui::Color::rgb(245, 166, 23);
    static constexpr ui::Color kIncomeColor = ui::Color::rgb(175, 230, 108);
    static constexpr ui::Color kExpenseColor = ui::Color::rgb(225, 70, 89);
    static constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);

    // 0 every unit, 1 only those with money outstanding.
    enum Choice : std::int32_t { kAllUnits = 0, kOutstandingUnits = 1 };

    KivoraTeamFinanceViewController(bool isCaptainOrAdmin, std::int64_t teamId);
    ~KivoraTeamFinanceViewController() override;

    // The opener's answer: shows the bottom bar and goes on to a fee item's detail.
    const bool isCaptainOrAdmin;
    // The team.
    const std::int64_t teamId;
    // Entry: leader first, then admins, then members.
    std::vector<std::shared_ptr<ModelTeamPlayer>> memberList;

    const std::shared_ptr<KivoraFinanceManager>& finaceManager() const { return finaceManager_; }
    // Nullptr until the first load is asked: then the book, or its face.
    const std::shared_ptr<ui::TableView>& financeUnitTable() const { return table_; }
    // The face in place of the balances while no book has shown: the loading text while the first
    // load is out, then its failure, which a tap or a pull-down asks again. Empty once a book shows.
    std::string bookFaceText() const;
    const std::shared_ptr<KivoraIndicator>& catagoryIndicator() const { return indicator_; }
    const std::shared_ptr<ui::Label>& myExpandLabel() const { return myExpandLabel_; }
    const std::shared_ptr<ui::View>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<ui::Button>& expenseButton() const { return expenseButton_; }
    const std::shared_ptr<ui::Button>& incomeButton() const { return incomeButton_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<kit::LoadMoreFooter>& loadMoreFooter() const { return loadMoreFooter_; }
    const std::shared_ptr<KivoraCreateIncomeUnitPopUpView>& incomeCreatePopupView() const { return chooser_.current(); }
    const std::shared_ptr<KivoraFinanceAlertPopUpView>& financeAlertPopupView() const { return reminder_.current(); }
    const std::vector<std::shared_ptr<KivoraFeeListMember>>& feeMemberList() const { return feeMemberList_; }
    std::int32_t choosedUnitType() const { return choosedUnitType_; }
    const std::string& resultString() const { return resultString_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void refreshTeamFinanceData();
    void loadMoreTeamFinanceData();
    // Makes the table the first time; refilters (on "未收款") and reloads it after.
    void setUpTableView();
    // The header, its texts from the last summary.
    std::shared_ptr<ui::View> financeTableHeaderView();
    // A new pool of fee members from the roster.
    void changeMemberListToFeeMemberList();

    // Bar and header actions.
    void expenseClicked();
    void incomeClicked();
    void remindClicked();
    void myExpandClicked();

    // The switch, the chooser and the reminder.
    void indicatorButtonClicked(ui::Button& sender) override;
    void currentFinanceUnitClickedWithFundId(std::int64_t fundId) override;
    void createNewIncomUnitClicked() override;
    void dismissAreaClicked() override;
    void financeAlertViewDismiss() override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;

private:
    void load(bool more);
    void loaded(bool more, const std::string& result);
    void buildHeader();
    void setUpButtomBtnView(double top);
    // The unit of the grouping shown at that place of the table.
    std::shared_ptr<KivoraFinanceUnitModel> unitAt(const ui::IndexPath& indexPath) const;
    void deleteUnit(std::int64_t unitId);
    void push(std::shared_ptr<ui::ViewController> screen);
    void removeChooser();

    std::shared_ptr<KivoraFinanceManager> finaceManager_;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<KivoraProgressHud> progerssHud_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<kit::LoadMoreFooter> loadMoreFooter_;
    std::shared_ptr<KivoraScrollView> headScrollView_;
    std::shared_ptr<KivoraIndicator> indicator_;
    std::shared_ptr<ui::Label> totalRemainAmountLabel_, myExpandLabel_;
    std::shared_ptr<ui::Label> incomeValue_, expenseValue_, outstandingValue_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<ui::Button> expenseButton_, incomeButton_;
    FinancePopUpSlot<KivoraCreateIncomeUnitPopUpView> chooser_;
    FinancePopUpSlot<KivoraFinanceAlertPopUpView> reminder_;
    std::vector<std::shared_ptr<KivoraFeeListMember>> feeMemberList_;
    std::int32_t choosedUnitType_ = kAllUnits;
    std::string resultString_;
};
