/*
 * Keeps titles, colours and images per control state and shows the current state's values in three
 * subviews made once by build. The content setters, the state hook and, for system buttons, the
 * tint hook run refresh, which reads the maps through lookup, fills the subviews and asks for
 * layout. Layout goes through partRects, which derives both parts' rectangles from the content
 * box, the alignment and the insets. The public rectangle queries use the same function, so for
 * the same bounds they agree with what is laid out.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"

namespace ui {

namespace {

constexpr double kTitleFontSize = 15;

unsigned key(ControlState s) { return static_cast<unsigned>(s); }

// The state's own value, else the normal state's, else nothing.
template <class Map>
const typename Map::mapped_type* lookup(const Map& map, ControlState state) {
    // The whole combination of flags is the key: Selected | Highlighted with nothing stored goes
    // straight to Normal without trying Selected. The pointer returned leads into the map, so it
    // must be used before that entry is erased.
    if (auto it = map.find(key(state)); it != map.end()) return &it->second;
    if (auto it = map.find(key(ControlState::Normal)); it != map.end()) return &it->second;
    return nullptr;
}

template <class Map, class V>
void store(Map& map, ControlState state, const V& value) {
    // An empty optional erases the entry, which lets the fallback show again. An empty string is
    // still a value: it is stored and hides the normal state's title.
    if (value)
        map[key(state)] = *value;
    else
        map.erase(key(state));
}

// Offset of a part inside its slot by its insets: the leading inset pushes, the trailing one
// pulls, and a centred part moves by half of each.
double insetShift(double leading, double trailing, int placement /* 0 start, 1 centre, 2 end */) {
    // Indexed by placement. A centred part with a leading inset of 0 and a trailing one of 6 moves
    // by 0 * 0.5 - 6 * 0.5 = -3.
    static constexpr double leadShare[] = {1, 0.5, 0};
    static constexpr double trailShare[] = {0, 0.5, 1};
    return leading * leadShare[placement] - trailing * trailShare[placement];
}

}  // namespace

Button::Button(ButtonType type) : type_(type) { build(); }

Button::Button(ButtonType type, const Rect& frame) : Control(frame), type_(type) { build(); }

