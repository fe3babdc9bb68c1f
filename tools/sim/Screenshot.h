#pragma once
// The screen as the user sees it: every visible window, lowest level first, over black.
#include <cstdint>
#include <vector>

// PNG bytes of the screen at its scale.
std::vector<std::uint8_t> screenPng();
