#pragma once
// The system's picture chooser, as a stand-in: it takes pictures from the album or the camera,
// crops them to a square when editing is allowed, and tells its weak delegate on the main queue.
// What the user picks comes from a test or the simulator (choose / cancel). Presented from a
// screen it shows modally over it; a presenter callback, when set, hears of every presentation.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "kit/Authorization.h"

namespace ui {
class Image;
class ViewController;
}  // namespace ui

namespace kit {

class ImagePicker;

enum class ImagePickerSource { PhotoLibrary, Camera, SavedPhotosAlbum };

struct PickedMedia {
    std::shared_ptr<ui::Image> originalImage;
    // Set when editing was allowed: the middle square of the original.
    std::shared_ptr<ui::Image> editedImage;
    // The album file the picture came from, when it came from one.
    std::optional<std::filesystem::path> path;
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    // `image` is the edited picture when editing was allowed, else the original.
    virtual void imagePickerDidFinishPicking(ImagePicker&, std::shared_ptr<ui::Image> /*image*/,
                                             const PickedMedia& /*info*/) {}
    virtual void imagePickerDidCancel(ImagePicker&) {}
};

class ImagePicker : public std::enable_shared_from_this<ImagePicker> {
public:
    // Shows (true) or hides (false) the picker; the screen layer sets one.
    using Presenter = std::function<void(ImagePicker&, bool show, bool animated)>;

    static std::shared_ptr<ImagePicker> create();

    // The album is always there; the camera when the device has one.
    static bool isSourceTypeAvailable(ImagePickerSource source);
    // From KIVORA_CAMERA ("0" means none), else true.
    static void setCameraAvailable(bool available);
    static Authorization cameraAuthorization();
    static void setCameraAuthorization(Authorization status);
    static void setPresenter(Presenter presenter);
    // The picker on screen now (for the simulator and tests), or nullptr.
    static std::shared_ptr<ImagePicker> presentedPicker();
    static void reset();

    ImagePickerSource sourceType() const { return source_; }
    void setSourceType(ImagePickerSource source) { source_ = source; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    void setDelegate(std::weak_ptr<ImagePickerDelegate> delegate) { delegate_ = std::move(delegate); }

    // False when the source is not available (nothing is shown).
    bool present(bool animated = true);
    // The same, with the picker's own screen presented modally over `from`.
    bool present(ui::ViewController& from, bool animated = true);
    // The modal screen while it is shown, or nullptr.
    ui::ViewController* screen() const { return screen_.get(); }
    void dismiss(bool animated = true);
    bool isPresented() const { return presented_; }

    // The user's choice. A path that does not hold a picture chooses nothing and returns false.
    void choose(std::shared_ptr<ui::Image> image);
    bool choose(const std::filesystem::path& path);
    void cancel();

private:
    ImagePicker() = default;
    void finish(std::shared_ptr<ui::Image> image, std::optional<std::filesystem::path> path);

    ImagePickerSource source_ = ImagePickerSource::PhotoLibrary;
    bool allowsEditing_ = false;
    bool presented_ = false;
    std::shared_ptr<ui::ViewController> screen_;
    std::weak_ptr<ImagePickerDelegate> delegate_;
};

}  // namespace kit
