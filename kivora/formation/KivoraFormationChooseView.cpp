/*
 * Shows a strip with a back arrow and five player-count tabs, and under it a panel with the
 * formations for the tapped tab. A tab tap stores its index, moves the highlight and builds the
 * panel, whose cells read that same index. Once the panel is in place, a clear catcher view goes
 * below it to close it on an outside tap. Choosing a formation marks its cell, starts the fade and
 * tells the receiver, which is held weakly. Handlers hold the chooser weakly too, because it owns
 * the views they hang on.
 */
#include "kivora/formation/KivoraFormationChooseView.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"

namespace {

const ui::Color kRing = ui::Color::rgb(60, 60, 60);
const ui::Color kChosenRing = ui::Color::rgb(108, 204, 230);
const ui::Color kPanel = ui::Color::rgb(60, 60, 60);
const ui::Color kCell = ui::Color::rgb(90, 90, 90);
const ui::Color kChosenCell = ui::Color::rgb(66, 116, 135);
constexpr double kPanelDuration = 0.25;

struct Tab {
    const char* title;
    std::vector<std::string> formations;
};

// The position in this table is the tab index used throughout, so the order here is the order on
// screen. The numbers of a formation add up to one less than the title, as the goalkeeper is not
// counted: 4-2-3-1 gives 10 under "11". The panel has room for two rows of three, so a tab can
// show at most six formations.
const std::vector<Tab>& tabs() {
    static const std::vector<Tab> table = {
        {"5", {"2-0-2", "1-1-2", "1-2-1", "0-2-2"}},
        {"7", {"3-2-1", "3-1-2", "2-3-1"}},
        {"11", {"4-2-3-1", "4-4-2", "3-5-2", "4-3-3", "3-3-4", "4-5-1"}},
        {"9", {"3-3-2", "3-4-1", "4-3-1", "4-2-2"}},
        {"8", {"3-3-1", "3-1-3", "4-2-1", "3-2-2"}},
    };
    return table;
}

// Half the width as corner radius makes a circle only when the frame is square, as with the 35 and
// 28 point frames used here.
std::shared_ptr<ui::Layer> ring(const ui::Rect& frame, double border, const ui::Color& color) {
    auto layer = std::make_shared<ui::Layer>();
    layer->setFrame(frame);
    layer->setCornerRadius(frame.size.width / 2);
    layer->setMasksToBounds(true);
    layer->setBackgroundColor(ui::Color::clear());
    layer->setBorderColor(color);
    layer->setBorderWidth(border);
    return layer;
}

// The slanted box a formation sits in.
std::shared_ptr<ui::ShapeLayer> parallelogram(double w, double h, const ui::Color& fill) {
    auto shape = std::make_shared<ui::ShapeLayer>();
    shape->setFrame({0, 0, w, h});
    // The top edge lies 15 points to the right of the bottom edge. In a cell 125 wide and 44 high,
    // the top runs from x 25 to 115 at y 5 and the bottom from x 10 to 100 at y 39.
    shape->setPath(ui::Path::polygon({{25, 5}, {w - 10, 5}, {w - 25, h - 5}, {10, h - 5}}, true));
    shape->setFillColor(fill);
    return shape;
}

std::shared_ptr<ui::Label> whiteLabel(const ui::Rect& frame, const std::string& text, double size) {
    return setLabelWithFrame(frame, widget::helveticaNeue(size), text, ui::Color::white(), ui::TextAlignment::Center);
}

// The recognizer stays with the view and keeps f, so f must not own the chooser, or the two would
// keep each other alive.
template <class F>
void onTap(ui::View& view, F f) {
    view.addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([f](ui::GestureRecognizer&) { f(); }));
}

}  // namespace

std::shared_ptr<KivoraFormationChooseView> KivoraFormationChooseView::initFormationChoosViewWithFrame(
    const ui::Rect& frame, std::weak_ptr<ui::View> view) {
    auto chooser = ui::make<KivoraFormationChooseView>(frame, std::move(view));
    // Runs after construction because it calls shared_from_this, which needs a shared_ptr that
    // already owns the object.
    chooser->setUpFormationPlayerCountView();
    // A cancel key is the back arrow; an open panel of formations takes it first (its catcher's tap).
    std::weak_ptr<KivoraFormationChooseView> weak = chooser;
    ui::PopUpCancels::set(*chooser, [weak] {
        if (auto self = weak.lock()) self->backBtnClicked();
    });
    return chooser;
}

