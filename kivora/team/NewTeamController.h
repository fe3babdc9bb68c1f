#pragma once
// The team form: creates a team ("创建球队") or edits one ("编辑球队"). The user types a name, puts a
// badge in place (a built-in one from the badge chooser or a cropped album photo), picks a home
// pitch through the pitch chooser and may write a signature of at most 70 UTF-16 units. "完成"
// checks the input, uploads the badge picture and then sends the team with the picture's path.
// Short outcomes show as a floating message that blocks the form (and "完成") for 2 s.
#include <memory>
#include <string>
#include <vector>

#include "kit/ImagePicker.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "kivora/team/KivoraLogoChooseViewDelegate.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

class KivoraChooseTeamLogoViewController;
class KivoraProgressHud;
class WrapperTeamAllInfo;
class WrapperUploadDTO;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class NewTeamController : public BaseViewController,
                          public ui::TextFieldDelegate,
                          public ui::TextViewDelegate,
                          public ui::AlertViewDelegate,
                          public kit::ImagePickerDelegate,
                          public KivoraLogoChooseViewDelegate,
                          public pitchnameDelegate {
public:
    static constexpr const char* kTitle = "创建球队";
    static constexpr const char* kEditTitle = "编辑球队";
    static constexpr const char* kInterfaceFile = "NewTeamController";
    static constexpr const char* kDone = "完成";
    static constexpr const char* kNamePlaceholder = "请输入球队名称";
    static constexpr const char* kSignaturePlaceholder = "球队签名（70字以内）";
    static constexpr const char* kPitchPrompt = "选择球队主场";
    static constexpr const char* kClearTitle = "×";

    static constexpr const char* kNameEmpty = "请填写球队名";
    static constexpr const char* kNameEmoji = "队名中不要带表情哦";
    static constexpr const char* kNoBadge = "请选择队徽";
    static constexpr const char* kSignatureTooLong = "亲，最多70字哦~~";
    static constexpr std::size_t kSignatureLimit = 70;
    static constexpr const char* kServerBusy = "服务器忙，请稍后再试";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kCreated = "成功创建球队！";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kCreateFailed = "创建球队失败";
    static constexpr const char* kUpdated = "修改成功";
    static constexpr const char* kUpdateFailed = "修改失败";
    static constexpr const char* kCreatePath = "apis/team/create";
    static constexpr const char* kUpdatePath = "apis/team/updateTeamInfo";
    static constexpr const char* kSubmitEvent = "43";

    static constexpr double kSlideDuration = 0.25;
    static constexpr double kMessageShown = 1;  // then it fades for as long
    static constexpr double kMessageFade = 1;
    static constexpr double kMessageWidth = 150;
    static constexpr double kMessageHeight = 60;
    static constexpr ui::Color kMessageColor = ui::Color::rgb(180, 180, 180);

    NewTeamController();

    // Opened to create a new team (not to edit one).
    bool isfromcreat = false;
    // Opened to create a team from the join-or-create page that a team list opened.
    bool isfromallteam = false;
    // Opened to edit `teamAllInfo`'s team.
    bool isfrombianjiqiudui = false;
    std::shared_ptr<WrapperTeamAllInfo> teamAllInfo;

    // Create mode when either create flag is set, else edit mode.
    bool createsTeam() const { return isfromcreat || isfromallteam; }

    // State.
    bool imageChoosed = false;  // a badge is in place
    bool upimage = false;       // a badge upload has been answered
    std::shared_ptr<WrapperUploadDTO> dto;
    std::string homeFiledId;  // the pitch chosen here, and its area
    std::string locationId;
    std::string isbutenclic;  // "Yes" once a pitch was chosen here

    // From the interface file.
    std::shared_ptr<ui::ImageView> newimage;
    std::shared_ptr<ui::TextField> textview;
    std::shared_ptr<ui::Label> placeholder;
    std::shared_ptr<ui::Button> butten;
    std::shared_ptr<ui::TextView> bigtext;
    std::shared_ptr<ui::Label> qianming;
    std::shared_ptr<ui::Button> mainbutten;
    std::shared_ptr<ui::Label> mainlable;
    std::vector<std::shared_ptr<ui::View>> autoLyout;

    // Made on first use and kept.
    const std::shared_ptr<KivoraChooseTeamLogoViewController>& chooseLogoVC();
    const std::shared_ptr<kit::ImagePicker>& pickcontroler();
    const std::shared_ptr<ui::View>& biggestview();
    const std::shared_ptr<ui::Label>& biggestlbale();
    const std::shared_ptr<ui::AlertView>& alerview() const { return alerview_; }
    const std::shared_ptr<ui::BarButtonItem>& doneItem() const { return doneItem_; }

    void viewDidLoad() override;

    // The interface file's actions.
    void toCaramer();
    void Delete();
    void PushToOther();

    // Submission: checks, then the upload, then the team request.
    void Push();
    void upLoadimage();
    void sendtext(const std::string& imageUrl);
    void bianjixinxi(const std::string& imageUrl);

    // The floating message; a successful edit pops once it has faded.
    void Donghua(const std::string& text, bool issuccess);

    void GetPitchName(const PitchInfo& info) override;

    void logoChoosedWithName(const std::string& name) override;
    void returnClicked() override;
    void choosedPhotoBtnClicked() override;

    void imagePickerDidFinishPicking(kit::ImagePicker& picker, std::shared_ptr<ui::Image> image,
                                     const kit::PickedMedia& info) override;
    void imagePickerDidCancel(kit::ImagePicker& picker) override;

    void didBeginEditing(ui::TextField& field) override;
    void didBeginEditing(ui::TextView& text) override;
    void didChange(ui::TextView& text) override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    static std::string interfaceFile();
    std::weak_ptr<NewTeamController> weakSelf();
    void xiugaiqiudui();
    void Tishi(const std::string& text);
    void slideChooserOut(std::shared_ptr<ui::Image> badge);
    void teamReplied(const std::string& reply, bool creating);
    void popForm();

    std::shared_ptr<KivoraChooseTeamLogoViewController> chooseLogoVC_;
    std::shared_ptr<kit::ImagePicker> pickcontroler_;
    std::shared_ptr<ui::View> biggestview_;
    std::shared_ptr<ui::Label> biggestlbale_;
    std::shared_ptr<ui::AlertView> alerview_;
    std::shared_ptr<ui::BarButtonItem> doneItem_;
    std::shared_ptr<KivoraProgressHud> uploadHud_;
};
