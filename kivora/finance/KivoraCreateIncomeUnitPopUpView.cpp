#include "kivora/finance/KivoraCreateIncomeUnitPopUpView.h"

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/finance/KivoraTeamFinanceDetailTableCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

using PopUp = KivoraCreateIncomeUnitPopUpView;

namespace {

constexpr ui::Color kBandColor = ui::Color::rgb(60, 60, 60);

}  // namespace

std::shared_ptr<PopUp> PopUp::initCreateFinanceUnitViewWithTeamManager(std::shared_ptr<KivoraFinanceManager> manager,
                                                                       std::int64_t teamId) {
    auto view = ui::make<PopUp>(std::move(manager), teamId);
    view->build();
    return view;
}

PopUp::KivoraCreateIncomeUnitPopUpView(std::shared_ptr<KivoraFinanceManager> manager, std::int64_t teamId)
    : manager_(std::move(manager)), teamId_(teamId) {}

void PopUp::build() {
    buildFrame();
    const double w = panelWidth();
    const double h = panelHeight();
    const auto self = std::static_pointer_cast<PopUp>(shared_from_this());
    ui::View& box = panel();

    box.addSubview(setLabelWithFrame({0, 0, w, kBandHeight}, widget::helveticaNeue(15), kTitle, ui::Color::white(),
                                     ui::TextAlignment::Center));
    closeArea_ = ui::make<ui::View>(ui::Rect{w - 50, 5, 50, 50});
    auto mark = ui::make<ui::ImageView>(ui::Rect{15, 15, 20, 20});
    mark->setImage(ui::Image::named(kCloseImage));
    closeArea_->addSubview(mark);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<PopUp>(self), &PopUp::dismissClicked);
    closeArea_->addGestureRecognizer(tap);
    box.addSubview(closeArea_);
    addRule(8, 54.5, w - 15);

    table_ = ui::make<ui::TableView>(ui::Rect{-7, kBandHeight, w, h - 2 * kBandHeight}, ui::TableViewStyle::Plain);
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setShowsVerticalScrollIndicator(false);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    refreshHeader_ = kit::RefreshHeader::attach(*table_, std::weak_ptr<PopUp>(self), &PopUp::refreshTeamFinanceData);
    loadMoreFooter_ = kit::LoadMoreFooter::attach(*table_, std::weak_ptr<PopUp>(self), &PopUp::loadMoreTeamFinanceData);
    box.addSubview(table_);

    auto bar = addButtonBar();
    newItem_ = addBarButton(*bar, {15, 7, w - 30, 40}, kNewItemTitle, kButtonTitleColor, kAccentColor);
    newItem_->addTarget(std::weak_ptr<PopUp>(self), &PopUp::newIncomeButtonClicked, ui::ControlEvents::TouchUpInside);

    hud_ = ui::make<KivoraProgressHud>(box);
    manager_->filterDevidenUnit();
    table_->reloadData();
}

void PopUp::dismissClicked() {
    if (auto d = delegate_.lock()) d->dismissAreaClicked();
}

void PopUp::newIncomeButtonClicked() {
    kit::Services::analytics().event(kNewItemEvent);
    if (auto d = delegate_.lock()) d->createNewIncomUnitClicked();
}

void PopUp::refreshTeamFinanceData() { load(false); }
void PopUp::loadMoreTeamFinanceData() { load(true); }

void PopUp::load(bool more) {
    auto manager = manager_;
    const std::int64_t team = teamId_;
    auto result = std::make_shared<std::string>();
    panel().addSubview(hud_);
    std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
    hud_->showAnimated(
        true,
        [manager, team, more, result] {
            *result = more ? manager->loadMoreTeamFinanceUnitWthTeamId(team)
                           : manager->refreshTeamFiananceUnitWithTeamId(team);
        },
        [weak, more, result] {
            if (auto s = weak.lock()) s->loaded(more, *result);
        });
}

void PopUp::loaded(bool more, const std::string& result) {
    resultString_ = result;
    if (more) loadMoreFooter_->endRefreshing();
    else refreshHeader_->endRefreshing();
    if (result == KivoraFinanceManager::kNothingAsked) return;
    if (result == KivoraFinanceManager::kLoaded || result == KivoraFinanceManager::kEmptyFirstPage) {
        // An empty first page emptied the list the rows were read from.
        manager_->filterDevidenUnit();
        table_->reloadData();
    }
    if (result == KivoraFinanceManager::kLoaded) return;
    KivoraProgressHud::showProgressPaneWithString(result == KivoraFinanceManager::kEmptyFirstPage ? kNothingYet : result,
                                                  panel());
}

int PopUp::numberOfSections(ui::TableView&) { return static_cast<int>(manager_->getDevidenTypeFinanceSectionCount()); }

int PopUp::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(manager_->getDevidenTypeFinanceUnitNumberInSection(section));
}

std::shared_ptr<ui::TableViewCell> PopUp::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return ui::make<KivoraTeamFinanceDetailTableCell>(
        ui::TableViewCellStyle::Default, KivoraTeamFinanceDetailTableCell::kReuseIdentifier,
        manager_->getDevidenFinanceUnitAtSection(indexPath.section, indexPath.row));
}

std::optional<double> PopUp::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::optional<double> PopUp::heightForHeader(ui::TableView&, int) { return kHeaderHeight; }

std::shared_ptr<ui::View> PopUp::viewForHeader(ui::TableView&, int section) {
    const double w = panelWidth();
    auto header = ui::make<ui::View>(ui::Rect{15, 0, w - 30, kHeaderHeight});
    auto band = ui::make<ui::View>(ui::Rect{15, 0, w - 15, kHeaderHeight});
    band->setBackgroundColor(kBandColor);
    band->addSubview(setLabelWithFrame({15, 0, w - 60, kHeaderHeight}, widget::helveticaNeue(13),
                                       manager_->getTitleForDevidenType(section).value_or(std::string()),
                                       ui::Color::white(), ui::TextAlignment::Left));
    header->addSubview(band);
    return header;
}

void PopUp::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto unit = manager_->getDevidenFinanceUnitAtSection(indexPath.section, indexPath.row);
    const auto id = unit ? unit->unitId() : std::nullopt;
    if (!id) return;
    if (auto d = delegate_.lock()) d->currentFinanceUnitClickedWithFundId(*id);
}
