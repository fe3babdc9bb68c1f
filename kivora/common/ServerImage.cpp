/*
 * Turns a server's text into a checked address and hands it to the image loader for an image view
 * or a button state. serverImageURL() completes, collapses and validates the text, giving nullopt
 * when the result is unusable. The image view overloads that take text pass that result to
 * setImageWithURL(), where nullopt means cancelling the current load and showing the placeholder.
 * The button overload instead passes an empty address on to the loader.
 */
#include "kivora/common/ServerImage.h"

#include <utility>

#include "kit/ViewImageLoading.h"
#include "kivora/model/AppConfig.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace {

// substr() stops at the end of the text, so a text shorter than the prefix simply does not match.
// The comparison is case-sensitive.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// What the platform's address type accepts: printable ASCII without blanks or the characters
// addresses never carry unescaped, and "%" only as the start of an escape.
bool isValidAddress(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Bytes of multi-byte UTF-8 characters are 0x80 or higher and fail here, so such
        // characters must arrive percent-encoded.
        if (c <= 0x20 || c >= 0x7F) return false;
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos) return false;
        // The length test comes first so that the two hex reads stay in range: "a%2F" passes,
        // while "a%2" is rejected because only one character follows the percent sign.
        if (c == '%' && (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2]))) return false;
    }
    return true;
}

bool isEmptyText(const std::optional<std::string>& text) { return !text || text->empty() || *text == "NULL"; }

}  // namespace

std::optional<std::string> serverImageURL(std::string_view text, std::string_view imageBase) {
    std::string address;
    if (startsWith(text, "http://") || startsWith(text, "https://"))
        address = text;
    else
        address = std::string(imageBase) + std::string(text);

    const std::size_t scheme = address.find("://");
    if (scheme != std::string::npos) {
        std::string collapsed = address.substr(0, scheme + 3);
        const std::string_view rest = std::string_view(address).substr(scheme + 3);
        for (std::size_t i = 0; i < rest.size();) {
            // Skipping both characters means the slash just written is not examined again: after
            // the scheme, "h//a///b" becomes "h/a//b", with the three slashes reduced to two.
            if (rest.compare(i, 2, "//") == 0) {
                collapsed += '/';
                i += 2;
            } else {
                collapsed += rest[i++];
            }
        }
        // `rest` is a view into `address`, so the assignment has to wait until the loop has
        // finished reading.
        address = std::move(collapsed);
    }
    if (!isValidAddress(address)) return std::nullopt;
    return address;
}

std::optional<std::string> serverImageURL(std::string_view text) {
    return serverImageURL(text, AppConfig::imageHost());
}

void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                     std::shared_ptr<ui::Image> placeholder, kit::ImageLoadOptions options,
                     kit::ImageProgress progress, kit::ImageCompletion completed) {
    if (!url) {
        // Without the cancel, a load started earlier for this view could finish later and cover
        // the placeholder.
        kit::cancelImageLoad(view);
        view.setImage(std::move(placeholder));
        return;
    }
    kit::setImage(view, *url, std::move(placeholder), options, std::move(progress), std::move(completed));
}

void setImageWithURLString(ui::ImageView& view, const std::optional<std::string>& text,
                           std::shared_ptr<ui::Image> placeholder) {
    if (isEmptyText(text)) {
        setImageWithURL(view, std::nullopt, std::move(placeholder));
        return;
    }
    setImageWithURL(view, serverImageURL(*text), std::move(placeholder));
}

void setImageWithURLString(ui::ImageView& view, const std::optional<std::string>& text,
                           const std::string& placeholderImageName, kit::ImageCompletion completed) {
    auto placeholder = ui::Image::named(placeholderImageName);
    // A missing text and one that yields no valid address both arrive as nullopt, so the
    // placeholder shows and `completed` is dropped. isEmptyText() is not consulted here, so an
    // empty text is resolved like any path.
    setImageWithURL(view, text ? serverImageURL(*text) : std::nullopt, std::move(placeholder), {}, {},
                    std::move(completed));
}

void setImageWithURLString(ui::ImageView& view, const std::optional<std::string>& text,
                           kit::ImageCompletion completed) {
    setImageWithURL(view, text ? serverImageURL(*text) : std::nullopt, {}, {}, {}, std::move(completed));
}

void setImageWithIndicatorWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                                  std::shared_ptr<ui::Image> placeholder) {
    // The address goes to the loader without serverImageURL(), so it must already be complete. The
    // completion accepts whatever arguments it is given and does nothing.
    setImageWithURL(view, url, std::move(placeholder), {}, {}, [](auto&&...) {});
}

void cancelCurrentImageLoad(ui::ImageView& view) { kit::cancelImageLoad(view); }

void setImageWithURLString(ui::Button& button, const std::optional<std::string>& text, ui::ControlState state,
                           std::shared_ptr<ui::Image> placeholder) {
    // isEmptyText() is true for a missing text, so the dereference is reached only when there is
    // one. An invalid address ends up as nullopt too and is treated like an empty text.
    const auto url = isEmptyText(text) ? std::nullopt : serverImageURL(*text);
    // An empty address ends that state's load alone and leaves the placeholder; other states
    // keep theirs.
    kit::setImage(button, state, url.value_or(std::string()), std::move(placeholder));
}
