#include "kit/ViewImageLoading.h"

#include <cstdint>
#include <map>
#include <utility>

#include "ui/Button.h"
#include "ui/ImageView.h"

namespace kit {

namespace {

// The image view itself, or a button state.
constexpr int kImageSlot = -1;

struct Slot {
    std::weak_ptr<ui::Responder> view;
    std::shared_ptr<ImageOperation> operation;
    std::uint64_t serial = 0;
};

using Key = std::pair<const ui::View*, int>;

// Keyed by address, but each entry knows its view weakly, so a new view at a dead one's address
// never inherits its load.
std::map<Key, Slot>& slots() {
    static auto* table = new std::map<Key, Slot>;
    return *table;
}

std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

void sweep() {
    auto& table = slots();
    for (auto it = table.begin(); it != table.end();)
        it = it->second.view.expired() ? table.erase(it) : std::next(it);
}

void cancelSlot(const Key& key) {
    auto& table = slots();
    auto it = table.find(key);
    if (it == table.end()) return;
    auto operation = std::move(it->second.operation);
    table.erase(it);
    if (operation) operation->cancel();
}

// Starts a load for one slot; `apply` puts the image in place while the slot is still the view's.
template <class Apply>
void startLoad(ui::View& view, int slot, const std::string& url, ImageLoadOptions options, ImageProgress progress,
               ImageCompletion completion, Apply apply) {
    const Key key{&view, slot};
    cancelSlot(key);
    sweep();
    const std::uint64_t serial = nextSerial();
    slots()[key] = Slot{view.weak_from_this(), nullptr, serial};

    auto isCurrent = [key, serial] {
        auto it = slots().find(key);
        return it != slots().end() && it->second.serial == serial && !it->second.view.expired();
    };
    auto wrappedProgress = [isCurrent, progress = std::move(progress)](std::int64_t received, std::int64_t expected) {
        if (progress && isCurrent()) progress(received, expected);
    };
    auto done = [isCurrent, key, apply, completion = std::move(completion)](
                    std::shared_ptr<ui::Image> image, ImageError error, ImageCacheType type) {
        if (!isCurrent()) return;
        auto owner = slots()[key].view.lock();
        slots().erase(key);
        if (image) apply(*owner, image);
        if (completion) completion(std::move(image), error, type);
    };
    auto operation = ImageManager::shared().load(url, options, std::move(wrappedProgress), std::move(done));
    // A memory hit (or a refused address) has finished already and left the table.
    if (auto it = slots().find(key); it != slots().end() && it->second.serial == serial)
        it->second.operation = std::move(operation);
}

}  // namespace

void setImage(ui::ImageView& view, const std::string& url, std::shared_ptr<ui::Image> placeholder,
              ImageLoadOptions options, ImageProgress progress, ImageCompletion completion) {
    cancelSlot({&view, kImageSlot});
    view.setImage(std::move(placeholder));
    startLoad(view, kImageSlot, url, options, std::move(progress), std::move(completion),
              [](ui::Responder& owner, const std::shared_ptr<ui::Image>& image) {
                  auto& target = static_cast<ui::ImageView&>(owner);
                  target.setImage(image);
                  target.setNeedsLayout();
              });
}

void setImage(ui::Button& button, ui::ControlState state, const std::string& url,
              std::shared_ptr<ui::Image> placeholder, ImageCompletion completion) {
    const int slot = static_cast<int>(state);
    cancelSlot({&button, slot});
    button.setImage(std::move(placeholder), state);
    startLoad(button, slot, url, {}, {}, std::move(completion),
              [state](ui::Responder& owner, const std::shared_ptr<ui::Image>& image) {
                  static_cast<ui::Button&>(owner).setImage(image, state);
              });
}

void cancelImageLoad(ui::View& view) {
    std::vector<Key> keys;
    for (const auto& [key, slot] : slots())
        if (key.first == &view) keys.push_back(key);
    for (const auto& key : keys) cancelSlot(key);
}

std::string loadingImageURL(const ui::View& view) {
    auto it = slots().find({&view, kImageSlot});
    if (it == slots().end() || it->second.view.expired() || !it->second.operation) return {};
    return it->second.operation->url();
}

}  // namespace kit
