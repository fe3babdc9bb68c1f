#include "kivora/feed/photoAlbumViewController.h"

#include <gtest/gtest.h>

#include "kivora/common/WidgetShots.h"
#include "kivora/feed/PostingTesting.h"
#include "kivora/feed/ReleaseDynamicViewCollectionViewCell.h"
#include "kivora/feed/showImageViewController.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

using postingtest::PostingFixture;
using P = photoAlbumViewController;

class PhotoPickerTest : public PostingFixture {
protected:
    std::vector<std::string> names(const P& picker) {
        std::vector<std::string> out;
        for (auto& e : picker.imageMarr()) out.push_back(e->fileName);
        return out;
    }
    std::shared_ptr<ui::Image> mark(P& picker, int item) {
        return pickerCell(picker, item)->selectedBtn().imageForState(ui::ControlState::Normal);
    }
    std::vector<std::string> formPhotos(ReleaseDynamicViewController& f) {
        std::vector<std::string> out;
        for (auto& e : f.imageMarr()) out.push_back(e->fileName);
        return out;
    }
};

TEST_F(PhotoPickerTest, ShowsTheRollsPhotosNewestFirstEvenAfterAVideo) {
    putPhoto("old.png", 30);
    putMovie("clip.mov", 20);
    putPhoto("new.png", 10);
    putMovie("newest.mp4", 1);
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    EXPECT_EQ(names(*picker), (std::vector<std::string>{"new.png", "old.png"}));
    EXPECT_EQ(picker->grid()->numberOfItemsInSection(0), 2);
    EXPECT_EQ(picker->title(), P::kTitle);
    EXPECT_TRUE(picker->badge()->isHidden());
    EXPECT_FALSE(picker->previewButton()->isEnabled());
    EXPECT_DOUBLE_EQ(picker->doneButton()->alpha(), 0.5);
}

TEST_F(PhotoPickerTest, AnEmptyRollShowsOneBlankCellThatIgnoresTaps) {
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->grid()->numberOfItemsInSection(0), 1);
    auto* blank = gridCell<ui::CollectionViewCell>(*picker->grid(), 0);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->backgroundColor(), ui::Color::white());
    uitest::tap(*blank);
    uitest::settle(1);
    EXPECT_EQ(uitest::visibleController(*window), picker);
    EXPECT_TRUE(picker->badge()->isHidden());
}

