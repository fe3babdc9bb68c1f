// The form's three actions: create, update and delete. The checks rewrite the entry properties
// into what is sent, so a check that stops keeps the rewrites made before it.
#include <vector>

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraListView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/match/KivoraAddGameConfirmViewController.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraColothChooseView.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace {

std::shared_ptr<ModelTeam> hostTeam() {
    auto user = CurrentUser::get();
    if (!user) user = ModelUser::shareUser();
    return user ? user->teamUserBelongToMainTeamInstance() : std::make_shared<ModelTeam>();
}

void endEditing(const std::shared_ptr<KivoraListView>& row) {
    if (row && row->titleTF() && row->titleTF()->isEditing()) row->titleTF()->resignFirstResponder();
}

std::vector<std::string> blankParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = text.find(' ', at);
        const std::size_t end = blank == std::string::npos ? text.size() : blank;
        if (end > at) parts.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

}  // namespace

std::string KivoraAddGameViewController::sentTime(const std::string& stored) {
    const auto parts = blankParts(stored);
    return (parts.empty() ? "" : parts[0]) + "T" + (parts.size() < 2 ? "" : parts[1]) + "Z";
}

void KivoraAddGameViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// --- Checks --------------------------------------------------------------------------------------

bool KivoraAddGameViewController::checkBeforeSaving(bool creating) {
    endNotesEditing();
    endEditing(activityTitleView_);
    if (creating) {
        endEditing(choosedClothColorView_);
        endEditing(upperLimitView_);
    }
    if (choosedTime.empty()) {
        toast(creating ? kNoTimeText : kNoTimeUpdateText);
        return false;
    }
    // Emoji refusals only on a new form; an update sends what it has.
    const auto refused = [&](const std::string& text, const char* message) {
        if (!creating || !stringContainsEmoji(text)) return false;
        toast(message);
        return true;
    };
    if (choosedFeildName.empty())
        choosedFeildName = kUndecided;
    else if (refused(choosedFeildName, kFeildEmojiText))
        return false;
    if (choosedOpponnentNname.empty())
        choosedOpponnentNname = kUndecided;
    else if (refused(choosedOpponnentNname, kOpponentEmojiText))
        return false;
    if (previousTextRangeLocation_ > kNotesLimit) {
        ui::make<CustomAlertView>(kTooLongTitle, kTooLongSaveMessage, std::weak_ptr<ui::AlertViewDelegate>(),
                                  kTooLongButton)
            ->show();
        return false;
    }
    std::optional<std::string> description;
    if (currentViewType == 1) {
        if (activityTitleView_) description = activityTitleView_->titleTF()->text();
    } else if (gameDesView_) {
        const std::string notes = gameDesView_->desTF()->text();
        description = notes == kNotesPlaceholder ? std::string() : notes;
    }
    if (description) {
        if (refused(*description, kNotesEmojiText)) return false;
        matchDescription = *description;
    }
    if (choosedClothColorView_) {
        const std::string kit = choosedClothColorView_->titleTF()->text();
        if (refused(kit, kClothEmojiText)) return false;
        choosedClothDescription = kit;
        // Only a picker the form made records it: none until the kit field began editing.
        if (!kit.empty() && clothChooseView_) {
            clothChooseView_->addClothDescription(kit);
            clothChooseView_->saveClotchDescHistoryToFile();
        }
    }
    signUpLimitTempString_ = signUpEndingTime.empty() ? std::string() : sentTime(signUpEndingTime);
    if (!matchTitle.empty() && refused(matchTitle, kTitleEmojiText)) return false;
    return true;
}

// --- Create --------------------------------------------------------------------------------------

void KivoraAddGameViewController::confirmToAddGame() {
    if (saving_ || !checkBeforeSaving(true)) return;
    createMatch();
}

