#pragma once
// The owner of the team page's answer bar: accept or decline the invitation.
class RequestViewDelegate {
public:
    virtual ~RequestViewDelegate() = default;
    virtual void mrightClick() = 0;
    virtual void mwrongClick() = 0;
};
