#pragma once
// "我的支出": the user's own fees, paid and unpaid, under a header with the total the opener
// handed over (never recomputed from the list). Every appearance loads the first page again;
// pulling up loads the next. The table appears with the first load that succeeds; rows open nothing.
#include <memory>
#include <optional>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/TableView.h"

class KivoraFinanceManager;
class KivoraProgressHud;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit

class KivoraMyFinanceViewController : public BaseViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "我的支出";
    static constexpr const char* kAnalyticsPage = "我的支出页面";
    static constexpr const char* kCaption = "总支出";
    static constexpr double kHeaderHeight = 110;
    static constexpr ui::Color kTotalColor = ui::Color::rgb(225, 70, 89);
    static constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);

    explicit KivoraMyFinanceViewController(std::string totalAmountString);

    // Entry: the total shown in the header.
    const std::string totalAmountString;

    const std::shared_ptr<KivoraFinanceManager>& myFinanceManager() const { return myFinanceManager_; }
    // Nullptr until a load has succeeded.
    const std::shared_ptr<ui::TableView>& myFinanceTableView() const { return myFinanceTableView_; }
    const std::string& resultString() const { return resultString_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<kit::LoadMoreFooter>& loadMoreFooter() const { return loadMoreFooter_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void refreshMyFinanceData();
    void loadMoreMyFinanceData();
    // Makes the table the first time, reloads it after.
    void setMyFinanceTableView();
    std::shared_ptr<ui::View> financeIncomDetailHeaderView();

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;

private:
    void load(bool more);
    void loaded(bool more, const std::string& result);

    std::shared_ptr<KivoraFinanceManager> myFinanceManager_;
    std::shared_ptr<KivoraProgressHud> loadingHud_;
    std::shared_ptr<ui::TableView> myFinanceTableView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<kit::LoadMoreFooter> loadMoreFooter_;
    std::string resultString_;
};
