#pragma once
// The general pasteboard: one text shared by the whole program, kept in memory. Safe from any
// thread.
#include <mutex>
#include <optional>
#include <string>

namespace ui {

class Pasteboard {
public:
    static Pasteboard& general();

    // Nothing until a text has been put there.
    std::optional<std::string> string() const;
    // Replaces whatever the pasteboard held.
    void setString(const std::string& text);
    // Empties it (tests start from an empty pasteboard).
    void clear();

private:
    Pasteboard() = default;
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
};

}  // namespace ui
