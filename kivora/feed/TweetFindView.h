#pragma once
// The nearby search page's result list: a plain table of its own type.
#include "ui/TableView.h"

class TweetFindView : public ui::TableView {
public:
    using ui::TableView::TableView;
};
