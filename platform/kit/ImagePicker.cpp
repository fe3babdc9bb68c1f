/*
 * Stands in for the system's picker: code presents it, and a choice or a cancellation is made by
 * calling choose() or cancel(). Settings shared by the pickers, such as camera availability and
 * the presenter hook, live in one mutex-guarded state, together with a weak reference to the
 * picker last presented. Answers reach the delegate later on the main queue. Neither choosing nor
 * cancelling dismisses the picker; that takes a call to dismiss().
 */
#include "kit/ImagePicker.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/Dispatch.h"
#include "kit/CallLog.h"
#include "kit/PhotoLibrary.h"
#include "kit/Services.h"
#include "ui/Image.h"
#include "ui/ViewController.h"

namespace kit {

namespace {

// Indexed by the numeric value of ImagePickerSource, so the order has to follow that enum.
const char* const kSourceNames[] = {"photoLibrary", "camera", "savedPhotosAlbum"};

// Only the exact value "0" turns the camera off; an unset variable or a text such as "false"
// leaves it on.
bool cameraFromEnvironment() {
    const char* value = std::getenv("KIVORA_CAMERA");
    return !value || std::strcmp(value, "0") != 0;
}

struct PickerState {
    std::mutex mutex;
    bool cameraAvailable = cameraFromEnvironment();
    Authorization cameraAuthorization = Authorization::Authorized;
    ImagePicker::Presenter presenter;
    std::weak_ptr<ImagePicker> presented;
};

// Created on first use, which is when the environment is read, and not destroyed at exit.
PickerState& state() {
    static auto* s = new PickerState;
    return *s;
}

}  // namespace

std::shared_ptr<ImagePicker> ImagePicker::create() { return std::shared_ptr<ImagePicker>(new ImagePicker); }

bool ImagePicker::isSourceTypeAvailable(ImagePickerSource source) {
    if (source != ImagePickerSource::Camera) return true;
    std::lock_guard lock(state().mutex);
    return state().cameraAvailable;
}

void ImagePicker::setCameraAvailable(bool available) {
    std::lock_guard lock(state().mutex);
    state().cameraAvailable = available;
}

Authorization ImagePicker::cameraAuthorization() {
    std::lock_guard lock(state().mutex);
    return state().cameraAuthorization;
}

void ImagePicker::setCameraAuthorization(Authorization status) {
    std::lock_guard lock(state().mutex);
    state().cameraAuthorization = status;
}

void ImagePicker::setPresenter(Presenter presenter) {
    std::lock_guard lock(state().mutex);
    state().presenter = std::move(presenter);
}

std::shared_ptr<ImagePicker> ImagePicker::presentedPicker() {
    std::lock_guard lock(state().mutex);
    return state().presented.lock();
}

// Restores the shared settings and reads the environment again. A picker still on screen keeps its
// own presented flag and screen.
void ImagePicker::reset() {
    std::lock_guard lock(state().mutex);
    state().cameraAvailable = cameraFromEnvironment();
    state().cameraAuthorization = Authorization::Authorized;
    state().presenter = nullptr;
    state().presented.reset();
}

bool ImagePicker::present(bool animated) {
    if (!isSourceTypeAvailable(source_)) return false;
    Services::calls().record("picker", "present",
                             {{"source", kSourceNames[static_cast<int>(source_)]}, {"allowsEditing", allowsEditing_}});
    presented_ = true;
    // Copied under the lock and called outside it: a presenter that calls back into functions such
    // as presentedPicker() would otherwise lock the same mutex twice.
    Presenter presenter;
    {
        std::lock_guard lock(state().mutex);
        state().presented = weak_from_this();
        presenter = state().presenter;
    }
    if (presenter) presenter(*this, true, animated);
    return true;
}

bool ImagePicker::present(ui::ViewController& from, bool animated) {
    // The presenter hook has already run by the time the screen is shown; an unavailable source
    // shows nothing.
    if (!present(animated)) return false;
    screen_ = std::make_shared<ui::ViewController>();
    from.present(screen_, animated);
    return true;
}

void ImagePicker::dismiss(bool animated) {
    if (!presented_) return;
    // Cleared first, so a dismiss() made from the presenter returns at once.
    presented_ = false;
    if (auto screen = std::exchange(screen_, nullptr)) screen->dismiss(animated);
    Services::calls().record("picker", "dismiss");
    Presenter presenter;
    {
        std::lock_guard lock(state().mutex);
        // Another picker may have been presented since; its entry must stay.
        if (state().presented.lock().get() == this) state().presented.reset();
        presenter = state().presenter;
    }
    if (presenter) presenter(*this, false, animated);
}

void ImagePicker::choose(std::shared_ptr<ui::Image> image) {
    // A null image is dropped without a record or a delegate call.
    if (image) finish(std::move(image), std::nullopt);
}

bool ImagePicker::choose(const std::filesystem::path& path) {
    auto image = PhotoLibrary::fullImage(Photo{path, path.filename().string(), {}});
    if (!image) return false;
    finish(std::move(image), path);
    return true;
}

void ImagePicker::finish(std::shared_ptr<ui::Image> image, std::optional<std::filesystem::path> path) {
    // The image is copied, not moved, into the first member because the crop beside it still needs
    // it.
    PickedMedia info{image, allowsEditing_ ? squareCrop(image) : nullptr, std::move(path)};
    Services::calls().record("picker", "choose", {{"edited", allowsEditing_}});
    base::dispatch::main([weak = weak_from_this(), info = std::move(info)] {
        auto picker = weak.lock();
        if (!picker) return;
        // The delegate gets the square crop when editing is allowed and a crop exists, otherwise
        // the original; info carries both. If the picker or delegate is gone by now, nothing is
        // called.
        if (auto d = picker->delegate_.lock())
            d->imagePickerDidFinishPicking(*picker, info.editedImage ? info.editedImage : info.originalImage, info);
    });
}

void ImagePicker::cancel() {
    Services::calls().record("picker", "cancel");
    base::dispatch::main([weak = weak_from_this()] {
        auto picker = weak.lock();
        if (!picker) return;
        if (auto d = picker->delegate_.lock()) d->imagePickerDidCancel(*picker);
    });
}

}  // namespace kit
