// The team page's picture: the card and the statistics between a head and a tail strip, drawn at
// the screen's density without the controls that make no sense in a picture, and shared.
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/team/TeamCell_1.h"
#include "kivora/team/TeamCell_3.h"
#include "kivora/team/TeamDetailView.h"
#include "kivora/team/TeamView.h"
#include "kivora/team/TeamViewController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace {

// Hides the views that exist for as long as it lives, then gives each its earlier state back.
class HiddenWhileDrawing {
public:
    // Null entries are skipped, so a control the card does not have can be passed as it is. List a
    // view only once: a second entry would save it as hidden and, restored last, leave it hidden.
    explicit HiddenWhileDrawing(std::initializer_list<ui::View*> views) {
        for (auto* v : views)
            if (v) {
                // The state is read before the view is hidden, so a view that was hidden already
                // stays hidden afterwards.
                saved_.emplace_back(v, v->isHidden());
                v->setHidden(true);
            }
    }
    ~HiddenWhileDrawing() {
        for (auto& [v, hidden] : saved_) v->setHidden(hidden);
    }
    // A copy would give the states back a second time, when the first one dies.
    HiddenWhileDrawing(const HiddenWhileDrawing&) = delete;
    HiddenWhileDrawing& operator=(const HiddenWhileDrawing&) = delete;

private:
    // The views are not owned, so they must outlive this object.
    std::vector<std::pair<ui::View*, bool>> saved_;
};

std::shared_ptr<ui::ImageView> imageView(const ui::Rect& frame, std::shared_ptr<ui::Image> image) {
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(std::move(image));
    view->setBackgroundColor(widget::colors::kBackground);
    return view;
}

}  // namespace

void TeamViewController::teamShareClicked() {
    // Sent before any check, so a tap is counted even when no picture comes of it.
    kit::Services::analytics().event(kShareEvent);
    // Without both rows there is nothing to draw.
    if (!cell_1_ || !cell_3_) return;
    const double w = ui::Screen::main().bounds().width();
    double scale = ui::Screen::main().scale();
    if (scale <= 0) scale = 1;
    const double h = headerHeight_;
    // The strips keep their proportions to a 750-wide design: at a width of 375 the head is 40
    // high and the tail 100.
    const double head = w * 80 / 750;
    const double tail = w * 200 / 750;
    const double detail = kPictureDetailHeight;
    std::shared_ptr<ui::Image> picture;
    {
        TeamView* card = cell_1_->header().get();
        TeamDetailView* stats = cell_3_->detailView().get();
        // The card keeps its own manager-edit control; it is left out of the picture as well.
        HiddenWhileDrawing hidden{card ? card->teamShareBtnImageView() : nullptr, card ? card->coinLabel() : nullptr,
                                  card ? card->applyToJoinButtonImageView() : nullptr,
                                  stats ? stats->editManagerBtnBackView().get() : nullptr,
                                  card ? card->editManagerBtnBackView() : nullptr};
        // Both rows must be rendered while `hidden` lives; the end of the block shows the controls
        // again.
        auto headerImage = ui::Renderer::render(cell_1_->layer(), {w, h}, scale, ui::Color::black());
        auto detailImage = ui::Renderer::render(cell_3_->layer(), {w, detail}, scale, ui::Color::black());
        auto container = ui::make<ui::View>(ui::Rect{0, 0, w, head + h + detail + tail});
        container->setBackgroundColor(widget::colors::kBackground);
        container->addSubview(imageView({0, 0, w, head}, ui::Image::named(kShareHead)));
        // Added before the card, so the card covers the part of the statistics that is moved up
        // under it.
        container->addSubview(imageView({0, head + h - kPictureHeaderOverlap, w, detail}, detailImage));
        container->addSubview(imageView({0, head, w, h}, headerImage));
        // Moved up by the cut and added last, so it covers the end of the statistics. The render
        // below is shorter by the same cut and ends exactly at the tail's lower edge.
        container->addSubview(imageView({0, head + h + detail - kPictureCut, w, tail}, ui::Image::named(kShareTail)));
        // The container is in no window, so its layout is asked for here, before the render.
        container->layoutIfNeeded();
        picture = ui::Renderer::render(container->layer(), {w, head + h + detail + tail - kPictureCut}, scale,
                                       ui::Color::black());
    }
    // Without a picture no sheet is opened.
    if (!picture) return;
    const auto* team = teamAllInfo_ ? teamAllInfo_->teamInfo.get() : nullptr;
    VexorUtil::shareTeamPageWithViewController(*this, {}, picture->jpegData(1.0), team ? team->teamName : "");
}
