// The web pages the home page opens.
#include "kivora/app/ContributionViewController.h"
#include "kivora/app/KivoraMatchReportWebViewController.h"
#include "kivora/app/KivoraView.h"

void KivoraView::pushMatchReport(std::int64_t matchId) {
    pushHidingBottomBar(KivoraMatchReportWebViewController::initWriteMatchReportViewControllerWithMatchId(matchId));
}

void KivoraView::pushContribution(std::int64_t teamId) {
    auto ranking = std::make_shared<ContributionViewController>();
    ranking->teamID = teamId;
    pushHidingBottomBar(ranking);
}
