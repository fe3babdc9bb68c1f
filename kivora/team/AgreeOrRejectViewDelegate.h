#pragma once
// The owner of an answer bar: told which of its two buttons was tapped.
class AgreeOrRejectViewDelegate {
public:
    virtual ~AgreeOrRejectViewDelegate() = default;
    virtual void agreeClick() {}
    virtual void rejectClick() {}
};
