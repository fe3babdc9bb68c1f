/*
 * Shows the user's teams in a panel at the left and makes the tapped one the main team. Loading
 * the view builds the panel and starts a load, whose manager then feeds the table. A tap on a row
 * sends the switch to the server; when that succeeds, the new team id goes into this screen and
 * the current user, and the panel closes. The ways out all pass through slideOut(), which moves
 * the view away and tells the drawer which action was chosen.
 */
#include "kivora/team/KivoraBriefAllTeamListViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/team/KivoraTeamManager.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr const char* kPageName = "球队抽屉列表";
constexpr ui::Color kHeader = ui::Color::rgb(60, 60, 60);
constexpr ui::Color kListBackground = ui::Color::rgb(240, 240, 240);
constexpr ui::Color kButton = ui::Color::rgb(199, 199, 199);

// The team object's id wins if the record has one; otherwise the id stored in the membership
// itself is used. The result can be 0, which callers have to handle.
std::int64_t teamIdOf(const ModelTeamMembers& record) {
    return record.teamTeamMembersTeamInstance ? record.teamTeamMembersTeamInstance->teamId : record.teamMembersTeamId;
}

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

}  // namespace

// An empty manager exists from the start, so the table can ask for rows before the first load has
// ended.
KivoraBriefAllTeamListViewController::KivoraBriefAllTeamListViewController()
    : teamManager_(std::make_shared<KivoraTeamManager>()) {}
KivoraBriefAllTeamListViewController::~KivoraBriefAllTeamListViewController() = default;

void KivoraBriefAllTeamListViewController::viewDidLoad() {
    const ui::Size size = screenSize();
    view()->setFrame({0, 0, size.width, size.height});
    view()->setBackgroundColor(ui::Color::clear());
    progressHud_ = std::make_shared<KivoraProgressHud>();
    // Without a signed-in user the id keeps its initial value. It is read before the subviews are
    // built, because that step already starts the load whose cells use it.
    if (auto user = CurrentUser::get()) currentTeamId_ = user->userBelongToMainTeam;
    setUpSubViews();
}

void KivoraBriefAllTeamListViewController::viewWillAppear(bool) { kit::Services::analytics().beginPage(kPageName); }
void KivoraBriefAllTeamListViewController::viewWillDisappear(bool) { kit::Services::analytics().endPage(kPageName); }

void KivoraBriefAllTeamListViewController::setUpSubViews() {
    const ui::Size size = screenSize();
    const auto self = std::static_pointer_cast<KivoraBriefAllTeamListViewController>(shared_from_this());
    // Button and gesture targets are held weakly, as are the table's data source and delegate. The
    // controller owns these views, so strong references back would keep both alive for good.
    const std::weak_ptr<KivoraBriefAllTeamListViewController> weak = self;
    ui::View& root = *view();

    auto header = ui::make<ui::View>(ui::Rect{0, 0, kPanelWidth, kHeaderHeight});
    header->setBackgroundColor(kHeader);
    auto title = ui::make<ui::Label>(ui::Rect{0, 30, kPanelWidth, 30});
    title->setFont(widget::font("HelveticaNeue", 18));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText("切换球队");
    header->addSubview(title);

    createTeam_ = ui::make<ui::View>(ui::Rect{200, 60, 50, 30});
    auto plus = ui::make<ui::ImageView>(ui::Rect{16, 4, 18, 22});
    plus->setImage(ui::Image::named("icon－newaddteam"));
    createTeam_->addSubview(plus);
    auto createTap = ui::make<ui::TapGestureRecognizer>();
    createTap->addTarget(weak, &KivoraBriefAllTeamListViewController::createTeamClicked);
    createTeam_->addGestureRecognizer(createTap);
    header->addSubview(createTeam_);

    allTeams_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{14, 60, 186, 30});
    allTeams_->setBackgroundColor(kButton);
    allTeams_->setTitle(std::string("球队列表"), ui::ControlState::Normal);
    allTeams_->setTitleColor(widget::colors::kSecondary, ui::ControlState::Normal);
    allTeams_->titleLabel()->setFont(widget::font("HelveticaNeue", 15));
    allTeams_->layer().setCornerRadius(5);
    allTeams_->addTarget(weak, &KivoraBriefAllTeamListViewController::allTeamListBtnClicked,
                         ui::ControlEvents::TouchUpInside);
    header->addSubview(allTeams_);
    root.addSubview(header);

    table_ = ui::make<ui::TableView>(ui::Rect{0, kHeaderHeight, kPanelWidth, size.height - kHeaderHeight},
                                     ui::TableViewStyle::Plain);
    table_->setBackgroundColor(kListBackground);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    root.addSubview(table_);

    // Right of the panel; on wider screens a third of the width.
    closeArea_ = ui::make<ui::View>(ui::Rect{kPanelWidth, 0, size.width / 3, size.height});
    closeArea_->setBackgroundColor(ui::Color::clear());
    auto closeTap = ui::make<ui::TapGestureRecognizer>();
    closeTap->addTarget(weak, &KivoraBriefAllTeamListViewController::backViewClicked);
    closeArea_->addGestureRecognizer(closeTap);
    root.addSubview(closeArea_);

    receiveAllTeamList();
}

