#include "kivora/base/KivoraApplication.h"

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "ui/Application.h"

// The application object already holds its delegate; a second registry could disagree with it.
std::shared_ptr<KivoraApplication> KivoraApplication::shared() {
    return std::dynamic_pointer_cast<KivoraApplication>(ui::Application::shared().delegate());
}

void KivoraApplication::setOffSet(ui::Point point) {
    if (point == offSet_) return;
    offSet_ = point;
    // Observers compare the object only; the pointer is never followed here.
    const KivoraApplication* object = this;
    base::dispatch::main(
        [object] { base::NotificationCenter::defaultCenter().post(kivora::notification::kOffSetKey, object); });
}
