#pragma once
// The formation chooser at the top of the formation board: a back arrow and one tab per team size
// (5, 7, 11, 9, 8); a tab opens a panel of that size's formations under the strip, and a tapped
// formation is reported by its text ("4-2-3-1").
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {
class Label;
class Layer;
}  // namespace ui

class KivoraFormationChoosedViewProtocal {
public:
    virtual ~KivoraFormationChoosedViewProtocal() = default;
    virtual void formationChoosed(const std::string& formation) = 0;
    virtual void formationChooseViewBackBtnCliecked() = 0;
};

class KivoraFormationChooseView : public ui::View {
public:
    // `view` is the owner's view, where the panel shows.
    static std::shared_ptr<KivoraFormationChooseView> initFormationChoosViewWithFrame(const ui::Rect& frame,
                                                                                      std::weak_ptr<ui::View> view);
    KivoraFormationChooseView(const ui::Rect& frame, std::weak_ptr<ui::View> view);

    void setFormationChooseViewProtocol(std::weak_ptr<KivoraFormationChoosedViewProtocal> receiver) {
        formationChooseViewProtocol_ = std::move(receiver);
    }

    static std::string getTitle(int index);
    // The formations of a team-size tab, in panel order.
    static const std::vector<std::string>& formationsAt(int index);
    static constexpr int kTabCount = 5;
    static constexpr int kTabTag = 1000;
    static constexpr int kCellTag = 10000;
    static constexpr const char* kBackImage = "arrow-left7";

    // Taps, as the recognisers call them.
    void countNumberClicked(int index);
    void formationClicked(int position);
    void backBtnClicked();
    void dismissFormationView();

    int choosedFormationPlayerNum() const { return choosedFormationPlayerNum_; }
    ui::View* formationCellView() const { return formationCellView_.get(); }
    ui::View* blankView() const { return blankView_.get(); }
    ui::Layer* highLightsMenuLayer() const { return highLightsMenuLayer_.get(); }
    ui::View* highLightsFormationView() const { return highLightsFormationView_.get(); }
    ui::View* tabView(int index) const;

private:
    void setUpFormationPlayerCountView();
    void setUpAvalableFormationVieWithView(const std::shared_ptr<ui::View>& view);
    void registerPanelCancel();
    void changeFormationCellViewContents();
    void menuSlideUpDidStoped();
    void hilightsChoosedFormationType();
    void hilightsChoosedFormationCellInview(ui::View& cell, const std::string& formation);
    double stripBottom() const;

    std::weak_ptr<ui::View> view_;
    std::shared_ptr<ui::View> formationCellView_;
    std::shared_ptr<ui::Layer> highLightsMenuLayer_;
    std::shared_ptr<ui::View> highLightsFormationView_;
    std::shared_ptr<ui::Label> highLightsFormationTitleLabel_;
    std::weak_ptr<ui::View> superView_;
    std::shared_ptr<ui::View> blankView_;
    float width_ = 0;
    float height_ = 0;
    int choosedFormationPlayerNum_ = 0;
    std::weak_ptr<KivoraFormationChoosedViewProtocal> formationChooseViewProtocol_;
    std::vector<std::shared_ptr<ui::View>> tabs_;
};
