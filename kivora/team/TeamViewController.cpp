/*
 * Shows one team's page and fills it from two separate loads. The team record, requested when the
 * page appears or is pulled down, drives the table and the right bar button; the user's
 * memberships, requested when the view loads, drive the bottom bar and the role. Both loads hand
 * out a ticket that their callbacks carry back, so a superseded reply is dropped. Taps on the card
 * and the statistics arrive as delegate calls and mostly push another screen. The entry fields
 * must be set before the view loads, because viewDidLoad picks the bar from isfromeMessage.
 */
#include "kivora/team/TeamViewController.h"

#include <cstdio>
#include <cstdlib>

#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/ImvViewController.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamMembers.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/RequestView.h"
#include "kivora/team/TeamCell_1.h"
#include "kivora/team/TeamCell_3.h"
#include "kivora/team/TeamDetailView.h"
#include "kivora/team/TeamView.h"
#include "kivora/web/IconWebViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

constexpr ui::Color kDisabledText = ui::Color::rgb(100, 100, 100);
constexpr ui::Color kBarText = ui::Color::rgb(200, 200, 200);
constexpr ui::Color kChartColor = ui::Color::rgb(31, 30, 32);
constexpr ui::Color kChartBackground = ui::Color::rgb(151, 151, 151);
// Within each half of the bottom bar, on the 320-point design.
constexpr ui::Rect kIconFrame{28, 13, 21, 21};
constexpr ui::Rect kLabelFrame{54, 0, 100, 47};

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

// Parses leading decimal digits, so "12" gives 12 and text without a number gives 0. An
// overflowing value is clamped by strtoll rather than wrapped, and no error is reported to the
// caller.
std::int64_t teamNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

}  // namespace

TeamViewController::TeamViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}
TeamViewController::~TeamViewController() = default;

// Needs an object already owned by a shared_ptr, so it cannot be used in the constructor.
// Callbacks and delegates take the result as a weak_ptr, which keeps the page from being held
// alive by its own table or requests.
std::shared_ptr<TeamViewController> TeamViewController::self() {
    return std::static_pointer_cast<TeamViewController>(shared_from_this());
}

// Created on first use and kept, so later calls share one controller.
KivoraRequestController& TeamViewController::requestVC() {
    if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
    return *requestVC_;
}

// Order matters: the bar is built first, then either swapped for the answer bar or scaled and
// placed under the table. With an answer bar the method returns before asking for the memberships,
// so the role stays 0 here.
void TeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);
    pageNeedReresh_ = true;
    view()->setBackgroundColor(widget::colors::kBackground);
    buildBottomBar();
    if (isfromeMessage == kAddAgree || isfromeMessage == kAddChart) {
        // The answer replaces the bar; the role is never worked out here.
        btn1_->removeFromSuperview();
        btn2_->removeFromSuperview();
        buildAnswerBar();
        return;
    }
    const ui::Size size = screenSize();
    // Scales the views listed in autoLayout_ from the 320-point design. The buttons' frames are
    // set again below from the table's real height, so this must run before those calls.
    autoLayoutWith(autoLayout_, size.width / kDesignWidth);
    // Keeps the design's proportions: on a screen 375 wide the bar is 375 * 47 / 320, about 55
    // high.
    const double barHeight = size.width * kBarDesignHeight / kDesignWidth;
    // Shortened by the bar so both halves stay on screen.
    auto& table = tableView();
    table.setFrame({0, 0, size.width, table.frame().height() - barHeight});
    // Read after the table was shortened, so the halves start exactly where it ends. Read earlier,
    // it would place them a full bar height lower.
    const double top = table.frame().height();
    btn1_->setFrame({0, top, size.width / 2, barHeight});
    btn2_->setFrame({size.width / 2, top, size.width / 2, barHeight});
    // Shown again by membershipsArrived once a list has loaded, so nobody can apply before the
    // role is worked out.
    btn1_->setHidden(true);
    btn2_->setHidden(true);
    getmineAllTeam();
}

