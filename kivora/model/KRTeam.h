#pragma once
// An opponent the team manager chose before, kept in the history file "historyTeamFile" in
// Documents (a property list: a list of dictionaries of four texts), which starts as a copy of
// the first element of the bundled "historyTeamFile.plist" (a list whose first element is such a
// list).
#include <compare>
#include <filesystem>
#include <memory>
#include <optional>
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
    // Most recent first. Each time is read once; records whose time does not read keep their
    // order after the dated ones. The history grows without bound, so no comparison parses.
    static void sortByLastGameTime(std::vector<KRTeam>& teams);
    static void sortByLastGameTime(std::vector<std::shared_ptr<KRTeam>>& teams);

    static std::filesystem::path historyPath();
    // Writes the seed's first element to the history file when there is no file yet.
    static void seedHistory();
    // The history file's records in file order; nothing when the file does not read as a list of
    // dictionaries of texts (the next write replaces it).
    static std::optional<std::vector<KRTeam>> readHistoryFile();
    // The seeded history file, or an empty history.
    static std::vector<KRTeam> readHistory();
    static bool writeHistory(const std::vector<KRTeam>& teams, std::string* error = nullptr);
};

// An address-book entry.
struct ModelPhoneNumber {
    std::string name;
    std::string phoneNum;
};
