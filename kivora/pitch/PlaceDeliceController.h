#pragma once
// The pitch page "场地详情" of the two pitch choosers: the pitch's detail view (without its button
// row; its favourite button works) over one button at the bottom edge.
// - From the team form's home-pitch chooser, "选择" hands the pitch to the form (delegat) and pops
//   back to it: two below this page for a new team; for an edited team the fixed index 3 when the
//   team page came from the team list (the application's isfromsecondpage), else 2. A stack
//   without that index goes back to the form when it is on the stack, else one screen.
// - From the pick-up pitch picker (isfromyeqiu), "选择" adds the pitch to the user's pick-up
//   pitches and, once the server answered, goes back to the second screen of the stack.
// - In call mode (ishiden) the button dials the pitch's booking number instead.
// Every choice clears isfromsecondpage.
#include <memory>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/KivoraFeildDetailViewDelegate.h"
#include "kivora/pitch/PitchFavouriteToggle.h"
#include "ui/Color.h"

class KivoraFeildDetailView;
class ModelPitch;
class pitchnameDelegate;
namespace ui {
class Button;
class View;
}  // namespace ui

class PlaceDeliceController : public BaseViewController, public KivoraFeildDetailViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "PlaceDeliceController";
    static constexpr const char* kTitle = "场地详情";
    static constexpr const char* kChoose = "选择";
    static constexpr const char* kCall = "拨打电话";
    static constexpr const char* kCallIcon = "icon－dianhua.png";
    static constexpr const char* kAddFavourite = "apis/user/addFavorPitch";
    static constexpr ui::Color kCallColor = ui::Color::rgb(108, 204, 230);
    static constexpr double kButtonHeight = 44;     // the detail view ends this far above the bottom
    static constexpr double kDesignWidth = 320;     // the interface file's width
    static constexpr double kPickUpDelay = 0.5;     // the overlay's hiding and the return, each
    static constexpr std::ptrdiff_t kEditIndex = 2;
    static constexpr std::ptrdiff_t kEditFromTeamListIndex = 3;
    static constexpr std::ptrdiff_t kPickUpIndex = 1;

    PlaceDeliceController();

    // Entry.
    std::shared_ptr<ModelPitch> modelpitch;
    std::weak_ptr<pitchnameDelegate> delegat;  // not owned; the pick-up picker sets none
    bool isfromyeqiu = false;  // opened from the pick-up pitch picker
    bool isfoomallteam = false;  // the form came from a team list; nothing here depends on it
    bool isfromgerenbianjiqiudui = false;  // the form edits a team
    bool ishiden = false;  // call mode; no opener sets it

    // The choose button at the bottom, and the views rescaled from the interface file's width.
    std::shared_ptr<ui::Button> selsect;
    std::vector<std::shared_ptr<ui::View>> autolayout;

    const std::shared_ptr<KivoraFeildDetailView>& feildDetailView() const { return feildDetailView_; }
    const PitchFavouriteToggle& favourite() const { return favourite_; }

    void viewDidLoad() override;
    void ToCreatview();
    // Adds the pitch to the user's pick-up pitches; back at index 1 after the server's answer.
    void Selsctpitch();
    void fanhui();
    void hidenbutten();
    void collectBtnClicked() override;

private:
    std::shared_ptr<PlaceDeliceController> self();
    // The stack index of the form this page goes back to.
    std::ptrdiff_t formIndex(std::ptrdiff_t stackSize) const;
    void popToForm();
    void dial();

    std::shared_ptr<KivoraFeildDetailView> feildDetailView_;
    PitchFavouriteToggle favourite_;
};