// Builds the two halves in design coordinates, at x 0 and 160, each 160 by 47. The y of 0 is
// provisional; viewDidLoad moves them below the table.
void TeamViewController::buildBottomBar() {
    const std::weak_ptr<TeamViewController> weak = self();
    // Takes the member pointers by reference and fills them, because setBtns later changes the
    // same icon and label when the user has already joined.
    auto half = [&](std::shared_ptr<ui::Button>& button, std::shared_ptr<ui::ImageView>& icon,
                    std::shared_ptr<ui::Label>& label, const char* text, const char* image, double x) {
        button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, 0, kDesignWidth / 2, kBarDesignHeight});
        button->setBackgroundColor(widget::colors::kBar);
        icon = ui::make<ui::ImageView>(kIconFrame);
        icon->setImage(ui::Image::named(image));
        label = ui::make<ui::Label>(kLabelFrame);
        label->setFont(ui::Font::systemFont(14));
        label->setTextColor(kBarText);
        label->setText(text);
        button->addSubview(icon);
        button->addSubview(label);
        view()->addSubview(button);
        // Registers the button with its icon and label, six views after both calls, for the
        // scaling in viewDidLoad.
        autoLayout_.insert(autoLayout_.end(), {button, icon, label});
    };
    half(btn1_, iShenQing_, lShenQing_, kApplyText, kApplyImage, 0);
    half(btn2_, ibaibi_, lbeibi_, kBabyText, kBabyImage, kDesignWidth / 2);
    btn1_->addTarget(weak, &TeamViewController::beMembersClick, ui::ControlEvents::TouchUpInside);
    btn2_->addTarget(weak, &TeamViewController::beBabyClick, ui::ControlEvents::TouchUpInside);
}

void TeamViewController::buildAnswerBar() {
    const ui::Size size = screenSize();
    auto& table = tableView();
    table.setFrame({0, 0, size.width, table.frame().height() - kAnswerBarHeight});
    // Uses the height just reduced: a table of 603 becomes 548, and the bar takes the 55 points
    // from y 548 down.
    const ui::Rect barFrame{0, table.frame().height(), size.width, kAnswerBarHeight};
    if (isfromeMessage == kAddAgree) {
        requestView_ = RequestView::load();
        requestView_->setFrame(barFrame);
        requestView_->setDelegate(std::weak_ptr<RequestViewDelegate>(self()));
        view()->addSubview(requestView_);
        view()->bringSubviewToFront(requestView_.get());
        return;
    }
    // The message label sits near the top of the page, over the table, with 15 points free on
    // either side: 345 wide on a screen of 375.
    chartView_ = ui::make<ui::Label>(ui::Rect{15, 9, size.width - 30, 54});
    chartView_->setText(kChartText);
    chartView_->setFont(widget::helveticaNeue(13));
    chartView_->setTextColor(kChartColor);
    chartView_->setBackgroundColor(kChartBackground);
    chartView_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(chartView_);
    view()->bringSubviewToFront(chartView_.get());
}

// Creates the table once, without adding it to the page; showTable does that. Later calls return
// the same table with whatever frame it has by then, so the shortening for a bar must be done only
// once.
ui::TableView& TeamViewController::tableView() {
    if (!showView_) {
        const ui::Size size = screenSize();
        // Leaves room for the navigation bar and 20 points more: a screen 667 high with a bar of
        // 44 gives 603.
        showView_ = ui::make<ui::TableView>(ui::Rect{0, 0, size.width, size.height - (navigationBarHeight() + 20)},
                                            ui::TableViewStyle::Plain);
        showView_->setShowsVerticalScrollIndicator(false);
        showView_->setBackgroundColor(ui::Color::clear());
        showView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        showView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
        showView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    }
    return *showView_;
}

void TeamViewController::viewWillAppear(bool) {
    kit::Services::analytics().beginPage(kAnalyticsPage);
    // Only a failed load is repeated. One still running is left alone, and a loaded list is kept
    // for the life of the page.
    if (memberships_.failed()) getmineAllTeam();
    // The flag skips a single reload: this appearance uses it up and sets it again, so the next
    // one loads as usual.
    if (pageNeedReresh_)
        netRequest();
    else
        pageNeedReresh_ = true;
}

void TeamViewController::viewWillDisappear(bool) { kit::Services::analytics().endPage(kAnalyticsPage); }

