#pragma once
// A match's members sorted as the hub shows them. Before 45 minutes ahead of the start by answer:
// signed up or queued, undecided, on leave or withdrawn, anything else among the others; from then
// on a checked-in member is present whatever the answer, a member not checked in goes by answer
// (signed up or queued: not arrived), and an attendance code other than 0 and 1 goes to no list.
// The team's members outside the match are always among the others; only the match's own list
// gives the viewer's entry and the withdrawal count.
#include <cstdint>
#include <memory>
#include <vector>

class ModelMatch;
class ModelMatchMember;

struct DressRoomMemberLists {
    using Member = std::shared_ptr<ModelMatchMember>;
    using Members = std::vector<Member>;

    Members signedList, pendingList, leavedList, otherList, unshowedList, showedList;
    Member me;
    std::int64_t cancelAfterSignUpCount = 0;

    static DressRoomMemberLists sort(const ModelMatch& match, std::int64_t viewerId, bool fromTheMark);
};
