#pragma once
// The demo's pictures that stand for content: each team's badge, its initials on its colour, and
// the banners with their titles (the discover hub's, the launch slogan's). Drawn through the app's
// own drawing layer, so the same records give the same bytes.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

class FixtureStore;

namespace DemoPictures {

// A round badge of `colour` ("#rrggbb"; a colour of the name's own for anything else) with the
// first two characters of `teamName`: a PNG.
std::string badge(const std::string& teamName, const std::string& colour);
// A wide banner with `title` large and `subtitle` under it: a PNG.
std::string banner(const std::string& title, const std::string& subtitle);
// The pictures above for the paths the store's records give them, by path.
std::map<std::string, std::string> drawn(const FixtureStore& store);

}  // namespace DemoPictures
