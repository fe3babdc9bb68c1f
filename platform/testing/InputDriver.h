#pragma once
// The driver's input part: typing into text inputs as the keyboard and an input method do (every
// keystroke through the delegate), the visible alert or action sheet, and web view loads.
#include <string>
#include <vector>

namespace ui {
class ModalAlert;
class TextField;
class TextInputTarget;
class WebView;
}  // namespace ui

namespace uitest {

// --- Text -------------------------------------------------------------------------------------
// Focuses `input` as a tap would; false when it refused (shouldBeginEditing, disabled).
bool focus(ui::TextInputTarget& input);
// Gives the focus up as a tap elsewhere would; false when it refused (shouldEndEditing).
bool endEditing(ui::TextInputTarget& input);
// Focuses, then types one character at a time (emoji and other composed characters whole); a
// line break presses the return key. True when every keystroke landed.
bool type(ui::TextInputTarget& input, const std::string& text);
// Pastes `text` over the selection as the desktop's paste does (one change; a digit pad's
// number key by key).
bool paste(ui::TextInputTarget& input, const std::string& text);
// Puts `text` in an emptied field: typed where the field's keyboard has keys for all of it; else
// (a letter for a digit pad) its keys and a paste are checked not to put it in as written and the
// text is set as the program sets one, a remembered number say, so what a form makes of such a text
// can still be tried.
bool typeOrSet(ui::TextField& field, const std::string& text);
// Backspace `times` times; true when every one removed something.
bool deleteBackward(ui::TextInputTarget& input, int times = 1);
bool pressReturn(ui::TextInputTarget& input);
// An input method composing: `marked` replaces the marked text (focusing first).
bool typeMarked(ui::TextInputTarget& input, const std::string& marked);
// The input method commits `text` in place of the marked text.
bool commitMarked(ui::TextInputTarget& input, const std::string& text);
bool tapClearButton(ui::TextField& field);

// --- Alerts and action sheets -----------------------------------------------------------------
// The alert or sheet on screen, or nullptr.
ui::ModalAlert* visibleAlert();
std::string visibleAlertTitle();
std::string visibleAlertMessage();
std::vector<std::string> visibleAlertButtons();
// Presses a button of the visible alert; false when there is none or no such button.
bool pressAlertButton(const std::string& title);
bool pressAlertButton(int index);

// --- Web views --------------------------------------------------------------------------------
// Runs the main queue until the load under way ends and its callbacks ran; false on time-out (long:
// it only ends a test that fails anyway, and a loaded machine takes seconds for a page).
bool waitForLoad(ui::WebView& webView, double timeout = 30.0);
// Taps a link with this href in the page, then waits for the load.
bool followLink(ui::WebView& webView, const std::string& href, double timeout = 30.0);

}  // namespace uitest
