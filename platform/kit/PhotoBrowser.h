#pragma once
// Full-screen pictures by address, one page each, paged sideways, starting at a chosen one. Each
// picture shows its source view's image (a thumbnail) until its own arrives. A tap closes it.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScrollView.h"
#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kit {

struct BrowserPhoto {
    std::string url;
    // The small picture the browser was opened from, if any.
    std::weak_ptr<ui::View> sourceView;
};

class PhotoBrowser : public ui::View, public ui::ScrollViewDelegate {
public:
    // Shown over the whole of `over` (the source view's window or topmost view when null). Without
    // photos nothing is shown. The index is clamped to the photos.
    static std::shared_ptr<PhotoBrowser> show(std::vector<BrowserPhoto> photos, std::size_t index,
                                              ui::View* over = nullptr);

    std::size_t currentIndex() const { return index_; }
    std::size_t count() const { return photos_.size(); }
    // Pages to the photo without animation.
    void setCurrentIndex(std::size_t index);
    void dismiss(bool animated = true);
    bool isShowing() const { return superview() != nullptr && !dismissing_; }

    ui::ScrollView& pager() const { return *pager_; }
    ui::ImageView& imageViewAt(std::size_t index) const { return *pages_.at(index); }
    ui::Label& pageLabel() const { return *pageLabel_; }

    void layoutSubviews() override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    PhotoBrowser();

private:
    void build();
    void pageChanged();
    void loadAround(std::size_t index);

    std::vector<BrowserPhoto> photos_;
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
    std::vector<bool> requested_;
    std::shared_ptr<ui::ScrollView> pager_;
    std::shared_ptr<ui::Label> pageLabel_;
    std::size_t index_ = 0;
    double laidOutWidth_ = -1;
    bool dismissing_ = false;
};

}  // namespace kit
