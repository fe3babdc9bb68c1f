#pragma once
// Which target the user chose on the invitation sheet; the owner does the sharing.
class KivoraShareApplicationViewProtocol {
public:
    virtual ~KivoraShareApplicationViewProtocol() = default;
    virtual void shareToWechatFiend() {}
    // The Moments button's call; an owner may give it its own meaning.
    virtual void shareToWechatMoment() {}
    virtual void shareToQQFriend() {}
};
