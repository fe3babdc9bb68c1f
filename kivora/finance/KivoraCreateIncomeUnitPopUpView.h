/*
 * Declares a pop-up list whose table draws on a shared finance manager and whose choices go to a
 * weakly held delegate. The view is its own table data source and table delegate. Refreshing and
 * loading more are separate public calls, while the private load and loaded steps both carry a
 * `more` flag that tells the two apart; loaded also takes the result text.
 */
#pragma once
// "选择已有项目": the team's fee items by month, to add people to one of them, and "新建项目"
// for a new income. It lists what the overview's manager already holds (no request on opening);
// a pull reloads that same manager. It reports every choice and never removes itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kivora/finance/FinancePopUpView.h"
#include "kivora/finance/KivoraFinanceCreateIncomeViewProtocol.h"
#include "ui/TableView.h"

// Forward declarations are enough because these types appear here only behind shared_ptr. Code
// that calls into them needs their own headers.
class KivoraFinanceManager;
class KivoraProgressHud;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit

class KivoraCreateIncomeUnitPopUpView : public FinancePopUpView,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "选择已有项目";
    static constexpr const char* kNewItemTitle = "新建项目";
    static constexpr const char* kCloseImage = "icon_remove";
    static constexpr const char* kNothingYet = "已全部加载完";
    static constexpr const char* kNewItemEvent = "1051";
    static constexpr double kRowHeight = 110;
    static constexpr double kHeaderHeight = 30;

    // The manager is shared with the caller, not copied, so a reload through this view changes
    // what its other holders see.
    static std::shared_ptr<KivoraCreateIncomeUnitPopUpView> initCreateFinanceUnitViewWithTeamManager(
        std::shared_ptr<KivoraFinanceManager> manager, std::int64_t teamId);

    // Null when no delegate was set, or when it has been cleared or destroyed, so test the result
    // before each use.
    std::shared_ptr<KivoraFinanceCreateIncomeViewProtocol> createIncomViewProtocol() const { return delegate_.lock(); }
    void setCreateIncomViewProtocol(std::weak_ptr<KivoraFinanceCreateIncomeViewProtocol> d) { delegate_ = std::move(d); }
    void clearDelegate() override { delegate_.reset(); }

    void refreshTeamFinanceData();
    void loadMoreTeamFinanceData();
    void dismissClicked() override;
    void newIncomeButtonClicked();

    // These three getters dereference their pointers, so they may be called only once the views
    // exist. The shared_ptr getters after them can return null instead.
    ui::TableView& financeUnitTableView() const { return *table_; }
    ui::View& closeArea() const { return *closeArea_; }
    ui::Button& newItemButton() const { return *newItem_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<kit::LoadMoreFooter>& loadMoreFooter() const { return loadMoreFooter_; }
    const std::shared_ptr<KivoraProgressHud>& progressHud() const { return hud_; }
    const std::string& resultString() const { return resultString_; }
    std::int64_t teamId() const { return teamId_; }

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    KivoraCreateIncomeUnitPopUpView(std::shared_ptr<KivoraFinanceManager> manager, std::int64_t teamId);

private:
    void build();
    void load(bool more);
    void loaded(bool more, const std::string& result);

    std::shared_ptr<KivoraFinanceManager> manager_;
    std::int64_t teamId_;
    // Weak, so the pop-up never keeps its delegate alive and the two cannot hold each other in a
    // cycle.
    std::weak_ptr<KivoraFinanceCreateIncomeViewProtocol> delegate_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::View> closeArea_;
    std::shared_ptr<ui::Button> newItem_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<kit::LoadMoreFooter> loadMoreFooter_;
    std::shared_ptr<KivoraProgressHud> hud_;
    std::string resultString_;
};