// The 40 points taken off the width are the back arrow's area, and the tabs share the rest: a
// frame 375 wide leaves 335, or 67 for each tab.
KivoraFormationChooseView::KivoraFormationChooseView(const ui::Rect& frame, std::weak_ptr<ui::View> view)
    : ui::View(frame), view_(std::move(view)), width_(static_cast<float>(frame.size.width - 40)),
      height_(static_cast<float>(frame.size.height)) {}

std::string KivoraFormationChooseView::getTitle(int index) {
    return index >= 0 && index < kTabCount ? tabs()[index].title : "";
}

// An index out of range gets a static empty list, so the returned reference stays valid for the
// caller.
const std::vector<std::string>& KivoraFormationChooseView::formationsAt(int index) {
    static const std::vector<std::string> none;
    return index >= 0 && index < kTabCount ? tabs()[index].formations : none;
}

// Bounded by the tabs built so far, so it gives null before the strip is set up.
ui::View* KivoraFormationChooseView::tabView(int index) const {
    return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[index].get() : nullptr;
}

void KivoraFormationChooseView::setUpFormationPlayerCountView() {
    const double w = width_, h = height_;
    std::weak_ptr<KivoraFormationChooseView> weak = std::static_pointer_cast<KivoraFormationChooseView>(shared_from_this());
    auto back = ui::make<ui::View>(ui::Rect{0, 0, 40, h});
    auto arrow = ui::make<ui::ImageView>(ui::Image::named(kBackImage));
    arrow->setFrame({10, h / 2 - 7.5, 12, 15});
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    back->addSubview(arrow);
    onTap(*back, [weak] {
        if (auto self = weak.lock()) self->backBtnClicked();
    });
    addSubview(back);
    for (int i = 0; i < kTabCount; ++i) {
        auto tab = ui::make<ui::View>(ui::Rect{40 + i * w / 5, 0, w / 5, h});
        tab->setBackgroundColor(ui::Color::clear());
        tab->setTag(kTabTag + i);
        tab->addSubview(whiteLabel({0, 0, w / 5, h}, getTitle(i), 13));
        // Both rings are centred on the tab at w / 10 and h / 2, the smaller one inside the
        // larger.
        tab->layer().addSublayer(ring({w / 10 - 17.5, h / 2 - 17.5, 35, 35}, 1, kRing));
        tab->layer().addSublayer(ring({w / 10 - 14, h / 2 - 14, 28, 28}, 5, kRing));
        onTap(*tab, [weak, i] {
            if (auto self = weak.lock()) self->countNumberClicked(i);
        });
        addSubview(tab);
        tabs_.push_back(tab);
    }
}

// The frame is in the coordinates of the strip's parent, so the panel and the catcher line up with
// the strip when their host view shares those coordinates.
double KivoraFormationChooseView::stripBottom() const { return frame().origin.y + frame().size.height; }

void KivoraFormationChooseView::countNumberClicked(int index) {
    if (index < 0 || index >= kTabCount) return;
    // Stored before the panel is built, since both the highlight and the cells read it. If the
    // host view is gone, the index still changes but nothing is drawn.
    choosedFormationPlayerNum_ = index;
    if (auto view = view_.lock()) setUpAvalableFormationVieWithView(view);
}

void KivoraFormationChooseView::hilightsChoosedFormationType() {
    const double w = width_, h = height_;
    if (!highLightsMenuLayer_) {
        highLightsMenuLayer_ = std::make_shared<ui::Layer>();
        highLightsMenuLayer_->setBackgroundColor(ui::Color::clear());
        // The rings carry the 40 point offset themselves, so the layer's frame needs only the
        // tab's share. With w at 335 and tab 2, the layer sits at 134 and the outer ring at 56
        // inside it, which is 190, the same as the grey ring at 174 + 16. They reach past the
        // layer's width, so it must not clip.
        highLightsMenuLayer_->addSublayer(ring({40 + w / 10 - 17.5, h / 2 - 17.5, 35, 35}, 1, kChosenRing));
        highLightsMenuLayer_->addSublayer(ring({40 + w / 10 - 14, h / 2 - 14, 28, 28}, 5, kChosenRing));
    } else {
        highLightsMenuLayer_->removeFromSuperlayer();
    }
    // With actions disabled the highlight jumps to the new tab instead of gliding there.
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    highLightsMenuLayer_->setFrame({w / 5 * choosedFormationPlayerNum_, 0, w / 5, h});
    ui::Transaction::commit();
    // Adding the layer again after its removal puts it above the tabs' own rings.
    layer().addSublayer(highLightsMenuLayer_);
}

