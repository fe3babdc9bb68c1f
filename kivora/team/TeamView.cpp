#include "kivora/team/TeamView.h"

#include "kivora/common/KivoraIndicator.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

TeamView::TeamView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<TeamView> TeamView::initMainPageTeamViewWithFrame(const ui::Rect& frame) {
    return std::make_shared<TeamView>(frame);
}

void TeamView::updateUI(const std::shared_ptr<WrapperTeamAllInfo>&) {}
void TeamView::topViewImageSizeAdjustWithOffset(float) {}
void TeamView::logoTapped() {}
