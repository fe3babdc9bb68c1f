#include "ui/Pasteboard.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(PasteboardTest, HoldsTheLastTextPutThere) {
    auto& board = Pasteboard::general();
    board.clear();
    EXPECT_EQ(board.string(), std::nullopt);
    board.setString("first");
    board.setString("");
    EXPECT_EQ(board.string(), std::optional<std::string>(""));
    board.setString("中文 text");
    EXPECT_EQ(Pasteboard::general().string(), std::optional<std::string>("中文 text"));
    board.clear();
}

}  // namespace
}  // namespace ui
