#include "kivora/base/KivoraApplication.h"

#include "ui/Application.h"

// The application object already holds its delegate; a second registry could disagree with it.
std::shared_ptr<KivoraApplication> KivoraApplication::shared() {
    return std::dynamic_pointer_cast<KivoraApplication>(ui::Application::shared().delegate());
}
