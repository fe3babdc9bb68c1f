// The captain's tools on the hub: the edit form with the patch its save posts back, the two score
// sheets, the member rows' late, check-in and undo marks, and the group notice.
#include "base/DateFormatter.h"
#include "base/Text.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraGroupNoticePanel.h"
#include "kivora/match/KivraMatchDetailsViewController.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/NavigationController.h"

namespace {

// The match type that makes the edit form open in view type 1; any other type gives view type 0.
constexpr std::int64_t kActivity = 128;

// The edit form's own format serves both ways: the times handed to the form are written with it
// and the ones posted back are read with it, so the two directions must change together.
base::DateFormatter formTimes() { return base::DateFormatter(KivoraAddGameViewController::kOpenerTimeFormat); }

// A match without a date, for example one with no sign-up deadline, gives the form an empty text.
std::string formTime(const std::optional<base::Date>& date) { return date ? formTimes().format(*date) : std::string(); }

// A posted value that is not a text counts as missing.
std::string textOf(const base::Dictionary& values, const char* key) {
    // The type is tested before the text is read, so a limit posted as a number instead of as text
    // is treated like an absent key.
    const auto it = values.find(key);
    return it != values.end() && it->second.type() == base::Value::Type::Text ? it->second.asString() : std::string();
}

std::int64_t numberOf(const base::Dictionary& values, const char* key) { return base::integerValue(textOf(values, key)); }

// Creates the record if the match has none, otherwise returns the existing one to be changed in
// place, so every holder of that record sees the change.
template <class T>
T& made(std::shared_ptr<T>& record) {
    if (!record) record = std::make_shared<T>();
    return *record;
}

}  // namespace

// Adds a registration on every call without looking for an earlier one: two taps on the edit
// button leave two tokens, and one post may then run the handler twice. The weak pointer keeps a
// registration from holding the hub alive.
void DressesViewController::observe(const char* name, void (DressesViewController::*handler)(const base::Notification&)) {
    const std::weak_ptr<DressesViewController> weak = self();
    observations_.push_back(base::NotificationCenter::defaultCenter().addObserver(
        name, [weak, handler](const base::Notification& n) {
            // The locked pointer keeps the hub alive until the handler returns.
            if (auto s = weak.lock()) ((*s).*handler)(n);
        }));
}

// Editing.

void DressesViewController::gameEditBtnClicked() {
    // The form gets the match as separate values, mostly texts, and the edits come back only
    // through the notice. The match must be set, as it is dereferenced right away.
    auto form = std::make_shared<KivoraAddGameViewController>();
    const ModelMatch& m = *match;
    form->choosedTime = formTime(m.matchTime);
    // A missing pitch or opponent is passed as an empty id, not as "0".
    form->choosedFeildID = m.pitchMatchPitchInstance ? std::to_string(m.pitchMatchPitchInstance->pitchId) : "";
    form->choosedFeildName = m.pitchMatchPitchInstance ? m.pitchMatchPitchInstance->pitchName : "";
    form->choosedOpponentID = m.teamTeamBInstance ? std::to_string(m.teamTeamBInstance->teamId) : "";
    form->choosedOpponnentNname = m.teamTeamBInstance ? m.teamTeamBInstance->teamName : "";
    form->matchDescription = m.matchDescription;
    form->choosedMatchID = std::to_string(m.matchId);
    form->choosedClothDescription = m.teamAColor;
    form->signUpEndingTime = formTime(m.deadline);
    form->matchTitle = m.title;
    form->upperMemberLimit = std::to_string(m.upperLimitOfMember);
    form->currentViewType = m.matchType == kActivity ? 1 : 0;
    observe(kivora::notification::kUpdateMtachSuccess, &DressesViewController::updateMatchSucess);
    kit::Services::analytics().event(kEditEvent);
    if (auto* nav = navigationController()) nav->pushViewController(form, true);
}

