#pragma once
// What the team drawer tells its owner, each once the drawer has started sliding out.
class KivoraDrawerProtocol {
public:
    virtual ~KivoraDrawerProtocol() = default;
    virtual void creatTeamBtnClicked() {}
    virtual void allTeamButtonClicked() {}
    virtual void disMissDrawer() {}
};
