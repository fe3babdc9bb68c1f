// The hub's load: the match request, the member lists, the title, the bar buttons and the
// automatic check-in at the pitch.
#include <nlohmann/json.hpp>

#include "kit/RefreshControl.h"
#include "kivora/dressroom/DressRoomMemberLists.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperMatch.h"
#include "kivora/net/API.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/WebView.h"

namespace {

constexpr std::int64_t kGame = 7;
constexpr std::int64_t kLoadActivity = 128;

std::shared_ptr<ModelUser> viewer() {
    // With no stored user a fresh default ModelUser stands in, so callers can dereference the
    // result without a null check.
    auto user = CurrentUser::get();
    return user ? user : std::make_shared<ModelUser>();
}

// Gives 0 when the match carries no team A record. The member of the same name below needs the
// leading :: to reach this one, since inside the class the plain name finds the member.
std::int64_t teamAId(const ModelMatch& m) { return m.teamTeamAInstance ? m.teamTeamAInstance->teamId : 0; }

// The match's members are a list, or none (missing or null: nobody listed); of another type they
// would show as nobody signed up.
bool memberListReads(const std::string& text) {
    // Parsed without exceptions: broken text yields a discarded value, which is no object, so it
    // ends in false like a reply without a data object.
    const auto reply = nlohmann::json::parse(text, nullptr, false);
    if (!reply.is_object()) return false;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return false;
    const auto members = data->find("memberList");
    return members == data->end() || members->is_null() || members->is_array();
}

}  // namespace

// The ranges leave gaps that fall through to the last title: 6 is a cup, 7 a match, 9 a league,
// while 8, 128 and negative types get 活动.
std::string DressesViewController::titleForType(std::int64_t type) {
    if (type >= 0 && type <= 6) return "杯赛";
    if (type == kGame) return "比赛";
    if (type >= 9 && type <= 127) return "联赛";
    return "活动";
}

void DressesViewController::setUpDressRoomTitle() { setNavigationBarWithTitle(titleForType(match->matchType)); }

bool DressesViewController::isActivity() const { return match->matchType == kLoadActivity; }

std::int64_t DressesViewController::teamAId() const { return ::teamAId(*match); }

bool DressesViewController::managesTeamA() const { return viewer()->isCaptainOrAdminOfTeam(teamAId()); }

bool DressesViewController::isTeamACaptain() const { return viewer()->usersId == match->teamACaptainId; }

// Wider than managesTeamA: the match's own flag is enough here, while the member swipe in
// canEditRow insists on managesTeamA.
bool DressesViewController::isCaptainOrAdmin() const { return managesTeamA() || match->isTeamACaptainOrAdmin; }

