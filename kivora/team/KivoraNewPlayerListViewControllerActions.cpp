// What the roster's rows ask for: the captain's menu with its kick and hand-over, the roster
// refresh after a hand-over, and saving a jersey number.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "kit/PopupMenu.h"
#include "kit/ProgressOverlay.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "kivora/team/PlayerListCell.h"
#include "kivora/team/TeamMembership.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr double kMenuX = 160;  // design points from the right edge
constexpr double kShortDelay = 0.5;
constexpr double kRefreshFailedDelay = 1.0;

// The format must hold exactly one %s, which takes the name. Text past 511 bytes is cut to fit the
// buffer.
std::string formatted(const char* format, const std::string& name) {
    char out[512];
    std::snprintf(out, sizeof out, format, name.c_str());
    return out;
}

// Saved only on a status 0 the reply really carries; a reply without one is no answer.
bool jerseySaved(const std::optional<std::string>& reply, int httpStatus) {
    // A body with status 0 under HTTP 500 still counts as not saved, and so does a missing reply.
    if (!reply || httpStatus < 200 || httpStatus >= 300) return false;
    // With exceptions off, broken JSON gives a discarded value, which is_object() then turns away
    // just like an array or a bare number.
    const auto parsed = nlohmann::json::parse(*reply, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("status")) return false;
    const auto wrapper = DataWrapper::objectFromJSON(*reply);
    return wrapper && wrapper->status == 0;
}

}  // namespace

// Walks the list from the top and gives the first match, skipping null entries; -1 means not in
// the list. The position holds only until playerList is sorted, erased from or refilled, so code
// that waits for a reply keeps the id instead.
int KivoraNewPlayerListViewController::getCellIndexInListWithId(std::int64_t userId) const {
    for (std::size_t i = 0; i < playerList.size(); ++i)
        if (playerList[i] && playerList[i]->usersId == userId) return static_cast<int>(i);
    return -1;
}

// Turns the row's member into a position and keeps it in index_, which the menu items and the
// alert answers work from later. A member no longer listed returns before index_ and menu_ change,
// so both stay as they were.
void KivoraNewPlayerListViewController::optionClicked(const std::shared_ptr<ModelTeamPlayer>& member) {
    if (!member) return;
    const int position = getCellIndexInListWithId(PlayerListCell::integerValue(member->userId()));
    if (position < 0) return;
    index_ = position;
    ui::TableView* table = tables_[Page::Roster].get();
    if (!table || !pages_[Page::Roster]) return;
    // Scales design points to the screen. With s at 1, row 5 and a table scrolled by 140, the
    // anchor's top is the table's top plus five row heights, less 140.
    const double s = scale();
    // The row's place in the table's visible area, given in the page the table sits on.
    const ui::Rect anchor{widget::screenWidth() - kMenuX * s,
                          table->frame().minY() + position * PlayerListCell::kRowHeight * s - table->contentOffset().y,
                          20, 50};
    // The controller owns the menu through menu_, so a strong reference in the menu's callback
    // would tie the two to each other.
    const std::weak_ptr<KivoraNewPlayerListViewController> weak = self();
    menu_ = kit::PopupMenu::show(*pages_[Page::Roster], anchor, {kKickItem, kHandOverItem},
                                 [weak](std::size_t item, const std::string&) {
                                     auto s = weak.lock();
                                     if (!s) return;
                                     // Follows the order of the titles given above: item 0 is the
                                     // kick and whatever else comes is the hand-over, so a third
                                     // title needs a branch of its own.
                                     item == 0 ? s->deleteMemberClick() : s->removeClick();
                                 });
}

// Asks about the member at index_ and stores the alert in the caller's slot, because
// clickedButtonAtIndex tells the two questions apart by that pointer. The position is tested again
// here since the list may have shrunk while the menu was open; in that case no alert appears.
void KivoraNewPlayerListViewController::confirm(const char* format, std::shared_ptr<ui::AlertView>& slot) {
    if (index_ < 0 || static_cast<std::size_t>(index_) >= playerList.size() || !playerList[index_]) return;
    slot = ui::make<CustomAlertView>(kAlertTitle, formatted(format, playerList[index_]->userName),
                                     std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                                     std::vector<std::string>{kConfirm});
    slot->show();
}

void KivoraNewPlayerListViewController::deleteMemberClick() { confirm(kKickQuestion, kickAlert_); }
void KivoraNewPlayerListViewController::removeClick() { confirm(kHandOverQuestion, handOverAlert_); }

void KivoraNewPlayerListViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    // The confirm button is the first one after cancel, so cancelling ends here. An alert that
    // sits in neither slot is ignored below.
    if (buttonIndex != alert.firstOtherButtonIndex()) return;
    if (&alert == kickAlert_.get()) tichuqiuyuan(index_);
    else if (&alert == handOverAlert_.get()) duizhangyijiaoxiubiao(index_);
}

// Sends the kick by member id and leaves the row in place until the answer; kickAnswered takes it
// out.
void KivoraNewPlayerListViewController::tichuqiuyuan(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= playerList.size() || !playerList[position]) return;
    const std::int64_t memberId = playerList[position]->usersId;
    const std::weak_ptr<KivoraNewPlayerListViewController> weak = self();
    // The roster's own team: the viewer's main team may be another one he captains.
    TeamMembership::manageTeamMember(
        {9, TeamMembership::Sender::Roster, teamID, memberId}, [weak, memberId](const TeamMembership::Result& result) {
            auto s = weak.lock();
            // A Failed outcome ends silently on this screen, while a refusal goes on to
            // kickAnswered with done false and its text.
            if (!s || result.outcome == TeamMembership::Outcome::Failed) return;
            s->kickAnswered(memberId, result.done(), result.text);
        });
}

