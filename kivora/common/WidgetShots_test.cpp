/*
 * Checks that a widget picture lands in the build folder even when the process runs somewhere
 * else. The fixture moves the working directory to a fresh temporary one, the test writes a
 * picture and finds that directory still empty, and teardown moves back and deletes it.
 */
#include "kivora/common/WidgetShots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Make.h"
#include "ui/View.h"

namespace {

namespace fs = std::filesystem;

class WidgetShotsTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        started_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "kivora-cwd-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string; elsewhere_
        // takes the finished name afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        elsewhere_ = pattern;
        fs::current_path(elsewhere_);
    }
    void TearDown() override {
        // Moved back first, so that the process no longer stands in the directory being deleted.
        fs::current_path(started_);
        std::error_code ignored;
        fs::remove_all(elsewhere_, ignored);
        Fixture::TearDown();
    }
    fs::path started_, elsewhere_;
};

// A test program started from the repository's root must not leave pictures there.
TEST_F(WidgetShotsTest, PicturesGoToTheBuildFolderWhereverTheProgramWasStarted) {
    auto view = ui::make<ui::View>(ui::Rect{0, 0, 40, 20});
    view->setBackgroundColor(ui::Color::white());
    ASSERT_TRUE(widget::writeShot(view, "shot-folder-probe"));
    EXPECT_FALSE(fs::exists(elsewhere_ / "widget-shots"));
    EXPECT_TRUE(fs::is_empty(elsewhere_));
    const auto written = uitest::pictureFolder("widget-shots") / "shot-folder-probe.png";
    EXPECT_TRUE(fs::exists(written));
    EXPECT_TRUE(written.is_absolute());
    std::error_code ignored;
    fs::remove(written, ignored);
}

}  // namespace
