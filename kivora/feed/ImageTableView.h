#pragma once
// The photo post page's strip of likers' avatars, running left to right.
#include "kivora/common/HorizontalTableView.h"

class ImageTableView : public HorizontalTableView {
public:
    using HorizontalTableView::HorizontalTableView;
};
