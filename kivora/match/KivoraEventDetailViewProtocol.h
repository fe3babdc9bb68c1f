#pragma once
// What the match blocks tell their owner: the pitch row, the score actions, the header's tabs and
// the VS button. Every operation has an empty default; the owner answers those it needs.
class KivoraEventDetailViewProtocol {
public:
    virtual ~KivoraEventDetailViewProtocol() = default;
    virtual void jumpToMap() {}
    virtual void recordScoreClicked() {}
    virtual void signUpInfoTabClicked() {}
    virtual void scoreInfoTabClicked() {}
    virtual void formationInfoTabClicked() {}
    virtual void matchReportTabClicked() {}
    virtual void editGamePlyersBox() {}
    virtual void sendMessage() {}
};
