#pragma once
// What the other-members pop-up tells its owner; the owner fades it out and removes it.

class KivoraOtherMemberListPoPViewProtocol {
public:
    virtual ~KivoraOtherMemberListPoPViewProtocol() = default;
    // The user closed the pop-up (its button or a tap beside the panel).
    virtual void dismissOtherList() {}
};