void KivoraNewPlayerListViewController::kickAnswered(std::int64_t memberId, bool done, const std::string& text) {
    // A refusal leaves the list and title alone and shows the reply's text, or kFailed when that
    // is empty.
    if (!done) {
        KivoraProgressHud::showProgressPaneWithString(text.empty() ? kFailed : text, *view());
        return;
    }
    // Found again by id: a sort while the request ran may have moved the member.
    const int position = getCellIndexInListWithId(memberId);
    // The member may be gone already, for example after a refresh refilled the list. A -1 must not
    // reach erase; the title and table are brought up to date either way.
    if (position >= 0) playerList.erase(playerList.begin() + position);
    setTitleCount();
    if (tables_[Page::Roster]) tables_[Page::Roster]->reloadData();
}

// Puts up the overlay before the request goes out, so the branches on the outcome have to bring it
// down again.
void KivoraNewPlayerListViewController::duizhangyijiaoxiubiao(int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= playerList.size() || !playerList[position]) return;
    const std::int64_t memberId = playerList[position]->usersId;
    progressHud()->setLabelText(kWorking);
    progressHud()->show(true);
    const std::weak_ptr<KivoraNewPlayerListViewController> weak = self();
    TeamMembership::manageTeamMember(
        {11, TeamMembership::Sender::Roster, teamID, memberId}, [weak](const TeamMembership::Result& result) {
            auto s = weak.lock();
            if (!s) return;
            const auto& hud = s->progressHud();
            switch (result.outcome) {
            case TeamMembership::Outcome::Alert:
                // The overlay goes before the alert comes up. The alert has no delegate, so its
                // button does not reach clickedButtonAtIndex.
                hud->hide(true);
                ui::make<CustomAlertView>(kAlertTitle, result.text, std::weak_ptr<ui::AlertViewDelegate>(), kConfirm)
                    ->show();
                break;
            case TeamMembership::Outcome::Done:
                hud->setLabelText(kDone);
                hud->hide(true, kShortDelay);
                // Captures weak rather than s, so a screen closed within the half second is not
                // kept alive for the redraw.
                base::dispatch::after(kShortDelay, [weak] {
                    if (auto later = weak.lock()) later->back();
                });
                s->netRequest();
                if (s->tables_[Page::Roster]) s->tables_[Page::Roster]->reloadData();
                break;
            // Refusals and failed requests share this branch, unlike the kick, which stays silent
            // on Failed.
            default:
                hud->setLabelText(kFailed);
                hud->hide(true, kShortDelay);
                break;
            }
        });
}

// Fetches the team anew and refills playerList from the reply, keeping the whole answer in
// teamAllInfo_.
void KivoraNewPlayerListViewController::netRequest() {
    progressHud()->setLabelText(kRefreshing);
    progressHud()->show(true);
    const std::weak_ptr<KivoraNewPlayerListViewController> weak = self();
    // Shared by a failed request and an unusable reply, so both end the overlay the same way.
    auto failed = [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->progressHud()->setLabelText(kRefreshFailed);
        s->progressHud()->hide(true, kRefreshFailedDelay);
    };
    API::getPath(
        kTeamPath, {{"teamId", std::to_string(teamID)}},
        [weak, failed](const APIRequestOperation& operation) {
            auto s = weak.lock();
            if (!s) return;
            auto info = WrapperTeamAllInfo::objectFromJSON(operation.responseString());
            // A reply without the team keeps the list as it is.
            if (!info || !info->teamInfo) return failed();
            s->teamAllInfo_ = info;
            s->playerList.clear();
            // Keeps the order playerList promises: leader 104, admin 13 and member 105 give 104,
            // 13, 105. Null people are skipped.
            if (info->leader) s->playerList.push_back(info->leader);
            for (const auto* list : {&info->admins, &info->members})
                for (const auto& person : *list)
                    if (person) s->playerList.push_back(person);
            s->progressHud()->hide(true);
            // Has to come before the reload: rows are built from the viewer's role, and a captain
            // who has just handed over may now be an administrator.
            s->writeOwnRole();
            if (s->tables_[Page::Roster]) s->tables_[Page::Roster]->reloadData();
        },
        [failed](const APIRequestOperation&, int) { failed(); });
}

// Redraws the roster in place; it does not leave the screen.
void KivoraNewPlayerListViewController::back() {
    if (tables_[Page::Roster]) tables_[Page::Roster]->reloadData();
}

// Waits for the reply on the calling thread, so the result can be returned at once. The member is
// not changed here: the return value tells the caller whether the number was saved.
bool KivoraNewPlayerListViewController::textfieldClicked(const std::shared_ptr<ModelTeamPlayer>& member,
                                                         const std::string& number) {
    if (!member) return false;
    KivoraRequestController& requests = requestController();
    // The text becomes a number first: "07" is sent as 7 and an emptied field as 0.
    const auto reply = requests.loadPlayerList(teamID, 5, member->usersId, PlayerListCell::integerValue(number), 0);
    const bool saved = jerseySaved(reply, requests.frame()->replyStatus);
    KivoraProgressHud::showProgressPaneWithString(saved ? kSaved : kSaveFailed, *view());
    return saved;
}
