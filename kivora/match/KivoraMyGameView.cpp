#include "kivora/match/KivoraMyGameView.h"

void KivoraMyGameView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(mtitle.empty() ? kTitle : mtitle);
}
