#pragma once
// The scrolling pitch detail: a header with the name and the favourite button, the rows address,
// price and introduction, each as high as its wrapped text, and in the full form a row of two
// large buttons (new game, call). Parts are stacked one under the other; the view reads the pitch
// once when built. Missing texts show as empty rows.
#include <memory>
#include <string>

#include "kivora/common/KivoraScrollView.h"
#include "ui/Color.h"

class KivoraFeildDetailViewDelegate;
class ModelPitch;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KivoraFeildDetailView : public KivoraScrollView {
public:
    static constexpr const char* kHeaderImage = "img_leaguepost.jpg";
    static constexpr const char* kFavoriteImage = "btn_favorite";
    static constexpr const char* kFavoritedImage = "btn_favorite_1";
    static constexpr const char* kNewGameImage = "btn_pitchnewgame";
    static constexpr const char* kCallImage = "btn_call";
    static constexpr const char* kNoCallImage = "btn_callnegative";
    static constexpr const char* kNewGame = "发起比赛";
    static constexpr const char* kCall = "拨打电话";
    static constexpr const char* kNoCall = "暂未开放订场";
    static constexpr const char* kAddressTitle = "地址";
    static constexpr const char* kPriceTitle = "价格";
    static constexpr const char* kIntroTitle = "简介";
    static constexpr double kHeaderHeight = 131;
    static constexpr double kButtonRowHeight = 140;
    static constexpr double kTitleWidth = 65;
    static constexpr double kRowPadding = 30;  // above and below a value text together
    static constexpr double kLineInset = 5.5;  // a separator above the stacking position
    static constexpr ui::Color kLineColor = ui::Color::rgb(90, 90, 90);
    static constexpr ui::Color kValueColor = ui::Color::rgb(199, 199, 199);
    static constexpr ui::Color kNewGameColor = ui::Color::rgb(109, 210, 237);
    static constexpr ui::Color kCallColor = ui::Color::rgb(121, 178, 61);

    // The full view, with the button row.
    static std::shared_ptr<KivoraFeildDetailView> initWithFrame(const ui::Rect& frame, std::shared_ptr<ModelPitch> pitch);
    // Header and rows only, for a page that has its own button.
    static std::shared_ptr<KivoraFeildDetailView> initDisPlayViewWithFrame(const ui::Rect& frame,
                                                                           std::shared_ptr<ModelPitch> pitch);

    explicit KivoraFeildDetailView(const ui::Rect& frame, std::shared_ptr<ModelPitch> pitch);

    std::weak_ptr<KivoraFeildDetailViewDelegate> feildDetailDelegate;

    const std::shared_ptr<ModelPitch>& modelPitch() const { return modelPitch_; }
    const std::shared_ptr<ui::ImageView>& collectBtnImageView() const { return collectBtnImageView_; }
    // Null in the display form.
    const std::shared_ptr<ui::ImageView>& calendarBtnImageView() const { return calendarBtnImageView_; }
    const std::shared_ptr<ui::ImageView>& phoneBtnImageView() const { return phoneBtnImageView_; }
    // The value labels of the rows, top to bottom.
    const std::shared_ptr<ui::Label>& addressLabel() const { return valueLabels_[0]; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return valueLabels_[1]; }
    const std::shared_ptr<ui::Label>& introLabel() const { return valueLabels_[2]; }

    // The favourite button's picture for the flag.
    void showFavourite(bool favourite);

    void collectButtonClicked();
    void calendarButtonClicked();
    void phoneButtonClicked();

private:
    std::shared_ptr<KivoraFeildDetailView> self();
    void setUpFeildDetailView();
    void setUpDisPlayFeildDetailView();
    void setUpTopHearderView();
    void setUpInfoView();
    void setUpBottomButtons();
    void addHorizonLine();
    // An image view that sends `action` when tapped (none: it only shows).
    std::shared_ptr<ui::ImageView> tappableImage(const ui::Rect& frame, const std::string& image,
                                                 void (KivoraFeildDetailView::*action)());

    std::shared_ptr<ModelPitch> modelPitch_;
    std::shared_ptr<ui::ImageView> calendarBtnImageView_, phoneBtnImageView_, collectBtnImageView_;
    std::shared_ptr<ui::Label> valueLabels_[3];
};
