// The home page's load chain: user, unread count, team info, then schedule and posts, each step
// started from the previous step's reply.
#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "base/Json.h"
#include "base/UserDefaults.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/app/KivoraView.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/team/TeamView.h"
#include "ui/Make.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace keys = kivora::defaults;

namespace {

std::string decimal(std::int64_t n) { return std::to_string(n); }

// Whether a user reply says which team is the user's main one (0 when he has none). A reply
// without it, even one read over a stored user, is no answer to which team the home page shows.
bool namesMainTeam(const std::string& text) {
    auto json = base::parseJson(text);
    if (!json || !json->is_object()) return false;
    auto data = json->find("data");
    if (data == json->end() || !data->is_object()) return false;
    auto team = data->find("userBelongToMainTeam");
    return team != data->end() && !team->is_null();
}

}  // namespace

void KivoraView::netRequest() {
    const auto& overlay = progressHud();
    overlay->setLabelText(kLoadingText);
    overlay->show(true);
    const auto ticket = teamLoad_.reload();
    if (!teamDate) showLoadState();
    const std::string id = decimal(mUser ? mUser->usersId : 0);
    std::weak_ptr<KivoraView> weak = self();
    API::getPath(
        "api/v1/users/" + id, {{"user_id", id}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->handleUserReply(ticket, operation.responseString());
        },
        [weak, ticket](const APIRequestOperation& operation, int) {
            auto s = weak.lock();
            if (!s) return;
            // An expired session says so; any other failure is told as a failed load, so the
            // screen it leaves (no team known yet) does not pass for the user's answer.
            if (operation.response.status == 403) {
                if (!s->teamLoad_.fail(ticket, kExpiredText)) return;
                s->toast(kExpiredText);
                s->progressHud()->hide(true, kOverlayHideDelay);
                s->showLoadState();
            } else {
                s->loadFailed(ticket);
            }
        });
}

void KivoraView::handleUserReply(const ListLoader::Ticket& ticket, const std::string& text) {
    // A newer load of the chain is on its way: this one's replies are dropped.
    if (!teamLoad_.isCurrent(ticket)) return teamLoad_.countReply();
    // The whole reply must read (a value of the wrong kind anywhere refuses it); its user record is
    // then read over the stored one, so a null or missing value keeps what was stored.
    auto reply = WrapperAdvanceUser::objectFromJSON(text);
    auto user = reply && reply->data && namesMainTeam(text)
                    ? WrapperUser::storedUserUpdatedBy(text, mUser ? *mUser : ModelUser())
                    : nullptr;
    if (!user) {
        // Without a user record the later steps would have no user to ask for, and without its
        // main team (0 for none) they would take a broken reply for a user without a team: stop
        // as a failure.
        loadFailed(ticket);
        return;
    }
    if (mUser) {
        user->usersId = mUser->usersId;
        user->userToken = mUser->userToken;
        user->userRCToken = mUser->userRCToken;
    }
    mUser = user;
    mUser->save();
    base::dispatch::main([] { VexorUtil::updateFeedBackUserInfo(ModelUser::shareUser()->telphone); });
    messageRequestFor(ticket);
}

void KivoraView::messageRequest() { messageRequestFor(teamLoad_.reload()); }

