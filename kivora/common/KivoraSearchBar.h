#pragma once
// The dark search bar: no background of its own, white text on a RGB(90,90,90) field and a cancel
// button that always shows, titled "取消" in white. The owner sets placeholder and delegate.
#include <memory>

#include "ui/SearchBar.h"

class KivoraSearchBar : public ui::SearchBar {
public:
    explicit KivoraSearchBar(const ui::Rect& frame);
};
