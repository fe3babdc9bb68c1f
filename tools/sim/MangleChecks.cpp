/*
 * Reads the table of expected texts into a MangleChecks, keeping the rows of one script. load
 * reads the whole file and hands it to parse, which trims each line, splits it into cells and
 * appends them to one of the lists. Nothing is cleared first, so parsing again adds to what is
 * there, and a failed parse leaves the rows taken before the bad line in place.
 */
#include "MangleChecks.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Strips "\r" as well, so a table with CRLF line ends reads the same although load opens it in
// binary.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The row's cells, split at " | ".
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    // The bar needs a blank on both sides, so "a|b" stays one cell. In "team | empty" the bar is
    // found at 4 and the next cell starts at 7.
    for (std::size_t from = 0;;) {
        const auto bar = line.find(" | ", from);
        out.push_back(trim(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
        if (bar == std::string::npos) return out;
        from = bar + 3;
    }
}

}  // namespace

bool MangleChecks::parse(const std::string& text, const std::string& script, std::string& error) {
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> row = cells(line);
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        const bool isKnown = row.size() > 1 && row[1] == "known";
        if (row.size() < (isKnown ? 4u : 3u) ||
            std::any_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); })) {
            error = where + (isKnown ? "a row is SCRIPT | known | KIND | SHOT [| SHOT ...]"
                                     : "a row is SCRIPT | failure, empty or saves | TEXT [| TEXT ...]");
            return false;
        }
        std::vector<std::string>* into = row[1] == "failure" ? &failure
                                         : row[1] == "empty" ? &empty
                                         : row[1] == "saves" ? &saves
                                                             : nullptr;
        if (!into && !isKnown) {
            error = where + "\"" + row[1] + "\" is none of failure, empty, saves or known";
            return false;
        }
        // Has to follow the checks above, or a bad row of another script would pass unnoticed.
        if (row[0] != script) continue;
        if (isKnown) {
            std::vector<std::string>& shots = known[row[2]];
            shots.insert(shots.end(), row.begin() + 3, row.end());
        } else {
            into->insert(into->end(), row.begin() + 2, row.end());
        }
    }
    return true;
}

bool MangleChecks::load(const std::filesystem::path& file, const std::string& script, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (parse(text.str(), script, error)) return true;
    error = file.string() + ": " + error;
    return false;
}
