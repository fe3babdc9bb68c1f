#include "kivora/match/KivoraOtherMemberListPopView.h"

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr double kTabBarHeight = 49;
constexpr double kBarHeight = 55;
constexpr ui::Color kPanel = ui::Color::rgb(45, 45, 45);
constexpr ui::Color kRule = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kButton = ui::Color::rgb(108, 204, 230);

std::int64_t userIdOf(const ModelMatchMember& member) {
    return member.usersMatchMemberUserInstance ? member.usersMatchMemberUserInstance->usersId : member.matchMemberUserId;
}

}  // namespace

KivoraOtherMemberListPopView::KivoraOtherMemberListPopView(const ui::Rect& frame, std::int32_t listType,
                                                           std::shared_ptr<Members> list, std::int64_t teamId,
                                                           std::int64_t matchId)
    : ui::View(frame),
      currentListType_(listType),
      otherMemberList_(list ? std::move(list) : std::make_shared<Members>()),
      teamId_(teamId),
      matchId_(matchId) {}

std::shared_ptr<KivoraOtherMemberListPopView> KivoraOtherMemberListPopView::make(std::int32_t listType,
                                                                                 std::shared_ptr<Members> list,
                                                                                 std::int64_t teamId,
                                                                                 std::int64_t matchId) {
    const ui::Rect screen = ui::Screen::main().bounds();
    auto view = ui::make<KivoraOtherMemberListPopView>(
        ui::Rect{0, 0, screen.width(), screen.height() - kTabBarHeight}, listType, std::move(list), teamId, matchId);
    view->build();
    return view;
}

std::shared_ptr<KivoraOtherMemberListPopView> KivoraOtherMemberListPopView::initCurrentMatchOtherMemberViewWith(
    std::shared_ptr<Members> list, std::int64_t teamId, std::int64_t matchId) {
    return make(kSignUpList, std::move(list), teamId, matchId);
}

std::shared_ptr<KivoraOtherMemberListPopView> KivoraOtherMemberListPopView::initHisToryMatchOtherMemberViewWith(
    std::shared_ptr<Members> list, std::int64_t teamId, std::int64_t matchId) {
    return make(kCheckInList, std::move(list), teamId, matchId);
}

void KivoraOtherMemberListPopView::build() {
    const ui::Rect screen = ui::Screen::main().bounds();
    viewWidth_ = screen.width() - 20;
    viewHeight_ = screen.height() - kTabBarHeight - 80;
    const auto self = std::static_pointer_cast<KivoraOtherMemberListPopView>(shared_from_this());
    const std::weak_ptr<KivoraOtherMemberListPopView> weak = self;
    progressHud_ = ui::make<KivoraProgressHud>();
    requestController_ = std::make_shared<KivoraRequestController>();
    setBackgroundColor(ui::Color::clear());

    // Beneath the panel: a tap beside it closes.
    auto beside = ui::make<ui::View>(bounds());
    beside->setBackgroundColor(ui::Color::clear());
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &KivoraOtherMemberListPopView::closeClicked);
    beside->addGestureRecognizer(tap);
    addSubview(beside);
    ui::PopUpCancels::set(*this, [weak] {
        if (auto s = weak.lock()) s->closeClicked();
    });

    tableViewBackView_ = ui::make<ui::View>(ui::Rect{10, 20, viewWidth_, viewHeight_});
    tableViewBackView_->setBackgroundColor(kPanel);
    tableViewBackView_->layer().setShadowColor(ui::Color::black());
    tableViewBackView_->layer().setShadowRadius(50);
    tableViewBackView_->layer().setShadowOpacity(1);
    addSubview(tableViewBackView_);

    auto title = ui::make<ui::Label>(ui::Rect{0, 0, viewWidth_, kBarHeight});
    title->setFont(widget::helveticaNeue(15));
    title->setText(kTitle);
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    tableViewBackView_->addSubview(title);
    tableViewBackView_->layer().addSublayer(widget::ruleLayer({0, kBarHeight - 0.5, viewWidth_, 0.5}, kRule));

    otherListTableView_ = ui::make<ui::TableView>(ui::Rect{0, kBarHeight, viewWidth_, viewHeight_ - 2 * kBarHeight},
                                                  ui::TableViewStyle::Plain);
    otherListTableView_->setBackgroundColor(ui::Color::clear());
    otherListTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    otherListTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    otherListTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableViewBackView_->addSubview(otherListTableView_);

    tableViewBackView_->layer().addSublayer(
        widget::ruleLayer({0, viewHeight_ - (kBarHeight - 0.5), viewWidth_, 0.5}, kRule));
    auto bar = ui::make<ui::View>(ui::Rect{0, viewHeight_ - kBarHeight, viewWidth_, kBarHeight});
    closeButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{15, 7, viewWidth_ - 30, 40});
    closeButton_->setTitle(std::string(currentListType_ == kCheckInList ? kBackTitle : kCloseTitle),
                           ui::ControlState::Normal);
    closeButton_->setTitleColor(widget::colors::kBackground, ui::ControlState::Normal);
    closeButton_->titleLabel()->setFont(widget::helveticaNeue(15));
    closeButton_->setBackgroundColor(kButton);
    closeButton_->layer().setCornerRadius(3);
    closeButton_->addTarget(weak, &KivoraOtherMemberListPopView::closeClicked, ui::ControlEvents::TouchUpInside);
    bar->addSubview(closeButton_);
    tableViewBackView_->addSubview(bar);
}

