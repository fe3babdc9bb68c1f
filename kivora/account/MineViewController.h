#pragma once
// The editor of the user's own profile: photo, name, gender, birth month, height, weight, home
// area, playing position and signature, with the bound number leading to the phone change. It
// edits the player page's record in place (saved or not), saves it with one blocking request on
// the main thread and then pops to the root. Gender, area, height and weight are picked in a list
// panel, the birth month in a second one; both slide up from the bottom, one at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "kit/ImagePicker.h"
#include "kivora/account/RegisterAreaChoice.h"
#include "kivora/account/RegisterLocationViewController.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/MyDatePicker.h"
#include "ui/ActionSheet.h"
#include "ui/PickerView.h"
#include "ui/TextField.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class Control;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui
class KivoraRequestController;
class ModelUser;
class WrapperAdvanceUser;

class MineViewController : public BaseViewController,
                           public ui::TextFieldDelegate,
                           public ui::PickerViewDataSource,
                           public ui::PickerViewDelegate,
                           public ui::ActionSheetDelegate,
                           public kit::ImagePickerDelegate,
                           public RegisterLocationViewControllerDelegate,
                           public MyDatePickerDelegate {
public:
    static constexpr const char* kTitle = "个人信息";
    static constexpr const char* kInterfaceFile = "MineViewController";
    static constexpr const char* kSave = "保存";
    static constexpr const char* kAnalyticsPage = "个人信息设置页面";
    static constexpr const char* kPlaceholderImage = "icon_empty_team.png";
    static constexpr const char* kNoArea = "地址";
    static constexpr const char* kBirthFormat = "yyyy年MM月";
    static constexpr const char* kHeightFormat = "%ldcm";
    static constexpr const char* kWeightFormat = "%ldkg";
    static constexpr const char* kNamePlaceholder = "姓名";
    static constexpr const char* kSignaturePlaceholder = "个性签名";
    static constexpr const char* kPhonePlaceholder = "手机号";
    // Row index = the gender code.
    static constexpr const char* kSexes[] = {"女", "男"};
    static constexpr std::int64_t kDefaultHeight = 170, kDefaultWeight = 35;
    static constexpr std::int64_t kFirstHeight = 150, kLastHeight = 210;
    static constexpr std::int64_t kFirstWeight = 35, kLastWeight = 100;

    // Length limits: a text of this many UTF-16 units or more is cut to one unit fewer.
    static constexpr std::size_t kNameLimit = 7, kSignatureLimit = 17;
    static constexpr const char* kChineseInput = "zh-Hans";
    static constexpr const char* kNameTooLong = "您的用户名过长";
    static constexpr const char* kSignatureTooLong = "您的个人签名过长";
    static constexpr const char* kAlertButton = "确定";

    // Photo.
    static constexpr const char* kSheetTitle = "提示";
    static constexpr const char* kCamera = "拍照";
    static constexpr const char* kAlbum = "从相册中选择";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kCameraDeniedTitle = "提示";
    static constexpr const char* kCameraDenied = "请在设置-凯沃-相机打开访问权限。";
    static constexpr const char* kCameraDeniedButton = "ok";

    // Saving.
    static constexpr const char* kEmojiName = "姓名中不要带表情哦";
    static constexpr const char* kUploading = "正在上传...";
    static constexpr const char* kUploadFailed = "图像上传失败";
    static constexpr const char* kSaved = "修改成功";
    static constexpr double kRetryInterval = 2;
    static constexpr double kOverlayHide = 0.3;
    static constexpr double kUploadFailHide = 0.5;
    static constexpr double kPopDelay = 0.6;

    // Panels.
    enum PickerType : std::int32_t { None = 0, Sex = 1, Area = 2, Height = 3, Weight = 4 };
    static constexpr const char* kDone = "确定";
    static constexpr double kPanelHeight = 180;
    static constexpr double kPickerTop = 20;
    static constexpr double kPickerHeight = 160;
    static constexpr double kDoneSide = 40;
    static constexpr double kDoneFromRight = 57;
    static constexpr double kDoneTop = -10;
    static constexpr double kSlideDuration = 0.2;
    static constexpr ui::Color kDoneColor = ui::Color::rgb(108, 204, 230);
    static constexpr double kDesignWidth = 320;

    MineViewController();
    // On another area tree than the shared database (tests).
    explicit MineViewController(RegisterAreaChoice areas);
    ~MineViewController() override;

    // Entry: the record to edit, the same object the own player page holds.
    std::shared_ptr<WrapperAdvanceUser> mUser;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The interface file's actions.
    void tuxiang();
    void weizhiClick();
    void changePhoneNum();
    void baocun();
    // The panels' actions.
    void sexClick();
    void dizhiClick();
    void heightClick();
    void weightClick();
    void bris();
    void btnClick();

    // Outlets.
    ui::ImageView* iconImage() const { return iconImage_.get(); }
    ui::TextField* useName() const { return useName_.get(); }
    ui::TextField* sagin() const { return sagin_.get(); }
    ui::TextField* cellPhoneTextFeild() const { return cellPhoneTextFeild_.get(); }
    ui::View* phoneView() const { return phoneView_.get(); }
    ui::Label* sex() const { return sex_.get(); }
    ui::Label* lbris() const { return lbris_.get(); }
    ui::Label* height() const { return height_.get(); }
    ui::Label* weight() const { return weight_.get(); }
    ui::Label* lDiZhi() const { return lDiZhi_.get(); }
    ui::Label* lweizhi() const { return lweizhi_.get(); }
    ui::Control* row(PickerType type) const;
    ui::Control* birthRow() const { return birthRow_.get(); }
    ui::Control* positionRow() const { return positionRow_.get(); }
    ui::View* bg() const { return bg_.get(); }
    ui::ScrollView* scrollView() const { return scrollView_.get(); }

    // Avatar upload marks.
    bool isShanChuanIcon() const { return isShanChuanIcon_; }
    bool isImageUp() const { return isImageUp_; }
    bool isImageUpFail() const { return isImageUpFail_; }
    // A save is waiting for the upload.
    bool isSaveWaiting() const { return retry_ != nullptr; }

    // Panels.
    std::int32_t pickerType() const { return pickerType_; }
    bool dateIsShow() const { return dateIsShow_; }
    ui::View* pickerView() const { return pickerView_.get(); }
    ui::PickerView* picker() const { return picker_.get(); }
    ui::View* datePicker() const { return datePicker_.get(); }
    MyDatePicker* monthPicker() const { return monthPicker_.get(); }
    ui::Button* pbtn() const { return pbtn_.get(); }
    ui::Button* dbtn() const { return dbtn_.get(); }
    const RegisterAreaChoice& areas() const { return areas_; }
    // A panel's top while hidden and while shown.
    double panelHiddenTop() const;
    double panelShownTop() const;

    // Text field.
    void didBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    // List panel.
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    // Birth-month panel.
    void datePickerValueChange(base::Date date) override;
    // Position chooser.
    void senderLocation(std::int64_t index, const std::string& name) override;
    // Photo-source sheet and picture picker.
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                     const kit::PickedMedia& info) override;
    void imagePickerDidCancel(kit::ImagePicker& picker) override;

    // `text` cut to at most `limit` − 1 UTF-16 units after its last whole character, when it has
    // `limit` units or more; nothing when it is shorter.
    static std::optional<std::string> cutToLimit(const std::string& text, std::size_t limit);

