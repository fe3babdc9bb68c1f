#pragma once
// The base of the birth-month and height-and-weight registration steps: a heading and a line in
// the view, a two-column picker of fixed texts with its defaults, and "下一步", which hands the
// chosen texts to the step to write and push a new next screen. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"

namespace ui {
class Button;
}
class ModelUser;

class RegisterPickerStepViewController : public BaseViewController,
                                         public ui::PickerViewDataSource,
                                         public ui::PickerViewDelegate {
public:
    static constexpr const char* kNext = "下一步";
    static constexpr double kRowHeight = 60;
    static constexpr ui::Color kBackground = ui::Color::rgb(23, 23, 23);
    static constexpr ui::Color kLineColor = ui::Color::rgb(152, 152, 152);

    struct Column {
        std::vector<std::string> texts;
        std::string unit;  // shown after each text
        int defaultRow = 0;
    };
    struct Layout {
        const char* heading;
        const char* line;
        double rowFontSize;
        std::array<Column, 2> columns;
    };

    explicit RegisterPickerStepViewController(Layout layout);
    // "from" … "to" in decimal.
    static std::vector<std::string> numberTexts(int from, int to);

    // Entry:
    std::shared_ptr<ModelUser> mUser;
    bool isWechatRegister = false;
    bool isQQRegister = false;

    void viewDidLoad() override;
    void nextButtonClick();

    ui::PickerView* pickerView() const { return pickerView_.get(); }
    ui::Button* nextButton() const { return nextButton_.get(); }
    const Layout& layout() const { return layout_; }
    // The text of the chosen row of a column.
    std::string chosenText(int column) const;

    int numberOfComponents(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<double> rowHeightForComponent(ui::PickerView&, int) override { return kRowHeight; }
    std::optional<double> widthForComponent(ui::PickerView& picker, int) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         std::shared_ptr<ui::View> reusing) override;

protected:
    // Writes the chosen texts into the record and pushes the next step.
    virtual void next() = 0;

    // Gives `step` the record and the flags and pushes it.
    template <class Step>
    void pushNext(std::shared_ptr<Step> step) {
        step->mUser = mUser;
        step->isWechatRegister = isWechatRegister;
        step->isQQRegister = isQQRegister;
        if (auto* nav = navigationController()) nav->pushViewController(step, true);
    }

private:
    void createUI();

    Layout layout_;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<ui::Button> nextButton_;
};
