#pragma once
// A table with a weak outlet to another table and no behaviour of its own; no screen makes it.
#include <memory>

#include "ui/TableView.h"

class TweetTableview : public ui::TableView {
public:
    using ui::TableView::TableView;
    std::weak_ptr<ui::TableView> table;
};
