#pragma once
// The pitch upload form "上传场地": a panel a host lays over its view, at x 15 and the y the host
// gives. Only the name and the address are required; everything is sent as typed. Status 0 gives
// the alert "场地上传成功，凯沃将尽快审核添加", whose button closes the form and runs the host's
// after-success step; −1, no reply or an unreadable one the toast "上传失败"; any other status
// nothing. The upload blocks the main thread. Laid out on the 375-point design.
#include <functional>
#include <memory>
#include <string>

#include "ui/AlertView.h"
#include "ui/TextView.h"
#include "ui/View.h"

class KivoraRequestController;
class ModelUser;
namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

class PitchUploadForm : public ui::View, public ui::AlertViewDelegate, public ui::TextViewDelegate {
public:
    static constexpr const char* kTitle = "上传场地";
    static constexpr const char* kNameMissing = "请输入场地名称";
    static constexpr const char* kAddressMissing = "请输入场地位置";
    static constexpr const char* kFailed = "上传失败";
    static constexpr const char* kSuccessTitle = "提示";
    static constexpr const char* kSuccessMessage = "场地上传成功，凯沃将尽快审核添加";
    static constexpr const char* kSuccessButton = "确定";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr double kTransitionDuration = 0.3;

    // The host's steps: after the form closed (cancel or success), and after a success with the
    // uploaded name (before the closed step).
    struct Host {
        std::function<void()> closed;
        std::function<void(const std::string& name)> uploaded;
    };

    // The panel at (15s, y), screen width − 30s wide; call show() once it has a superview.
    static std::shared_ptr<PitchUploadForm> create(double y, Host host);
    explicit PitchUploadForm(const ui::Rect& frame);

    // Enters from the top.
    void show();
    void certainClick();
    void cancelClick();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void didChange(ui::TextView& view) override;
    void textChanged();
    void textChanged1();

    ui::TextField& addtextField1() const { return *name_; }
    ui::TextField& addtextField2() const { return *phone_; }
    ui::TextField& addtextField3() const { return *address_; }
    ui::TextView& priceTextView() const { return *price_; }
    ui::TextView& describeTextView() const { return *describe_; }
    ui::Label& placeHolderLabel() const { return *pricePlaceholder_; }
    ui::Label& placeHolderLabel1() const { return *describePlaceholder_; }
    ui::Button& cancelButton() const { return *cancel_; }
    ui::Button& confirmButton() const { return *confirm_; }
    KivoraRequestController& requestVC();

private:
    void build();
    void close();
    void toast(const std::string& text);

    Host host_;
    std::shared_ptr<ui::TextField> name_, phone_, address_;
    std::shared_ptr<ui::TextView> price_, describe_;
    std::shared_ptr<ui::Label> pricePlaceholder_, describePlaceholder_;
    std::shared_ptr<ui::Button> cancel_, confirm_;
    std::shared_ptr<KivoraRequestController> requestVC_;
    std::shared_ptr<ModelUser> ModelUser_;
    std::string uploadedName_;
};
