/*
 * Hands the colour to the clipping helper and returns its image unchanged.
 */
#include "kivora/common/Common.h"

#include "kivora/common/Clipping.h"

std::shared_ptr<ui::Image> Common::imageWithColor(const ui::Color& color) { return createImageWithColor(color); }
