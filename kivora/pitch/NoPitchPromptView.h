#pragma once
// The no-pitch prompt: "没有你的地盘？", the button "手动上传场地" that opens the pitch upload form,
// and the support QQ number, which a tap copies. The home-pitch chooser stands it in its table's
// place; UploadFieldTableViewCell carries it as the row of the pitch list page. Laid out on the
// 375-point design scaled to the screen width, except the sizes marked as points.
#include <functional>
#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class NoPitchPromptView : public ui::View {
public:
    static constexpr const char* kNoPitch = "没有你的地盘？";
    static constexpr const char* kUpload = "手动上传场地";
    static constexpr const char* kOr = "——————— 或 ———————";
    static constexpr const char* kContact = "联系凯沃，尽快为您添加";
    static constexpr const char* kQQCaption = "QQ软妹：";
    static constexpr const char* kCopiedFormat = " 已复制到剪切版";  // after the copied text
    static constexpr double kHeight = 250;

    explicit NoPitchPromptView(const ui::Rect& frame);

    // The upload button's action (the host's addField or buttonClick).
    std::function<void()> onUpload;

    ui::Label& label1() const { return *label1_; }
    ui::Label& label2() const { return *label2_; }
    ui::Label& label3() const { return *label3_; }
    ui::Label& label4() const { return *label4_; }
    ui::Button& uploadButton() const { return *upload_; }
    ui::Button& qqButton() const { return *qq_; }

    void buttonClick();
    // Puts the support QQ number on the pasteboard and says so in a toast over `toastView`.
    static void copyToPasteboard(const std::string& contact, ui::View& toastView);
    void copyClick();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> label1_, label2_, label3_, label4_;
    std::shared_ptr<ui::Button> upload_, qq_;
};
