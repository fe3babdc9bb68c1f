/*
 * Builds a strip of equal-width tabs and runs its selection. An init function has makeStrip store
 * the settings, then adds items tagged kTagBase + i and, in the looks with a bar, creates the bar
 * after them. Taps and the highlight functions end in the same handlers, which recolour first,
 * move the bar next where there is one, and call the delegate last. The selection is held weakly,
 * in tmpBtn_ for buttons or tmpBtnView_ for item views, while the view tree keeps the items alive.
 */
#include "kivora/common/KivoraIndicator.h"

#include "kivora/common/KRLabel.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

using widget::colors::kSecondary;
using widget::colors::kWarning;

namespace {

// Also the y that showIndecator gives the bar, so the bar starts where the buttons end: 38 + 2
// fills a 40-point strip.
constexpr double kButtonHeight = 38;
constexpr double kFindRankHeight = 26;
constexpr ui::Color kUnselectedCaption = ui::Color::rgb(151, 151, 151);
constexpr ui::Color kImageCaption = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kFindSelectedBackground = ui::Color::rgb(31, 30, 32);
constexpr ui::Color kFindBackground = ui::Color::rgb(45, 45, 45);
constexpr ui::Color kFindBorder = ui::Color::rgb(20, 20, 20);

std::shared_ptr<ui::Image> imageAt(const std::vector<std::string>& names, int i) {
    // The negative test has to come before the cast, since -1 as a size_t would be a huge index. A
    // null image leaves the picture empty.
    if (i < 0 || i >= static_cast<int>(names.size())) return nullptr;
    return ui::Image::named(names[static_cast<std::size_t>(i)]);
}

void setCaption(ui::View& item, const ui::Color& color) {
    // The caption is found by its tag inside the item; when it is missing or is no label, the cast
    // yields null and nothing changes.
    if (auto* caption = dynamic_cast<ui::Label*>(item.viewWithTag(KivoraIndicator::kCaptionTag)))
        caption->setTextColor(color);
}

void setPicture(ui::View& item, std::shared_ptr<ui::Image> image) {
    if (auto* picture = dynamic_cast<ui::ImageView*>(item.viewWithTag(KivoraIndicator::kPictureTag)))
        picture->setImage(std::move(image));
}

}  // namespace