// Each load fills a manager of its own, which replaces the shown one only when it loaded.
void KivoraBriefAllTeamListViewController::receiveAllTeamList() {
    // A call before the view is loaded does nothing, as there is no table yet to show progress in.
    if (!table_) return;
    progressHud_ = std::make_shared<KivoraProgressHud>();
    table_->addSubview(progressHud_);
    auto manager = std::make_shared<KivoraTeamManager>();
    // Shared by the two blocks below: the first writes the outcome, the second reads it.
    auto result = std::make_shared<std::string>();
    // Copied here, so the request block needs nothing from the controller and can outlive it.
    const std::string user = userID_;
    const std::weak_ptr<KivoraBriefAllTeamListViewController> weak =
        std::static_pointer_cast<KivoraBriefAllTeamListViewController>(shared_from_this());
    progressHud_->showAnimated(
        true, [manager, result, user] { *result = manager->getAllUserTeams(user); },
        [weak, manager, result] {
            // The screen may have gone while the request ran; the outcome is then dropped.
            auto self = weak.lock();
            if (!self || !self->table_) return;
            // "Nothing found" is a valid answer, so its empty manager replaces the old list too.
            // On any other result the rows shown so far stay, and the result string itself is the
            // message.
            if (*result == KivoraTeamManager::kFound || *result == KivoraTeamManager::kNothingFound) {
                self->teamManager_ = manager;
                self->table_->reloadData();
            }
            if (*result == KivoraTeamManager::kFound) return;
            KivoraProgressHud::showProgressPaneWithString(
                *result == KivoraTeamManager::kNothingFound ? std::string(kNoTeams) : *result, *self->table_);
        });
}

int KivoraBriefAllTeamListViewController::numberOfRows(ui::TableView&, int) {
    return teamManager_->getUserAllTeamCount();
}

std::shared_ptr<ui::TableViewCell> KivoraBriefAllTeamListViewController::cellForRow(ui::TableView&,
                                                                                    const ui::IndexPath& indexPath) {
    auto record = teamManager_->getTeamAtIndex(indexPath.row);
    // Covers a row for which the manager has no record; the table still needs a cell.
    if (!record) return ui::make<ui::TableViewCell>();
    // The cell gets the current main team's id along with the record, so a change of
    // currentTeamId_ shows once cells are made again.
    auto cell = TweetFind2ViewCell::initChooseMainTeamViewTabelCellWithModelTeam(std::move(record), currentTeamId_);
    cell->userid = userID_;
    return cell;
}

std::optional<double> KivoraBriefAllTeamListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

void KivoraBriefAllTeamListViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // Looked up at the time of the tap, since a finished load may have put another manager in
    // place.
    const auto record = teamManager_->getTeamAtIndex(indexPath.row);
    if (!record) return;
    const std::int64_t teamId = teamIdOf(*record);
    // A membership without a team has nothing to switch to.
    if (teamId == 0) return;
    switchMainTeam(teamId);
}

void KivoraBriefAllTeamListViewController::switchMainTeam(std::int64_t teamId) {
    progressHud_ = std::make_shared<KivoraProgressHud>();
    table_->addSubview(progressHud_);
    auto request = std::make_shared<KivoraRequestController>();
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<KivoraBriefAllTeamListViewController> weak =
        std::static_pointer_cast<KivoraBriefAllTeamListViewController>(shared_from_this());
    // The first block sends the request and the second acts on its result. `request` is captured
    // by value, so it lives as long as the first block does.
    progressHud_->showAnimated(
        true, [request, result, teamId] { *result = request->changeMianTeamWithTeamId(teamId); },
        [weak, result, teamId] {
            auto self = weak.lock();
            if (!self) return;
            // "0" is the success result; any other string is shown as the message, and the panel
            // stays open for another try.
            if (*result != "0") {
                // The mark stays where the server still has the main team.
                KivoraProgressHud::showProgressPaneWithString(*result, *self->view());
                return;
            }
            self->currentTeamId_ = teamId;
            // The live session is replaced, not changed in place: other threads may be reading it.
            if (auto user = CurrentUser::get()) {
                // Copying keeps the user's other fields, and a thread holding the old object goes
                // on reading unchanged values.
                auto switched = std::make_shared<ModelUser>(*user);
                switched->userBelongToMainTeam = teamId;
                CurrentUser::set(switched);
            }
            // Closes as a tap beside the panel would, so the drawer gets disMissDrawer in both
            // cases.
            self->backViewClicked();
        });
}

// `report` is the drawer method to call, which lets the three exits share one animation.
void KivoraBriefAllTeamListViewController::slideOut(double duration, void (KivoraDrawerProtocol::*report)()) {
    const ui::Size size = screenSize();
    auto root = view();
    // The centre goes to minus half the width, so the right edge ends at x = 0: for 375 points the
    // centre is -187.5. The block holds the view itself and not the controller.
    ui::View::animate(duration, 0, ui::AnimationOptions::CurveEaseInOut,
                      [root, size] { root->setCenter({-size.width / 2, size.height / 2}); });
    // The drawer is told right after the animation is started, not when it ends. If the drawer no
    // longer exists, the view slides out and nothing is reported.
    if (auto owner = drawer_.lock()) (owner.get()->*report)();
}

void KivoraBriefAllTeamListViewController::createTeamClicked() {
    slideOut(kSlideDuration, &KivoraDrawerProtocol::creatTeamBtnClicked);
}

// The one exit with a duration of its own.
void KivoraBriefAllTeamListViewController::allTeamListBtnClicked() {
    slideOut(kAllTeamsSlideDuration, &KivoraDrawerProtocol::allTeamButtonClicked);
}

// Called by the tap beside the panel and after a successful switch, but not after a failed one.
void KivoraBriefAllTeamListViewController::backViewClicked() {
    slideOut(kSlideDuration, &KivoraDrawerProtocol::disMissDrawer);
}
