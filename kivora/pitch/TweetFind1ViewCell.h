#pragma once
// The shared pitch row, in four forms. Three are built in code and lay out once, from the pitch
// and height given to their initialiser (an owner makes a new row per index path): the search
// style (name, distance and address, price, call and map buttons, favourite button), the compact
// display style (name, distance and address, description) and the main-page style (the search
// style's texts and buttons on a card with connector bars, plus a new-game button for a captain
// or administrator of the main team). The fourth is the interface file "TweetFind1ViewCell",
// refilled by every GetPitchModel. The row never calls the server: the favourite tap only tells
// the owner, and updateCollectionButton flips the image and the pitch's isFavorite.
// Distances: the search and display styles from the holder's map position (latitude,
// longtitude), the main-page style and the interface-file form from myCurrentLoc.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseTableViewCell.h"
#include "ui/AlertView.h"

class KivoraFeildCellButtonDelegate;
class ModelPitch;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class TweetFind1ViewCell : public BaseTableViewCell, public ui::AlertViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "TweetFind1ViewCell";
    static constexpr const char* kPositionImage = "icon_position";
    static constexpr const char* kFavoriteImage = "btn_favorite";
    static constexpr const char* kFavoritedImage = "btn_favorite_1";
    static constexpr const char* kNewGameImage = "btn_pitchnewgame";
    static constexpr const char* kPhoneImage = "icon_phonecall_small";
    static constexpr const char* kNoPhoneImage = "btn_callnegative_small";
    static constexpr const char* kPlaceholderImage = "zhanweituxiao.png";
    static constexpr const char* kCall = "拨打电话订场";
    static constexpr const char* kNoPhone = "订场电话 : 暂无";
    static constexpr const char* kMap = "地图";
    static constexpr const char* kPricePrefix = "￥";
    static constexpr const char* kNoPrice = "￥：暂无报价";
    static constexpr const char* kNoPhoneTitle = "提示";
    static constexpr const char* kNoPhoneMessage = "暂无电话";
    static constexpr const char* kNoPhoneButton = "ok";
    static constexpr const char* kConfirmCallTitle = "确认拨打该场地电话?";
    static constexpr const char* kCallNo = "NO";
    static constexpr const char* kCallOk = "ok";
    static constexpr const char* kFieldCountCaption = "片数：";
    static constexpr const char* kFieldTypeCaption = "赛制：";
    static constexpr int kCallTag = 1;
    static constexpr int kMapTag = 2;
    static constexpr double kInterfaceFileHeight = 95;  // on the 320-point design

    static std::shared_ptr<TweetFind1ViewCell> initFeildSearchCellWithStyle(ui::TableViewCellStyle style,
                                                                            const std::string& reuseIdentifier,
                                                                            std::shared_ptr<ModelPitch> model,
                                                                            float cellHeight);
    static std::shared_ptr<TweetFind1ViewCell> initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle style,
                                                                                   const std::string& reuseIdentifier,
                                                                                   std::shared_ptr<ModelPitch> model,
                                                                                   float cellHeight);
    static std::shared_ptr<TweetFind1ViewCell> initMainPageFeildCellStyle(ui::TableViewCellStyle style,
                                                                          const std::string& reuseIdentifier,
                                                                          std::shared_ptr<ModelPitch> model,
                                                                          float cellHeight);
    // The interface-file form, registered under kInterfaceFile on first use.
    static std::shared_ptr<TweetFind1ViewCell> loadFromInterfaceFile();
    // The table makes interface-file rows for the identifier kInterfaceFile.
    static void registerOn(ui::TableView& table);

    TweetFind1ViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
    ~TweetFind1ViewCell() override;

    // Interface-file form: styles the outlets / shows `pitch` in them.
    void awakeFromNib();
    void GetPitchModel(std::shared_ptr<ModelPitch> pitch);

    // The other favourite image, and the pitch's isFavorite flipped.
    void updateCollectionButton();

    std::shared_ptr<KivoraFeildCellButtonDelegate> feildCellDelegate() const { return feildCellDelegate_.lock(); }
    void setFeildCellDelegate(std::weak_ptr<KivoraFeildCellButtonDelegate> delegate) {
        feildCellDelegate_ = std::move(delegate);
    }
    const std::shared_ptr<ModelPitch>& modelpitch() const { return modelpitch_; }
    // Changes no view of a code-built row.
    void setModelpitch(std::shared_ptr<ModelPitch> pitch) { modelpitch_ = std::move(pitch); }
    const std::shared_ptr<ModelPitch>& model() const { return modelpitch_; }
    float cellHeight() const { return cellHeight_; }
    float lineHeight() const { return lineHeight_; }

    // Actions.
    void makePhoneClick(ui::Button& button);
    void collectionButtonCliked();
    void calendarButtonClicked();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Code-built parts; nullptr where the form has none.
    ui::Label* nameLabel() const { return name_.get(); }
    ui::Label* placeLabel() const { return place_.get(); }
    ui::Label* priceLabel() const { return price_.get(); }
    ui::Label* descLabel() const { return desc_.get(); }
    ui::Button* callButton() const { return call_.get(); }
    ui::Button* mapButton() const { return map_.get(); }
    ui::ImageView* collecttionButton() const { return collecttionButton_.get(); }
    ui::ImageView* newGameButton() const { return newGame_.get(); }

    // Interface-file outlets.
    ui::ImageView* pitchimage() const { return pitchimage_.get(); }
    ui::Label* pitchname() const { return pitchname_.get(); }
    ui::Label* pitchteam() const { return pitchteam_.get(); }
    ui::Label* pitchpeoplecount() const { return pitchpeoplecount_.get(); }
    ui::Label* pitchlocation() const { return pitchlocation_.get(); }
    ui::Label* setteamtextcolor() const { return setteamtextcolor_.get(); }
    ui::Label* setpeopledaytextcolor() const { return setpeopledaytextcolor_.get(); }
    ui::Label* qingkuang() const { return qingkuang_.get(); }
    ui::Label* linewhit() const { return linewhit_.get(); }

private:
    void start(std::shared_ptr<ModelPitch> model, float cellHeight);
    void setUpFieldSearchCellSubView();
    void setUpSearchViewCellButton();
    void setUpFieldSearchDisPlayCellSubView();
    void setUpMainPageFeildCellSubView();
    void setUpLines(ui::View& card);
    void setupMainPageCellButtons();
    void buildInterfaceFileViews();
    // Call and map buttons with the divider, under the separator at `s`.
    void addCallAndMap(ui::View& area, double s, double q, double callY, double titleSize, const ui::Color& mapColor);
    const ModelPitch& pitch() const;

    float cellHeight_ = 0;
    float lineHeight_ = 15;
    std::weak_ptr<KivoraFeildCellButtonDelegate> feildCellDelegate_;
    std::shared_ptr<ModelPitch> modelpitch_;
    std::shared_ptr<ui::Label> name_, place_, price_, desc_;
    std::shared_ptr<ui::Button> call_, map_;
    std::shared_ptr<ui::ImageView> collecttionButton_, newGame_;
    std::shared_ptr<ui::ImageView> pitchimage_;
    std::shared_ptr<ui::Label> pitchname_, pitchteam_, pitchpeoplecount_, pitchlocation_, setteamtextcolor_,
        setpeopledaytextcolor_, qingkuang_, linewhit_;
};
