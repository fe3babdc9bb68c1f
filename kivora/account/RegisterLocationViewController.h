#pragma once
// The last registration step: the playing position, picked on a drawing of the pitch, then the
// account is created at the server, signed in and the main interface rebuilt. As the profile
// editor's position chooser (isUseForMine) it only reports each pick to its delegate.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "ui/Geometry.h"

namespace ui {
class Button;
class Control;
class ImageView;
class Label;
}  // namespace ui
class KivoraProgressHud;
class ModelUser;

class RegisterLocationViewControllerDelegate {
public:
    virtual ~RegisterLocationViewControllerDelegate() = default;
    // The position index and its label.
    virtual void senderLocation(std::int64_t index, const std::string& name) = 0;
};

class RegisterLocationViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "场上位置";
    static constexpr const char* kInterfaceFile = "RegisterLocationViewController";
    static constexpr const char* kNext = "下一步";
    static constexpr const char* kDone = "完成";
    static constexpr const char* kNoPick = "请选择场上位置";
    static constexpr const char* kBusy = "服务器忙，请稍后再试";
    static constexpr const char* kCreated = "注册成功";
    static constexpr const char* kRegisterPath = "account/register";
    static constexpr const char* kPitchImage = "bg_zhuce_wezhi";
    static constexpr const char* kPickedImage = "icon_zhuce_red";
    static constexpr const char* kArrowImage = "icon_more";
    static constexpr int kTagBase = 100;
    static constexpr double kDesignWidth = 320;
    static constexpr double kBarHeight = 49;
    static constexpr double kFadeIn = 0.5, kShown = 1.0, kFadeOut = 0.5;
    // Where each position index stands on the 320-point pitch, attack upwards.
    static constexpr std::array<ui::Point, 11> kPlaces{{{140, 70},
                                                        {50, 100},
                                                        {230, 100},
                                                        {140, 170},
                                                        {90, 240},
                                                        {190, 240},
                                                        {30, 310},
                                                        {100, 330},
                                                        {180, 330},
                                                        {250, 310},
                                                        {140, 395}}};
    static constexpr double kPlaceSide = 40;

    RegisterLocationViewController();

    // Entry, registration mode:
    std::shared_ptr<ModelUser> mUser;
    bool isWechatRegister = false;
    bool isQQRegister = false;
    // Entry, chooser mode:
    bool isUseForMine = false;
    std::weak_ptr<RegisterLocationViewControllerDelegate> delegate;

    void viewDidLoad() override;

    void chooce(ui::Button& sender);
    void nextButtonClick();

    // Outlets.
    ui::ImageView* bg() const { return bg_.get(); }
    ui::Control* next() const { return next_.get(); }
    ui::Label* lNext() const { return lNext_.get(); }
    ui::ImageView* jiantou() const { return jiantou_.get(); }
    ui::Label* lweizhi() const { return lweizhi_.get(); }
    ui::Button* nextButton() const { return nextButton_.get(); }
    ui::Button* placeButton(std::int64_t index) const;
    ui::Button* selectBtn() const { return selectBtn_; }
    bool isChoose() const { return isChoose_; }
    // The "注册成功" notice while it shows.
    ui::Label* lab() const { return lab_.get(); }

    // The register form of the record (registration mode).
    std::vector<std::pair<std::string, std::string>> registerParameters() const;

private:
    std::shared_ptr<RegisterLocationViewController> self();
    void buildPitch();
    void buildBar();
    void buildNextButton();
    void useForMine();
    void registerUserInfo();
    void handleRegisterReply(const std::string& text);
    void showCreatedNotice();

    std::shared_ptr<ui::ImageView> bg_;
    std::shared_ptr<ui::Control> next_;
    std::shared_ptr<ui::Label> lNext_;
    std::shared_ptr<ui::ImageView> jiantou_;
    std::shared_ptr<ui::Label> lweizhi_;
    std::vector<std::shared_ptr<ui::Button>> places_;
    std::vector<std::shared_ptr<ui::View>> aotuLyout_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<KivoraProgressHud> hud_;
    std::shared_ptr<ui::Label> lab_;
    ui::Button* selectBtn_ = nullptr;
    bool isChoose_ = false;
    bool registering_ = false;
};
