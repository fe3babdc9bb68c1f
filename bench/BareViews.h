#pragma once
// The views of a built row read into a plain description and made again from it: each view of the
// same kind, frame and look (a label's text, font, colour, alignment and lines, a picture, a
// field's text and font, a button's title), with nothing of the row's own code: no model read, no
// setting or service asked, no target or delegate. What a like-for-like bare row costs: the same
// views, made and laid out once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace bench {

struct BareView {
    enum class Kind { Plain, Label, Image, Field, Button };
    Kind kind = Kind::Plain;
    ui::Rect frame;
    std::optional<ui::Color> background;
    bool clips = false;
    double cornerRadius = 0;
    ui::ContentMode contentMode = ui::ContentMode::ScaleToFill;
    std::string text;
    ui::Font font;
    ui::Color color;
    ui::TextAlignment alignment = ui::TextAlignment::Left;
    int lines = 1;
    std::shared_ptr<ui::Image> image;
    std::vector<BareView> subviews;
};

// `view` and what was added to it; a label's, a field's or a button's own parts are theirs to make.
inline BareView bareShape(const ui::View& view) {
    BareView out;
    out.frame = view.frame();
    out.background = view.backgroundColor();
    out.clips = view.clipsToBounds();
    out.cornerRadius = view.layer().cornerRadius();
    out.contentMode = view.contentMode();
    const ui::Button* button = dynamic_cast<const ui::Button*>(&view);
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) {
        out.kind = BareView::Kind::Label;
        out.text = label->text();
        out.font = label->font();
        out.color = label->textColor();
        out.alignment = label->textAlignment();
        out.lines = label->numberOfLines();
        return out;
    }
    if (auto* field = dynamic_cast<const ui::TextField*>(&view)) {
        out.kind = BareView::Kind::Field;
        out.text = field->text();
        out.font = field->font();
        out.color = field->textColor();
        out.alignment = field->textAlignment();
        return out;
    }
    if (auto* image = dynamic_cast<const ui::ImageView*>(&view)) {
        out.kind = BareView::Kind::Image;
        out.image = image->image();
    } else if (button) {
        out.kind = BareView::Kind::Button;
        out.text = button->currentTitle();
    }
    for (const auto& sub : view.subviews()) {
        if (button && (sub.get() == button->titleLabel() || sub.get() == button->imageView())) continue;
        out.subviews.push_back(bareShape(*sub));
    }
    return out;
}

inline std::shared_ptr<ui::View> makeBare(const BareView& shape) {
    std::shared_ptr<ui::View> view;
    switch (shape.kind) {
    case BareView::Kind::Label: {
        auto label = ui::make<ui::Label>(shape.frame);
        label->setFont(shape.font);
        label->setTextColor(shape.color);
        label->setTextAlignment(shape.alignment);
        label->setNumberOfLines(shape.lines);
        label->setText(shape.text);
        view = label;
        break;
    }
    case BareView::Kind::Field: {
        auto field = ui::make<ui::TextField>(shape.frame);
        field->setFont(shape.font);
        field->setTextColor(shape.color);
        field->setTextAlignment(shape.alignment);
        field->setText(shape.text);
        view = field;
        break;
    }
    case BareView::Kind::Image: {
        auto image = ui::make<ui::ImageView>(shape.frame);
        image->setImage(shape.image);
        view = image;
        break;
    }
    case BareView::Kind::Button: {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, shape.frame);
        if (!shape.text.empty()) button->setTitle(shape.text, ui::ControlState::Normal);
        view = button;
        break;
    }
    case BareView::Kind::Plain: view = ui::make<ui::View>(shape.frame); break;
    }
    if (shape.background) view->setBackgroundColor(shape.background);
    if (shape.clips) view->setClipsToBounds(true);
    if (shape.cornerRadius > 0) view->layer().setCornerRadius(shape.cornerRadius);
    if (shape.contentMode != ui::ContentMode::ScaleToFill) view->setContentMode(shape.contentMode);
    for (const BareView& sub : shape.subviews) view->addSubview(makeBare(sub));
    return view;
}

// A row's content: what was added to its content view, in a cell of its own frame.
struct BareRow {
    ui::Rect frame;
    std::vector<BareView> content;
};

inline BareRow bareRow(const ui::TableViewCell& cell) {
    BareRow row{cell.frame(), {}};
    for (const auto& sub : cell.contentView().subviews()) row.content.push_back(bareShape(*sub));
    return row;
}

// A new plain cell holding the row's views, laid out once.
inline std::shared_ptr<ui::TableViewCell> makeBareCell(const BareRow& row, const std::string& reuseIdentifier) {
    auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    cell->setFrame(row.frame);
    for (const BareView& view : row.content) cell->contentView().addSubview(makeBare(view));
    cell->layoutIfNeeded();
    return cell;
}

}  // namespace bench
