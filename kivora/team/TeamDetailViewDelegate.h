#pragma once
// What the team statistics view tells its owner. Every callback is optional: one the owner does
// not override makes its tap do nothing.
class TeamDetailViewDelegate {
public:
    virtual ~TeamDetailViewDelegate() = default;
    // The recruiting row: apply, invite friends or the pending notice, by the viewer's state.
    virtual void applyButtonClicked() {}
    // The coins row of the main team.
    virtual void iconCilck() {}
    // A goals figure of the main team.
    virtual void scoreLableGestureRecognizer() {}
    // A record ring of the main team.
    virtual void winProgressGestureRecognizer() {}

    // Declared for the host's other views; the statistics view never sends them.
    virtual void AttenRateLableGestureRecognizer() {}
    virtual void teamScheduleBtnClicked() {}
    virtual void memberListBtnClicked() {}
};
