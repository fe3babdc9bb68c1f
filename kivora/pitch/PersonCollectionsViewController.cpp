/*
 * Shows one of two lists, collected pitches or followed championships, with showsPitches()
 * choosing the branch throughout. A load asks the matching manager, keeps its result string,
 * reloads the table and then toasts a failure if older rows are still up. A ListLoader records how
 * the load ended: the pitch manager brings its own, while the championship one is fed here. The
 * table callbacks go through listed() to choose between the manager's rows and a single notice
 * row.
 */
#include "kivora/pitch/PersonCollectionsViewController.h"

#include "kivora/account/LoginViewController.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/FindFieldTableViewCell.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipLists.h"
#include "kivora/player/ChampionshipTableViewCell.h"
#include "kivora/player/KivoraChamptionManager.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {
constexpr ui::Color kBackground = ui::Color::rgb(31, 30, 32);
}

PersonCollectionsViewController::PersonCollectionsViewController()
    : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}
// Defaulted here, where the managers' headers are included, because a unique_ptr needs the full
// type to delete its object.
PersonCollectionsViewController::~PersonCollectionsViewController() = default;

// Needs a shared_ptr to own the screen already, so it cannot be used from the constructor.
std::shared_ptr<PersonCollectionsViewController> PersonCollectionsViewController::self() {
    return std::static_pointer_cast<PersonCollectionsViewController>(shared_from_this());
}

void PersonCollectionsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackground);
    setTabelView();
    // Both managers are made whichever list is shown, and before the first load, which uses its
    // manager unchecked.
    feildManager_ = std::make_unique<KivoraFeildManager>();
    champtionManager_ = std::make_unique<KivoraChamptionManager>();
    if (showsPitches()) {
        setNavigationBarWithTitle(kPitchesTitle);
        loadCollectionFleidList();
    } else {
        setNavigationBarWithTitle(kChampionshipsTitle);
        loadCollectionChamptionShip();
    }
    dIYbackBarButtonItem();
}

void PersonCollectionsViewController::setTabelView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    // The height leaves out the navigation bar and 20 points more: a 667-point screen with a
    // 44-point bar gives 603.
    messageTableView_ = ui::make<ui::TableView>(
        ui::Rect{0, 0, screen.width(), screen.height() - (navigationBarHeight() + 20)}, ui::TableViewStyle::Plain);
    messageTableView_->setBackgroundColor(ui::Color::clear());
    messageTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    messageTableView_->setTableFooterView(ui::make<ui::View>());
    // Weak, because the screen owns the table and a strong pointer back would keep both alive.
    messageTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    messageTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(messageTableView_);
}

// The pitch manager updates its own loader during the call, so nothing is reported here. The table
// reloads before the toast is considered.
void PersonCollectionsViewController::loadCollectionFleidList() {
    serverResult_ = feildManager_->receiveCollectionFeildList();
    messageTableView_->reloadData();
    toastFailure();
}

void PersonCollectionsViewController::loadCollectionChamptionShip() {
    // The ticket ties the outcome reported below to this load. An empty answer is reported as a
    // success with 0 rows: after the last championship is unfollowed the manager still holds the
    // old list, so its size would be wrong there.
    const auto ticket = champtionLoader_.reload();
    serverResult_ = champtionManager_->receiveAttentionChamptionList();
    // The manager keeps its list when a load fails or comes back empty.
    if (serverResult_ == KivoraChamptionManager::kSuccess)
        champtionLoader_.succeed(ticket, champtionManager_->attentionChamptionList().size());
    else if (serverResult_ == KivoraChamptionManager::kEmpty)
        champtionLoader_.succeed(ticket, 0);
    else
        champtionLoader_.fail(ticket, serverResult_);
    messageTableView_->reloadData();
    toastFailure();
}

const ListLoader& PersonCollectionsViewController::loader() const {
    return showsPitches() ? feildManager_->loader() : champtionLoader_;
}

// Shown over the list a failed reload kept; a failure with nothing shown is the notice row's.
void PersonCollectionsViewController::toastFailure() {
    // The two cases exclude each other, so a failure is told once: as a toast over kept rows, or
    // as the notice row's text.
    if (loader().failed() && !loader().showsFailureFace())
        KivoraProgressHud::showProgressPaneWithString(loader().failureText(), *view());
}

