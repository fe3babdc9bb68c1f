#pragma once
// The system keyboard as the screen shows it while a text input has the focus. The platform has no
// keyboard of its own to draw, so pictures of the screen (the simulator's shots, a desktop window)
// draw this one over `TextInput::keyboardFrame()`, where the phone's would sit.
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/KeyboardType.h"

namespace ui {

class Image;

class KeyboardPicture {
public:
    // Which keys show: the letters, or the digit pad a number, phone or decimal field asks for;
    // `candidates` adds the Chinese input's candidate bar along the letters' top
    // (`TextInput::kCandidateBarHeight`).
    // `shifted` shows the shift key down and capitals on the letter keys.
    struct Look {
        KeyboardType type = KeyboardType::Default;
        bool candidates = false;
        bool shifted = false;
    };
    // The keyboard of the input that has the focus, in the current input mode.
    static Look current();

    // A keyboard `size` points large at `scale`.
    static std::shared_ptr<Image> draw(Size size, double scale, Look look);

    // The keys drawn, each with its frame inside the keyboard and what it does: `text` types
    // itself (the space bar a space, the punctuation keys their mark, a letter key its letter,
    // a capital while `shifted`).
    enum class Action { Text, Letter, Shift, Delete, Return };
    struct Key {
        std::string label;
        Rect frame;
        Action action = Action::Text;
        std::string text;
        bool light = false;
    };
    static std::vector<Key> keys(Size size, Look look);
    // The key at `at` (a point inside the keyboard), or none between the keys.
    static const Key* keyAt(const std::vector<Key>& keys, Point at);
};

}  // namespace ui
