#include "kivora/pitch/FootHookUpViewController.h"

#include <chrono>
#include <cstdio>

#include "base/Text.h"
#include "base/WallClock.h"
#include "kit/ProgressOverlay.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/HorizontalTableView.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/net/API.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "kivora/pitch/FootballHookUpTableViewCell.h"
#include "kivora/pitch/PlaceTableViewCell.h"
#include "kivora/pitch/searchViewController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

constexpr const char* kTimes[] = {FootHookUpViewController::kToday, FootHookUpViewController::kTomorrow};

double designed(double points) {
    return widget::screenWidth() * points / FootHookUpViewController::kDesignWidth;
}

// One hour ago in milliseconds since 1970, without decimals.
std::string anHourAgo() {
    using namespace std::chrono;
    const double seconds = duration<double>(base::now().time_since_epoch()).count();
    char text[32];
    std::snprintf(text, sizeof text, "%0.f", (seconds - 3600) * 1000);
    return text;
}

}  // namespace

FootHookUpViewController::FootHookUpViewController() : grid_(std::make_shared<FootballHookUpGrid>()) {}

FootHookUpViewController::~FootHookUpViewController() = default;

std::shared_ptr<FootHookUpViewController> FootHookUpViewController::self() {
    return std::static_pointer_cast<FootHookUpViewController>(shared_from_this());
}

int FootHookUpViewController::ht() { return FootballHookUpGrid::currentHour(base::now()); }

bool FootHookUpViewController::todayHasRow() const { return ht() <= kLastTodayHour; }

void FootHookUpViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    std::weak_ptr<FootHookUpViewController> weak = self();
    navigationItem().setRightBarButtonItem(getBarButtonItemWithImage(ui::Image::named(kAddImage), [weak] {
        if (auto s = weak.lock()) s->searchClick();
    }));
    if (auto app = KivoraApplication::shared()) app->setOffSet({0, 0});
    setUI();
    // Ends with the page: the token is a member.
    offSetToken_ = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kOffSetKey, [this](const base::Notification& n) { followOffSet(n); });
}

void FootHookUpViewController::setUI() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width(), strip = designed(kStripHeight);
    background_ = ui::make<ui::ImageView>(ui::Image::named(kBackground));
    background_->setFrame(view()->bounds());
    background_->setContentMode(ui::ContentMode::ScaleAspectFill);
    background_->setClipsToBounds(true);
    background_->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
    view()->addSubview(background_);

    placeView_ = ui::make<HorizontalTableView>(ui::Rect{0, 0, w, strip}, ui::TableViewStyle::Plain);
    placeView_->setPagingEnabled(true);
    placeView_->setBackgroundColor(ui::Color::clear());
    placeView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    placeView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    placeView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(placeView_);

    footballHookUpDeatilView_ = ui::make<ui::TableView>(
        ui::Rect{0, strip, w, screen.height() - (navigationBarHeight() + 20) - strip}, ui::TableViewStyle::Plain);
    footballHookUpDeatilView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    footballHookUpDeatilView_->setBounces(false);
    footballHookUpDeatilView_->setBackgroundColor(ui::Color::clear());
    footballHookUpDeatilView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    footballHookUpDeatilView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    view()->addSubview(footballHookUpDeatilView_);
}

void FootHookUpViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    netRequest();
}

