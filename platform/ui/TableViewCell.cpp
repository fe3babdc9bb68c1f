/*
 * Builds a table row from optional views and keeps them in step with the row's state. The text,
 * detail and image parts are made on first request inside the content view, while the accessory,
 * backgrounds, separator and edit buttons are direct children of the cell. A state change passes
 * through one of the update methods, which add or remove views. Frames are mostly left to
 * layoutSubviews, which takes room off the left and right edges, gives the rest to the content
 * view and then places the standard parts in it by style.
 */
#include "ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace ui {

namespace {

// Used for the left inset of the parts, the gap after an image, the right inset and the start of
// the separator.
constexpr double kMargin = 15;
constexpr double kValue2TitleWidth = 67;
constexpr Color kDetailGrey = Color::rgb(142, 142, 147);
constexpr Color kValue2Blue = Color::rgb(0, 122, 255);
constexpr Color kSelectedGrey = Color::rgb(217, 217, 217);
constexpr Color kDeleteRed = Color::rgb(255, 59, 48);

// The accessory types drawn as a mark: the text shown and its colour.
struct AccessoryMark {
    TableViewCellAccessoryType type;
    const char* glyph;
    Color color;
};
// None has no entry, so the search in updateAccessory finds nothing and the cell stays without a
// mark.
constexpr AccessoryMark kAccessoryMarks[] = {
    {TableViewCellAccessoryType::DisclosureIndicator, "\u203A", Color::rgb(199, 199, 204)},
    {TableViewCellAccessoryType::Checkmark, "\u2713", kValue2Blue},
    {TableViewCellAccessoryType::DetailButton, "\u24D8", kValue2Blue},
    {TableViewCellAccessoryType::DetailDisclosureButton, "\u24D8 \u203A", kValue2Blue},
};

bool hasDetail(TableViewCellStyle style) { return style != TableViewCellStyle::Default; }

}  // namespace

// The content view is made here because the part getters add to it without checking that it
// exists.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, kDefaultHeight}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(Color::white());
    contentView_ = make<View>(bounds());
    contentView_->setBackgroundColor(Color::clear());
    addSubview(contentView_);
}

TableViewCell::~TableViewCell() = default;

// Asking for the label creates it, so code that just wants to know whether there is one must look
// at the field. The cell keeps ownership of the returned pointer.
Label* TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = make<Label>();
        const bool small = style_ == TableViewCellStyle::Value2;
        textLabel_->setFont(small ? Font::boldSystemFont(12) : Font::systemFont(17));
        if (small) {
            textLabel_->setTextColor(kValue2Blue);
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        textLabel_->setNumberOfLines(1);
        textLabel_->setBackgroundColor(Color::clear());
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_.get();
}

Label* TableViewCell::detailTextLabel() {
    if (!hasDetail(style_)) return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = make<Label>();
        // Gives 12 for Subtitle, 15 for Value2 and 17 for Value1; Default has already returned.
        const double size = style_ == TableViewCellStyle::Subtitle ? 12 : style_ == TableViewCellStyle::Value2 ? 15 : 17;
        detailTextLabel_->setFont(Font::systemFont(size));
        detailTextLabel_->setNumberOfLines(1);
        if (style_ == TableViewCellStyle::Value1) {
            detailTextLabel_->setTextColor(kDetailGrey);
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        detailTextLabel_->setBackgroundColor(Color::clear());
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView* TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = make<ImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_.get();
}

// --- Accessory --------------------------------------------------------------------------------

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    if (accessoryType_ == type) return;
    accessoryType_ = type;
    updateAccessory();
}

// Passing null brings back the mark of the current accessory type, which is kept while a custom
// view is set.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    if (accessoryView_ == view) return;
    // The old view must go before the field is overwritten, since updateAccessory removes just the
    // mark.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    updateAccessory();
}

// Drops the current mark and builds it again from the state, so it can be called after a change to
// either the type or the view.
void TableViewCell::updateAccessory() {
    if (accessoryMark_) accessoryMark_->removeFromSuperview();
    accessoryMark_.reset();
    if (accessoryView_) {
        addSubview(accessoryView_);
    } else {
        for (const auto& mark : kAccessoryMarks) {
            if (mark.type != accessoryType_) continue;
            auto label = make<Label>();
            label->setText(mark.glyph);
            label->setTextColor(mark.color);
            label->setFont(Font::systemFont(20));
            label->setBackgroundColor(Color::clear());
            // layoutSubviews keeps the size it finds on the accessory and sets just its position,
            // so the label has to be sized here.
            label->sizeToFit();
            accessoryMark_ = label;
            addSubview(accessoryMark_);
        }
    }
    setNeedsLayout();
}

// --- Backgrounds and selection ----------------------------------------------------------------

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style) {
    if (selectionStyle_ == style) return;
    selectionStyle_ = style;
    updateSelectionLook();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_ == view) return;
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 puts it behind the content view and a visible selected background.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_ == view) return;
    // updateSelectionLook sees just the current field, so a replaced view would stay on screen if
    // it were not removed here.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    updateSelectionLook();
}