std::shared_ptr<ModelMatch> KivoraAddGameViewController::filledMatch(std::int64_t matchId,
                                                                     const std::shared_ptr<ModelTeam>& host) const {
    auto match = std::make_shared<ModelMatch>();
    match->matchId = matchId;
    match->teamTeamAInstance = host;
    auto opponent = std::make_shared<ModelTeam>();
    opponent->teamName = choosedOpponnentNname;
    opponent->teamId = base::integerValueOfText(choosedOpponentID);
    opponent->teamImage = choosedOpponentTeamImage;
    match->teamTeamBInstance = opponent;
    auto pitch = std::make_shared<ModelPitch>();
    pitch->pitchId = base::integerValueOfText(choosedFeildID);
    pitch->pitchName = choosedFeildName;
    match->pitchMatchPitchInstance = pitch;
    match->matchTime = selectdDate_;
    match->matchDescription = matchDescription;
    match->teamAColor = choosedClothDescription;
    match->title = matchTitle;
    match->teamA = host->teamId;
    if (!upperMemberLimit.empty()) match->upperLimitOfMember = base::integerValueOfText(upperMemberLimit);
    match->deadline = signUpLimitDate_;
    match->matchType = currentViewType == 1 ? 128 : 7;
    return match;
}

void KivoraAddGameViewController::createMatch() {
    const auto host = hostTeam();
    const std::int64_t hostId = host->teamId;
    const bool game = currentViewType == 0;
    const std::string opponentId = choosedOpponentID, opponentName = choosedOpponnentNname, feildId = choosedFeildID,
                      feildName = choosedFeildName, time = sentTime(choosedTime), desc = matchDescription,
                      kit = choosedClothDescription, title = matchTitle, limit = upperMemberLimit,
                      deadline = signUpLimitTempString_;
    auto requests = requstController_;
    auto created = std::make_shared<std::shared_ptr<ModelMatch>>();
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    saving_ = true;
    view()->addSubview(progressHud_);
    progressHud_->showAnimated(
        false,
        [=] {
            requests->setRequestFailMsg("");
            *created = game ? requests->createGameWithHostTeamID(hostId, opponentId, opponentName, feildId, feildName,
                                                                 time, desc, kit, title, limit, deadline)
                            : requests->createActivityWithHostTeamID(hostId, feildId, feildName, time, desc);
        },
        [weak, requests, created, host] {
            auto s = weak.lock();
            if (!s) return;
            s->saving_ = false;
            const auto& match = *created;
            // A reply without a usable id created nothing the page could show.
            if (!match || match->matchId <= 0) {
                const std::string& why = requests->requestFailMsg();
                return s->toast(why.empty() ? kServerBusyText : why);
            }
            s->choosedMatchID = std::to_string(match->matchId);
            auto page = KivoraAddGameConfirmViewController::initWithMatch(s->filledMatch(match->matchId, host));
            page->setCaptain(s->isCaptian);
            if (auto* nav = s->navigationController()) nav->pushViewController(page, true);
        });
}

// --- Update --------------------------------------------------------------------------------------

void KivoraAddGameViewController::updateMatch() {
    if (saving_ || !checkBeforeSaving(false)) return;
    sendUpdate();
}

base::Dictionary KivoraAddGameViewController::updateNotice() const {
    const std::pair<const char*, const std::string*> keys[] = {
        {"updatedOpponentId", &choosedOpponentID},
        {"updatedOpponentName", &choosedOpponnentNname},
        {"updatedOpponentImage", &choosedOpponentTeamImage},
        {"updatedFeildId", &choosedFeildID},
        {"updatedFeildName", &choosedFeildName},
        {"updatedTime", &choosedTime},
        {"updatedDesc", &matchDescription},
        {"clothDesc", &choosedClothDescription},
        {"upperLimitNumber", &upperMemberLimit},
        {"signUpLimitTime", &signUpEndingTime},
        {"matchTitle", &matchTitle},
    };
    // The checks give every text they fill at least the empty text; only ids and the opponent's
    // image can still be missing.
    const std::string* const mayBeAbsent[] = {&choosedOpponentID, &choosedOpponentTeamImage, &choosedFeildID};
    base::Dictionary notice;
    for (const auto& [key, value] : keys) {
        bool absent = false;
        for (const auto* p : mayBeAbsent) absent = absent || (p == value && value->empty());
        if (!absent) notice[key] = base::Value(*value);
    }
    return notice;
}

