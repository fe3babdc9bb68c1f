#pragma once
// A simulator script: one step a line, "#" starts a comment.
//
//   user PHONE PASSWORD   sign in with the server's login, as the login screen does: before the
//                         app starts, or later, when the app starts over with that user (the
//                         phone changes hands)
//   location LAT,LON      the device's position fix (degrees), which the map kit's location
//                         service reports to the screens that ask; later, the device moves there
//   now DATE TIME         the app's date from here on, "yyyy-MM-dd HH:mm" in the device's zone
//   installed SCHEME,...  the apps installed beside ours, by URL scheme ("weixin,mqq"), which the
//                         share sheets and the WeChat and QQ checks read; "none" for none
//   tap TEXT              tap the frontmost view showing TEXT
//   tap-image NAME        tap the frontmost view showing the bundled image NAME
//   type TEXT             type TEXT into the focused field; "\n" in TEXT presses the return key
//   scroll DIRECTION [N] [from TEXT]
//                         drag the screen so it shows what lies down, up, left or right (N points),
//                         from the view showing TEXT (one word) or else from the screen's middle
//   press PLACE [to PLACE]
//                         hold a finger on PLACE as a long press does; with "to", move it there
//                         and lift it
//   drag PLACE to PLACE   put a finger down, move it over a quarter of a second and lift it
//                         (a PLACE is "X,Y" in points of the screen or a text a view shows)
//   pick ROW [WHEEL] [on N]
//                         turn a picker's wheel (from 0) until its row ROW (from 0) settles; N
//                         counts the pickers on the screen from 1, left to right
//   photo NAME            choose the bundled picture NAME in the picture chooser on the screen,
//                         as though it had been taken or picked from the album
//   wait SECONDS          let time pass
//   tab INDEX|TITLE       tap a tab of the tab bar
//   shot NAME             write the screen as NAME.png
//   open 消息             open the message centre as the home page does: through its message
//                         button when that is on the screen, else on the home tab's stack
//   open CLASS [KEY=VALUE ...]
//                         push the screen CLASS of ScreenTable on the current tab's stack, with
//                         those entry values (words without spaces)
#include <optional>
#include <string>
#include <vector>

struct Step {
    enum class Kind { User, Location, Now, Installed, Tap, TapImage, Type, Scroll, Press, Drag, Pick, Wait, Tab, Shot, Open, Photo };
    Kind kind = Kind::Wait;
    // As written; numbers already checked; press and drag: from, to; pick: row, wheel, picker,
    // with the defaults filled in.
    std::vector<std::string> args;
    double number = 0;              // seconds of a wait, points of a scroll
    int line = 0;
    std::string source;             // the line as written, for the console
};

// Steps of `text`; false with "line N: reason" in `error` at the first line it cannot use.
bool parseScript(const std::string& text, std::vector<Step>& steps, std::string& error);

// "user", "location", "now" and "installed": the ones before every other step act before the app starts.
bool isSetupStep(const Step& step);

// The schemes of an "installed" step ("none" is none), or nothing when the list is not one.
std::optional<std::vector<std::string>> installedSchemes(const std::string& list);