// The second argument is ignored here: the change takes effect at once.
void TableViewCell::setSelected(bool selected, bool) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    // Reads the field and not imageView(), which would create an image view in a row that has
    // none.
    if (imageView_) imageView_->setHighlighted(highlighted);
    updateSelectionLook();
}

// Works out which single background should be visible, takes out the other one and inserts the
// wanted one. The custom view wins over the grey one, and the grey one is made the first time it
// is needed and then kept.
void TableViewCell::updateSelectionLook() {
    const bool show = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    View* wanted = nullptr;
    if (show) {
        if (selectedBackgroundView_) {
            wanted = selectedBackgroundView_.get();
        } else {
            if (!defaultSelectedBackground_) {
                defaultSelectedBackground_ = make<View>();
                defaultSelectedBackground_->setBackgroundColor(kSelectedGrey);
            }
            wanted = defaultSelectedBackground_.get();
        }
    }
    for (View* v : {selectedBackgroundView_.get(), defaultSelectedBackground_.get()}) {
        // The superview check leaves alone a view that has since been moved to another parent.
        if (!v || v == wanted || v->superview() != this) continue;
        v->removeFromSuperview();
    }
    if (wanted && wanted->superview() != this) {
        // wanted is a raw pointer that may come from either field, so shared ownership is
        // recovered from the object itself before it is inserted.
        auto shared = std::static_pointer_cast<View>(wanted->weak_from_this().lock());
        insertSubviewBelow(shared, contentView_.get());
        // No layout is requested on this path, so the frame is set now; layoutSubviews keeps it
        // right when the bounds change later.
        wanted->setFrame(bounds());
    }
}

// --- Separator and editing --------------------------------------------------------------------

void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, const Color& color) {
    if (style == TableViewCellSeparatorStyle::None) {
        if (separator_) separator_->removeFromSuperview();
        separator_.reset();
        return;
    }
    if (!separator_) {
        separator_ = make<View>();
        separator_->setUserInteractionEnabled(false);
        addSubview(separator_);
        setNeedsLayout();
    }
    separator_->setBackgroundColor(color);
}

void TableViewCell::setEditing(bool editing, bool) {
    if (editing_ == editing) return;
    editing_ = editing;
    // Leaving edit mode also closes an open delete button; entering it leaves the button as it is.
    if (!editing_) hideDeleteConfirmation();
    updateEditingControl();
}

void TableViewCell::setEditingStyle(TableViewCellEditingStyle style) {
    if (editingStyle_ == style) return;
    editingStyle_ = style;
    updateEditingControl();
}

void TableViewCell::updateEditingControl() {
    // Insert and None both give no control.
    const bool show = editing_ && editingStyle_ == TableViewCellEditingStyle::Delete;
    // Stops when the control already matches the state. With editing on and the style None, show
    // is false and there is no control; a change to Delete then makes show true and builds one.
    if (show == (editingControl_ != nullptr)) return;
    if (!show) {
        editingControl_->removeFromSuperview();
        editingControl_.reset();
    } else {
        editingControl_ = make<Button>(ButtonType::Custom);
        editingControl_->setTitle("\u2296", ControlState::Normal);
        editingControl_->setTitleColor(kDeleteRed, ControlState::Normal);
        // The cell owns the button and the button owns this handler, so a strong pointer would
        // form a cycle and keep the cell alive. The action is looked up at tap time, so one set
        // later still applies.
        std::weak_ptr<Responder> weak = weak_from_this();
        editingControl_->addTarget(
            [weak](Control&) {
                auto self = std::static_pointer_cast<TableViewCell>(weak.lock());
                if (self && self->onEditingControl_) self->onEditingControl_();
            },
            ControlEvents::TouchUpInside);
        addSubview(editingControl_);
    }
    setNeedsLayout();
}

// Calling it again while the button is visible keeps the button and replaces its title and action.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onDelete) {
    if (!deleteButton_) {
        deleteButton_ = make<Button>(ButtonType::Custom);
        deleteButton_->setBackgroundColor(kDeleteRed);
        deleteButton_->setTitleColor(Color::white(), ControlState::Normal);
        addSubview(deleteButton_);
    }
    // Clears the handler of an earlier call, or one tap would run both actions.
    deleteButton_->removeTarget(nullptr, ControlEvents::TouchUpInside);
    deleteButton_->setTitle(title, ControlState::Normal);
    deleteButton_->addTarget([onDelete = std::move(onDelete)](Control&) {
        if (onDelete) onDelete();
    },
                             ControlEvents::TouchUpInside);
    setNeedsLayout();
    // Lays out now so that the button has its frame when this returns.
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    // The button may be the one calling back: keep it alive until it is done.
    auto keep = std::move(deleteButton_);
    keep->removeFromSuperview();
    setNeedsLayout();
}

void TableViewCell::setTrailingInset(double inset) {
    if (trailingInset_ == inset) return;
    trailingInset_ = inset;
    setNeedsLayout();
}

