#include "ui/ImageView.h"

#include "testing/core/Fixture.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Make.h"

namespace ui {
namespace {

class ImageViewTest : public uitest::Fixture {};

TEST_F(ImageViewTest, ShowsItsImageOrTheHighlightedOneAndFitsTheImagesSize) {
    auto normal = Image::filled({30, 20}, Color::red(), 2);
    auto lit = Image::filled({10, 10}, Color::blue());
    auto view = make<ImageView>(normal);
    EXPECT_EQ(view->frame(), (Rect{0, 0, 30, 20}));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->layer().contents(), normal);

    view->setHighlighted(true);  // no highlighted image yet: the normal one stays
    EXPECT_EQ(view->displayedImage(), normal);
    view->setHighlightedImage(lit);
    EXPECT_EQ(view->layer().contents(), lit);
    EXPECT_EQ(view->sizeThatFits({}), (Size{10, 10}));
    view->setHighlighted(false);
    EXPECT_EQ(view->layer().contents(), normal);

    view->setImage(nullptr);
    EXPECT_EQ(view->layer().contents(), nullptr);
    EXPECT_EQ(view->sizeThatFits({5, 5}), (Size{0, 0}));
}

TEST_F(ImageViewTest, ContentModesPlaceTheImageThroughTheLayer) {
    const struct {
        ContentMode mode;
        ContentsGravity gravity;
    } cases[] = {
        {ContentMode::ScaleToFill, ContentsGravity::Resize},   {ContentMode::ScaleAspectFit, ContentsGravity::ResizeAspect},
        {ContentMode::ScaleAspectFill, ContentsGravity::ResizeAspectFill}, {ContentMode::Center, ContentsGravity::Center},
        {ContentMode::Left, ContentsGravity::Left},            {ContentMode::Right, ContentsGravity::Right},
        {ContentMode::Top, ContentsGravity::Top},              {ContentMode::BottomRight, ContentsGravity::BottomRight},
    };
    auto view = make<ImageView>(Rect{0, 0, 100, 100});
    for (const auto& c : cases) {
        view->setContentMode(c.mode);
        EXPECT_EQ(view->layer().contentsGravity(), c.gravity) << static_cast<int>(c.mode);
    }
}

}  // namespace
}  // namespace ui
