#pragma once
// What a finger and an eye do on the screen: find what shows a text or an image, tap it through
// hit testing, type into the focused field, drag, hold, tap a tab. Every operation answers with an
// empty text when it worked, else why not, in words for the console.
#include <optional>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {
class View;
class Window;
}  // namespace ui

class Finger {
public:
    // The frontmost view on the screen showing exactly `text` that a tap at its centre reaches;
    // "X,Y" taps that point of the screen (an empty field shows no text to find it by).
    static std::string tapText(const std::string& text);
    // The same for a view showing the bundled image `name` ("@2x" and ".png" may be written).
    static std::string tapImage(const std::string& name);
    static std::string type(const std::string& text);
    // "down", "up", "left" or "right": the screen shows what lies that way; 0 points: a default
    // distance from the screen's size. The finger starts on the frontmost view on the screen
    // showing `from` (a strip that is not in the screen's middle), else in the middle.
    static std::string scroll(const std::string& direction, double points, const std::string& from = {});
    // Places for press and drag: "X,Y" in points of the screen (for what shows no text of its own,
    // such as a marker drawn on a layer), else the centre of the frontmost view showing that text.
    // Held still longer than a long press needs, then, with `to`, moved there and lifted.
    static std::string press(const std::string& on, const std::string& to = {});
    // Put down, moved there over a quarter of a second and lifted.
    static std::string drag(const std::string& from, const std::string& to);
    // Turns wheel `component` of a picker until `row` settles in the middle (both counted from 0,
    // as the picker counts them). `picker` counts the pickers on the screen from 1, left to right,
    // then top to bottom.
    static std::string pick(int row, int component = 0, int picker = 1);
    // Chooses the bundled picture `name` in the picture chooser on the screen.
    static std::string choosePhoto(const std::string& name);
    // "X,Y" with two numbers, else nothing.
    static std::optional<ui::Point> pointOf(const std::string& text);

    // A tab by its number counted from 1, or by its title.
    static std::string goToTab(const std::string& which);
    // The texts on the screen, for a failure message.
    static std::string visibleTexts();
    // The same texts, each once, frontmost window first.
    static std::vector<std::string> textsOnScreen();

    // Visible to the eye: no hidden or transparent view on its way up, in a visible window, and
    // at least partly on the screen.
    static bool onScreen(const ui::View& view);

    static constexpr double kPressSeconds = 0.8;

private:
    static std::string tapFirstReachable(const std::vector<ui::View*>& candidates, const std::string& what);
    // Where `where` is in `window`, or why not.
    static std::string locate(ui::Window& window, const std::string& where, ui::Point& at);
    // One finger from `from` to `to` in frames, after being held `hold` seconds.
    static std::string stroke(ui::Window& window, ui::Point from, ui::Point to, double hold);
};
