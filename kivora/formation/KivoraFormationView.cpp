#include "kivora/formation/KivoraFormationView.h"

#include "kivora/model/ModelTeamPlayer.h"
#include "ui/Image.h"
#include "ui/Make.h"

std::shared_ptr<KivoraFormationView> KivoraFormationView::initFormationViewWithFrame(
    const ui::Rect& frame, ui::Point pointInWindow, std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
    std::string matchId) {
    auto board = ui::make<KivoraFormationView>(frame, pointInWindow, std::move(playerList), std::move(matchId));
    board->build();
    return board;
}

KivoraFormationView::KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                                         std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
                                         std::string matchId)
    : ui::View(frame), point_(pointInWindow), players_(std::move(playerList)), key_(std::move(matchId)) {}

void KivoraFormationView::movePlayer(std::int64_t, ui::Point) {}
void KivoraFormationView::saveFormation() {}
std::shared_ptr<ui::Image> KivoraFormationView::formationImage() { return nullptr; }
void KivoraFormationView::build() {}
void KivoraFormationView::restore() {}
void KivoraFormationView::share(const std::string&) {}
void KivoraFormationView::close() {}
