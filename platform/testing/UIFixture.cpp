/*
 * Clears the toolkit's process-wide state around each test: once the base fixture is up, and again
 * before it goes down, while its clock and sandbox are still in place.
 */
#include "testing/UIFixture.h"

#include "ui/AlertPresenter.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/Screen.h"
#include "ui/TextInput.h"
#include "ui/TouchDispatcher.h"

namespace uitest {

void resetToolkit() {
    ui::AlertPresenter::shared().reset();
    ui::TextInput::reset();
    ui::TouchDispatcher::shared().reset();
    ui::Application::shared().reset();
    ui::Screen::main().reset();
    ui::NavigationBar::appearance() = {};
}

void UIFixture::SetUp() {
    Fixture::SetUp();
    resetToolkit();
}

void UIFixture::TearDown() {
    resetToolkit();
    Fixture::TearDown();
}

}  // namespace uitest
