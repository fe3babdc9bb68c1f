#pragma once
// Small flat pictures for the image paths the fixtures name.
#include <string>

// A 256×256 PNG (a post's photo 750×750) in a colour derived from `seed`, the image's path (the same seed, the same bytes):
// a person for users' pictures, a crest for teams', a pitch for pitches', a scene of a game otherwise.
std::string placeholderPng(const std::string& seed);