void KivoraView::messageRequestFor(const ListLoader::Ticket& ticket) {
    std::weak_ptr<KivoraView> weak = self();
    API::getPath(
        "apis/message/unread", {{"userId", decimal(mUser ? mUser->usersId : 0)}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->handleUnreadReply(ticket, operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            auto s = weak.lock();
            if (!s || !s->teamLoad_.isCurrent(ticket)) return;
            // Without the count the team is asked all the same.
            s->headRequestFor(ticket);
            s->progressHud()->setLabelText(kLoadFailedText);
            s->progressHud()->hide(true, kOverlayHideDelay);
        });
}

void KivoraView::handleUnreadReply(const ListLoader::Ticket& ticket, const std::string& text) {
    if (!teamLoad_.isCurrent(ticket)) return;
    std::int64_t count = 0;
    if (auto json = base::parseJson(text); json && json->is_object() && json->contains("data"))
        count = base::valueFromJson((*json)["data"]).asInteger();
    updateBadge(count);
    headRequestFor(ticket);
}

void KivoraView::updateBadge(std::int64_t count) {
    if (unreadedCountLabel) {
        unreadedCountLabel->removeFromSuperview();
        unreadedCountLabel.reset();
    }
    if (count < 1 || !messageBtnBackView) return;
    const ui::Rect image = messageBtnImageView->frame();
    unreadedCountLabel = ui::make<ui::Label>(ui::Rect{image.width() - 10, image.y() - 10, 20, 20});
    unreadedCountLabel->setText(std::to_string(static_cast<int>(count)));
    if (auto font = ui::Font::named("HelveticaNeue", 13)) unreadedCountLabel->setFont(*font);
    unreadedCountLabel->setTextColor(ui::Color::white());
    unreadedCountLabel->setTextAlignment(ui::TextAlignment::Center);
    unreadedCountLabel->setBackgroundColor(ui::Color::rgb(225, 70, 89));
    kr__makeRounded(*unreadedCountLabel);
    messageBtnBackView->addSubview(unreadedCountLabel);
}

void KivoraView::headRequest() { headRequestFor(teamLoad_.reload()); }

void KivoraView::headRequestFor(const ListLoader::Ticket& ticket) {
    // A user without a main team asks for team 0, whose readable answer is the empty one.
    const std::int64_t team = mUser ? mUser->userBelongToMainTeam : 0;
    std::weak_ptr<KivoraView> weak = self();
    API::getPath(
        "apis/team/getTeamInfoById", {{"teamId", decimal(team)}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->handleTeamReply(ticket, operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->loadFailed(ticket);
        });
}

void KivoraView::handleTeamReply(const ListLoader::Ticket& ticket, const std::string& text) {
    if (!teamLoad_.isCurrent(ticket)) return teamLoad_.countReply();
    auto reply = WrapperTeamAllInfo::objectFromJSON(text);
    // Unreadable, or without the team the user belongs to: a broken reply must not pass for
    // "no team" and clear the roles. Only a user without a main team gets the empty answer.
    const bool hasMainTeam = mUser && mUser->userBelongToMainTeam != 0;
    if (!reply || (hasMainTeam && !(reply->teamInfo && reply->teamInfo->teamId != 0))) {
        loadFailed(ticket, KivoraResponseUnpacker::refusalText(text));
        return;
    }
    applyTeamReply(ticket, std::move(reply));
}

void KivoraView::applyTeamReply(const ListLoader::Ticket& ticket, std::shared_ptr<WrapperTeamAllInfo> reply) {
    base::UserDefaults& store = base::UserDefaults::standard();
    // A team whose leader does not read says nothing of the user's role: the stored one stays.
    const bool hasTeam = reply->teamInfo && reply->teamInfo->teamId != 0;
    const bool roleKnown = !hasTeam || (reply->leader && reply->leader->usersId != 0);
    store.setBool(keys::kIsAdmin, false);
    if (roleKnown) store.setBool(keys::kIsCaptain, false);
    teamDate = std::move(reply);
    teamLoad_.succeed(ticket, teamPresent());
    if (header) header->updateUI(teamDate);
    progressHud()->hide(true, kOverlayHideDelay);
    loadTeamScheduleAndTweets();

    const std::int64_t me = mUser ? mUser->usersId : 0;
    const bool captain = teamPresent() && teamDate->leader && teamDate->leader->usersId == me;
    if (roleKnown) store.setString(keys::kIsCaptain, captain ? "1" : "0");
    bool admin = false;
    for (const auto& a : teamDate->admins) {
        if (a && a->usersId == me) {
            admin = true;
            break;
        }
    }
    store.setBool(keys::kIsAdmin, admin);
    totalMemberList = memberList();
    if (!addButton) setUpAddGameOrTweetsButtonView();
}

void KivoraView::loadFailed(const ListLoader::Ticket& ticket, const std::string& why) {
    if (!teamLoad_.fail(ticket, why)) return;
    progressHud()->setLabelText(why.empty() ? kLoadFailedText : why);
    progressHud()->hide(true, kOverlayHideDelay);
    showLoadState();
}

bool KivoraView::chainFailedWithoutTeam() const { return !teamDate && teamLoad_.failed(); }

std::string KivoraView::scheduleFailureText() const {
    if (!teamDate && teamLoad_.loading()) return RecordLoader::kLoadingText;
    if (chainFailedWithoutTeam()) return teamLoad_.failureText(kLoadFailedText);
    if (scheduleLoad_.failed() && !scheduleShown_) return scheduleLoad_.failureText();
    return {};
}

std::string KivoraView::unlessFailed(const char* noTeamText) const {
    return chainFailedWithoutTeam() ? teamLoad_.failureText(kLoadFailedText) : noTeamText;
}

void KivoraView::showLoadState() {
    showHeaderState();
    if (tableView_) tableView_->reloadData();
}

void KivoraView::showHeaderState() {
    // While no team reply has come the page says it is loading, never "no team".
    if (header && !teamDate && teamLoad_.loading()) {
        if (auto* name = header->teamNameLabel()) name->setText(RecordLoader::kLoadingText);
        return;
    }
    // A failed load with no team reply yet: the stored main team, or the failure, never "no team".
    if (header && chainFailedWithoutTeam()) {
        const bool named = mUser && mUser->userBelongToMainTeam != 0;
        auto stored = named ? mUser->teamUserBelongToMainTeamInstance() : nullptr;
        if (stored && stored->teamId == mUser->userBelongToMainTeam) {
            auto kept = std::make_shared<WrapperTeamAllInfo>();
            kept->teamInfo = stored;
            header->updateUI(kept);
            if (auto* name = header->teamNameLabel(); name && stored->teamName.empty())
                name->setText(teamLoad_.failureText(kLoadFailedText));
        } else if (auto* name = header->teamNameLabel()) {
            name->setText(unlessFailed(TeamView::kNoTeamName));
        }
    }
}

void KivoraView::loadTeamScheduleAndTweets() {
    // After a failed load no team is known: a pull-down asks for everything again, not for the
    // schedule of no team.
    if (chainFailedWithoutTeam()) {
        if (refreshHeader_) refreshHeader_->endRefreshing();
        netRequest();
        return;
    }
    // The manager serves one call at a time and its lists are read only between calls: a load
    // asked for while one runs follows it, with the team known then.
    if (scheduleLoad_.loading()) {
        scheduleReloadWanted_ = true;
        return;
    }
    const auto ticket = scheduleLoad_.reload();
    view()->addSubview(ownProgressHud);
    auto manager = matchManager;
    const std::string teamId = decimal(mainTeamId());
    auto result = std::make_shared<std::string>();
    std::weak_ptr<KivoraView> weak = self();
    ownProgressHud->showAnimated(
        true, [manager, teamId, result] { *result = manager->receiveMainPageTeamScheduleAndTweeets(teamId); },
        [weak, result, ticket] {
            auto s = weak.lock();
            if (!s) return;
            if (s->scheduleReloadWanted_) {
                s->scheduleReloadWanted_ = false;
                s->scheduleLoad_.supersede();
                s->scheduleLoad_.countReply();
                s->loadTeamScheduleAndTweets();
                return;
            }
            s->scheduleLoaded(ticket, *result);
        });
}

void KivoraView::scheduleLoaded(const ListLoader::Ticket& ticket, const std::string& result) {
    serverResult = result;
    ui::TableView& table = backTableView();
    if (serverResult != "0") {
        // The cards and posts shown stay; the manager's emptied lists are not read.
        scheduleLoad_.fail(ticket, serverResult);
        if (refreshHeader_) refreshHeader_->endRefreshing();
        KivoraProgressHud::showProgressPaneWithString(serverResult, table);
        table.reloadData();
        return;
    }
    scheduleShown_ = true;
    shownMatches_ = matchManager->getMainPageCurretnArray();
    shownScheduleCount_ = matchManager->getCurrentMatchListCount() + matchManager->getHistoryMatchListCount();
    exchangeModel();
    scheduleLoad_.succeed(ticket, static_cast<std::size_t>(shownScheduleCount_) + newsFrames.size());
    if (refreshHeader_) refreshHeader_->endRefreshing();
    table.reloadData();
}