// The first opening slides and fades the panel in. Later ones swap the panel at once, even after a
// dismissal, because a dismissed panel is only faded and formationCellView_ still holds it.
void KivoraFormationChooseView::setUpAvalableFormationVieWithView(const std::shared_ptr<ui::View>& view) {
    superView_ = view;
    hilightsChoosedFormationType();
    const double s = ui::Screen::main().bounds().size.width, h = height_, b = stripBottom();
    std::weak_ptr<KivoraFormationChooseView> weak = std::static_pointer_cast<KivoraFormationChooseView>(shared_from_this());
    if (!formationCellView_) {
        // Starts half a strip height too high, and the animation's shift makes up for it. With the
        // strip's bottom at 100 and h at 44, it starts at 78 and comes to rest at 100, reaching
        // down to 188.
        formationCellView_ = ui::make<ui::View>(ui::Rect{0, b - h / 2, s, 2 * h});
        registerPanelCancel();
        formationCellView_->setAlpha(0);
        changeFormationCellViewContents();
        view->addSubview(formationCellView_);
        formationCellView_->setBackgroundColor(kPanel);
        // The animation holds this very panel, so a tab tapped meanwhile can replace the member
        // without affecting it.
        auto panel = formationCellView_;
        ui::View::animate(
            kPanelDuration, 0, ui::AnimationOptions::CurveEaseInOut,
            [panel, h] {
                panel->setTransform(ui::AffineTransform::translation(0, h / 2));
                panel->setAlpha(1);
            },
            [weak](bool) {
                if (auto self = weak.lock()) self->menuSlideUpDidStoped();
            });
        return;
    }
    formationCellView_->removeFromSuperview();
    // The marker sits in a cell of the old panel. Clearing it lets the new panel start with
    // nothing chosen, and the next choice builds a fresh one.
    highLightsFormationView_.reset();
    highLightsFormationTitleLabel_.reset();
    formationCellView_ = ui::make<ui::View>(ui::Rect{0, b, s, 2 * h});
    registerPanelCancel();
    changeFormationCellViewContents();
    formationCellView_->setBackgroundColor(kPanel);
    view->addSubview(formationCellView_);
    menuSlideUpDidStoped();
}

// A faded panel stays in place: being transparent, it takes no cancel key.
void KivoraFormationChooseView::registerPanelCancel() {
    std::weak_ptr<KivoraFormationChooseView> weak = std::static_pointer_cast<KivoraFormationChooseView>(shared_from_this());
    // The handler belongs to one panel view, so each newly made panel has to be registered again.
    ui::PopUpCancels::set(*formationCellView_, [weak] {
        if (auto self = weak.lock()) self->dismissFormationView();
    });
}

// Fills the current panel, which must already exist, three cells to a row. Item 4 lands in column
// 1 of row 1, at x s / 3 and y h.
void KivoraFormationChooseView::changeFormationCellViewContents() {
    const double s = ui::Screen::main().bounds().size.width, h = height_;
    std::weak_ptr<KivoraFormationChooseView> weak = std::static_pointer_cast<KivoraFormationChooseView>(shared_from_this());
    const auto& list = formationsAt(choosedFormationPlayerNum_);
    for (std::size_t k = 0; k < list.size(); ++k) {
        auto cell = ui::make<ui::View>(ui::Rect{static_cast<double>(k % 3) * s / 3, static_cast<double>(k / 3) * h, s / 3, h});
        cell->setBackgroundColor(ui::Color::clear());
        // formationClicked finds the cell again by this tag.
        cell->setTag(kCellTag + static_cast<int>(k));
        cell->layer().addSublayer(parallelogram(s / 3, h, kCell));
        cell->addSubview(whiteLabel({0, 0, s / 3, h}, list[k], 18));
        const int position = static_cast<int>(k);
        onTap(*cell, [weak, position] {
            if (auto self = weak.lock()) self->formationClicked(position);
        });
        formationCellView_->addSubview(cell);
    }
}

