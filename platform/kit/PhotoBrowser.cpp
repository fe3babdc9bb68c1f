/*
 * Builds a black overlay holding a sideways pager with one image page per photo, a page label, and
 * a tap recognizer that dismisses it. show() stores the photos and the clamped index before
 * build() makes the views, then adds the browser to its parent and lays it out before fading it
 * in. index_ ties the parts together: a jump in code and the end of a swipe both update it and
 * then go through pageChanged(), which rewrites the label and requests the pictures nearby.
 */
#include "kit/PhotoBrowser.h"

#include <algorithm>
#include <cmath>

#include "kit/ViewImageLoading.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace kit {

namespace {
constexpr double kFadeDuration = 0.3;
}  // namespace

PhotoBrowser::PhotoBrowser() { setBackgroundColor(ui::Color::black()); }

std::shared_ptr<PhotoBrowser> PhotoBrowser::show(std::vector<BrowserPhoto> photos, std::size_t index,
                                                 ui::View* over) {
    auto browser = ui::make<PhotoBrowser>();
    browser->photos_ = std::move(photos);
    if (browser->photos_.empty()) return browser;
    if (!over) {
        for (const auto& p : browser->photos_)
            if (auto source = p.sourceView.lock()) {
                over = source->rootView();  // the window, once the tree is in one
                break;
            }
    }
    // The subtraction relies on the early return for no photos above. With 4 photos, an index of
    // 99 becomes 3.
    browser->index_ = std::min(index, browser->photos_.size() - 1);
    browser->build();
    if (over) {
        browser->setFrame(over->bounds());
        over->addSubview(browser);
    }
    // Laid out before the fade, so the pager already stands at the chosen page when the browser
    // becomes visible.
    browser->layoutIfNeeded();
    browser->setAlpha(0);
    animate(kFadeDuration, [raw = browser.get()] { raw->setAlpha(1); });
    return browser;
}

void PhotoBrowser::build() {
    pager_ = ui::make<ui::ScrollView>();
    pager_->setPagingEnabled(true);
    pager_->setShowsHorizontalScrollIndicator(false);
    pager_->setShowsVerticalScrollIndicator(false);
    pager_->setDelegate(std::static_pointer_cast<PhotoBrowser>(shared_from_this()));
    addSubview(pager_);
    for (std::size_t i = 0; i < photos_.size(); ++i) {
        auto page = ui::make<ui::ImageView>();
        page->setContentMode(ui::ContentMode::ScaleAspectFit);
        pager_->addSubview(page);
        pages_.push_back(page);
    }
    // Must be sized before pageChanged() below, which reads these flags through loadAround().
    requested_.assign(photos_.size(), false);

    pageLabel_ = ui::make<ui::Label>();
    pageLabel_->setFont(ui::Font::systemFont(15));
    pageLabel_->setTextColor(ui::Color::white());
    pageLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(pageLabel_);

    // A strong pointer in the handler would let the browser keep itself alive through its own
    // recognizer.
    std::weak_ptr<PhotoBrowser> weak = std::static_pointer_cast<PhotoBrowser>(shared_from_this());
    addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->dismiss(true);
    }));
    pageChanged();
}

void PhotoBrowser::layoutSubviews() {
    const ui::Rect b = bounds();
    pager_->setFrame(b);
    pager_->setContentSize({b.width() * static_cast<double>(pages_.size()), b.height()});
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setFrame({b.width() * static_cast<double>(i), 0, b.width(), b.height()});
    // Only a new width moves the pages; otherwise a layout would undo the user's paging.
    if (b.width() != laidOutWidth_) {
        // The stored width starts at -1, so the first layout sets the offset too: index 2 at a
        // width of 375 gives 750.
        laidOutWidth_ = b.width();
        pager_->setContentOffset({b.width() * static_cast<double>(index_), 0});
    }
    pageLabel_->setFrame({0, b.height() - 50, b.width(), 30});
}

void PhotoBrowser::setCurrentIndex(std::size_t index) {
    if (photos_.empty()) return;
    index = std::min(index, photos_.size() - 1);
    if (index == index_) return;
    index_ = index;
    pager_->setContentOffset({bounds().width() * static_cast<double>(index_), 0});
    pageChanged();
}

void PhotoBrowser::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = bounds().width();
    if (width <= 0 || photos_.empty()) return;
    // Takes the nearest page: an offset of 300 over a width of 375 is 0.8, which rounds to 1. The
    // clamp comes before the cast because a negative value cannot be converted to an unsigned
    // index.
    const double page = std::round(scrollView.contentOffset().x / width);
    const auto index = static_cast<std::size_t>(std::clamp(page, 0.0, static_cast<double>(photos_.size() - 1)));
    if (index == index_) return;
    index_ = index;
    pageChanged();
}

void PhotoBrowser::pageChanged() {
    pageLabel_->setText(std::to_string(index_ + 1) + "/" + std::to_string(photos_.size()));
    loadAround(index_);
}

// The page on show and its neighbours, so a swipe finds its picture on its way.
void PhotoBrowser::loadAround(std::size_t index) {
    // The index is unsigned, so 0 - 1 would wrap round. Of 4 photos, index 0 covers pages 0 and 1,
    // and index 3 covers 2 and 3.
    const std::size_t first = index == 0 ? 0 : index - 1;
    const std::size_t last = std::min(index + 1, photos_.size() - 1);
    for (std::size_t i = first; i <= last; ++i) {
        // A page is requested once, so paging back to it starts no second load.
        if (requested_[i]) continue;
        requested_[i] = true;
        std::shared_ptr<ui::Image> placeholder;
        if (auto source = std::dynamic_pointer_cast<ui::ImageView>(photos_[i].sourceView.lock()))
            placeholder = source->image();
        setImage(*pages_[i], photos_[i].url, placeholder);
    }
}

void PhotoBrowser::dismiss(bool animated) {
    // A second tap during the fade stops here, as does a browser that was never added to a view.
    if (dismissing_ || !superview()) return;
    dismissing_ = true;
    for (auto& page : pages_) cancelImageLoad(*page);
    // Leaving the superview may drop the last other reference, so this one keeps the browser alive
    // until the removal is done, after the fade if there is one.
    auto self = shared_from_this();
    if (!animated) {
        removeFromSuperview();
        return;
    }
    animate(kFadeDuration, [this] { setAlpha(0); }, [self](bool) {
        static_cast<PhotoBrowser&>(*self).removeFromSuperview();
    });
}

}  // namespace kit
