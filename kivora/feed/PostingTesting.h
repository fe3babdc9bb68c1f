#pragma once
// Tests of the post form and the screens it opens: user 7 signed in with main team 42, a stack in
// a window, a camera roll filled picture by picture, the form opened as its openers open it, and
// the picker reached through the form's add cell.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/DeviceData.h"
#include "kit/KeyboardManager.h"
#include "kit/PhotoLibrary.h"
#include "kivora/base/ScreenTestFixture.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/feed/noDataCollectionViewCell.h"
#include "kivora/feed/photoAlbumCollectionViewCell.h"
#include "kivora/feed/photoAlbumViewController.h"
#include "kivora/model/ModelUser.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/BarButtonItem.h"

namespace postingtest {

inline constexpr const char* kPublish = "apis/tweet/publish";
inline constexpr std::int64_t kMainTeam = 42;

class PostingFixture : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        kit::KeyboardManager::shared().reset();
        user = logIn(7, "token-7");
        user->userBelongToMainTeam = kMainTeam;
        album = kit::DeviceData::photoAlbum();
        std::filesystem::create_directories(album);
        showStack();
    }

    void TearDown() override {
        ScreenTestFixture::TearDown();
        kit::KeyboardManager::shared().reset();
    }

    // A picture file of the roll, taken `minutesAgo` (a higher number is older).
    void putPhoto(const std::string& name, int minutesAgo, ui::Size size = {40, 30},
                  ui::Color color = ui::Color::rgb(200, 60, 40)) {
        put(name, ui::Image::filled(size, color)->pngData(), minutesAgo);
    }
    void putMovie(const std::string& name, int minutesAgo) {
        const std::string movie = "movie";
        put(name, {movie.begin(), movie.end()}, minutesAgo);
    }
    // `n` photos "p<i>.png", p0 the oldest.
    void putPhotos(int n) {
        for (int i = 0; i < n; ++i)
            putPhoto("p" + std::to_string(i) + ".png", 1000 - i, {40, 30}, ui::Color::rgb(20 * (i % 12), 90, 160));
    }
    void put(const std::string& name, const ui::Image::Bytes& bytes, int minutesAgo) {
        std::ofstream(album / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::filesystem::last_write_time(
            album / name, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }

    std::shared_ptr<ReleaseDynamicViewController> openForm(
        const std::function<void(ReleaseDynamicViewController&)>& configure = {}) {
        auto made = ui::make<ReleaseDynamicViewController>();
        if (configure) configure(*made);
        push(made);
        return made;
    }

    template <class Cell>
    Cell* gridCell(ui::CollectionView& grid, int item) {
        grid.layoutIfNeeded();
        return dynamic_cast<Cell*>(grid.cellForItemAtIndexPath(ui::IndexPath::forItem(item, 0)).get());
    }
    // The add cell's tap; the picker shown over the form.
    photoAlbumViewController* openPicker(ReleaseDynamicViewController& onForm) {
        auto& grid = *onForm.grid();
        auto* add = gridCell<noDataCollectionViewCell>(grid, grid.numberOfItemsInSection(0) - 1);
        if (!add) return nullptr;
        uitest::tap(add->imageView());
        uitest::settle(1);
        auto* shown = uitest::visibleController(*window);
        return shown == onForm.photoVC().get() ? onForm.photoVC().get() : nullptr;
    }
    photoAlbumCollectionViewCell* pickerCell(photoAlbumViewController& picker, int item) {
        return gridCell<photoAlbumCollectionViewCell>(*picker.grid(), item);
    }
    // Ticks the picker's items through their marks.
    void tick(photoAlbumViewController& picker, std::initializer_list<int> items) {
        for (int i : items) {
            auto* cell = pickerCell(picker, i);
            ASSERT_TRUE(cell) << i;
            uitest::tap(cell->selectedBtn());
        }
    }
    void tapButton(ui::Button* button) {
        ASSERT_TRUE(button);
        uitest::tap(*button);
        uitest::settle(1);
    }
    // The picker's "完成" once the ticks' look-ups have answered.
    void confirm(photoAlbumViewController& picker) {
        runUntil([&] {
            for (auto& e : picker.imageMarr())
                if (e->loadingFullScreenImage()) return false;
            return true;
        });
        tapButton(picker.doneButton());
    }

    bool shows(const std::string& text) { return window && uitest::find(*window, text) != nullptr; }

    std::shared_ptr<ModelUser> user;
    std::filesystem::path album;
};

}  // namespace postingtest
