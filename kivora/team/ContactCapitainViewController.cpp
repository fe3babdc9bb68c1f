#include "kivora/team/ContactCapitainViewController.h"

void ContactCapitainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(capitainName.empty() ? kTitle : capitainName);
}
