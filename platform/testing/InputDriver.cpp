#include "testing/InputDriver.h"

#include "base/RunLoop.h"
#include "base/Text.h"
#include "ui/AlertPresenter.h"
#include "ui/KeyboardType.h"
#include "ui/ModalAlert.h"
#include "ui/Responder.h"
#include "ui/TextField.h"
#include "ui/TextInputTarget.h"
#include "ui/WebView.h"

namespace uitest {

namespace {

ui::Responder* responderOf(ui::TextInputTarget& input) { return dynamic_cast<ui::Responder*>(&input); }

}  // namespace

bool focus(ui::TextInputTarget& input) {
    auto* responder = responderOf(input);
    return responder && responder->becomeFirstResponder();
}

bool endEditing(ui::TextInputTarget& input) {
    auto* responder = responderOf(input);
    return responder && responder->resignFirstResponder();
}

bool type(ui::TextInputTarget& input, const std::string& text) {
    if (!focus(input)) return false;
    bool all = true;
    for (const auto& character : base::composedCharacters(text)) {
        const bool landed = character == "\n" ? input.returnKeyPressed() : input.insertText(character);
        all = all && landed;
    }
    return all;
}

bool paste(ui::TextInputTarget& input, const std::string& text) {
    return focus(input) && input.paste(text);
}

bool typeOrSet(ui::TextField& field, const std::string& text) {
    field.setText("");
    if (text.empty()) return true;
    if (ui::keyboardTypes(field.keyboardType(), text)) return type(field, text);
    if (type(field, text)) return false;
    // A paste may keep a number's digits, but not the text as it is written.
    field.setText("");
    if (paste(field, text) && field.text() == text) return false;
    field.setText(text);
    return true;
}

bool deleteBackward(ui::TextInputTarget& input, int times) {
    if (!focus(input)) return false;
    bool all = true;
    for (int i = 0; i < times; ++i) all = input.deleteBackward() && all;
    return all;
}

bool pressReturn(ui::TextInputTarget& input) { return focus(input) && input.returnKeyPressed(); }

bool typeMarked(ui::TextInputTarget& input, const std::string& marked) {
    return focus(input) && input.setMarkedText(marked);
}

bool commitMarked(ui::TextInputTarget& input, const std::string& text) {
    if (!focus(input) || !input.setMarkedText(text)) return false;
    input.unmarkText();
    return true;
}

bool tapClearButton(ui::TextField& field) { return field.isClearButtonShown() && field.clearPressed(); }

ui::ModalAlert* visibleAlert() { return ui::AlertPresenter::shared().visibleAlert(); }

std::string visibleAlertTitle() {
    auto* alert = visibleAlert();
    return alert ? alert->title() : std::string();
}

std::string visibleAlertMessage() {
    auto* alert = visibleAlert();
    return alert ? alert->message() : std::string();
}

std::vector<std::string> visibleAlertButtons() {
    auto* alert = visibleAlert();
    return alert ? alert->buttonTitles() : std::vector<std::string>{};
}

bool pressAlertButton(const std::string& title) {
    auto* alert = visibleAlert();
    return alert && alert->pressButtonAtIndex(alert->indexOfButtonWithTitle(title));
}

bool pressAlertButton(int index) {
    auto* alert = visibleAlert();
    return alert && alert->pressButtonAtIndex(index);
}

bool waitForLoad(ui::WebView& webView, double timeout) {
    auto& loop = base::RunLoop::main();
    const bool done = loop.runUntil([&] { return !webView.isLoading(); }, timeout);
    loop.runPending();
    return done;
}

bool followLink(ui::WebView& webView, const std::string& href, double timeout) {
    webView.followLink(href);
    return waitForLoad(webView, timeout);
}

}  // namespace uitest
