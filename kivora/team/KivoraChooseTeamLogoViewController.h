#pragma once
// The badge chooser: the 27 built-in badges in three groups of nine ("传承", "荣耀", "起航") over a
// bottom bar whose "从相册选择" asks for an album photo and whose rest closes the chooser. It only
// lays out and reports taps; the team form that owns it slides its view over the window, places
// the badge and runs the album. Never pushed, so it sets up its view without the base screen's
// look and bar.
#include <array>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "ui/Color.h"

class KivoraLogoChooseViewDelegate;
class KivoraScrollView;
namespace ui {
class GestureRecognizer;
class Label;
class View;
}  // namespace ui

class KivoraChooseTeamLogoViewController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "KivoraChooseTeamLogoViewController";
    static constexpr int kBadgeCount = 27;
    static constexpr int kGroupSize = 9;
    static constexpr int kTagBase = 999;  // badge n carries the tag kTagBase + n
    static constexpr std::array<const char*, 3> kGroupTitles{"传承", "荣耀", "起航"};
    static constexpr const char* kAlbumText = "从相册选择";
    static constexpr double kBarHeight = 49;
    static constexpr double kCaptionHeight = 15;
    static constexpr double kBadgeInset = 15;
    static constexpr ui::Color kPanelColor = ui::Color::rgb(45, 45, 45);
    static constexpr ui::Color kCaptionColor = ui::Color::rgb(90, 90, 90);
    static constexpr ui::Color kBarColor = ui::Color::rgb(20, 20, 20);
    static constexpr ui::Color kAlbumColor = ui::Color::rgb(108, 204, 230);

    KivoraChooseTeamLogoViewController();

    // The form; held weakly, since the form owns the chooser.
    std::weak_ptr<KivoraLogoChooseViewDelegate> logoChooseViewDelegate;

    // The image name of badge `index` ("%d").
    static std::string imageNameWithIndex(int index);

    void viewDidLoad() override;

    void logoSelected(ui::GestureRecognizer& tap);
    void returnBtnClicked();
    void choosePhotoBtnClicked();

    const std::shared_ptr<KivoraScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& bottomBar() const { return bottomBar_; }
    const std::shared_ptr<ui::Label>& albumLabel() const { return albumLabel_; }

private:
    void setUpLogoChooseView();
    void setUpBottomButtonView();
    std::shared_ptr<ui::View> badgeGrid(int group);

    std::shared_ptr<KivoraScrollView> scrollView_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<ui::Label> albumLabel_;
};
