#pragma once
// The reviewed layout findings a picture may keep, one a line:
//     SHOT | VIEW CLASS | KIND | "TEXT" | REASON
// SHOT names the picture as "script/shot"; SHOT and TEXT may hold `*` for any run of characters.
// Frames are left out on purpose: a finding stays allowed when its view moves by a few points.
// Blank lines and lines starting with `#` are skipped.
#include <string>
#include <vector>

#include "testing/LayoutCheck.h"

namespace uitest {

class LayoutAllowList {
public:
    struct Entry {
        std::string shot, viewClass, kind, text, reason;
        int line = 0;
    };

    // False, with the line and what is wrong in `error`, when a line does not read.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // The entry that allows `finding` on the picture `shot`, or nullptr; the entry counts as used.
    const Entry* allow(const std::string& shot, const LayoutFinding& finding);
    // Entries for the pictures of `script` (SHOT starting "script/") that allowed nothing.
    std::vector<Entry> unused(const std::string& script) const;
    // Entries naming the one picture `shot` (no `*` in SHOT) that allow none of its `findings`:
    // for pictures checked one at a time, as the tests' widget pictures are.
    std::vector<Entry> unusedFor(const std::string& shot, const std::vector<LayoutFinding>& findings) const;

    // The tree's reviewed list, tools/sim/layout-allowed.txt, read once; `error` says why it did not read.
    static LayoutAllowList& tree(std::string& error);

    const std::vector<Entry>& entries() const { return entries_; }

    // Whether `text` matches `pattern`, where `*` stands for any run of characters.
    static bool matches(const std::string& pattern, const std::string& text);

private:
    static bool entryAllows(const Entry& entry, const std::string& shot, const LayoutFinding& finding);

    std::vector<Entry> entries_;
    std::vector<bool> used_;
};

}  // namespace uitest
