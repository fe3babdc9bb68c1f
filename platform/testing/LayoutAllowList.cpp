#include "testing/LayoutAllowList.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "BuildConfig.h"

namespace uitest {

bool LayoutAllowList::matches(const std::string& pattern, const std::string& text) {
    // Greedy-free wildcard match: remember the last star and retry from one character further.
    std::size_t p = 0, t = 0, star = std::string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool LayoutAllowList::parse(const std::string& text, std::string& error) {
    static const std::regex line(R"re(^\s*([^|]*?)\s*\|\s*([^|]*?)\s*\|\s*([^|]*?)\s*\|\s*"(.*)"\s*\|\s*(.*?)\s*$)re");
    entries_.clear();
    std::istringstream in(text);
    std::string row;
    for (int number = 1; std::getline(in, row); ++number) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        const auto first = row.find_first_not_of(" \t");
        if (first == std::string::npos || row[first] == '#') continue;
        std::smatch m;
        if (!std::regex_match(row, m, line) || m[1].length() == 0 || m[2].length() == 0 || m[5].length() == 0) {
            error = "line " + std::to_string(number) + ": wants SHOT | VIEW | KIND | \"TEXT\" | REASON";
            return false;
        }
        bool known = false;
        for (int k = 0; k <= static_cast<int>(LayoutFinding::Kind::LowContrast); ++k)
            known = known || m[3] == LayoutFinding::kindName(static_cast<LayoutFinding::Kind>(k));
        if (!known) {
            error = "line " + std::to_string(number) + ": no kind of finding \"" + m[3].str() + "\"";
            return false;
        }
        entries_.push_back({m[1], m[2], m[3], m[4], m[5], number});
    }
    used_.assign(entries_.size(), false);
    return true;
}

bool LayoutAllowList::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (parse(text.str(), error)) return true;
    error = path + ": " + error;
    return false;
}

bool LayoutAllowList::entryAllows(const Entry& e, const std::string& shot, const LayoutFinding& finding) {
    return e.kind == LayoutFinding::kindName(finding.kind) && e.viewClass == finding.viewClass && matches(e.shot, shot) &&
           matches(e.text, finding.text);
}

const LayoutAllowList::Entry* LayoutAllowList::allow(const std::string& shot, const LayoutFinding& finding) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (entryAllows(e, shot, finding)) {
            used_[i] = true;
            return &e;
        }
    }
    return nullptr;
}

std::vector<LayoutAllowList::Entry> LayoutAllowList::unused(const std::string& script) const {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!used_[i] && entries_[i].shot.rfind(script + "/", 0) == 0) out.push_back(entries_[i]);
    return out;
}

std::vector<LayoutAllowList::Entry> LayoutAllowList::unusedFor(const std::string& shot,
                                                               const std::vector<LayoutFinding>& findings) const {
    // A finding counts for the first entry that allows it, as in allow().
    std::vector<bool> used(entries_.size(), false);
    for (const auto& finding : findings)
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entryAllows(entries_[i], shot, finding)) {
                used[i] = true;
                break;
            }
    std::vector<Entry> out;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!used[i] && entries_[i].shot == shot) out.push_back(entries_[i]);
    return out;
}

LayoutAllowList& LayoutAllowList::tree(std::string& error) {
    static std::string loadError;
    static LayoutAllowList list = [] {
        LayoutAllowList l;
        l.load(KIVORA_BUILD_SOURCE_DIR "/tools/sim/layout-allowed.txt", loadError);
        return l;
    }();
    error = loadError;
    return list;
}

}  // namespace uitest
