/*
 * Checks that a reset in the middle of a test takes down a visible alert and clears the icon
 * badge.
 */
#include "testing/UIFixture.h"

#include <gtest/gtest.h>

#include "ui/AlertView.h"
#include "ui/AlertPresenter.h"
#include "ui/Application.h"

namespace {

class UIFixtureTest : public uitest::UIFixture {};

TEST_F(UIFixtureTest, ResetDropsAVisibleAlertAndTheBadge) {
    auto alert = std::make_shared<ui::AlertView>("t", "m", std::weak_ptr<ui::AlertViewDelegate>{},
                                                 std::optional<std::string>("OK"));
    alert->show();
    ui::Application::shared().setApplicationIconBadgeNumber(3);
    // Without this the check after the reset could pass on an alert that never showed.
    ASSERT_TRUE(ui::AlertPresenter::shared().visibleAlert());
    uitest::resetToolkit();
    EXPECT_FALSE(ui::AlertPresenter::shared().visibleAlert());
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
}

}  // namespace
