#pragma once
// What a followed-team row asks of its page.
struct MyAttentionTeamModel;

class AttentionTeamCellDelegate {
public:
    virtual ~AttentionTeamCellDelegate() = default;
    virtual void contactCapitain(const MyAttentionTeamModel& team) = 0;
};
