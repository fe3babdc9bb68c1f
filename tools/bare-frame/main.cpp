// The least a start to a first frame can cost: loads the shared libraries kivora-app loads, makes
// one window with one label and draws one picture of the screen with the same drawing as the app's
// first frame. bench/app_startup.py holds the app's start against this program's.
#include <iostream>
#include <memory>

#include "base/MallocArenas.h"
#include "base/RunLoop.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/ScreenPicture.h"
#include "ui/Window.h"

int main() {
    base::limitMallocArenas();
    base::RunLoop::main().bindToCurrentThread();
    auto window = ui::make<ui::Window>(ui::Screen::main().bounds());
    auto label = ui::make<ui::Label>(ui::Rect{20, 80, 335, 30});
    label->setText("kivora");
    window->addSubview(label);
    window->makeKeyAndVisible();
    const auto frame = ui::ScreenPicture::take();
    std::cout << "first frame: " << frame->size().width << "x" << frame->size().height << "\n";
    return 0;
}