void Button::build() {
    backgroundView_ = make<ImageView>();
    backgroundView_->setHidden(true);
    imageView_ = make<ImageView>();
    imageView_->setHidden(true);
    titleLabel_ = make<Label>();
    titleLabel_->setHidden(true);
    // Set here and not in refresh, so a font the caller gives the label outlasts state changes.
    titleLabel_->setFont(Font::systemFont(kTitleFontSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    // The order is the stacking order: the background goes in first and stays behind the image and
    // the title.
    addSubview(backgroundView_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refresh();
}

void Button::setTitle(const std::optional<std::string>& title, ControlState state) {
    store(titles_, state, title);
    refresh();
}

void Button::setTitleColor(const std::optional<Color>& color, ControlState state) {
    store(titleColors_, state, color);
    refresh();
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state) {
    // A null image becomes nullopt, so store removes the entry instead of keeping a null that
    // would block the fallback.
    store(images_, state, image ? std::optional(image) : std::nullopt);
    refresh();
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state) {
    store(backgroundImages_, state, image ? std::optional(image) : std::nullopt);
    refresh();
}

void Button::setAttributedTitle(const std::optional<AttributedString>& title, ControlState state) {
    store(attributedTitles_, state, title);
    refresh();
}

std::string Button::titleForState(ControlState state) const {
    auto* v = lookup(titles_, state);
    return v ? *v : std::string();
}

Color Button::titleColorForState(ControlState state) const {
    if (auto* v = lookup(titleColors_, state)) return *v;
    // Without a colour of their own, system buttons take the tint and custom ones are white.
    return type_ == ButtonType::System ? tintColor() : Color::white();
}

std::shared_ptr<Image> Button::imageForState(ControlState state) const {
    auto* v = lookup(images_, state);
    return v ? *v : nullptr;
}

std::shared_ptr<Image> Button::backgroundImageForState(ControlState state) const {
    auto* v = lookup(backgroundImages_, state);
    return v ? *v : nullptr;
}

std::optional<AttributedString> Button::attributedTitleForState(ControlState state) const {
    auto* v = lookup(attributedTitles_, state);
    return v ? std::optional(*v) : std::nullopt;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    if (contentInsets_ == insets) return;
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    if (titleInsets_ == insets) return;
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    if (imageInsets_ == insets) return;
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange() { refresh(); }

void Button::tintColorDidChange() {
    // A custom button's colours do not depend on the tint, so it has nothing to update.
    if (type_ == ButtonType::System) refresh();
}

void Button::refresh() {
    // The label is made last of the three parts, so until it exists there is nothing to fill and
    // the call is dropped.
    if (!titleLabel_) return;
    if (auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(currentTitle());
    }
    titleLabel_->setTextColor(currentTitleColor());
    // Asks the label for its text, which covers plain and attributed titles alike.
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(currentImage());
    imageView_->setHidden(!currentImage());
    backgroundView_->setImage(currentBackgroundImage());
    backgroundView_->setHidden(!currentBackgroundImage());
    setNeedsLayout();
}

Size Button::imageSize() const {
    auto image = currentImage();
    return image ? image->size() : Size{};
}

Size Button::titleSize() const { return titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({}); }

std::pair<Rect, Rect> Button::partRects(const Rect& bounds) const {
    const Rect content = bounds.inset(contentInsets_);
    const Size image = imageSize();
    Size title = titleSize();
    // The image keeps its full width and the title gets what is left: 60 wide with a 20 wide image
    // and no insets leaves 40. The inner max keeps the limit from going negative when the image or
    // the insets take all the room.
    title.width = std::min(title.width, std::max(0.0, content.width() - image.width - titleInsets_.left -
                                                          titleInsets_.right));
    title.height = std::min(title.height, std::max(0.0, content.height() - titleInsets_.top - titleInsets_.bottom));

    const auto h = contentHorizontalAlignment();
    const auto v = contentVerticalAlignment();
    // Fill starts at the left edge like Left; the title's extra width is added further down.
    const int hPlace = h == ContentHorizontalAlignment::Left || h == ContentHorizontalAlignment::Fill ? 0
                       : h == ContentHorizontalAlignment::Right                                     ? 2
                                                                                                     : 1;
    const int vPlace = v == ContentVerticalAlignment::Top ? 0 : v == ContentVerticalAlignment::Bottom ? 2 : 1;

    const double total = image.width + title.width;
    // hPlace / 2.0 gives 0, 0.5 or 1 of the free space. With 200 of content, a 20 wide image and a
    // 30 wide title, centring gives (200 - 50) * 0.5 = 75.
    const double x0 = content.x() + (content.width() - total) * (hPlace / 2.0);
    auto top = [&](double height) {
        if (v == ContentVerticalAlignment::Fill) return content.y();
        return content.y() + (content.height() - height) * (vPlace / 2.0);
    };
    // Vertical Fill stretches the image to the content height, while the title keeps its own
    // height at the top.
    const double imageH = v == ContentVerticalAlignment::Fill ? content.height() : image.height;
    Rect imageRect{x0, top(imageH), image.width, imageH};
    Rect titleRect{x0 + image.width, top(title.height), title.width, title.height};
    // Horizontal Fill stretches the title to the right edge less both of its insets; the left one
    // is taken off here because the shift below moves the title by it.
    if (h == ContentHorizontalAlignment::Fill && title.width > 0)
        titleRect.size.width = std::max(0.0, content.maxX() - titleRect.x() - titleInsets_.left - titleInsets_.right);

    // Shifts come after placement, so one part's insets do not move the other.
    imageRect = imageRect.offsetBy(insetShift(imageInsets_.left, imageInsets_.right, hPlace),
                                   insetShift(imageInsets_.top, imageInsets_.bottom, vPlace));
    titleRect = titleRect.offsetBy(insetShift(titleInsets_.left, titleInsets_.right, hPlace),
                                   insetShift(titleInsets_.top, titleInsets_.bottom, vPlace));
    return {imageRect, titleRect};
}

Rect Button::imageRectForBounds(const Rect& bounds) const { return partRects(bounds).first; }

Rect Button::titleRectForBounds(const Rect& bounds) const { return partRects(bounds).second; }

void Button::layoutSubviews() {
    const auto [imageRect, titleRect] = partRects(bounds());
    // The background covers the whole bounds; content insets move the image and title alone.
    backgroundView_->setFrame(bounds());
    imageView_->setFrame(imageRect);
    titleLabel_->setFrame(titleRect);
}

Size Button::sizeThatFits(Size) const {
    const Size image = imageSize();
    const Size title = titleSize();
    Size s{image.width + title.width, std::max(image.height, title.height)};
    // The background's size is compared before the content insets are added, so a 100 wide
    // background with side insets of 4 and 8 gives at least 112. Title and image insets are not
    // counted.
    if (auto background = currentBackgroundImage()) {
        s.width = std::max(s.width, background->size().width);
        s.height = std::max(s.height, background->size().height);
    }
    // Rounded up, so a fractional text width does not leave the title slightly short of room.
    return {std::ceil(s.width + contentInsets_.left + contentInsets_.right),
            std::ceil(s.height + contentInsets_.top + contentInsets_.bottom)};
}

}  // namespace ui