void TeamViewController::netRequest() {
    // Set for each load because loadFailed leaves its failure text in the same overlay.
    progressHud()->setLabelText(kLoadingText);
    progressHud()->show(true);
    // Taken before the request is sent so that both callbacks can carry it. If a pull-down starts
    // a second load, the first reply no longer matches and cannot overwrite the newer one.
    const auto ticket = team_.reload();
    if (team_.showsLoadingFace()) showTable();
    const std::weak_ptr<TeamViewController> weak = self();
    API::getPath(
        kTeamPath, {{"teamId", teamID}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->handleTeamReply(ticket, operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->loadFailed(ticket);
        });
}

void TeamViewController::loadFailed(const RecordLoader::Ticket& ticket, const std::string& message) {
    // A failure the loader does not accept for this ticket changes nothing on the page.
    if (!team_.fail(ticket, message)) return;
    // An empty message, as after a transport error, is passed on to the loader with kLoadFailed as
    // the fallback wording.
    progressHud()->setLabelText(team_.failureText(kLoadFailed));
    progressHud()->hide(true, kLoadFailedDuration);
    // The team shown stays; without one the failure face takes its place.
    if (!team_.hasRecord()) showTable();
}

// May be called repeatedly: the table and its pull-down are attached only the first time, and each
// call reloads the rows.
void TeamViewController::showTable() {
    auto& table = tableView();
    if (!table.superview()) view()->addSubview(showView_);
    if (!refreshHeader_) {
        refreshHeader_ = kit::RefreshHeader::attach(table, std::weak_ptr(self()), &TeamViewController::netRequest);
        team_.attach(refreshHeader_);
    }
    // The table may have been added after the answer bar or message label, so these are raised
    // again to stay visible.
    if (requestView_) view()->bringSubviewToFront(requestView_.get());
    if (chartView_) view()->bringSubviewToFront(chartView_.get());
    table.reloadData();
}

void TeamViewController::handleTeamReply(const RecordLoader::Ticket& ticket, const std::string& text) {
    // A reply to a superseded load is counted but not parsed or shown.
    if (!team_.isCurrent(ticket)) return team_.countReply();
    auto info = WrapperTeamAllInfo::objectFromJSON(text);
    // A reply that is no team, or without the team, keeps what the page shows.
    if (!info || !info->teamInfo) return loadFailed(ticket, KivoraResponseUnpacker::refusalText(text));
    team_.succeed(ticket);
    // Must be stored before showTable, since the row count, cells and heights are all chosen by
    // whether this pointer is set.
    teamAllInfo_ = std::move(info);
    showTable();
    progressHud()->hide(true);
    // showTable may just have added the table above the overlay, which is still fading out.
    view()->bringSubviewToFront(progressHud().get());
    setRightBarItem();
}

// Runs after each successful team load. Being captain is tested first, so a captain gets the edit
// menu whatever myState says; the last branch clears a button left by an earlier load.
void TeamViewController::setRightBarItem() {
    const std::weak_ptr<TeamViewController> weak = self();
    auto user = CurrentUser::get();
    if (user && user->isCaptainOfTeam(teamNumber(teamID))) {
        setRightButtonWithString(kEditTitle, [weak] {
            if (auto s = weak.lock()) s->leaderOptionCikced();
        });
    } else if (teamAllInfo_ && teamAllInfo_->myState == 1) {
        setRightButtonWithString(kOptionsTitle, [weak] {
            if (auto s = weak.lock()) s->userOptionClicked();
        });
    } else {
        navigationItem().setRightBarButtonItem(nullptr);
    }
}

void TeamViewController::getmineAllTeam() {
    // Without a signed-in user the request goes out with userId 0.
    auto user = CurrentUser::get();
    const auto ticket = memberships_.reload();
    const std::weak_ptr<TeamViewController> weak = self();
    API::getPath(
        kMineTeamPath, {{"userId", std::to_string(user ? user->usersId : 0)}},
        [weak, ticket](const APIRequestOperation& operation) {
            // Passed by address so that null can mean a transport failure. The pointer is used
            // only during the call and is not stored.
            if (auto s = weak.lock()) s->membershipsArrived(ticket, &operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->membershipsArrived(ticket, nullptr);
        });
}

void TeamViewController::membershipsArrived(const ListLoader::Ticket& ticket, const std::string* reply) {
    if (!memberships_.isCurrent(ticket)) return memberships_.countReply();
    // A membership that does not read is left out; a refusal or a text that does not read is a
    // failed load, and a reply without the list a user in no team.
    auto rows = reply ? ListReply::models<ModelTeamMembers>(*reply, "datas") : std::nullopt;
    // On failure the halves stay hidden and mineAllTeam_ is left as it was; the loader remembers
    // the failure, which viewWillAppear and membershipsUnknown check to ask again.
    if (!rows) {
        memberships_.fail(ticket, reply ? ListReply::message(*reply) : "");
        return toast(memberships_.failureText(kLoadFailed));
    }
    auto mine = std::make_shared<WrappersTeamMembers>();
    mine->datas = std::move(*rows);
    memberships_.succeed(ticket, mine->datas.size());
    mineAllTeam_ = std::move(mine);
    // An empty list also counts as loaded, so a user in no team sees both halves and can apply.
    btn1_->setHidden(false);
    btn2_->setHidden(false);
    setBtns();
}

// Guards actions that depend on the role. With neither a list nor a failure it only returns true,
// so a load in progress is not doubled; after a failure it also shows the reason and starts a new
// load.
bool TeamViewController::membershipsUnknown() {
    if (mineAllTeam_) return false;
    if (memberships_.failed()) {
        toast(memberships_.failureText(kLoadFailed));
        getmineAllTeam();
    }
    return true;
}

// Finds the first row for this team and derives the role in steps whose order matters. Type 0
// gives 2, and 5 if isBaby is 1; type 1 ends as 4 either way; another type with isBaby 1 gives 3.
// Without a row, the role and both halves stay as they are.
void TeamViewController::setBtns() {
    if (!mineAllTeam_) return;
    const std::int64_t team = teamNumber(teamID);
    const ModelTeamMembers* membership = nullptr;
    for (const auto& row : mineAllTeam_->datas)
        if (row && row->teamMembersTeamId == team) {
            membership = row.get();
            break;
        }
    if (!membership) return;
    if (membership->teamMembersType == 0 || membership->teamMembersType == 1) {
        btn1_->setUserInteractionEnabled(false);
        lShenQing_->setText(kJoinedText);
        lShenQing_->setTextColor(kDisabledText);
        iShenQing_->setImage(ui::Image::named(kJoinedImage));
        selfMemmberType_ = 2;
    }
    if (membership->isBaby == 1) {
        btn2_->setUserInteractionEnabled(false);
        lbeibi_->setText(kIsBabyText);
        lbeibi_->setTextColor(kDisabledText);
        ibaibi_->setImage(ui::Image::named(kIsBabyImage));
        // Relies on the block above having set 2 for a member: 2 becomes 5, anything else becomes
        // 3.
        selfMemmberType_ = selfMemmberType_ == 2 ? 5 : 3;
    }
    // Comes last so that captain overrides the 2 or 5 set above.
    if (membership->teamMembersType == 1) selfMemmberType_ = 4;
}

// Must agree with cellForRow and heightForRow, which test the same pointer: one row for the face,
// two for the card and the statistics.
int TeamViewController::numberOfRows(ui::TableView&, int) { return teamAllInfo_ ? 2 : 1; }

std::shared_ptr<ui::TableViewCell> TeamViewController::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (!teamAllInfo_) {
        auto face = NodataTableViewCell::cellWithTabelView(table);
        face->setNoticeStr(team_.faceText(kLoadFailed));
        face->setIsShowQQAndWechat(true);
        return face;
    }
    if (indexPath.row == 0) {
        // The cells are built anew on each request and the latest is kept in a member. The
        // follows-list variant takes neither sourceVC nor the follow state.
        cell_1_ = isFromAttention
                      ? TeamCell_1::initWithStyle(ui::TableViewCellStyle::Default, TeamCell_1::kReuseIdentifier,
                                                  teamAllInfo_, true)
                      : TeamCell_1::initWithStyle(ui::TableViewCellStyle::Default, TeamCell_1::kReuseIdentifier,
                                                  teamAllInfo_, sourceVC, teamAllInfo_ ? teamAllInfo_->isFollow : 0);
        cell_1_->header()->setDelegate(std::weak_ptr<TeamViewDelegate>(self()));
        return cell_1_;
    }
    cell_3_ = TeamCell_3::initWithStyle(ui::TableViewCellStyle::Default, TeamCell_3::kReuseIdentifier, teamAllInfo_);
    cell_3_->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell_3_->detailView()->setDelegate(std::weak_ptr<TeamDetailViewDelegate>(self()));
    cell_3_->contentView().setBackgroundColor(widget::colors::kBackground);
    return cell_3_;
}

void TeamViewController::didSelectRow(ui::TableView&, const ui::IndexPath&) {
    // The loading check keeps repeated taps on the face from sending a second request.
    if (!teamAllInfo_ && !team_.loading()) netRequest();
}

std::optional<double> TeamViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!teamAllInfo_) return NodataTableViewCell::kHeight;
    if (indexPath.row != 0) return kDetailRowHeight;
    // Computed from the team's data because the card's height varies, unlike the fixed statistics
    // row.
    headerHeight_ = TeamView::detailCardHeight(teamAllInfo_.get());
    return headerHeight_;
}

