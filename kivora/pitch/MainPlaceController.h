#pragma once
// The home-pitch chooser of the team form "选择球队主场". A pitch of its list opens the pitch
// page, which answers `controller` and pops back past this screen; the chooser answers nothing
// itself. The list is still to come: for now the pitch is handed to openPitchPage.
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelPitch;
class pitchnameDelegate;

class MainPlaceController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "MainPlaceController";
    static constexpr const char* kTitle = "选择球队主场";

    MainPlaceController();

    // Entry: the form that receives the choice (not owned), and which kind of form it is, so the
    // pitch page finds its way back.
    std::weak_ptr<pitchnameDelegate> controller;
    bool isfromallteam = false;
    bool isfrombianjiqiudui = false;

    void viewDidLoad() override;

    // Pushes the pitch page of `pitch`, told where the answer goes.
    void openPitchPage(std::shared_ptr<ModelPitch> pitch);
};
