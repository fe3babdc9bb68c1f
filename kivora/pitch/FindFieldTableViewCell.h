#pragma once
// The pitch row (144 points, reused under "findFieldCellID"): name, distance and address, price,
// a call button that dials after a confirmation, a favourite button and a map button. The
// favourite changes on the server first (blocking the main thread) and flips only after "0".
// Every setModelPitch refills all five elements, so a reused row keeps nothing of its last pitch.
#include <memory>
#include <string>

#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/TableViewCell.h"

class FindFieldTableViewCellDelegate;
class KivoraRequestController;
class ModelPitch;
class ModelUser;
namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class FindFieldTableViewCell : public ui::TableViewCell, public ui::AlertViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "findFieldCellID";
    static constexpr const char* kInterfaceFile = "FindFieldTableViewCellX";
    static constexpr double kRowHeight = 144;
    static constexpr const char* kPriceFormat = "￥";  // followed by the price text
    static constexpr const char* kNoPrice = "￥：暂无报价";
    static constexpr const char* kNoPhone = "暂无";
    static constexpr const char* kCall = "拨打电话订场";
    static constexpr const char* kNoPhoneImage = "btn_callnegative_small";
    static constexpr const char* kPhoneImage = "icon_phonecall_small";
    static constexpr const char* kCollectImage = "btn_collect_normal";
    static constexpr const char* kCollectedImage = "btn_collect_selected";
    static constexpr const char* kMapImage = "icon_pitch_map";
    static constexpr ui::Color kNoPhoneColor = ui::Color::rgb(151, 151, 151);
    static constexpr ui::Color kPhoneColor = ui::Color::rgb(108, 204, 230);  // the row's normal call colour
    static constexpr const char* kNoPhoneTitle = "提示";
    static constexpr const char* kNoPhoneMessage = "暂无电话";
    static constexpr const char* kConfirmCallTitle = "确认拨打该场地电话?";
    static constexpr const char* kConfirm = "确认";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kCollected = "球场收藏成功！！";
    static constexpr const char* kUncollected = "取消收藏成功！！";

    // A queued row of the table, else a fresh one without selection look.
    static std::shared_ptr<FindFieldTableViewCell> cellWithTabelView(ui::TableView& tableView);
    static std::shared_ptr<FindFieldTableViewCell> create();

    FindFieldTableViewCell();

    std::weak_ptr<FindFieldTableViewCellDelegate> delegate;
    std::shared_ptr<ModelUser> modelUser;  // the user of the last favourite tap

    const std::shared_ptr<ModelPitch>& modelPitch() const { return modelPitch_; }
    void setModelPitch(std::shared_ptr<ModelPitch> pitch);

    ui::Label& pitchNameLabel() const { return *name_; }
    ui::Label& pitchPlaceLabel() const { return *place_; }
    ui::Label& pitchPriceLabel() const { return *price_; }
    ui::Button& pitchPhoneBtn() const { return *phone_; }
    ui::Button& pitchCollectBtn() const { return *collect_; }
    ui::Button& mapBtn() const { return *map_; }

    KivoraRequestController& requestVC();

    void pitchPhoneBtnClick();
    void pitchCollectionBtnClick();
    void mapBtnClick();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // "tel://" and the pitch's contacts percent-encoded, so the text reaches the dialler as one value.
    static std::string telURL(const std::string& contacts);

    void layoutSubviews() override;

private:
    void setdata();

    std::shared_ptr<ModelPitch> modelPitch_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<ui::Label> name_, place_, price_;
    std::shared_ptr<ui::Button> phone_, collect_, map_;
};
