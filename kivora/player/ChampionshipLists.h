#pragma once
// What the championship lists share: reading a list reply and opening a championship's page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BaseViewController;
class ModelChampionship;

namespace championship_lists {

using Championships = std::vector<std::shared_ptr<ModelChampionship>>;

// Pages ask for 5 or 10; a reply with far more is refused rather than laid out.
inline constexpr std::size_t kMostInAReply = 1000;

// The records under "datas" (none without the key), a record with a wrong-typed value left out;
// nothing when the text does not read as a championship list, carries a negative status, holds
// more than kMostInAReply or none of its records read.
std::optional<Championships> read(const std::string& text);

// Pushes the championship's page from `from` on the tab named `tab` (news or ranking).
void openDetail(BaseViewController& from, const std::shared_ptr<ModelChampionship>& model, const char* tab);

}  // namespace championship_lists
