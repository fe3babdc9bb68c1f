#include "kivora/app/PushMessageCategories.h"

#include <algorithm>

namespace {

constexpr std::int64_t kJoinTypes[] = {3, 4, 64};
constexpr std::int64_t kInviteTypes[] = {1, 5, 6};
constexpr std::int64_t kAboutMeTypes[] = {21, 31, 32, 33, 34};
constexpr std::int64_t kKivoraTypes[] = {68};
constexpr std::int64_t kTeamTypes[] = {41, 42, 43, 44, 62};

constexpr std::array<PushMessageCategory, kPushMessageCategoryCount> kCategories{{
    {"入队申请", "news_apply_bg", kJoinTypes},
    {"邀请加盟", "news_join_bg", kInviteTypes},
    {"与我相关", "news_relevant_bg", kAboutMeTypes},
    {"凯沃团队", "news_kivora_bg", kKivoraTypes},
    {"球队事务", "news_team_bg", kTeamTypes},
}};

}  // namespace

const std::array<PushMessageCategory, kPushMessageCategoryCount>& pushMessageCategories() { return kCategories; }

const PushMessageCategory* pushMessageCategoryAt(std::int64_t row) {
    return row >= 0 && row < kPushMessageCategoryCount ? &kCategories[static_cast<std::size_t>(row)] : nullptr;
}

std::optional<int> pushMessageCategoryOfType(std::int64_t messageType) {
    for (int row = 0; row < kPushMessageCategoryCount; ++row) {
        const auto& types = kCategories[static_cast<std::size_t>(row)].types;
        if (std::find(types.begin(), types.end(), messageType) != types.end()) return row;
    }
    return std::nullopt;
}