void KivoraAddGameViewController::sendUpdate() {
    const std::int64_t hostId = hostTeam()->teamId;
    const bool game = currentViewType == 0;
    const std::string matchId = choosedMatchID, opponentId = choosedOpponentID, opponentName = choosedOpponnentNname,
                      feildId = choosedFeildID, feildName = choosedFeildName, time = sentTime(choosedTime),
                      desc = matchDescription, kit = choosedClothDescription, title = matchTitle,
                      limit = upperMemberLimit, deadline = signUpLimitTempString_;
    auto requests = requstController_;
    auto result = std::make_shared<std::string>();
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    saving_ = true;
    view()->addSubview(progressHud_);
    progressHud_->showAnimated(
        false,
        [=] {
            *result = game ? requests->updateGameWithMatchId(matchId, hostId, opponentId, opponentName, feildId,
                                                             feildName, time, desc, kit, title, limit, deadline)
                           : requests->updateActivityWithMatchId(matchId, hostId, feildId, feildName, time, desc);
        },
        [weak, result] {
            auto s = weak.lock();
            if (!s) return;
            s->saving_ = false;
            s->serverResult_ = *result;
            if (s->serverResult_ != "0") return s->toast(s->serverResult_.empty() ? kServerBusyText : s->serverResult_);
            s->toast(kUpdatedText);
            const base::Dictionary notice = s->updateNotice();
            base::dispatch::after(kUpdatePopDelay, [weak, notice] {
                base::NotificationCenter::defaultCenter().post(kivora::notification::kUpdateMtachSuccess, notice);
                if (auto form = weak.lock()) form->whileOnTop(0, [](ui::NavigationController& nav) {
                    nav.popViewController(true);
                });
            });
        });
}

void KivoraAddGameViewController::whileOnTop(double delay, std::function<void(ui::NavigationController&)> after) {
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    const auto run = [weak, after] {
        auto s = weak.lock();
        if (!s) return;
        auto* nav = s->navigationController();
        // A pop the user already made is not followed by a second one.
        if (nav && nav->topViewController() == s.get()) after(*nav);
    };
    if (delay <= 0)
        run();
    else
        base::dispatch::after(delay, run);
}

// --- Delete --------------------------------------------------------------------------------------

void KivoraAddGameViewController::deleteButtonClecked() {
    if (saving_) return;
    endNotesEditing();
    ui::make<CustomAlertView>(kDeleteAlertTitle, kDeleteAlertMessage, std::weak_ptr<ui::AlertViewDelegate>(self()),
                              kDeleteCancel, std::vector<std::string>{kDeleteConfirm})
        ->show();
}

void KivoraAddGameViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 1 && !saving_) deleteMatch();
}

void KivoraAddGameViewController::deleteMatch() {
    const std::int64_t hostId = hostTeam()->teamId;
    const std::int64_t matchId = base::integerValueOfText(choosedMatchID);
    auto requests = requstController_;
    auto result = std::make_shared<std::string>();
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    saving_ = true;
    view()->addSubview(progressHud_);
    progressHud_->showAnimated(
        false, [=] { *result = requests->deleteMatchWithMatchID(matchId, hostId); },
        [weak, result] {
            auto s = weak.lock();
            if (!s) return;
            s->saving_ = false;
            s->serverResult_ = *result;
            if (s->serverResult_ != "0") return s->toast(s->serverResult_.empty() ? kServerBusyText : s->serverResult_);
            auto* nav = s->navigationController();
            const auto n = nav ? static_cast<std::ptrdiff_t>(nav->viewControllers().size()) : 0;
            s->toast(kDeletedText);
            s->whileOnTop(kDeletePopDelay, [n](ui::NavigationController& nav) {
                const std::ptrdiff_t index = n > 2 ? n - 3 : n - 2;
                if (index >= 0) nav.popToViewControllerAtIndex(index, true);
            });
        });
}