// Runs when the slide ends, or directly when a panel is swapped in. Both can happen for one
// opening if a tab is tapped during the slide, so any earlier catcher is removed first and only
// one remains.
void KivoraFormationChooseView::menuSlideUpDidStoped() {
    auto superView = superView_.lock();
    if (!superView) return;
    if (blankView_) blankView_->removeFromSuperview();
    const double s = ui::Screen::main().bounds().size.width, h = height_, b = stripBottom();
    // Begins where the panel ends and is a full screen high, so it reaches the bottom edge from
    // any start. It leaves the strip uncovered, and the tabs can still be tapped while the panel
    // is open.
    blankView_ = ui::make<ui::View>(ui::Rect{0, b + 2 * h, s, ui::Screen::main().bounds().size.height});
    blankView_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<KivoraFormationChooseView> weak = std::static_pointer_cast<KivoraFormationChooseView>(shared_from_this());
    onTap(*blankView_, [weak] {
        if (auto self = weak.lock()) self->dismissFormationView();
    });
    superView->addSubview(blankView_);
}

// Fades the panel out but leaves it in the view tree and in formationCellView_, which sends the
// next tab tap down the swap path.
void KivoraFormationChooseView::dismissFormationView() {
    if (!formationCellView_) return;
    auto panel = formationCellView_;
    const double h = height_;
    // Only the catcher of this opening goes: a tab tapped meanwhile has its own.
    std::weak_ptr<ui::View> catcher = blankView_;
    std::weak_ptr<KivoraFormationChooseView> weak = std::static_pointer_cast<KivoraFormationChooseView>(shared_from_this());
    ui::View::animate(
        kPanelDuration, 0, ui::AnimationOptions::CurveEaseInOut,
        [panel, h] {
            panel->setTransform(ui::AffineTransform::translation(0, -h / 2));
            panel->setAlpha(0);
        },
        [weak, catcher](bool) {
            auto self = weak.lock();
            auto blank = catcher.lock();
            // If a tab was tapped during the fade, blankView_ already holds a newer catcher or the
            // old one has been released. Either way the check stops here and the new panel keeps
            // its catcher.
            if (!self || !blank || blank != self->blankView_) return;
            blank->removeFromSuperview();
            self->blankView_.reset();
        });
}

// One marker serves the whole panel and moves from cell to cell. It covers the cell's own box and
// label, so it has to repeat the formation's text.
void KivoraFormationChooseView::hilightsChoosedFormationCellInview(ui::View& cell, const std::string& formation) {
    const double w = cell.bounds().size.width, h = cell.bounds().size.height;
    if (!highLightsFormationView_) {
        highLightsFormationView_ = ui::make<ui::View>(ui::Rect{0, 0, w, h});
        highLightsFormationView_->setBackgroundColor(ui::Color::clear());
        // Lets touches through to the cell below, so a chosen cell can be tapped again.
        highLightsFormationView_->setUserInteractionEnabled(false);
        highLightsFormationView_->layer().addSublayer(parallelogram(w, h, kChosenCell));
        highLightsFormationTitleLabel_ = whiteLabel({0, 0, w, h}, formation, 18);
        highLightsFormationView_->addSubview(highLightsFormationTitleLabel_);
    } else {
        // Only the text changes on a move, as the cells of a panel are all the same size.
        highLightsFormationView_->removeFromSuperview();
        highLightsFormationTitleLabel_->setText(formation);
    }
    cell.addSubview(highLightsFormationView_);
}

void KivoraFormationChooseView::formationClicked(int position) {
    const auto& list = formationsAt(choosedFormationPlayerNum_);
    if (position < 0 || position >= static_cast<int>(list.size()) || !formationCellView_) return;
    const std::string formation = list[position];
    if (auto* cell = formationCellView_->viewWithTag(kCellTag + position))
        hilightsChoosedFormationCellInview(*cell, formation);
    // The fade only starts here, so the receiver hears of the choice while the panel is still
    // visible.
    dismissFormationView();
    if (auto receiver = formationChooseViewProtocol_.lock()) receiver->formationChoosed(formation);
}

// Only passes the request on. Taking the chooser off the screen is left to the receiver, and
// without one nothing happens.
void KivoraFormationChooseView::backBtnClicked() {
    if (auto receiver = formationChooseViewProtocol_.lock()) receiver->formationChooseViewBackBtnCliecked();
}