private:
    std::shared_ptr<MineViewController> self();
    ModelUser& record() const;
    // Form.
    void buildForm();
    std::shared_ptr<ui::TextField> addField(const char* placeholder, double y);
    std::shared_ptr<ui::Control> addRow(const char* caption, double y, std::shared_ptr<ui::Label>& value,
                                        void (MineViewController::*action)());
    void setUI();
    void showStoredArea();
    void observe();
    void limitLength(ui::TextField& field);
    void chaneNewPhotoNum(const base::Dictionary& info);
    void copyTexts();
    // Saving.
    void BaoCunTow();
    void popToRootLater();
    // Photo.
    void presentPicker(kit::ImagePickerSource source);
    void upload(std::shared_ptr<ui::Image> image);
    void uploadAnswered(std::uint64_t upload, const std::string* text);
    // Panels.
    void openList(PickerType type);
    void pickerAnimation();
    void closePanels();
    void buildListPanel();
    void buildDatePanel();
    void placePanels(double listTop, double dateTop, bool raised);

    RegisterAreaChoice areas_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> bg_;
    std::shared_ptr<ui::ImageView> iconImage_;
    std::shared_ptr<ui::TextField> useName_, sagin_, cellPhoneTextFeild_;
    std::shared_ptr<ui::View> phoneView_;
    std::shared_ptr<ui::Label> sex_, lbris_, height_, weight_, lDiZhi_, lweizhi_;
    std::shared_ptr<ui::Control> sexRow_, birthRow_, heightRow_, weightRow_, areaRow_, positionRow_;
    std::vector<std::shared_ptr<ui::View>> autoLyout_;

    bool isShanChuanIcon_ = false, isImageUp_ = false, isImageUpFail_ = false;
    std::uint64_t uploads_ = 0;  // the latest upload's number
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<base::Timer> retry_;
    std::shared_ptr<base::Timer> pop_;

    std::shared_ptr<ui::ActionSheet> sheet_;
    std::shared_ptr<kit::ImagePicker> imagePicker_;

    std::int32_t pickerType_ = None;
    bool dateIsShow_ = false;
    std::shared_ptr<ui::View> pickerView_, datePicker_;
    std::shared_ptr<ui::PickerView> picker_;
    std::shared_ptr<MyDatePicker> monthPicker_;
    std::shared_ptr<ui::Button> pbtn_, dbtn_;
    int sexRowShown_ = 0;

    base::NotificationCenter::Token textChanged_, phoneChanged_;
};
