// The web pages the home page opens.
#include "kivora/app/KivoraView.h"

void KivoraView::pushMatchReport(std::int64_t) {}

void KivoraView::pushContribution(std::int64_t) {}
