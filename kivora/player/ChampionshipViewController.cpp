#include "kivora/player/ChampionshipViewController.h"

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipLists.h"
#include "kivora/player/ChampionshipTableViewCell.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

std::shared_ptr<ChampionshipViewController> ChampionshipViewController::self() {
    return std::static_pointer_cast<ChampionshipViewController>(shared_from_this());
}

void ChampionshipViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
    view()->setBackgroundColor(ui::Color::rgb(20, 20, 20));
    championshipTabView();
    view()->addSubview(championshipTabView_);
    indicator_ = KivoraIndicator::initWithNavigationIndicatorFrame(ui::Rect{0, 0, 120, 44}, 2, {kAllTab, kMineTab});
    indicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
    navigationItem().setTitleView(indicator_);
    requestType_ = 1;
    std::weak_ptr<ChampionshipViewController> weak = self();
    header_ = kit::RefreshHeader::attach(*championshipTabView_, weak, &ChampionshipViewController::headRefreshing);
    footer_ = kit::LoadMoreFooter::attach(*championshipTabView_, weak, &ChampionshipViewController::footerRefreshing);
    loader_.attach(header_, footer_);
    header_->beginRefreshing();
}

ui::TableView& ChampionshipViewController::championshipTabView() {
    if (championshipTabView_) return *championshipTabView_;
    const ui::Rect screen = ui::Screen::main().bounds();
    championshipTabView_ = ui::make<ui::TableView>(
        ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)}, ui::TableViewStyle::Plain);
    championshipTabView_->setBackgroundColor(ui::Color::clear());
    championshipTabView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    championshipTabView_->setShowsVerticalScrollIndicator(false);
    championshipTabView_->setRowHeight(kRowHeight);
    championshipTabView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    championshipTabView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    return *championshipTabView_;
}

void ChampionshipViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void ChampionshipViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void ChampionshipViewController::indicatorButtonClicked(ui::Button& sender) {
    requestType_ = sender.tag() == kAllTag ? 1 : 0;
    // A header still waiting for a reply would ignore the tap; the new tab loads anyway.
    if (header_->isRefreshing())
        headRefreshing();
    else
        header_->beginRefreshing();
}

// The start is the loader's: a first page asks 0 without forgetting the pages shown, so a failed
// pull-down leaves the next pull-up where it was; a failed first page of the other tab leaves its
// first page to the next pull-up.
void ChampionshipViewController::headRefreshing() { load(loader_.reload(std::to_string(requestType_))); }

void ChampionshipViewController::footerRefreshing() {
    if (auto ticket = loader_.more()) load(*ticket);
}

void ChampionshipViewController::load(const ListLoader::Ticket& ticket) {
    API::Parameters params;
    if (requestType_ == 0) {
        auto app = KivoraApplication::shared();
        auto user = app ? app->user() : nullptr;
        params.push_back({"userId", std::to_string(user ? user->usersId : 0)});
    }
    params.push_back({"start", std::to_string(ticket.page)});
    params.push_back({"count", std::to_string(kPageSize)});
    std::weak_ptr<ChampionshipViewController> weak = self();
    API::getPath(
        kListPath, params,
        [weak, ticket](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->applied(ticket, op.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->failed(ticket, {});
        });
}

void ChampionshipViewController::applied(const ListLoader::Ticket& ticket, const std::string& text) {
    auto records = championship_lists::read(text);
    if (!records) return failed(ticket, ListReply::message(text));
    if (loader_.apply(ticket, wrappersChampionship_, std::move(records))) championshipTabView_->reloadData();
}

void ChampionshipViewController::failed(const ListLoader::Ticket& ticket, const std::string& message) {
    if (!loader_.fail(ticket, message)) return;
    // With nothing listed the failure row says it; over rows a toast does, and the rows stay.
    if (loader_.showsFailureFace())
        championshipTabView_->reloadData();
    else
        KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
}

int ChampionshipViewController::numberOfRows(ui::TableView&, int) {
    if (wrappersChampionship_.empty() && loader_.showsFailureFace()) return 1;
    return static_cast<int>(wrappersChampionship_.size());
}

std::optional<double> ChampionshipViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    if (wrappersChampionship_.empty()) return NodataTableViewCell::kHeight;
    return kRowHeight;
}

std::shared_ptr<ui::TableViewCell> ChampionshipViewController::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (wrappersChampionship_.empty()) {
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        cell->setNoticeStr(loader_.failureText());
        cell->setIsShowQQAndWechat(true);
        return cell;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= wrappersChampionship_.size())
        return ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, ChampionshipTableViewCell::kReuseIdentifier);
    auto cell = ChampionshipTableViewCell::initChampionShipListCelllWithStyle(
        ui::TableViewCellStyle::Default, ChampionshipTableViewCell::kReuseIdentifier, wrappersChampionship_[row]);
    cell->setChampionShipCellDelegate(std::weak_ptr<KivoraChanpionShipCellDelegate>(self()));
    cell->setBackgroundColor(ChampionshipTableViewCell::kRowColor);
    return cell;
}

void ChampionshipViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= wrappersChampionship_.size()) return;
    championship_lists::openDetail(*this, wrappersChampionship_[row], ChampionshipDetailViewController::kRankingTitle);
}

void ChampionshipViewController::championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    championship_lists::openDetail(*this, model, ChampionshipDetailViewController::kNewsTitle);
}

void ChampionshipViewController::rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    championship_lists::openDetail(*this, model, ChampionshipDetailViewController::kRankingTitle);
}
