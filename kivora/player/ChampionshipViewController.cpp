#include "kivora/player/ChampionshipViewController.h"

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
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
    statCount_ = 0;
    requestType_ = 1;
    std::weak_ptr<ChampionshipViewController> weak = self();
    header_ = kit::RefreshHeader::attach(*championshipTabView_, weak, &ChampionshipViewController::headRefreshing);
    footer_ = kit::LoadMoreFooter::attach(*championshipTabView_, weak, &ChampionshipViewController::footerRefreshing);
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

void ChampionshipViewController::headRefreshing() {
    statCount_ = 0;
    load(true);
}

void ChampionshipViewController::footerRefreshing() { load(false); }

void ChampionshipViewController::load(bool firstPage) {
    const int generation = firstPage ? ++firstLoad_ : firstLoad_;
    API::Parameters params;
    if (requestType_ == 0) {
        auto app = KivoraApplication::shared();
        auto user = app ? app->user() : nullptr;
        params.push_back({"userId", std::to_string(user ? user->usersId : 0)});
    }
    params.push_back({"start", std::to_string(firstPage ? 0 : statCount_)});
    params.push_back({"count", std::to_string(kPageSize)});
    std::weak_ptr<ChampionshipViewController> weak = self();
    API::getPath(
        kListPath, params,
        [weak, generation, firstPage](const APIRequestOperation& op) {
            auto s = weak.lock();
            if (!s) return;
            ++s->replies_;
            if (generation != s->firstLoad_) return s->dropped(firstPage);
            s->applied(firstPage, op.responseString());
        },
        [weak, generation, firstPage](const APIRequestOperation&, int) {
            auto s = weak.lock();
            if (!s) return;
            ++s->replies_;
            if (generation != s->firstLoad_) return s->dropped(firstPage);
            if (firstPage)
                s->header_->endRefreshing();
            else
                s->footer_->endRefreshing();
        });
}

// A next page of a replaced list lands nowhere, but its pull-up is over; an older first page
// leaves the header to the newer one.
void ChampionshipViewController::dropped(bool firstPage) {
    if (!firstPage) footer_->endRefreshing();
}

void ChampionshipViewController::applied(bool firstPage, const std::string& text) {
    header_->endRefreshing();
    auto records = championship_lists::read(text);
    if (!records) {
        // Not a championship list: a failed load, the list as it was.
        if (!firstPage) footer_->endRefreshing();
        return;
    }
    if (firstPage) wrappersChampionship_.clear();
    wrappersChampionship_.insert(wrappersChampionship_.end(), records->begin(), records->end());
    championshipTabView_->reloadData();
    statCount_ += kPageSize;
    if (!firstPage) footer_->endRefreshing();
}

int ChampionshipViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(wrappersChampionship_.size());
}

std::optional<double> ChampionshipViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> ChampionshipViewController::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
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