// Starts a load and leaves the rest to the reply, which goes to handleMatchReply or loadFailed
// with the ticket taken here. The match must already be set, as its id is sent. Accepted sign-up
// actions and dismissOtherList come back here to refresh the hub.
void DressesViewController::receiveMatchDetail() {
    // Held weakly, so a pending request does not keep a closed hub alive; its reply then finds
    // nothing to lock and is dropped.
    const std::weak_ptr<DressesViewController> weak = self();
    const std::string id = std::to_string(match->matchId);
    matchLoader_.attach(refreshHeader_, nullptr);
    // Only the latest load's reply applies.
    const auto ticket = matchLoader_.reload();
    API::getPath(
        kMatchPath + id, {{"matchId", id}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->handleMatchReply(ticket, operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->loadFailed(ticket, {});
        });
}

void DressesViewController::loadFailed(const ListLoader::Ticket& ticket, const std::string& message) {
    // A ticket that the loader refuses shows nothing. Otherwise the pane takes its text from
    // failureText, not straight from the message passed in.
    if (!matchLoader_.fail(ticket, message)) return;
    // The hub keeps what it had and says so; without a match yet the failure fills the table.
    if (showsFailureFace())
        backTableView_->reloadData();
    else
        KivoraProgressHud::showProgressPaneWithString(matchLoader_.failureText(), *view());
}

void DressesViewController::handleMatchReply(const ListLoader::Ticket& ticket, const std::string& text) {
    // An outdated reply is counted and goes no further, so it cannot overwrite what a later load
    // has put in place.
    if (!matchLoader_.isCurrent(ticket)) return matchLoader_.countReply();
    auto reply = WrapperMatch::objectFromJSON(text);
    // Without a match record every later action would send match id 0.
    if (!reply || reply->status < 0 || !reply->data) return loadFailed(ticket, KivoraResponseUnpacker::refusalText(text));
    // Both checks run before the match or a list changes, so a refused reply leaves the previous
    // ones whole.
    if (!memberListReads(text)) return loadFailed(ticket, {});
    matchLoader_.succeed(ticket, 1);

    removeReportPage();
    wrapperMatch_ = std::move(reply);
    // Read through wrapperMatch_, as reply has just been moved from.
    match = wrapperMatch_->data;
    // Set before sortMembers and setUpBottomSignUpBtn, which both depend on it. Without a match
    // time it is false.
    isFortyFiveMinsBeforeMatch_ =
        match->matchTime && KivoraMatchManager::isFortyFiveMinutesTillMatch(*match->matchTime, KivoraMatchManager::now());
    cancelAfterSignUpCount_ = 0;
    upperLimitNumber_ = match->upperLimitOfMember;
    currentChoosedTab_ = kSignUpTab;
    curretnChoosedTabIndex_ = 0;
    if (!match->title.empty())
        setNavigationBarWithTitle(match->title);
    else
        setUpDressRoomTitle();

    // Sorting comes first because later steps read its results: locationUpdate looks at me_, and
    // setUpMemberLimitView at the length of signedList_.
    sortMembers();
    locationUpdate(*CLocationUtil::sharedInstance().myCurrentLoc());
    hideNavigationBar(kSignUpTab);
    backTableView_->reloadData();

    ui::Rect frame = backTableView_->frame();
    frame.size.height = tableHeight();
    backTableView_->setFrame(frame);
    if (dressRoomType == 1) {
        setUpBottomSignUpBtn();
        // The old tag is taken off before a new one is built for the limit and rows just loaded;
        // replacing the pointer alone would leave the old tag on screen.
        if (memberLimitTagView_) memberLimitTagView_->removeFromSuperview();
        memberLimitTagView_.reset();
        setUpMemberLimitView();
    } else if (shareBtn_) {
        shareBtn_->removeFromSuperview();
        shareBtn_.reset();
    }
}

// Moves the sorted lists into the hub. otherList_ is filled through its pointer rather than
// replaced, so the list object handed to the other-members pop-up remains the hub's own.
void DressesViewController::sortMembers() {
    auto lists = DressRoomMemberLists::sort(*match, viewer()->usersId, isFortyFiveMinsBeforeMatch_);
    signedList_ = std::move(lists.signedList);
    pendingList_ = std::move(lists.pendingList);
    leavedList_ = std::move(lists.leavedList);
    *otherList_ = std::move(lists.otherList);
    unshowedList_ = std::move(lists.unshowedList);
    showedList_ = std::move(lists.showedList);
    me_ = std::move(lists.me);
    cancelAfterSignUpCount_ = lists.cancelAfterSignUpCount;
}

// The check-in.

bool DressesViewController::isAtPitch(const kit::Location& fix, const ModelPitch* pitch) {
    if (!pitch || !pitch->latitude || !pitch->longtitude) return false;
    const kit::Location place = kit::Location::at(*pitch->latitude, *pitch->longtitude);
    // Both (0, 0) would measure 0 m and check the member in from anywhere.
    if (CLocationUtil::isPlaceholder(place.coordinate) || CLocationUtil::isPlaceholder(fix.coordinate)) return false;
    // The edge counts: a distance of exactly kCheckInRadius is still at the pitch.
    return fix.distanceFrom(place) <= kCheckInRadius;
}

void DressesViewController::locationUpdate(const kit::Location& fix) {
    // Only a viewer with a member record in state 0 is checked in; without a record, or in another
    // state, no request goes out.
    if (!me_ || me_->matchMemberState != 0) return;
    if (!isAtPitch(fix, match->pitchMatchPitchInstance.get())) return;
    const std::weak_ptr<DressesViewController> weak = self();
    API::getPath(
        kCheckInPath, {{"matchId", std::to_string(match->matchId)}, {"userId", std::to_string(viewer()->usersId)}},
        [weak](const APIRequestOperation&) {
            if (auto s = weak.lock(); s && s->refreshHeader_) s->refreshHeader_->endRefreshing();
        },
        [](const APIRequestOperation&, int) {});
}
