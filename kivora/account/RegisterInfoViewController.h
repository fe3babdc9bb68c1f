#pragma once
// The personal-info registration step: display name, avatar, gender and home area. The avatar is
// uploaded on "下一步" and its server path goes into the record; then the birth-month step opens.
// Gender and area are picked in panels that slide up from the bottom, one at a time. A WeChat or QQ
// picture still loading when the user picks a photo is dropped: the pick stands.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ImagePicker.h"
#include "kivora/account/RegisterAreaChoice.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/ActionSheet.h"
#include "ui/PickerView.h"
#include "ui/TextField.h"

namespace ui {
class Button;
class Control;
class Image;
class ImageView;
class Label;
}  // namespace ui
class KivoraProgressHud;
class ModelUser;

class RegisterInfoViewController : public BaseViewController,
                                   public ui::TextFieldDelegate,
                                   public ui::PickerViewDataSource,
                                   public ui::PickerViewDelegate,
                                   public ui::ActionSheetDelegate,
                                   public kit::ImagePickerDelegate {
public:
    static constexpr const char* kTitle = "个人信息";
    static constexpr const char* kInterfaceFile = "RegisterInfoViewController";
    static constexpr const char* kNext = "下一步";
    static constexpr const char* kNamePlaceholder = "姓名";
    static constexpr const char* kSexCaption = "性别";
    static constexpr const char* kBirthCaption = "生日";
    static constexpr const char* kAreaCaption = "地区";
    static constexpr const char* kNoArea = "地址";
    static constexpr const char* kDone = "确定";
    static constexpr const char* kPlaceholderImage = "icon_empty_team.png";
    static constexpr const char* kSheetTitle = "提示";
    static constexpr const char* kCamera = "拍照";
    static constexpr const char* kAlbum = "从相册中获取";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kEmptyName = "请输入姓名";
    static constexpr const char* kEmojiName = "姓名中不要带表情哦";
    static constexpr const char* kNoAvatar = "请上传头像";
    static constexpr const char* kUploadFailed = "图片上传失败";
    static constexpr const char* kBirthFormat = "yyyy年MM月";
    // Row index = the gender code.
    static constexpr const char* kSexes[] = {"女", "男"};
    static constexpr double kDesignWidth = 320;
    static constexpr double kPanelHeight = 180;
    static constexpr double kPanelRise = 235;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kPickerTop = 20;
    static constexpr double kPickerHeight = 140;
    static constexpr double kDoneSide = 40;
    static constexpr double kDoneFromRight = 57;
    static constexpr ui::Color kDoneColor = ui::Color::rgb(108, 204, 230);

    enum class Panel { None, Sex, Area };

    RegisterInfoViewController();
    // On another area tree than the shared database (tests).
    explicit RegisterInfoViewController(RegisterAreaChoice areas);

    // Entry:
    std::shared_ptr<ModelUser> mUser;
    bool isWechatRegister = false;
    bool isQQRegister = false;

    void viewDidLoad() override;

    // The interface file's actions.
    void shangChuanTouXiang();
    void lsexClick();
    void lbrisClick();
    void ldizhiClick();
    void btnClick();
    void nextButtonClick();

    // Outlets.
    ui::TextField* mName() const { return mName_.get(); }
    ui::ImageView* iconimage() const { return iconimage_.get(); }
    ui::Label* lsex() const { return lsex_.get(); }
    ui::Label* lbris() const { return lbris_.get(); }
    ui::Label* ldizhi() const { return ldizhi_.get(); }
    ui::Control* sexRow() const { return sexRow_.get(); }
    ui::Control* birthRow() const { return birthRow_.get(); }
    ui::Control* areaRow() const { return areaRow_.get(); }
    ui::Button* nextButton() const { return nextButton_.get(); }

    // The panel shown now (a closing one no longer counts), its view and its picker.
    Panel shownPanel() const { return shown_; }
    ui::View* panelView() const { return panel_.get(); }
    ui::PickerView* panelPicker() const { return panelPicker_.get(); }
    ui::Button* panelDoneButton() const { return panelDone_.get(); }
    const RegisterAreaChoice& areas() const { return areas_; }
    const std::shared_ptr<ui::Image>& chosenAvatar() const { return avatar_; }
    bool isUploading() const { return upload_.loading(); }

    // Text field.
    bool shouldBeginEditing(ui::TextField& field) override;
    bool shouldReturn(ui::TextField& field) override;
    // Pickers.
    int numberOfComponents(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    // Photo-source sheet and picture picker.
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                     const kit::PickedMedia& info) override;
    void imagePickerDidCancel(kit::ImagePicker& picker) override;

private:
    std::shared_ptr<RegisterInfoViewController> self();
    void buildForm();
    std::shared_ptr<ui::Control> addRow(const char* caption, double y, std::shared_ptr<ui::Label>& value,
                                        void (RegisterInfoViewController::*action)());
    void buildNextButton();
    void fillFromRecord();
    void showArea();

    void showPanel(Panel which);
    void slideUp(Panel which);
    // Slides the shown panel down and drops it when the slide ends, then runs `then`.
    void slideDown(std::function<void()> then);
    double panelRestingTop() const;

    void upload();
    void uploadSucceeded(const ListLoader::Ticket& ticket, const std::string& text);
    void uploadFailed(const ListLoader::Ticket& ticket);
    void registerUserInfo();

    RegisterAreaChoice areas_;
    std::shared_ptr<ui::TextField> mName_;
    std::shared_ptr<ui::ImageView> iconimage_;
    std::shared_ptr<ui::Label> lsex_, lbris_, ldizhi_;
    std::shared_ptr<ui::Control> sexRow_, birthRow_, areaRow_;
    std::vector<std::shared_ptr<ui::View>> autoLyout_;
    std::shared_ptr<ui::Button> nextButton_;
    std::shared_ptr<KivoraProgressHud> hud_;

    Panel shown_ = Panel::None;
    Panel wanted_ = Panel::None;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::PickerView> panelPicker_;
    std::shared_ptr<ui::Button> panelDone_;

    std::shared_ptr<ui::ActionSheet> action_;
    std::shared_ptr<kit::ImagePicker> imagecoller_;
    std::shared_ptr<ui::Image> avatar_;
    // The WeChat or QQ picture's load and the avatar's upload.
    ListLoader picture_, upload_;
};
