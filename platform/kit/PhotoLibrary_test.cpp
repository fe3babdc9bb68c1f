/*
 * Fills the device's album folder with small real pictures, fake movies and unrelated files, then
 * checks what the library lists, loads, looks up and saves. Background work is awaited with
 * runUntil(), and drain() lets the main queue deliver what has been posted to it. The last tests
 * drive ImagePicker on the same fixture, recording its answers through a delegate.
 */
#include "kit/PhotoLibrary.h"

#include <chrono>
#include <fstream>

#include "kit/DeviceData.h"
#include "kit/ImagePicker.h"
#include "kit/KitTestFixture.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace kit {
namespace {

namespace fs = std::filesystem;

class PhotoLibraryTest : public KitTestFixture {
protected:
    fs::path album;

    void SetUp() override {
        KitTestFixture::SetUp();
        album = DeviceData::photoAlbum();
        fs::create_directories(album);
    }
    // Sets the file time explicitly, because files written moments apart could otherwise tie or
    // sort by writing order. A larger minutesAgo puts the file earlier in the list.
    void put(const std::string& name, const ui::Image::Bytes& bytes, int minutesAgo) {
        std::ofstream(album / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fs::last_write_time(album / name, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }
    static ui::Image::Bytes text(const std::string& s) { return {s.begin(), s.end()}; }
};

// The names run against the times: b.png is 30 minutes old and a.JPG is 10, so sorting by name
// first would fail here.
TEST_F(PhotoLibraryTest, ListsThePicturesInTheOrderTheyWereTaken) {
    put("b.png", ui::Image::filled({40, 20}, ui::Color::red())->pngData(), 30);
    put("a.JPG", ui::Image::filled({10, 30}, ui::Color::blue())->jpegData(0.8), 10);
    put("notes.txt", text("hello"), 20);
    // Has a picture's extension but no picture inside, so it is listed and yields nullptr when
    // loaded.
    put("broken.jpg", text("not a picture"), 5);

    const auto photos = PhotoLibrary::photos();
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_EQ(photos[0].fileName, "b.png");
    EXPECT_EQ(photos[1].fileName, "a.JPG");
    EXPECT_EQ(photos[2].fileName, "broken.jpg");

    auto full = PhotoLibrary::fullImage(photos[0]);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->size(), (ui::Size{40, 20}));
    auto thumb = PhotoLibrary::thumbnail(photos[0]);
    ASSERT_NE(thumb, nullptr);
    // The source is only 40 by 20, so its middle square is scaled up to the full thumbnail side.
    EXPECT_EQ(thumb->size(), (ui::Size{PhotoLibrary::kThumbnailSide, PhotoLibrary::kThumbnailSide}));
    EXPECT_EQ(PhotoLibrary::fullImage(photos[2]), nullptr);
    EXPECT_EQ(PhotoLibrary::thumbnail(photos[2]), nullptr);

    PhotoLibrary::setAuthorizationStatus(Authorization::Denied);
    EXPECT_TRUE(PhotoLibrary::photos().empty());
}

TEST_F(PhotoLibraryTest, LoadsAndLooksUpOnTheMainQueue) {
    put("a.png", ui::Image::filled({8, 8}, ui::Color::green())->pngData(), 1);
    const Photo photo = PhotoLibrary::photos().at(0);
    std::shared_ptr<ui::Image> thumb;
    // The outer optional tells whether an answer has come, the inner one whether it held a photo.
    // A plain optional could not tell "not found" from "not answered yet".
    std::optional<std::optional<Photo>> found, missing;
    PhotoLibrary::loadThumbnail(photo, [&](std::shared_ptr<ui::Image> image) { thumb = image; });
    PhotoLibrary::photoForURL(photo.url, [&](std::optional<Photo> p) { found = p; });
    PhotoLibrary::photoForURL("file:///nowhere.png", [&](std::optional<Photo> p) { missing = p; });
    // photoForURL() checks the file before it returns, but the callback still waits for the main
    // queue.
    EXPECT_FALSE(found.has_value()) << "answered later";
    ASSERT_TRUE(runUntil([&] { return thumb && found && missing; }));
    EXPECT_EQ((*found)->path, photo.path);
    EXPECT_FALSE(missing->has_value());
}

TEST_F(PhotoLibraryTest, TheCameraRollListsPicturesAndMoviesThenItsEnd) {
    put("a.png", ui::Image::filled({8, 8}, ui::Color::red())->pngData(), 30);
    // The contents are never decoded when listing, so any text will do for a movie. The upper-case
    // extension checks that case is ignored.
    put("clip.MOV", text("movie"), 20);
    put("b.jpg", ui::Image::filled({8, 8}, ui::Color::blue())->jpegData(0.8), 10);
    put("notes.txt", text("hello"), 5);
    put("last.mp4", text("movie"), 1);

    std::vector<std::string> seen;
    PhotoLibrary::enumerateCameraRoll([&](const Asset* asset) {
        if (!asset) return seen.push_back("end");
        seen.push_back((asset->type == AssetType::Video ? "video " : "photo ") + asset->photo.fileName);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"photo a.png", "video clip.MOV", "photo b.jpg", "video last.mp4", "end"}));

