#pragma once
// An opponent the team manager chose before, kept in the history file "historyTeamFile" in
// Documents (a property list: a list of dictionaries of four texts), which starts as a copy of
// the bundled "historyTeamFile.plist".
#include <compare>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/model/KeyValueRecord.h"

struct KRTeam {
    std::string teamID;
    std::string teamName;
    std::string teamURL;       // logo path; empty for an opponent typed in by name
    std::string lastGameTime;  // "yyyy-MM-dd HH:mm:ss", device zone

    static const KeyValueTable<KRTeam>& keyValueTable();
    static KRTeam initWithData(const nlohmann::json& d);
    static KRTeam initWithData(const base::Dictionary& d);

    // Sorting with this puts the most recent opponent first: `other` compared with this one.
    // A time that does not read counts as the oldest; two such compare equal.
    std::weak_ordering compareWithLastGameTime(const KRTeam& other) const;
    // Most recent first (stable for equal times).
    static void sortByLastGameTime(std::vector<KRTeam>& teams);

    static std::filesystem::path historyPath();
    // The history file, or the bundled seed while there is none; unreadable entries are skipped.
    static std::vector<KRTeam> readHistory();
    static bool writeHistory(const std::vector<KRTeam>& teams, std::string* error = nullptr);
};

// An address-book entry.
struct ModelPhoneNumber {
    std::string name;
    std::string phoneNum;
};
