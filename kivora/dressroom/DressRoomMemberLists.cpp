/*
 * Builds a new member record for each entry of a match and files it in at most one list. The pass
 * over the match's own list finds the viewer, counts withdrawals and picks the list; the second
 * pass appends the rest of the team to the others. Each list keeps the order of its input.
 */
#include "kivora/dressroom/DressRoomMemberLists.h"

#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelUser.h"

namespace {

constexpr std::int64_t kWithdrew = 3;

// The user's id fills both the record's own id and its user id. Without withAttend, attendState
// stays as a new record has it.
DressRoomMemberLists::Member memberOf(const std::shared_ptr<ModelUser>& entry, std::int64_t matchId, bool withAttend) {
    auto member = std::make_shared<ModelMatchMember>();
    member->matchMemberId = entry->usersId;
    member->matchMemberMatchId = matchId;
    member->matchMemberUserId = entry->usersId;
    member->usersMatchMemberUserInstance = entry;
    member->matchMemberState = entry->hasAttend;
    member->leaveReason = entry->leaveReason;
    member->matchState = entry->matchState;
    member->matchStateTime = entry->matchStateTime;
    if (withAttend) member->attendState = entry->attendState;
    return member;
}

}  // namespace

DressRoomMemberLists DressRoomMemberLists::sort(const ModelMatch& match, std::int64_t viewerId, bool fromTheMark) {
    DressRoomMemberLists lists;
    for (const auto& entry : match.memberList) {
        if (!entry) continue;
        auto member = memberOf(entry, match.matchId, true);
        // Counted before a list is chosen, so a withdrawn member who checked in still counts.
        if (member->matchState == kWithdrew) ++lists.cancelAfterSignUpCount;
        if (member->matchMemberUserId == viewerId) lists.me = member;
        const std::int64_t answer = member->matchState;
        const std::int64_t attended = entry->hasAttend;
        Members* list = nullptr;
        // Once fromTheMark is set, attendance decides first: 1 beats any answer, and a code such
        // as 2 leaves the list null. Only 0 falls through to the answer, where 4 gives
        // unshowedList, or signedList before the mark.
        if (fromTheMark && attended == 1)
            list = &lists.showedList;
        else if (fromTheMark && attended != 0)
            list = nullptr;
        else if (answer == 0 || answer == 4)
            list = fromTheMark ? &lists.unshowedList : &lists.signedList;
        else if (answer == 1)
            list = &lists.pendingList;
        else if (answer == 2 || answer == kWithdrew)
            list = &lists.leavedList;
        else
            list = &lists.otherList;
        // lists.me holds its own share of the record, so moving this pointer away does not empty
        // it.
        if (list) list->push_back(std::move(member));
    }
    for (const auto& entry : match.otherTeamMembers)
        if (entry) lists.otherList.push_back(memberOf(entry, match.matchId, false));
    return lists;
}