    seen.clear();
    PhotoLibrary::setAuthorizationStatus(Authorization::Denied);
    // Without access the end marker still comes, so a caller that waits for it is not left
    // hanging.
    PhotoLibrary::enumerateCameraRoll([&](const Asset* asset) { seen.push_back(asset ? "asset" : "end"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"end"}));
}

TEST_F(PhotoLibraryTest, AnAddressOutsideTheAlbumOrOfAMovieFindsNothing) {
    put("a.png", ui::Image::filled({8, 8}, ui::Color::red())->pngData(), 3);
    put("clip.mov", text("movie"), 2);
    const std::string inAlbum = "file://" + (album / "a.png").string();
    // The second address passes through a folder "sub" that does not exist, which works because
    // ".." is resolved in the text and not on disk. The fifth leaves the album, re-enters it by
    // name and leaves again, so it ends in the parent folder. The sixth is a correct path without
    // the scheme.
    const std::vector<std::pair<std::string, bool>> cases = {
        {inAlbum, true},
        {"file://" + (album / "sub" / ".." / "a.png").string(), true},
        {"file://" + (album / "clip.mov").string(), false},
        {"file://" + (album.parent_path() / "a.png").string(), false},
        {"file://" + (album / ".." / fs::path(album).filename() / ".." / "a.png").string(), false},
        {(album / "a.png").string(), false},
        {"", false},
    };
    std::vector<std::optional<Photo>> answers(cases.size());
    std::size_t answered = 0;
    // The index is captured by value because the callbacks run after the loop has moved on.
    for (std::size_t i = 0; i < cases.size(); ++i)
        PhotoLibrary::photoForURL(cases[i].first, [&, i](std::optional<Photo> p) {
            answers[i] = p;
            ++answered;
        });
    // Counting the answers lets the wait end even though most of them are empty.
    ASSERT_TRUE(runUntil([&] { return answered == cases.size(); }));
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(answers[i].has_value(), cases[i].second) << cases[i].first;
    EXPECT_EQ(answers[0]->url, inAlbum);
}

TEST_F(PhotoLibraryTest, HeldAnswersWaitUntilReleasedInEitherOrder) {
    put("a.png", ui::Image::filled({8, 8}, ui::Color::red())->pngData(), 3);
    const Photo photo = PhotoLibrary::photos().at(0);
    PhotoLibrary::holdAnswers(true);
    std::vector<std::string> order;
    // The look-up stores its answer before returning, while the load stores its own from a
    // background queue. The held order is therefore url, then full, whatever the timing.
    PhotoLibrary::photoForURL(photo.url, [&](std::optional<Photo>) { order.push_back("url"); });
    PhotoLibrary::loadFullImage(photo, [&](std::shared_ptr<ui::Image>) { order.push_back("full"); });
    ASSERT_TRUE(runUntil([] { return PhotoLibrary::heldAnswers() == 2; }));
    // Runs the empty wake-ups that held answers post, to show that neither real callback went out
    // with them.
    drain();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(PhotoLibrary::releaseAnswers(true), 2u);
    drain();
    EXPECT_EQ(order, (std::vector<std::string>{"full", "url"}));

    // The release left holding on, so it is turned off before the thumbnail can be answered
    // directly.
    PhotoLibrary::holdAnswers(false);
    PhotoLibrary::loadThumbnail(photo, [&](std::shared_ptr<ui::Image>) { order.push_back("thumb"); });
    ASSERT_TRUE(runUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(PhotoLibrary::heldAnswers(), 0u);
}

TEST_F(PhotoLibraryTest, SavedPicturesJoinTheAlbumAsNewFiles) {
    std::vector<Photo> saved;
    // The two saves may finish in either order, so the checks below do not depend on which photo
    // comes first.
    for (auto format : {PhotoFormat::Jpeg, PhotoFormat::Png})
        PhotoLibrary::saveImage(ui::Image::filled({30, 20}, ui::Color::red()), [&](std::optional<Photo> p) {
            ASSERT_TRUE(p);
            saved.push_back(*p);
        }, format);
    ASSERT_TRUE(runUntil([&] { return saved.size() == 2; }));
    EXPECT_NE(saved[0].path, saved[1].path);
    EXPECT_EQ(PhotoLibrary::photos().size(), 2u);
    for (const auto& photo : saved) {
        auto image = PhotoLibrary::fullImage(photo);
        ASSERT_NE(image, nullptr) << photo.fileName;
        EXPECT_EQ(image->size(), (ui::Size{30, 20}));
    }
}

// Records what the picker reports, so a test can check that nothing arrived early and that nothing
// arrived twice.
class PickerDelegate : public ImagePickerDelegate {
public:
    std::vector<std::pair<std::shared_ptr<ui::Image>, PickedMedia>> picked;
    int cancels = 0;
    void imagePickerDidFinishPicking(ImagePicker&, std::shared_ptr<ui::Image> image, const PickedMedia& info) override {
        picked.emplace_back(image, info);
    }
    void imagePickerDidCancel(ImagePicker&) override { ++cancels; }
};

TEST_F(PhotoLibraryTest, PickerHandsOverTheChoiceCroppedWhenEditing) {
    // A 40 by 20 choice is delivered as its 20 by 20 middle square when editing is on and
    // unchanged when it is off. The original is expected at full size in both cases.
    struct Case {
        ImagePickerSource source;
        bool editing;
        ui::Size delivered;
    } cases[] = {
        {ImagePickerSource::PhotoLibrary, true, {20, 20}},
        {ImagePickerSource::PhotoLibrary, false, {40, 20}},
        {ImagePickerSource::Camera, true, {20, 20}},
    };
    for (const auto& c : cases) {
        auto delegate = std::make_shared<PickerDelegate>();
        auto picker = ImagePicker::create();
        picker->setSourceType(c.source);
        picker->setAllowsEditing(c.editing);
        picker->setDelegate(delegate);
        ASSERT_TRUE(picker->present());
        EXPECT_EQ(ImagePicker::presentedPicker(), picker);
        picker->choose(ui::Image::filled({40, 20}, ui::Color::red()));
        EXPECT_TRUE(delegate->picked.empty()) << "answered on the main queue, later";
        // The delegate hears of the choice only once the main queue runs, so the checks on it
        // follow this call.
        drain();
        ASSERT_EQ(delegate->picked.size(), 1u);
        EXPECT_EQ(delegate->picked[0].first->size(), c.delivered);
        EXPECT_EQ(delegate->picked[0].second.originalImage->size(), (ui::Size{40, 20}));
        EXPECT_EQ(delegate->picked[0].second.editedImage != nullptr, c.editing);
        picker->dismiss();
        EXPECT_EQ(ImagePicker::presentedPicker(), nullptr);
    }
}

TEST_F(PhotoLibraryTest, PickerWithoutACameraOrAPictureChoosesNothing) {
    auto delegate = std::make_shared<PickerDelegate>();
    auto picker = ImagePicker::create();
    picker->setDelegate(delegate);
    std::vector<bool> shown;
    // Stands in for the real presentation and notes each request: true to show, false to hide.
    ImagePicker::setPresenter([&](ImagePicker&, bool show, bool) { shown.push_back(show); });

    ImagePicker::setCameraAvailable(false);
    picker->setSourceType(ImagePickerSource::Camera);
    EXPECT_FALSE(ImagePicker::isSourceTypeAvailable(ImagePickerSource::Camera));
    // The refusal comes before the presenter is asked, which is why nothing has been recorded.
    EXPECT_FALSE(picker->present());
    EXPECT_TRUE(shown.empty());

    picker->setSourceType(ImagePickerSource::PhotoLibrary);
    ASSERT_TRUE(picker->present());
    put("broken.jpg", text("junk"), 1);
    // One file does not decode and the other does not exist. Both make choose() return false and
    // neither reaches the delegate.
    EXPECT_FALSE(picker->choose(album / "broken.jpg"));
    EXPECT_FALSE(picker->choose(album / "absent.png"));
    // Cancelling and then dismissing must ask the presenter to hide once in total, hence a single
    // false below.
    picker->cancel();
    picker->dismiss();
    drain();
    EXPECT_TRUE(delegate->picked.empty());
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));

    put("ok.png", ui::Image::filled({5, 5}, ui::Color::red())->pngData(), 1);
    // The picker has been dismissed by now, yet a valid file is still accepted and delivered with
    // its path.
    EXPECT_TRUE(picker->choose(album / "ok.png"));
    drain();
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(delegate->picked[0].second.path, album / "ok.png");
}

TEST_F(PhotoLibraryTest, PickerFromAScreenShowsModallyOverIt) {
    auto window = ui::make<ui::Window>();
    auto home = std::make_shared<ui::ViewController>();
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    auto picker = ImagePicker::create();
    // Passing a view controller presents the picker's own screen over it, without animation so
    // that the state can be checked at once.
    ASSERT_TRUE(picker->present(*home, false));
    ASSERT_NE(picker->screen(), nullptr);
    EXPECT_EQ(home->presentedViewController(), picker->screen());
    picker->dismiss(false);
    // Both the presentation and the picker's screen are checked after the queue has run, so no
    // leftover step of the dismissal is missed.
    drain();
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(picker->screen(), nullptr);
}

}  // namespace
}  // namespace kit
