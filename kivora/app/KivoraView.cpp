#include "kivora/app/KivoraView.h"

void KivoraView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}