void TeamViewController::push(std::shared_ptr<ui::ViewController> screen) {
    // Without a navigation controller the screen is simply dropped.
    if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

void TeamViewController::teamClick(ui::ImageView& logo) {
    // Closing the viewer shows the page again without a reload.
    pageNeedReresh_ = false;
    auto viewer = std::make_shared<ImvViewController>();
    viewer->setImage(logo.image());
    present(viewer, false);
}

void TeamViewController::babyOrTeamClick(const std::string& userId) {
    // The argument is either a user id or this marker, which must be caught before it is used as
    // an id. The alert gets an empty delegate, so its button does not come back to this page.
    if (userId == kNoBaby) {
        ui::make<CustomAlertView>("", kNoBabyMessage, std::weak_ptr<ui::AlertViewDelegate>(), kAlertButton)->show();
        return;
    }
    auto page = std::make_shared<PlayerViewController>();
    page->userID = userId;
    page->isSub = true;
    pushHidingBottomBar(page);
}

void TeamViewController::capTainImageViewClick(const std::string& userId) {
    auto page = std::make_shared<PlayerViewController>();
    page->userID = userId;
    page->isfromeMessage = kFromTeam;
    push(page);
}

// Both schedule entries share this set-up and differ only in the history flag; the team is passed
// on as the original text, not as a number.
void TeamViewController::openSchedule(bool history) {
    auto schedule = std::make_shared<KivoraMyGameView>();
    schedule->mtitle = kScheduleTitle;
    schedule->requetID = teamID;
    schedule->requestType = "teamId";
    schedule->isPersonalSchedulePage = false;
    schedule->isHistoryGameStyle = history;
    push(schedule);
}

void TeamViewController::teamScheduleBtnClicked() { openSchedule(false); }
void TeamViewController::winProgressGestureRecognizer() { openSchedule(true); }

void TeamViewController::iconCilck() {
    auto page = std::make_shared<IconWebViewController>();
    page->openUrl = requestVC().getIconUrl(teamID);
    page->setTitle(kCoinTitle);
    push(page);
}

// Lists the leader first, then the admins, then the members, skipping null entries and not
// removing duplicates. Without a team record the list is empty and the title shows 0.
void TeamViewController::openRoster(int place) {
    auto roster = std::make_shared<KivoraNewPlayerListViewController>(0);
    if (teamAllInfo_) {
        if (teamAllInfo_->leader) roster->playerList.push_back(teamAllInfo_->leader);
        // Goes through pointers so that the two lists are not copied.
        for (const auto& list : {&teamAllInfo_->admins, &teamAllInfo_->members})
            for (const auto& person : *list)
                if (person) roster->playerList.push_back(person);
    }
    roster->teamID = teamNumber(teamID);
    roster->place = place;
    char title[64];
    // Counts after the null entries are skipped: a leader, 2 admins and 10 members give 大名单(13).
    // The cast matches %lu, since size_t need not be unsigned long, and snprintf cuts the text
    // rather than writing past the buffer.
    std::snprintf(title, sizeof title, kRosterTitle, static_cast<unsigned long>(roster->playerList.size()));
    roster->natitle = title;
    push(roster);
}

void TeamViewController::scoreLableGestureRecognizer() { openRoster(kRecordPlace); }
void TeamViewController::AttenRateLableGestureRecognizer() { openRoster(kAttendancePlace); }

