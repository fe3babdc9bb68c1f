#include "kivora/app/KivoraLaunchImageWebVIewController.h"

#include "kivora/common/KivoraProgressHud.h"

void KivoraLaunchImageWebVIewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNavigationBarWithTitle(kTitle);
}

void KivoraLaunchImageWebVIewController::viewWillAppear(bool /*animated*/) {}
void KivoraLaunchImageWebVIewController::didStartLoad(ui::WebView&) {}
void KivoraLaunchImageWebVIewController::didFinishLoad(ui::WebView&) {}
void KivoraLaunchImageWebVIewController::didFailLoadWithError(ui::WebView&, int) {}
void KivoraLaunchImageWebVIewController::showCloseBackButton() {}
void KivoraLaunchImageWebVIewController::showPageBackButton() {}