// True when the manager's rows may be shown: after a load that brought some, or after a failed one
// that left earlier rows up.
bool PersonCollectionsViewController::listed() const {
    const auto outcome = loader().outcome();
    return outcome == ListLoader::Outcome::Loaded || (outcome == ListLoader::Outcome::Failed && !loader().showsFailureFace());
}

int PersonCollectionsViewController::numberOfRows(ui::TableView&, int) {
    // The one row is the notice. max(1, ...) below keeps that row when the manager's list turns
    // out to be empty.
    if (!listed()) return 1;
    if (showsPitches()) return std::max(1, feildManager_->getCollectionFeildListCount());
    return std::max(1, champtionManager_->getAttentionChamptionArrCount());
}

std::optional<double> PersonCollectionsViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return showsPitches() ? kPitchRowHeight : kChampionshipRowHeight;
}

// Returns a cell in each case: when nothing is listed, or the manager has no model for the index,
// control falls through to the notice cell at the end.
std::shared_ptr<ui::TableViewCell> PersonCollectionsViewController::cellForRow(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    if (listed()) {
        if (showsPitches()) {
            if (auto pitch = feildManager_->getCollectionFeildAtIndex(indexPath.row)) {
                auto cell = FindFieldTableViewCell::cellWithTabelView(tableView);
                cell->setModelPitch(pitch);
                cell->delegate = std::weak_ptr<FindFieldTableViewCellDelegate>(self());
                return cell;
            }
        } else if (auto championship = champtionManager_->getAttentionChamptionArrWithIndex(indexPath.row)) {
            auto cell = ChampionshipTableViewCell::initMainChampionShipListCelllWithStyle(
                ui::TableViewCellStyle::Default, kCardReuseIdentifier, championship);
            cell->setChampionShipCellDelegate(std::weak_ptr<KivoraChanpionShipCellDelegate>(self()));
            cell->setBackgroundColor(kBackground);
            return cell;
        }
    }
    auto empty = NodataTableViewCell::cellWithTabelView(tableView);
    empty->setIsShowQQAndWechat(true);
    // A failed load never reads as "nothing collected".
    empty->setNoticeStr(loader().showsFailureFace() ? loader().failureText()
                        : showsPitches()            ? kNoPitches
                                                    : kNoChampionships);
    return empty;
}

void PersonCollectionsViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Pitch rows do not react to a tap here, and neither does the notice row, which has no
    // championship behind it.
    if (showsPitches() || !listed()) return;
    championship_lists::openDetail(*this, champtionManager_->getAttentionChamptionArrWithIndex(indexPath.row),
                                   ChampionshipDetailViewController::kRankingTitle);
}

// Opens the same detail screen as the ranking label; only the title passed along differs.
void PersonCollectionsViewController::championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    championship_lists::openDetail(*this, model, ChampionshipDetailViewController::kNewsTitle);
}

void PersonCollectionsViewController::rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    championship_lists::openDetail(*this, model, ChampionshipDetailViewController::kRankingTitle);
}

// In this list the follow button can only unfollow, so the int argument is not used. On "ok" the
// whole list is loaded again rather than one row removed, which also brings up the notice when the
// last one goes. Other results are shown as a toast and the row stays.
void PersonCollectionsViewController::attentionChampion(ChampionshipTableViewCell&,
                                                        const std::shared_ptr<ModelChampionship>& model, int) {
    if (!model) return;
    // Made on the first unfollow and kept for later ones.
    if (!kivoraRequest_) kivoraRequest_ = std::make_unique<KivoraRequestController>();
    const std::string result = kivoraRequest_->cancleAttentionChamption(model->championshipId);
    if (result == "ok") return loadCollectionChamptionShip();
    KivoraProgressHud::showProgressPaneWithString(result, *view());
}

void PersonCollectionsViewController::jumpToMap(const std::shared_ptr<ModelPitch>& pitch) {
    // Without a navigation controller there is nothing to push onto, so the tap is dropped.
    if (!navigationController()) return;
    auto map = ui::make<FindFieldMapViewController>();
    // Set before the push, so the map has its pitch by the time it is shown.
    map->modelPitch = pitch;
    pushHidingBottomBar(map);
}

void PersonCollectionsViewController::collectionFieldresult(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// The pitch cell's request for a login ends in the same showLogin() the screen itself offers.
void PersonCollectionsViewController::jumpToLogin() { showLogin(); }

void PersonCollectionsViewController::showLogin() { LoginViewController::presentOver(*this); }
