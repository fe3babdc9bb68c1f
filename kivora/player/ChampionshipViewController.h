#pragma once
// A championship list with two tabs in the navigation bar, "全部" and "我的" (the current user's),
// five cards a page, each opening the championship page. A tab tap (also on the chosen tab) and a
// pull-down replace the list with the first page when its reply arrives; a pull-up appends. The
// list loader pages it: a newer first page drops older replies, a failed page keeps rows and start
// and says so, a first page that failed shows the failure row. The cards' follow button does
// nothing here.
#include <cstdint>
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/net/ListLoader.h"
#include "kivora/player/KivoraChanpionShipCellDelegate.h"
#include "ui/TableView.h"

class KivoraIndicator;
class ModelChampionship;
namespace kit {
class LoadMoreFooter;
class RefreshHeader;
}  // namespace kit

class ChampionshipViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public KRIndicatorProtocol,
                                   public KivoraChanpionShipCellDelegate {
public:
    static constexpr const char* kTitle = "赛事";
    static constexpr const char* kAllTab = "全部";
    static constexpr const char* kMineTab = "我的";
    static constexpr const char* kAnalyticsPage = "赛事页面";
    static constexpr const char* kListPath = "apis/championship/getChampionshipsByFilter";
    static constexpr int kPageSize = 5;
    static constexpr double kRowHeight = 238;
    static constexpr int kAllTag = 1000;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void indicatorButtonClicked(ui::Button& sender) override;
    void headRefreshing();
    void footerRefreshing();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;

    ui::TableView& championshipTabView();
    KivoraIndicator& indicator() const { return *indicator_; }
    kit::RefreshHeader& pullDownControl() const { return *header_; }
    kit::LoadMoreFooter& pullUpControl() const { return *footer_; }
    const std::vector<std::shared_ptr<ModelChampionship>>& wrappersChampionship() const { return wrappersChampionship_; }
    // The start of the next page.
    std::int64_t statCount() const { return loader_.page(); }
    std::int32_t requestType() const { return requestType_; }
    const ListLoader& loader() const { return loader_; }
    // List replies handled, applied or dropped.
    int replies() const { return loader_.replies(); }

private:
    std::shared_ptr<ChampionshipViewController> self();
    void load(const ListLoader::Ticket& ticket);
    void applied(const ListLoader::Ticket& ticket, const std::string& text);
    void failed(const ListLoader::Ticket& ticket, const std::string& message);

    std::shared_ptr<KivoraIndicator> indicator_;
    std::int32_t requestType_ = 1;
    std::shared_ptr<ui::TableView> championshipTabView_;
    std::shared_ptr<kit::RefreshHeader> header_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    std::vector<std::shared_ptr<ModelChampionship>> wrappersChampionship_;
    ListLoader loader_{0, kPageSize};
};
