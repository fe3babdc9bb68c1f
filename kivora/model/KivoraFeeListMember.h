#pragma once
// One person on a fee item: a team member, or a non-member entered by name (userId 0). Also the
// record of the arrears list; its dictionary form is the object sent for each person when a fee
// item is created or people are added to it. Not a mapped model: filled by hand.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class KivoraFeeListMember {
public:
    std::int64_t userId = 0;
    std::int64_t feeListId = 0;  // this person's entry on the fee item
    std::optional<std::string> name;
    std::optional<std::string> date;  // as the server writes it
    std::optional<std::string> amount;
    std::optional<std::string> userImg;
    bool isSelected = false;  // set by the screens, never read from a reply
    std::int64_t state = 0;  // 0 paid, 1 unpaid
    // The state of a record read without a whole-number "state": for money, neither paid nor unpaid.
    static constexpr std::int64_t kNoState = -1;

    KivoraFeeListMember() = default;
    // Keys that are missing are skipped; when both keys of a pair are there the second wins
    // ("usersId", "userName", "userImage"). A "state" that is missing or no whole number reads
    // as kNoState.
    explicit KivoraFeeListMember(const nlohmann::json& data);
    // The same, moving the texts out of `data` (a reply decoded once).
    explicit KivoraFeeListMember(nlohmann::json&& data);

    // null -> "", text -> itself, number -> its integer part; lists and objects -> unset.
    static std::optional<std::string> checkNullAndNil(const nlohmann::json& value);
    static std::optional<std::string> checkNullAndNil(nlohmann::json&& value);
    // The integer entries and the flag always; the texts only when set.
    nlohmann::json toDictionary() const;
};