// Goes through the virtual setters, so subclass overrides run too. Text, image, accessory and
// editing state stay as they were, and whoever fills the row next must set them.
void TableViewCell::prepareForReuse() {
    setHighlighted(false, false);
    setSelected(false, false);
    hideDeleteConfirmation();
}

// --- Layout -----------------------------------------------------------------------------------

void TableViewCell::layoutSubviews() {
    // left and right close in on the space for the content view, so the order matters: editing
    // control, trailing inset, delete button, then accessory.
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    for (View* v : {selectedBackgroundView_.get(), defaultSelectedBackground_.get()})
        if (v && v->superview() == this) v->setFrame(b);

    double left = 0;
    if (editingControl_) {
        editingControl_->setFrame({0, 0, kEditingControlWidth, b.height()});
        left = kEditingControlWidth;
    }
    // An inset wider than the cell cannot push right past left here; the later subtractions can,
    // which is why the content width is clamped again below.
    double right = std::max(left, b.width() - trailingInset_);
    if (deleteButton_) {
        right -= kDeleteButtonWidth;
        deleteButton_->setFrame({right, 0, kDeleteButtonWidth, b.height()});
    }
    View* accessory = accessoryView_ ? accessoryView_.get() : accessoryMark_.get();
    if (accessory && !editing_) {
        const Size s = accessory->frame().size;
        // A custom view 50 wide in a 320 wide cell gets x = 320 - 15 - 50 = 255, and the content
        // then ends at 250. A mark sits 5 further right than a custom view of the same width.
        const double x = right - kMargin + (accessoryView_ ? 0 : 5) - s.width;
        accessory->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
        right = x - 5;
        // Behind a delete button the accessory is hidden but its room stays reserved.
        accessory->setHidden(deleteButton_ != nullptr);
    } else if (accessory) {
        // While editing, the accessory takes no room, so the content reaches up to right.
        accessory->setHidden(true);
    }
    contentView_->setFrame({left, 0, std::max(0.0, right - left), b.height()});
    // Must follow the line above, because it reads the content view's new bounds.
    layoutStandardParts(contentView_->bounds());

    if (separator_) {
        constexpr double kHairline = 0.5;
        separator_->setFrame({kMargin, b.height() - kHairline, std::max(0.0, b.width() - kMargin), kHairline});
        // Repeated on each layout so that the line stays above views added since, such as the
        // delete button.
        bringSubviewToFront(separator_.get());
    }
}

// Works from the fields, so parts nobody asked for are skipped and not created.
void TableViewCell::layoutStandardParts(const Rect& area) {
    double x = kMargin;
    if (imageView_) {
        Size s = imageView_->image() ? imageView_->image()->size() : Size{};
        // Just the height is limited; the width stays that of the image.
        s.height = std::min(s.height, area.height());
        imageView_->setFrame({kMargin, (area.height() - s.height) / 2, s.width, s.height});
        // An image view without an image has zero width and leaves the text at the margin. An
        // image 30 wide moves it to 15 + 30 + 15 = 60.
        if (s.width > 0) x = kMargin + s.width + kMargin;
    }
    const double width = std::max(0.0, area.width() - x - kMargin);
    Label* text = textLabel_.get();
    Label* detail = detailTextLabel_.get();
    const auto lineHeight = [&](Label* l) { return l ? std::ceil(l->font().lineHeight()) : 0.0; };
    switch (style_) {
        case TableViewCellStyle::Default:
            if (text) text->setFrame({x, 0, width, area.height()});
            break;
        case TableViewCellStyle::Subtitle: {
            // An empty or missing label counts as zero height, so the other one is centred alone.
            // With line heights 21 and 15 in a height of 60, top is 12 and the detail starts at
            // 33.
            const double th = text && !text->text().empty() ? lineHeight(text) : 0;
            const double dh = detail && !detail->text().empty() ? lineHeight(detail) : 0;
            const double top = (area.height() - th - dh) / 2;
            if (text) text->setFrame({x, top, width, th});
            if (detail) detail->setFrame({x, top + th, width, dh});
            break;
        }
        case TableViewCellStyle::Value1: {
            // The detail gets its width first, up to all there is, and the title takes what
            // remains less a gap of 10. With width 290 and a detail of 50, the title gets 230.
            const double dw = detail ? std::min(width, detail->sizeThatFits({0, 0}).width) : 0;
            if (detail) detail->setFrame({x + width - dw, 0, dw, area.height()});
            if (text) text->setFrame({x, 0, std::max(0.0, width - dw - (dw > 0 ? 10 : 0)), area.height()});
            break;
        }
        case TableViewCellStyle::Value2: {
            // With x = 15 and width 290 the title spans 15 to 82, and the detail starts at 88 with
            // 217 left.
            const double tw = std::min(width, kValue2TitleWidth);
            if (text) text->setFrame({x, 0, tw, area.height()});
            if (detail) detail->setFrame({x + tw + 6, 0, std::max(0.0, width - tw - 6), area.height()});
            break;
        }
    }
}

}  // namespace ui
