#pragma once
// The screens the simulator's "open" step can open, by class name: one row a screen, with the
// entry values it takes as key=value words and how each is set. The screen is made as its owner
// makes it before the push; a screen built later gets its row here.
//
//   open TeamViewController teamID=7
//   open KivoraTeamFinanceViewController teamId=1 isCaptainOrAdmin=true
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace ui {
class ViewController;
}

class ScreenTable {
public:
    // Not a row: "open 消息" goes to the message centre the home page's way.
    static constexpr const char* kMessageCentre = "消息";

    using Value = std::variant<std::int64_t, bool, std::string>;
    using Values = std::map<std::string, Value>;
    using Screen = std::shared_ptr<ui::ViewController>;

    struct Entry {
        // Id: a whole number above 0 (stored as a number or as its decimal text); Number: a
        // 32-bit whole number; Flag: true, false, 1 or 0; Text: the word as written.
        enum class Kind { Id, Number, Flag, Text };
        std::string key;
        Kind kind;
        // Empty for a value the row's factory reads itself (a constructor's argument).
        std::function<void(ui::ViewController&, const Value&)> set;
    };
    struct Row {
        std::string name;
        std::function<Screen(const Values&)> make;
        std::vector<Entry> entries;
    };

    static const std::vector<Row>& rows();

    // `words`: a class name, then key=value words. Empty when they name a screen with values it
    // takes, else why not.
    static std::string check(const std::vector<std::string>& words);
    // The screen with its values set; nullptr with why not in `error`.
    static Screen make(const std::vector<std::string>& words, std::string& error);
};
