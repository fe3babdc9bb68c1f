#pragma once
// What a run with mangled replies looks for on a script's screens, from the reviewed table
// tools/sim/mangle-checks.txt: one row a line, "SCRIPT | WHAT | TEXT | TEXT ...", "#" starts a
// comment line. WHAT is
//   failure   texts that tell the user a load failed (a text on the screen holding one counts)
//   empty     texts of a screen that has nothing to show
//   saves     stored keys the script changes on purpose ("user.KEY" for a field of the stored
//             user, else a setting's key)
//   known     "SCRIPT | known | KIND | SHOT ...": the shots at which the script, under --mangle
//             KIND, still shows a silent failure of a screen whose mend is under way
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct MangleChecks {
    std::vector<std::string> failure;
    std::vector<std::string> empty;
    std::vector<std::string> saves;
    std::map<std::string, std::vector<std::string>> known;  // by mangle kind: the shots

    // The rows of `script` (a script's file name without extension) in `text`; false with
    // "line N: reason" in `error` at the first row it cannot use, whichever script it names.
    bool parse(const std::string& text, const std::string& script, std::string& error);
    bool load(const std::filesystem::path& file, const std::string& script, std::string& error);
};

// The table the simulator and its tests read.
inline const char* const kMangleChecksFile = KIVORA_SOURCE_DIR "/tools/sim/mangle-checks.txt";