// A post that holds no dictionary leaves the match alone but still ends the registrations.
void DressesViewController::updateMatchSucess(const base::Notification& notification) {
    // Handlers run one per registration: the patch reads only the post, so a second run changes nothing.
    if (const auto* values = std::any_cast<base::Dictionary>(&notification.object)) {
        // The match object itself is patched, not replaced. Each field below is overwritten, so a
        // key absent from the post clears its text instead of keeping the old one.
        ModelMatch& m = *match;
        ModelPitch& pitch = made(m.pitchMatchPitchInstance);
        pitch.pitchId = numberOf(*values, "updatedFeildId");
        pitch.pitchName = textOf(*values, "updatedFeildName");
        ModelTeam& teamB = made(m.teamTeamBInstance);
        teamB.teamName = textOf(*values, "updatedOpponentName");
        teamB.teamId = numberOf(*values, "updatedOpponentId");
        teamB.teamImage = textOf(*values, "updatedOpponentImage");
        m.matchDescription = textOf(*values, "updatedDesc");
        m.matchTime = formTimes().parse(textOf(*values, "updatedTime"));
        m.teamAColor = textOf(*values, "clothDesc");
        m.title = textOf(*values, "matchTitle");
        m.upperLimitOfMember = numberOf(*values, "upperLimitNumber");
        m.deadline = formTimes().parse(textOf(*values, "signUpLimitTime"));
    }
    // The score sheet's registrations sit in the same list, so they end here too.
    observations_.clear();
}

// The score sheets.

void DressesViewController::recordScoreClicked() {
    // The sheet works on the hub's match, and its result returns through updateScore, which is
    // registered before the sheet is pushed.
    auto sheet = std::make_shared<KivraMatchDetailsViewController>();
    sheet->matchModel = match;
    observe(kivora::notification::kScoreUpdated, &DressesViewController::updateScore);
    if (auto* nav = navigationController()) nav->pushViewController(sheet, true);
}

void DressesViewController::updateScore(const base::Notification& notification) {
    // Only a non-null match of exactly this pointer type is taken, so a post can't leave the hub
    // without one. Unlike an edit, this swaps the whole object, and whoever holds the old one
    // keeps the old values.
    if (const auto* posted = std::any_cast<std::shared_ptr<ModelMatch>>(&notification.object); posted && *posted)
        match = *posted;
    observations_.clear();
}

// Opens the same sheet class as recordScoreClicked but with type 2, and registers for no notice.
void DressesViewController::editGamePlyersBox() {
    auto sheet = std::make_shared<KivraMatchDetailsViewController>();
    sheet->type = 2;
    sheet->matchModel = match;
    if (auto* nav = navigationController()) nav->pushViewController(sheet, true);
}

// The member rows' marks. The row shows their buttons only in the match's window; the hub does
// not test the time again.

void DressesViewController::markMember(
    const Member& member,
    std::string (KivoraRequestController::*request)(const std::string&, const std::string&, std::int64_t),
    std::int64_t state) {
    if (!member) return;
    // The ids are read now and captured by value, so the request doesn't depend on the match,
    // which a notice may replace.
    const std::string matchId = std::to_string(match->matchId), teamId = std::to_string(match->teamA);
    // A member without a user record is sent with user id 0.
    const std::int64_t userId = member->usersMatchMemberUserInstance ? member->usersMatchMemberUserInstance->usersId : 0;
    // The empty success text means no message is shown. The state changes only after the server
    // accepts the mark, and the captured pointer keeps the member alive even if a load has rebuilt
    // the lists meanwhile.
    runUnderOverlay(
        [matchId, teamId, userId, request](KivoraRequestController& c) { return (c.*request)(matchId, teamId, userId); },
        "", [member, state] { member->matchMemberState = state; });
}

// Late and normal check-in both set state 1 here; they differ only in the request sent.
void DressesViewController::chiDaoClickWithMatchMember(const Member& member) {
    markMember(member, &KivoraRequestController::lateCheckinForMatchWithMatchID, 1);
}

void DressesViewController::qianDaoClickWithMatchMember(const Member& member) {
    markMember(member, &KivoraRequestController::checkInForMatchWithMatchID, 1);
}

// Undoing either kind of check-in puts the member back to state 0.
void DressesViewController::qianChuClickWithMatchMember(const Member& member) {
    markMember(member, &KivoraRequestController::checkOutForMatchWithMatchID, 0);
}

// The group notice: made once per hub, opened for the match's captain or administrators.

void DressesViewController::sendMessage() {
    // The team and match ids are handed over only when the panel is made; later taps reuse that
    // panel.
    if (!groupNoticePanel_)
        groupNoticePanel_ = KivoraGroupNoticePanel::make(std::static_pointer_cast<BaseViewController>(self()),
                                                         requestController_, teamAId(), match->matchId,
                                                         KivoraGroupNoticePanel::kHubTags);
    // The flag is read on every tap, so a change of rights brought by a newer load counts at the
    // next opening.
    groupNoticePanel_->open(match->isTeamACaptainOrAdmin);
}
