#pragma once
// What the pitch detail view (KivoraFeildDetailView) tells its owner; every callback may be left out.

class KivoraFeildDetailViewDelegate {
public:
    virtual ~KivoraFeildDetailViewDelegate() = default;
    // The new-game button.
    virtual void calendarBtnClicked() {}
    // The call button; only a pitch with a number offers it.
    virtual void phoneBtnClicked() {}
    // The favourite button. The owner changes the favourite on the server and, on success,
    // shows the new state with showFavourite.
    virtual void collectBtnClicked() {}
};