void KivoraOtherMemberListPopView::closeClicked() {
    if (auto d = otherListDelegate_.lock()) d->dismissOtherList();
}

int KivoraOtherMemberListPopView::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(otherMemberList_->size());
}

std::shared_ptr<ui::TableViewCell> KivoraOtherMemberListPopView::cellForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto style = ui::TableViewCellStyle::Default;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(otherMemberList_->size()))
        return ui::make<ui::TableViewCell>(style, kReuseIdentifier);
    const Member& member = (*otherMemberList_)[indexPath.row];
    // Fresh rows: each holds its member and the buttons of the list's type.
    auto cell = currentListType_ == kCheckInList
                    ? KivoraPlayerTableCell::initDressRoomHistoryMatchOtherListCellWithStyle(style, kReuseIdentifier, member)
                    : KivoraPlayerTableCell::initDressRoomCurrentMatchOtherListCellWithStyle(style, kReuseIdentifier, member);
    cell->setDelegate(std::weak_ptr<KivoraPlayerListCellDelegate>(
        std::static_pointer_cast<KivoraOtherMemberListPopView>(shared_from_this())));
    return cell;
}

std::optional<double> KivoraOtherMemberListPopView::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

void KivoraOtherMemberListPopView::signUpForOtherMember(const Member& member) {
    act(member, &KivoraRequestController::signUpTeamMemberWithMemberId, kSignedUp);
}

void KivoraOtherMemberListPopView::leaveForOtherMember(const Member& member) {
    act(member, &KivoraRequestController::leaveTeamMemberWithMemberId, kExcused);
}

void KivoraOtherMemberListPopView::checkInForOtherMember(const Member& member) {
    act(member, &KivoraRequestController::checkInForOtherMemberWithMemberId, kCheckedIn);
}

void KivoraOtherMemberListPopView::act(const Member& member, Operation operation, const char* success) {
    // The overlay covers the pop-up while a request runs: one action at a time.
    if (!member || progressHud_->isTaskInProgress()) return;
    const std::int64_t userId = userIdOf(*member);
    const std::string matchId = std::to_string(matchId_), teamId = std::to_string(teamId_);
    auto controller = requestController_;
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<KivoraOtherMemberListPopView> weak =
        std::static_pointer_cast<KivoraOtherMemberListPopView>(shared_from_this());
    addSubview(progressHud_);
    progressHud_->showAnimated(
        true, [controller, operation, userId, matchId, teamId, result] {
            *result = ((*controller).*operation)(userId, matchId, teamId);
        },
        [weak, result, userId, success] {
            auto s = weak.lock();
            if (!s) return;
            s->serverResult_ = *result;
            if (*result == "0") {
                s->removeListMemberWithId(userId);
                KivoraProgressHud::showProgressPaneWithString(success, *s, kToastSeconds);
            } else {
                KivoraProgressHud::showProgressPaneWithString(*result, *s, kToastSeconds);
            }
        });
}

void KivoraOtherMemberListPopView::removeListMemberWithId(std::int64_t userId) {
    auto& list = *otherMemberList_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it && userIdOf(**it) == userId) {
            list.erase(it);
            otherListTableView_->reloadData();
            return;
        }
    }
}
