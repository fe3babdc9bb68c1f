#pragma once
// Form rows as wide as the screen on RGB(51,50,52): a 50-point caption row (icon and caption,
// with or without a bottom rule), a 50-point single-line input and a 150-point multi-line input.
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Label;
class TextField;
class TextView;
}  // namespace ui

class KivoraListView : public ui::View {
public:
    static std::shared_ptr<KivoraListView> initWithImageName(const std::string& imageName, const std::string& title);
    static std::shared_ptr<KivoraListView> initNoBottomLineViewWithImageName(const std::string& imageName,
                                                                             const std::string& title);
    static std::shared_ptr<KivoraListView> initTextFeildWithImageName(const std::string& imageName,
                                                                      const std::string& placeHolder);
    // The caption is kept but not shown.
    static std::shared_ptr<KivoraListView> initInputViewWithImageName(const std::string& imageName,
                                                                      const std::string& title);

    // A caption row shows `text` in white; input rows have no caption and ignore it.
    void updateTitle(const std::string& text);

    const std::string& imageName() const { return imageName_; }
    const std::string& title() const { return title_; }
    ui::Label* titleLabel() const { return titleLabel_.get(); }
    // The inputs, for the owner to read and edit; nullptr in rows without them.
    const std::shared_ptr<ui::TextView>& desTF() const { return desTF_; }
    const std::shared_ptr<ui::TextField>& titleTF() const { return titleTF_; }

    static constexpr double kRowHeight = 50;
    static constexpr double kInputRowHeight = 150;

    // Use the init functions.
    KivoraListView(std::string imageName, std::string title, double height);

private:
    static std::shared_ptr<KivoraListView> captionRow(const std::string& imageName, const std::string& title,
                                                      bool bottomRule);

    std::string imageName_;
    std::string title_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextView> desTF_;
    std::shared_ptr<ui::TextField> titleTF_;
};
