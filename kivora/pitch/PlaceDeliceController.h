#pragma once
// The pitch page "场地详情" of the home-pitch chooser: its choose button "选择" hands the pitch to
// the team form and pops back to that form. Which screen of the stack that is depends on how the
// form was reached: two below this page for a new team; for an edited team the fixed index 3 when
// the team page came from the team list (the application's isfromsecondpage), else 2. Every
// choice clears that flag.
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelPitch;
class pitchnameDelegate;
namespace ui {
class Button;
}

class PlaceDeliceController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "PlaceDeliceController";
    static constexpr const char* kTitle = "场地详情";
    static constexpr const char* kChoose = "选择";
    static constexpr double kButtonHeight = 44;
    static constexpr std::ptrdiff_t kEditIndex = 2;
    static constexpr std::ptrdiff_t kEditFromTeamListIndex = 3;

    PlaceDeliceController();

    // Entry.
    std::shared_ptr<ModelPitch> modelpitch;
    std::weak_ptr<pitchnameDelegate> delegat;  // not owned
    bool isfoomallteam = false;  // the form came from a team list; nothing here depends on it
    bool isfromgerenbianjiqiudui = false;  // the form edits a team

    // The choose button at the bottom.
    std::shared_ptr<ui::Button> selsect;

    void viewDidLoad() override;
    void ToCreatview();

private:
    // The stack index of the form this page goes back to.
    std::ptrdiff_t formIndex(std::ptrdiff_t stackSize) const;
};