TEST_F(PhotoPickerTest, TenTicksAreRefusedAndNineComeBackAfterOneUntick) {
    putPhotos(12);
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    tick(*picker, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(picker->tickedCount(), 10);
    EXPECT_EQ(picker->badge()->text(), "10");
    confirm(*picker);
    EXPECT_TRUE(shows(P::kTooMany));
    EXPECT_EQ(uitest::visibleController(*window), picker) << "stays open with its ticks";
    EXPECT_EQ(picker->tickedCount(), 10);
    uitest::settle(3);  // the toast goes

    // Beside the mark, still inside the 30-point tick area.
    auto* cell = pickerCell(*picker, 9);
    ASSERT_TRUE(cell);
    const ui::Rect area = cell->tickArea().frame();
    uitest::tapAt(*window, cell->contentView().convertPointTo({area.minX() + 3, area.maxY() - 3}, nullptr));
    EXPECT_FALSE(cell->dataDict()->ticked());
    EXPECT_EQ(picker->badge()->text(), "9");
    confirm(*picker);
    EXPECT_EQ(uitest::visibleController(*window), form.get());
    EXPECT_EQ(formPhotos(*form), (std::vector<std::string>{"p11.png", "p10.png", "p9.png", "p8.png", "p7.png", "p6.png",
                                                           "p5.png", "p4.png", "p3.png"}));
    EXPECT_EQ(form->grid()->numberOfItemsInSection(0), 9) << "no add cell with nine photos";
}

TEST_F(PhotoPickerTest, TicksPersistAfterDoneAndGoAfterCancelOrRemoval) {
    putPhotos(5);
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    tick(*picker, {0, 2, 3});
    confirm(*picker);
    ASSERT_EQ(form->imageMarr().size(), 3u);
    widget::writeShot(form->view(), "ReleaseDynamicViewController-picked");

    // Removed on the form: unticked, a lower badge when the picker shows next.
    auto* photo = gridCell<ReleaseDynamicViewCollectionViewCell>(*form->grid(), 1);
    ASSERT_TRUE(photo);
    auto removed = photo->dict();
    uitest::tapAt(*window, photo->contentView().convertPointTo({photo->bounds().width() - 5, 5}, nullptr));
    EXPECT_EQ(form->imageMarr().size(), 2u);
    EXPECT_FALSE(removed->ticked());

    ASSERT_EQ(openPicker(*form), picker);
    EXPECT_TRUE(pickerCell(*picker, 0)->dataDict()->ticked()) << "earlier ticks show again";
    EXPECT_FALSE(pickerCell(*picker, 2)->dataDict()->ticked());
    EXPECT_EQ(mark(*picker, 0), ui::Image::named(photoAlbumCollectionViewCell::kTickedMark));
    EXPECT_EQ(mark(*picker, 2), ui::Image::named(photoAlbumCollectionViewCell::kNormalMark));
    EXPECT_EQ(picker->badge()->text(), "2");
    widget::writeShot(picker->view(), "photoAlbumViewController");

    // Confirming the same ticks again adds nothing twice.
    tick(*picker, {1});
    confirm(*picker);
    EXPECT_EQ(form->imageMarr().size(), 3u);

    // Cancel clears every tick, also of photos the form keeps.
    ASSERT_EQ(openPicker(*form), picker);
    tapButton(dynamic_cast<ui::Button*>(picker->navigationItem().rightBarButtonItem()->customView().get()));
    EXPECT_EQ(uitest::visibleController(*window), form.get());
    EXPECT_EQ(form->imageMarr().size(), 3u);
    EXPECT_EQ(picker->tickedCount(), 0);
    ASSERT_EQ(openPicker(*form), picker);
    EXPECT_TRUE(picker->badge()->isHidden());
    EXPECT_FALSE(picker->doneButton()->isEnabled());
    EXPECT_FALSE(picker->previewButton()->isEnabled());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(pickerCell(*picker, i)->dataDict()->ticked()) << i;
}

TEST_F(PhotoPickerTest, LateLookUpsLandInTheirOwnEntriesAndCells) {
    putPhotos(60);
    auto form = openForm();
    kit::PhotoLibrary::holdAnswers(true);
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    auto& grid = *picker->grid();
    auto firstShown = pickerCell(*picker, 0)->dataDict();
    EXPECT_EQ(kit::PhotoLibrary::heldAnswers(), grid.indexPathsForVisibleItems().size()) << "only visible cells ask";
    // Scroll far enough for the first rows' cells to show later photos.
    grid.setContentOffset({0, 700});
    grid.layoutIfNeeded();
    // Each configured cell asked for its address at once; each answer then asks for a thumbnail.
    const std::size_t asked = kit::PhotoLibrary::heldAnswers();
    ASSERT_GT(asked, 40u);
    EXPECT_FALSE(firstShown->img);
    EXPECT_EQ(kit::PhotoLibrary::releaseAnswers(true), asked);  // last asked first
    drain();
    ASSERT_TRUE(runUntil([&] { return kit::PhotoLibrary::heldAnswers() == asked; }));
    EXPECT_EQ(kit::PhotoLibrary::releaseAnswers(true), asked);
    drain();
    kit::PhotoLibrary::holdAnswers(false);
    EXPECT_TRUE(firstShown->img) << "the entry that asked keeps its thumbnail";
    for (auto& cell : grid.visibleCells()) {
        auto* c = dynamic_cast<photoAlbumCollectionViewCell*>(cell.get());
        ASSERT_TRUE(c && c->dataDict());
        EXPECT_EQ(c->imageView().image(), c->dataDict()->img) << c->dataDict()->fileName;
    }
    // Each entry's thumbnail is of its own photo: the colour of p<i> is 20 × (i mod 12).
    for (auto& e : picker->imageMarr()) {
        if (!e->img) continue;
        const int i = std::stoi(e->fileName.substr(1));
        EXPECT_NEAR(e->img->pixelColor(5, 5).r * 255, 20 * (i % 12), 1) << e->fileName;
    }
}

TEST_F(PhotoPickerTest, ABesideTheTickTapOpensThePhotoAndPreviewShowsTheTicked) {
    putPhotos(3);
    auto form = openForm();
    auto* picker = openPicker(*form);
    ASSERT_TRUE(picker);
    uitest::tap(pickerCell(*picker, 1)->imageView());
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<showImageViewController*>(uitest::visibleController(*window)); }));
    uitest::settle(1);
    auto* viewer = dynamic_cast<showImageViewController*>(uitest::visibleController(*window));
    ASSERT_EQ(viewer->imageData().size(), 1u);
    EXPECT_EQ(viewer->imageData()[0]->fileName, "p1.png");
    EXPECT_FALSE(viewer->imageData()[0]->ticked()) << "opening is no tick";
    uitest::tap(*viewer->scrollView());
    uitest::settle(1);
    ASSERT_EQ(uitest::visibleController(*window), picker);

    tick(*picker, {0, 2});
    tapButton(picker->previewButton());
    viewer = dynamic_cast<showImageViewController*>(uitest::visibleController(*window));
    ASSERT_TRUE(viewer);
    ASSERT_EQ(viewer->imageData().size(), 2u);
    EXPECT_EQ(viewer->imageData()[1]->fileName, "p0.png");
}

}  // namespace
