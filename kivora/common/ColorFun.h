#pragma once
// The five section colours, opaque, and the colour of a section by its index.
#include "ui/Color.h"

ui::Color kr_skyblueColor();
ui::Color kr_greenColor();
ui::Color kr_purpleColor();
ui::Color kr_lightyellowColor();
ui::Color kr_darkredColor();
// 0 sky blue, 1 green, 2 purple, 3 light yellow, 4 dark red; any other index white.
ui::Color colorForNameIndex(int index);
