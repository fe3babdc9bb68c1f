#pragma once
// The message centre's five fixed categories, in row order: name, icon and the message types each
// gathers. A type in none of them is neither counted nor shown.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ModelMessage;

// A category's messages, shared by the centre and the category's list.
using MessageList = std::vector<std::shared_ptr<ModelMessage>>;

struct PushMessageCategory {
    std::string_view name;
    std::string_view icon;
    std::span<const std::int64_t> types;
};

inline constexpr int kPushMessageCategoryCount = 5;

const std::array<PushMessageCategory, kPushMessageCategoryCount>& pushMessageCategories();
// The category at `row`, or nullptr outside 0 to 4.
const PushMessageCategory* pushMessageCategoryAt(std::int64_t row);
// The row gathering `messageType`, if any.
std::optional<int> pushMessageCategoryOfType(std::int64_t messageType);
