#include "ui/ScreenPicture.h"

#include <gtest/gtest.h>

#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace {

// A shot shows the keyboard over the bottom of the screen while a text input has the focus, as the
// phone does, and the screen itself otherwise.
TEST(ScreenPicture, DrawsTheKeyboardOnlyWhileAnInputHasTheFocus) {
    ui::TextInput::reset();
    auto window = ui::make<ui::Window>();
    window->setBackgroundColor(ui::Color::rgb(255, 0, 0));
    window->makeKeyAndVisible();

    auto bottomLeft = [] {
        const auto image = ui::Image::decode(ui::ScreenPicture::png());
        EXPECT_TRUE(image);
        return image ? image->pixelColor(1, image->pixelHeight() - 2) : ui::Color::clear();
    };
    EXPECT_EQ(bottomLeft(), ui::Color::rgb(255, 0, 0));

    ui::TextInput::inputDidTakeFocus();
    EXPECT_EQ(bottomLeft(), ui::Color::rgb(209, 212, 217));

    ui::TextInput::inputDidLeaveFocus();
    EXPECT_EQ(bottomLeft(), ui::Color::rgb(255, 0, 0));
    window->setHidden(true);
    ui::TextInput::reset();
}

}  // namespace
