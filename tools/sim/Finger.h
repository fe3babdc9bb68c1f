#pragma once
// What a finger and an eye do on the screen: find what shows a text or an image, tap it through
// hit testing, type into the focused field, drag, tap a tab. Every operation answers with an
// empty text when it worked, else why not, in words for the console.
#include <string>
#include <vector>

namespace ui {
class View;
}

class Finger {
public:
    // The frontmost view on the screen showing exactly `text` that a tap at its centre reaches.
    static std::string tapText(const std::string& text);
    // The same for a view showing the bundled image `name` ("@2x" and ".png" may be written).
    static std::string tapImage(const std::string& name);
    static std::string type(const std::string& text);
    // "down", "up", "left" or "right": the screen shows what lies that way; 0 points: a default
    // distance from the screen's size. The finger starts on the frontmost view on the screen
    // showing `from` (a strip that is not in the screen's middle), else in the middle.
    static std::string scroll(const std::string& direction, double points, const std::string& from = {});
    // A tab by its number counted from 1, or by its title.
    static std::string goToTab(const std::string& which);
    // The texts on the screen, for a failure message.
    static std::string visibleTexts();

    // Visible to the eye: no hidden or transparent view on its way up, in a visible window, and
    // at least partly on the screen.
    static bool onScreen(const ui::View& view);

private:
    static std::string tapFirstReachable(const std::vector<ui::View*>& candidates, const std::string& what);
};
