// The web pages the home page opens.
#include "kivora/web/ContributionViewController.h"
#include "kivora/web/KivoraMatchReportWebViewController.h"
#include "kivora/app/KivoraView.h"

void KivoraView::pushMatchReport(std::int64_t matchId) {
    pushHidingBottomBar(KivoraMatchReportWebViewController::initWriteMatchReportViewControllerWithMatchId(matchId));
}

// The team is set before the push, so the ranking page already knows which team it is for when it
// comes on screen.
void KivoraView::pushContribution(std::int64_t teamId) {
    auto ranking = std::make_shared<ContributionViewController>();
    ranking->teamID = teamId;
    pushHidingBottomBar(ranking);
}
