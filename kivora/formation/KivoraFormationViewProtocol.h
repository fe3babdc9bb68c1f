#pragma once
// What the formation board reports to the screen that shows it.
#include <memory>
#include <string>

namespace ui {
class Image;
}

class KivoraFormationViewProtocol {
public:
    virtual ~KivoraFormationViewProtocol() = default;
    // `platform` is "weChatMoment", "weChatFriends" or "news".
    virtual void shareFormationImage(const std::shared_ptr<ui::Image>& /*image*/, const std::string& /*platform*/,
                                     bool /*isTeamFormation*/) {}
    // The board has closed; the receiver fades it out and removes it.
    virtual void disMissFormationViewView() {}
    // The captain saved: the picture to upload for the match, with whether all members are told.
    virtual void uploadFormationImage(const std::shared_ptr<ui::Image>& /*image*/, bool /*pushNotification*/) {}
    // The dressing-room board asks for the user's own editable board.
    virtual void myFormationBtnCicked() {}
};