KivoraIndicator::KivoraIndicator(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<KivoraIndicator> KivoraIndicator::makeStrip(const ui::Rect& frame, int divide, const Titles& titles,
                                                            std::optional<ui::Color> tint,
                                                            std::optional<ui::Color> bar) {
    // A factory rather than a constructor, because the set-up functions call weak_from_this(),
    // which is still empty while the object is being constructed. The fields below must be filled
    // before those functions run: itemWidth() divides totalWidth_ by devide_, and titleAt() reads
    // titles_.
    auto strip = ui::make<KivoraIndicator>(frame);
    strip->totalWidth_ = frame.width();
    strip->devide_ = divide;
    strip->titles_ = titles;
    strip->tintColor_ = tint;
    strip->barColor_ = bar;
    return strip;
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initWithFrame(const ui::Rect& frame, int divide,
                                                                const Titles& array,
                                                                std::optional<ui::Color> tintcolor,
                                                                std::optional<ui::Color> barColor) {
    auto strip = makeStrip(frame, divide, array, tintcolor, barColor);
    // The handler chosen here decides which delegate method hears of a tap.
    strip->setUpButtons(ButtonLook::Plain, kButtonHeight, &KivoraIndicator::indecatorClicked);
    strip->showIndecator(0);
    return strip;
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initWithFrame(const ui::Rect& frame, int divide,
                                                                const Titles& array,
                                                                std::optional<ui::Color> tincolor) {
    // With no bar colour, showBar falls back to the tint, and to kWarning when there is no tint
    // either.
    return initWithFrame(frame, divide, array, tincolor, std::nullopt);
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initWithNavigationIndicatorFrame(const ui::Rect& frame, int divide,
                                                                                   const Titles& array) {
    return initWithFrame(frame, divide, array, widget::colors::kAccent, std::nullopt);
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initSecondaryIndicatorWithFrame(const ui::Rect& frame, int divide,
                                                                                  const Titles& array,
                                                                                  std::optional<ui::Color> tincolor) {
    auto strip = makeStrip(frame, divide, array, tincolor, std::nullopt);
    strip->setUpButtons(ButtonLook::Secondary, kButtonHeight, &KivoraIndicator::secondaryIndicatorClicked);
    strip->showIndecator(0);
    return strip;
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initFindRankIndicatorWithFrame(const ui::Rect& frame, int divide,
                                                                                 const Titles& array,
                                                                                 std::optional<ui::Color> tincolor) {
    auto strip = makeStrip(frame, divide, array, tincolor, std::nullopt);
    // No bar is shown in this look, so indexView_ stays null and moveBarTo has nothing to move.
    strip->setUpButtons(ButtonLook::FindRank, kFindRankHeight, &KivoraIndicator::findindecatorClicked);
    return strip;
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initFindRankbottomIndicatorWithFrame(
    const ui::Rect& frame, int divide, const Titles& array, std::optional<ui::Color> tincolor,
    std::optional<ui::Color> barColor) {
    auto strip = makeStrip(frame, divide, array, tincolor, barColor);
    strip->setUpButtons(ButtonLook::FindRankBottom, kButtonHeight, &KivoraIndicator::findBottomindecatorClicked);
    // This first call also stores y = 0 in barY_, which keeps the bar on the upper edge in later
    // taps.
    strip->showUpIndecator(0);
    return strip;
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initTabBarStyleIndicatorWithFrame(
    const ui::Rect& frame, int devide, const Titles& titleArray, const Titles& imgArray,
    const Titles& negativeImgArra, std::optional<ui::Color> tintColor) {
    auto strip = makeStrip(frame, devide, titleArray, tintColor, std::nullopt);
    // Both picture lists must be in place before the set-up call, which reads them while it builds
    // the items.
    strip->imgArray_ = imgArray;
    strip->negativeImgArray_ = negativeImgArra;
    strip->setUpTabBarStyleIndicatorButtons();
    return strip;
}

std::shared_ptr<KivoraIndicator> KivoraIndicator::initImageButtonIndicatorWithFrame(const ui::Rect& frame, int divide,
                                                                                    const Titles& titleArray,
                                                                                    const Titles& imgArray) {
    // Passing the caption grey as the tint guarantees that tintColor_ holds a value;
    // setUpImageIndicatorViews dereferences it without a check.
    auto strip = makeStrip(frame, divide, titleArray, kImageCaption, std::nullopt);
    // Needed before the items are built, as their frames and separators take their height from it.
    strip->totalHeight_ = frame.height();
    strip->imgArray_ = imgArray;
    strip->setUpImageIndicatorViews();
    return strip;
}

// Widths are not rounded: 320 points over 3 items gives 106.67 each, with item 2 at x = 213.33.
// The callers loop up to devide_, so with no items the division by it is never reached.
ui::Rect KivoraIndicator::itemFrame(int i, double height) const { return {i * itemWidth(), 0, itemWidth(), height}; }

std::string KivoraIndicator::titleAt(int i) const {
    // A caption list shorter than the strip gives empty captions for the items past its end.
    if (i < 0 || i >= static_cast<int>(titles_.size())) return {};
    return titles_[static_cast<std::size_t>(i)];
}

void KivoraIndicator::setUpButtons(ButtonLook look, double height, Handler handler) {
    // Added before the buttons, and as wide as the screen rather than the strip.
    if (look == ButtonLook::FindRankBottom)
        layer().addSublayer(widget::ruleLayer({0, 0, widget::screenWidth(), 2}, kFindBackground));
    // The strip holds its buttons, so they get a weak reference back; a strong one would form a
    // cycle that keeps both alive.
    const std::weak_ptr<ui::Responder> self = weak_from_this();
    // A count of zero or less makes no buttons and leaves tmpBtn_ empty. Otherwise item 0 starts
    // as the selected one, in colours set here directly and not by a tap handler, so the delegate
    // is not called.
    for (int i = 0; i < devide_; ++i) {
        auto button = ui::make<ui::Button>(ui::ButtonType::System, itemFrame(i, height));
        button->setTitle(titleAt(i), ui::ControlState::Normal);
        button->setTag(kTagBase + i);
        const bool first = i == 0;
        switch (look) {
        case ButtonLook::Plain:
            button->setTitleColor(first ? ui::Color::white() : kSecondary, ui::ControlState::Normal);
            if (!first) button->setBackgroundColor(ui::Color::clear());
            break;
        case ButtonLook::Secondary:
            // Both arms of the conditional need one type, hence the wrapping in std::optional:
            // tintColor_ may be empty.
            button->setTitleColor(first ? tintColor_ : std::optional(ui::Color::white()), ui::ControlState::Normal);
            if (!first) button->setBackgroundColor(ui::Color::clear());
            break;
        case ButtonLook::FindRank:
            kr__makeBorderWithBorderwidth(*button, 0.5, kFindBorder);
            button->titleLabel()->setFont(widget::font("HelveticaNeue", 13));
            // The strip shows its own selection by changing the Normal colour; this one applies
            // when the control itself is in the Selected state.
            button->setTitleColor(kSecondary, ui::ControlState::Selected);
            button->setTitleColor(first ? tintColor_ : std::optional(kSecondary), ui::ControlState::Normal);
            button->setBackgroundColor(first ? kFindSelectedBackground : kFindBackground);
            break;
        case ButtonLook::FindRankBottom:
            button->setTitleColor(first ? tintColor_ : std::optional(kSecondary), ui::ControlState::Normal);
            if (!first) button->setBackgroundColor(ui::Color::clear());
            break;
        }
        button->addTarget(self, handler, ui::ControlEvents::TouchUpInside);
        // tmpBtn_ is weak, so it is addSubview that keeps the button alive once the local pointer
        // is gone.
        if (first) tmpBtn_ = button;
        addSubview(button);
    }
}

// The views here are no buttons, so the tap comes from a gesture recognizer, and caption and
// picture carry fixed tags by which a later selection change finds them. tmpBtn_ stays empty in
// this look; tmpBtnView_ holds the selection.
void KivoraIndicator::setUpTabBarStyleIndicatorButtons() {
    const double h = frame().height();
    const std::weak_ptr<ui::Responder> self = weak_from_this();
    for (int i = 0; i < devide_; ++i) {
        auto item = ui::make<ui::View>(itemFrame(i, h));
        item->setTag(kTagBase + i);
        item->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(self, &KivoraIndicator::tabBarTapGestureRecognize);
        item->addGestureRecognizer(tap);

        // The caption fills the lowest third of the item: a height of 60 puts it at y = 40 with a
        // height of 20.
        auto caption = setLabelWithFrame({0, h * 2 / 3, itemWidth(), h / 3}, widget::font("HelveticaNeue", 12), titleAt(i),
                                     kUnselectedCaption, ui::TextAlignment::Center);
        caption->setTag(kCaptionTag);
        item->addSubview(caption);
        // Centred by taking half the picture's 20 points from the middle: an item 100 wide gives x
        // = 50 - 10 = 40.
        auto picture = ui::make<ui::ImageView>(ui::Rect{itemWidth() / 2 - 10, 10, 20, 20});
        picture->setTag(kPictureTag);
        item->addSubview(picture);

        if (i == 0) {
            // Without a tint the selected caption keeps the unselected grey, and just the picture
            // tells it apart.
            if (tintColor_) caption->setTextColor(*tintColor_);
            picture->setImage(imageAt(imgArray_, 0));
            tmpBtnView_ = item;
        } else {
            // The index is the item's own, so negativeImgArray_ needs an entry for item 0 as well,
            // used once another item is selected.
            picture->setImage(imageAt(negativeImgArray_, i));
        }
        addSubview(item);
    }
}

// No item is recorded as selected here, so selectedItem() stays null and the items keep the look
// they are built with. The pictures come from imgArray_ alone.
void KivoraIndicator::setUpImageIndicatorViews() {
    const std::weak_ptr<ui::Responder> self = weak_from_this();
    for (int i = 0; i < devide_; ++i) {
        auto item = ui::make<ui::View>(itemFrame(i, totalHeight_));
        item->setTag(kTagBase + i);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(self, &KivoraIndicator::imageStyleIndicatorClickd);
        item->addGestureRecognizer(tap);

        auto picture = ui::make<ui::ImageView>(ui::Rect{itemWidth() / 2 - 10, 12, 20, 20});
        picture->setImage(imageAt(imgArray_, i));
        picture->setTag(kPictureTag);
        item->addSubview(picture);
        auto caption = setLabelWithFrame({0, 37, itemWidth(), 15}, widget::font("HelveticaNeue", 12), titleAt(i),
                                     *tintColor_, ui::TextAlignment::Center);
        caption->setTag(kCaptionTag);
        item->addSubview(caption);
        // The last item gets no separator, so 3 items have 2. The line lies inside the item's
        // right edge and stops 9 points short at top and bottom: in a strip 60 high it runs from y
        // = 9 to 51.
        if (i < devide_ - 1)
            item->layer().addSublayer(widget::ruleLayer({itemWidth() - 0.5, 9, 0.5, totalHeight_ - 18}, kSecondary));
        addSubview(item);
    }
}

ui::View* KivoraIndicator::selectedItem() const {
    // A strip fills tmpBtn_ or tmpBtnView_, depending on its look, so the order of the two checks
    // does not matter. The raw pointer carries no ownership and is good only while the item lives.
    if (auto button = tmpBtn_.lock()) return button.get();
    return tmpBtnView_.lock().get();
}

// --- Selection bar ---------------------------------------------------------------------------

void KivoraIndicator::showIndecator(int index) { showBar(index, 38); }
// Along the top the bar overlaps the buttons, which also start at y = 0.
void KivoraIndicator::showUpIndecator(int index) { showBar(index, 0); }

void KivoraIndicator::showBar(int index, double y) {
    // Must stay ahead of the divisions by devide_ below; a strip without items therefore never
    // gets a bar.
    if (devide_ < 1) return;
    // The first call creates the bar at item 0 and the animation below takes it on to `index`.
    // barY_ is set at this point alone, so moveBarTo returns to the height of the first call.
    if (!indexView_) {
        barY_ = y;
        indexView_ = ui::make<ui::View>(ui::Rect{0, y, itemWidth(), kBarHeight});
        indexView_->setBackgroundColor(barColor_ ? *barColor_ : tintColor_ ? *tintColor_ : kWarning);
        addSubview(indexView_);
    }
    // In a strip 300 wide with 3 items, index 1 gives x = 300 / 3 * 1 = 100. The width is set
    // again too, so a bar whose frame was changed gets its size back.
    const ui::Rect target{frame().width() / devide_ * index, y, itemWidth(), kBarHeight};
    // The closure holds its own reference to the bar, so it does not depend on the strip still
    // being there when it runs.
    auto bar = indexView_;
    ui::View::animate(kBarDuration, [bar, target] { bar->setFrame(target); });
}

void KivoraIndicator::moveBarTo(ui::View& item) {
    // showBar would create a missing bar, so without this check highLightIndicatorAtIndex on a
    // strip without one would add it.
    if (!indexView_) return;
    // The tag gives the index back: 1002 - 1000 = 2.
    showBar(item.tag() - kTagBase, barY_);
}

// --- Recolouring -----------------------------------------------------------------------------

void KivoraIndicator::reuseMethod(ui::Button& sender) {
    auto previous = tmpBtn_.lock();
    // A second tap on the selected button leaves its colours alone; the caller still moves the bar
    // and tells the delegate.
    if (previous.get() == &sender) return;
    // Also in the secondary look, where captions not yet tapped are white: one that loses the
    // selection becomes kSecondary.
    if (previous) previous->setTitleColor(kSecondary, ui::ControlState::Normal);
    // The tint itself is not used here, it only decides between white and kWarning. A first item
    // that started in the tint colour is therefore white when it is selected again.
    sender.setTitleColor(tintColor_ ? ui::Color::white() : kWarning, ui::ControlState::Normal);
    // The sender must be owned by a shared_ptr, or shared_from_this() throws. The cast is valid
    // because the reference already is to a ui::Button.
    tmpBtn_ = std::static_pointer_cast<ui::Button>(sender.shared_from_this());
}

// Differs from reuseMethod in that the backgrounds change along with the captions.
void KivoraIndicator::reuseFindMethod(ui::Button& sender) {
    auto previous = tmpBtn_.lock();
    if (previous.get() == &sender) return;
    if (previous) {
        previous->setTitleColor(kSecondary, ui::ControlState::Normal);
        previous->setBackgroundColor(kFindBackground);
    }
    if (tintColor_) {
        sender.setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        sender.setBackgroundColor(kFindSelectedBackground);
    } else {
        // The background is left as it was, so without a tint a newly selected tab is marked by
        // its caption colour alone.
        sender.setTitleColor(kWarning, ui::ControlState::Normal);
    }
    tmpBtn_ = std::static_pointer_cast<ui::Button>(sender.shared_from_this());
}

void KivoraIndicator::tabBarStyleIndicatorReuseMethod(ui::View& item) {
    auto previous = tmpBtnView_.lock();
    if (previous.get() == &item) return;
    if (previous) {
        setCaption(*previous, kUnselectedCaption);
        // The old item is given its unselected picture by its own index, taken from its tag. An
        // index past the end of the list clears the picture.
        setPicture(*previous, imageAt(negativeImgArray_, previous->tag() - kTagBase));
    }
    if (tintColor_) setCaption(item, *tintColor_);
    setPicture(item, imageAt(imgArray_, item.tag() - kTagBase));
    tmpBtnView_ = std::static_pointer_cast<ui::View>(item.shared_from_this());
}

// --- Taps ------------------------------------------------------------------------------------

void KivoraIndicator::indecatorClicked(ui::Button& sender) {
    // The delegate comes last so that it finds selectedItem() and the bar's target already up to
    // date.
    reuseMethod(sender);
    moveBarTo(sender);
    // The locked pointer keeps the delegate alive during the call; once the delegate is gone, a
    // tap still changes the strip and tells nobody.
    if (auto d = delegate_.lock()) d->indicatorButtonClicked(sender);
}

void KivoraIndicator::secondaryIndicatorClicked(ui::Button& sender) {
    reuseMethod(sender);
    moveBarTo(sender);
    if (auto d = delegate_.lock()) d->secondIndicatorClikcked(sender);
}

void KivoraIndicator::findindecatorClicked(ui::Button& sender) {
    // No moveBarTo here, as this look is built without a bar.
    reuseFindMethod(sender);
    if (auto d = delegate_.lock()) d->indicatorButtonClicked(sender);
}

void KivoraIndicator::findBottomindecatorClicked(ui::Button& sender) {
    reuseMethod(sender);
    moveBarTo(sender);
    if (auto d = delegate_.lock()) d->bottomIndicatorButtonClicked(sender);
}

void KivoraIndicator::tabBarTapGestureRecognize(ui::TapGestureRecognizer& recognizer) {
    // The handler learns which item was tapped from the view its recognizer is attached to.
    if (auto* item = recognizer.view()) tabBarStyleINdicatorClicked(*item);
}

void KivoraIndicator::tabBarStyleINdicatorClicked(ui::View& item) {
    // Selecting by index enters here too, without a recognizer, so both ways have the same effect.
    tabBarStyleIndicatorReuseMethod(item);
    if (auto d = delegate_.lock()) d->tabBarButtonClicked(item);
}

void KivoraIndicator::imageStyleIndicatorClickd(ui::TapGestureRecognizer& recognizer) {
    // Reports through the same delegate method as the tab-bar look, but records no selection.
    if (auto* item = recognizer.view())
        if (auto d = delegate_.lock()) d->tabBarButtonClicked(*item);
}

// --- Programmatic selection ------------------------------------------------------------------

ui::Button* KivoraIndicator::buttonWithTag(int tag) {
    // The lower bound is tested first, so the subtraction cannot overflow. With 3 items, tags 1000
    // to 1002 pass.
    if (tag < kTagBase || tag - kTagBase >= devide_) return nullptr;
    for (const auto& sub : subviews())
        if (sub->tag() == tag)
            if (auto* button = dynamic_cast<ui::Button*>(sub.get())) return button;
    return nullptr;
}

// The index is checked before it becomes a tag, so no index can overflow the sum.
void KivoraIndicator::highLightIndicatorAtIndex(int index) {
    if (index < 0 || index >= devide_) return;
    // In the looks made of item views no button is found, and the call does nothing.
    if (auto* button = buttonWithTag(kTagBase + index)) indecatorClicked(*button);
}

void KivoraIndicator::highLightFindIndicatorAtIndex(int index) {
    if (index < 0 || index >= devide_) return;
    // Goes through the handler that swaps backgrounds, which suits the boxed look.
    if (auto* button = buttonWithTag(kTagBase + index)) findindecatorClicked(*button);
}

void KivoraIndicator::highLightTabBarStyleIndicatorAtindex(int index) {
    if (index < 0 || index >= devide_) return;
    for (const auto& sub : subviews())
        if (sub->tag() == kTagBase + index && !dynamic_cast<ui::Button*>(sub.get())) {
            // Buttons are passed over above, so the call does nothing in the button looks. The
            // return right after it ends the loop, which is not resumed once the delegate has run
            // and perhaps changed the subviews.
            tabBarStyleINdicatorClicked(*sub);
            return;
        }
}

void KivoraIndicator::changeTitle(const Titles& titles) {
    std::size_t next = 0;
    for (const auto& sub : subviews()) {
        if (next >= titles.size()) return;
        // `next` advances for buttons alone, so the bar among the subviews uses up no caption. Two
        // titles on three buttons leave the third as it was.
        if (auto* button = dynamic_cast<ui::Button*>(sub.get())) button->setTitle(titles[next++], ui::ControlState::Normal);
    }
}
