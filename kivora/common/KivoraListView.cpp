/*
 * Builds form rows as an icon plus a caption, a single-line field or a multi-line text view. Each
 * init function makes a bare row through the constructor, which fixes its width, height and
 * background, then adds the subviews and keeps a pointer to the one its owner needs. A row has
 * just one of the label, field and text view pointers set, and updateTitle relies on this to tell
 * caption rows from input rows. Widths are read from the screen while a row is built and are not
 * recomputed here later.
 */
#include "kivora/common/KivoraListView.h"

#include "kivora/common/WidgetSupport.h"
#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

using widget::colors::kCaption;
using widget::colors::kRow;

namespace {

// Without a frame the view keeps the size it took from the image and only moves to (15, 15), so a
// 10 × 10 image ends at {15, 15, 10, 10}. A given frame replaces that size.
std::shared_ptr<ui::ImageView> icon(const std::string& name, std::optional<ui::Rect> frame) {
    auto view = ui::make<ui::ImageView>(ui::Image::named(name));
    if (frame)
        view->setFrame(*frame);
    else
        view->setFrame({15, 15, view->frame().width(), view->frame().height()});
    return view;
}

}  // namespace

KivoraListView::KivoraListView(std::string imageName, std::string title, double height)
    : ui::View(ui::Rect{0, 0, widget::screenWidth(), height}), imageName_(std::move(imageName)),
      title_(std::move(title)) {
    setBackgroundColor(kRow);
}

std::shared_ptr<KivoraListView> KivoraListView::captionRow(const std::string& imageName, const std::string& title,
                                                           bool bottomRule) {
    const double w = widget::screenWidth();
    auto row = ui::make<KivoraListView>(imageName, title, kRowHeight);
    // Rows with a rule leave the icon at its image's own size, while rows without one force it to
    // 20 × 20, so one image can look different in the two kinds.
    row->addSubview(icon(imageName, bottomRule ? std::nullopt : std::optional(ui::Rect{15, 15, 20, 20})));
    row->titleLabel_ = ui::make<ui::Label>(ui::Rect{50, 0, w - 50, kRowHeight});
    row->titleLabel_->setFont(widget::font("HelveticaNeue", 15));
    row->titleLabel_->setTextColor(kCaption);
    row->titleLabel_->setText(title);
    row->addSubview(row->titleLabel_);
    // The rule is a bare layer, not a view, so it does not appear among the subviews. It starts 5
    // points left of the caption and, being w - 45 wide, ends at the right screen edge.
    if (bottomRule)
        row->layer().addSublayer(widget::ruleLayer({45, kRowHeight - 1, w - 45, 0.5}, widget::colors::kSecondary));
    return row;
}

std::shared_ptr<KivoraListView> KivoraListView::initWithImageName(const std::string& imageName,
                                                                  const std::string& title) {
    return captionRow(imageName, title, true);
}

std::shared_ptr<KivoraListView> KivoraListView::initNoBottomLineViewWithImageName(const std::string& imageName,
                                                                                  const std::string& title) {
    return captionRow(imageName, title, false);
}

std::shared_ptr<KivoraListView> KivoraListView::initTextFeildWithImageName(const std::string& imageName,
                                                                           const std::string& placeHolder) {
    const double w = widget::screenWidth();
    // The title stays empty: the placeholder goes to the field alone, so title() does not return
    // it.
    auto row = ui::make<KivoraListView>(imageName, std::string(), kRowHeight);
    auto container = ui::make<ui::View>(ui::Rect{0, 0, w, kRowHeight});
    container->setBackgroundColor(kRow);
    container->addSubview(icon(imageName, ui::Rect{15, 15, 20, 20}));
    row->titleTF_ = ui::make<ui::TextField>(ui::Rect{50, 0, w - 50, kRowHeight});
    row->titleTF_->setFont(widget::font("HelveticaNeue", 15));
    row->titleTF_->setTextColor(ui::Color::white());
    row->titleTF_->setAttributedPlaceholder(ui::AttributedString(placeHolder, {.color = kCaption}));
    container->addSubview(row->titleTF_);
    row->addSubview(container);
    return row;
}

std::shared_ptr<KivoraListView> KivoraListView::initInputViewWithImageName(const std::string& imageName,
                                                                           const std::string& title) {
    const double w = widget::screenWidth();
    auto row = ui::make<KivoraListView>(imageName, title, kInputRowHeight);
    // 15 points above and 120 of text view leave 15 below in the 150-point row.
    row->desTF_ = ui::make<ui::TextView>(ui::Rect{15, 15, w - 15, 120});
    row->desTF_->setBackgroundColor(kRow);
    row->desTF_->setFont(widget::font("HelveticaNeue", 15));
    row->desTF_->setTextColor(kCaption);
    // The icon is a child of the text view, so its frame counts from the text view's corner, not
    // the row's.
    row->desTF_->addSubview(icon(imageName, ui::Rect{0, 8, 20, 20}));
    // The first line starts right of the icon.
    row->desTF_->setExclusionRects({ui::Rect{0, -15, 30, 20}});
    row->desTF_->setContentInset({-8, 0, 0, -8});
    row->addSubview(row->desTF_);
    return row;
}

// Only the label changes. title_ keeps the string given at construction, so title() and the shown
// text can differ after a call.
void KivoraListView::updateTitle(const std::string& text) {
    if (!titleLabel_) return;
    titleLabel_->setText(text);
    titleLabel_->setTextColor(ui::Color::white());
}
