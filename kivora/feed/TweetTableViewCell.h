#pragma once
// A post row with its five parts added and nothing placed or filled; no list uses it.
#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TweetTableViewCell : public ui::TableViewCell {
public:
    static std::shared_ptr<TweetTableViewCell> create();
    using ui::TableViewCell::TableViewCell;

    std::shared_ptr<ui::ImageView> icon, picture;
    std::shared_ptr<ui::Label> name, translate, alltext;
};
