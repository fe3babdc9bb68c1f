#pragma once
// Small flat pictures for the image paths the fixtures name.
#include <string>

// A 48×48 PNG in a colour derived from `seed` (the same seed, the same bytes).
std::string placeholderPng(const std::string& seed);