void FootHookUpViewController::netRequest() {
    progressHud()->setLabelText(kLoadingText);
    progressHud()->show(true);
    view()->bringSubviewToFront(progressHud().get());
    const auto ticket = loader_.reload();
    std::weak_ptr<FootHookUpViewController> weak = self();
    API::getPath(
        kLoad, {{"userId", userID}, {"timestamp", anHourAgo()}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->handleReply(ticket, operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->loadFailed(ticket);
        });
}

void FootHookUpViewController::loadFailed(const ListLoader::Ticket& ticket) {
    if (!loader_.fail(ticket)) return;
    progressHud()->setLabelText(kLoadFailed);
    progressHud()->hide(true, kLoadFailedDuration);
}

void FootHookUpViewController::handleReply(const ListLoader::Ticket& ticket, const std::string& text) {
    if (!loader_.isCurrent(ticket)) return loader_.countReply();
    // Empty, not JSON, refused, or lists of the wrong kind: a failure, and the grid stays. A
    // refusal is no empty list of favourites.
    auto reply = FootballHookUpGrid::decode(text);
    if (!reply || reply->status < 0) return loadFailed(ticket);
    loader_.succeed(ticket, reply->pitches.size());
    if (reply->pitches.empty() && !isFrist_) {
        progressHud()->hide(true);
        return noPitchesDetail();
    }
    isFrist_ = true;
    dataProcess(*reply);
    placeView_->reloadData();
    footballHookUpDeatilView_->reloadData();
    progressHud()->hide(true, kHideDelay);
}

void FootHookUpViewController::dataProcess(const WrapperAdvanceFootballHookUp& reply) {
    grid_->build(reply, base::now());
}

void FootHookUpViewController::noPitchesDetail() {
    auto alert = ui::make<CustomAlertView>("", kNoPitches, std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                                           std::vector<std::string>{kConfirm});
    noPitchesAlert_ = alert;
    alert->show();
}

void FootHookUpViewController::slotChangeFailed(const std::string& why) {
    if (footballHookUpDeatilView_) footballHookUpDeatilView_->reloadData();
    KivoraProgressHud::showProgressPaneWithString(why, *view());
}

void FootHookUpViewController::searchClick() {
    if (auto* nav = navigationController())
        nav->pushViewController(objectOfInterfaceFile<searchViewController>(
                                    searchViewController::kInterfaceFile, InterfaceFileEnd::First,
                                    [] { return ui::make<searchViewController>(); }),
                                true);
}

std::shared_ptr<ui::Label> FootHookUpViewController::getTimeLableWithTime(const std::string& time, ui::Point point) {
    auto label = ui::make<ui::Label>(ui::Rect{point.x, point.y, widget::screenWidth(), kHeaderHeight});
    label->setBackgroundColor(kHeaderColor);
    label->setText(time);
    label->setFont(widget::helveticaNeue(17));
    label->setTextColor(kHeaderText);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

int FootHookUpViewController::numberOfSections(ui::TableView& tableView) {
    return &tableView == placeView_.get() ? 1 : 2;
}

int FootHookUpViewController::numberOfRows(ui::TableView& tableView, int section) {
    if (&tableView == placeView_.get()) return static_cast<int>(grid_->dataArr.size());
    return section == 1 || todayHasRow() ? 1 : 0;
}

std::shared_ptr<ui::TableViewCell> FootHookUpViewController::cellForRow(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
    if (&tableView == placeView_.get()) {
        auto item = PlaceTableViewCell::cellWithTableView(tableView);
        const auto& pitch = grid_->dataArr[static_cast<std::size_t>(indexPath.row)];
        item->updateUI(pitch ? pitch->pitchName : std::string());
        return item;
    }
    auto row = FootballHookUpTableViewCell::cellWithTableView(tableView);
    row->setSection(indexPath.section);
    row->changeUI();
    row->setContr(self());
    row->updateUI(grid_, std::to_string(indexPath.section));
    return row;
}

std::optional<double> FootHookUpViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (&tableView == placeView_.get()) return widget::screenWidth() / 2;
    return designed(kBandHeight) * static_cast<double>(FootballHookUpGrid::hoursOf(indexPath.section, ht()).size());
}

std::optional<double> FootHookUpViewController::heightForHeader(ui::TableView& tableView, int section) {
    if (&tableView == placeView_.get() || (section == 0 && !todayHasRow())) return kEmptyHeader;
    return kHeaderHeight;
}

std::shared_ptr<ui::View> FootHookUpViewController::viewForHeader(ui::TableView& tableView, int section) {
    if (&tableView == placeView_.get() || (section == 0 && !todayHasRow())) return ui::make<ui::View>();
    return getTimeLableWithTime(kTimes[section == 0 ? 0 : 1], {0, 0});
}

void FootHookUpViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (&tableView != placeView_.get()) return;
    const auto index = static_cast<std::size_t>(indexPath.row);
    if (index >= grid_->dataArr.size() || !grid_->dataArr[index]) return;
    placeSelct_ = indexPath.row;
    auto alert = ui::make<CustomAlertView>("", base::replaceAll(kRemoveFormat, "%@", grid_->dataArr[index]->pitchName),
                                           std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                                           std::vector<std::string>{kRemove});
    removeAlert_ = alert;
    alert->show();
}

void FootHookUpViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const bool confirmed = index == alert.firstOtherButtonIndex();
    if (&alert == noPitchesAlert_.lock().get()) {
        if (confirmed) return searchClick();
        if (auto* nav = navigationController()) nav->popViewController(true);
    } else if (&alert == removeAlert_.lock().get() && confirmed && placeSelct_ >= 0) {
        removePitch(static_cast<std::size_t>(placeSelct_));
    }
}

void FootHookUpViewController::removePitch(std::size_t index) {
    if (index >= grid_->dataArr.size() || !grid_->dataArr[index]) return;
    std::weak_ptr<FootHookUpViewController> weak = self();
    API::getPath(
        kDeleteFavourite, {{"pitchId", std::to_string(grid_->dataArr[index]->pitchId)}, {"userId", userID}},
        [weak](const APIRequestOperation&) {
            if (auto s = weak.lock()) s->netRequest();
        },
        [](const APIRequestOperation&, int) {});
}

void FootHookUpViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != placeView_.get()) return;
    if (auto app = KivoraApplication::shared()) app->setOffSet(scrollView.contentOffset());
}

void FootHookUpViewController::followOffSet(const base::Notification& notification) {
    auto app = KivoraApplication::shared();
    const auto* object = std::any_cast<const KivoraApplication*>(&notification.object);
    if (!app || !object || *object != app.get() || !placeView_) return;
    if (placeView_->contentOffset() != app->offSet()) placeView_->setContentOffset(app->offSet());
}
