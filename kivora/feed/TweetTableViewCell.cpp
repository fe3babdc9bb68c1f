/*
 * Builds a post row in code: create() makes the cell and its five views with empty frames and
 * hands them to the content view.
 */
#include "kivora/feed/TweetTableViewCell.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

std::shared_ptr<TweetTableViewCell> TweetTableViewCell::create() {
    auto cell = ui::make<TweetTableViewCell>();
    cell->icon = ui::make<ui::ImageView>(ui::Rect{});
    cell->name = ui::make<ui::Label>(ui::Rect{});
    cell->translate = ui::make<ui::Label>(ui::Rect{});
    cell->picture = ui::make<ui::ImageView>(ui::Rect{});
    cell->alltext = ui::make<ui::Label>(ui::Rect{});
    // The parts are of two classes, so the loop runs over plain View pointers and gets each owning
    // pointer back through shared_from_this().
    for (ui::View* v : {static_cast<ui::View*>(cell->icon.get()), static_cast<ui::View*>(cell->name.get()),
                        static_cast<ui::View*>(cell->translate.get()), static_cast<ui::View*>(cell->picture.get()),
                        static_cast<ui::View*>(cell->alltext.get())})
        cell->contentView().addSubview(std::static_pointer_cast<ui::View>(v->shared_from_this()));
    return cell;
}
