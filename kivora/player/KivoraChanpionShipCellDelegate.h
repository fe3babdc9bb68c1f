#pragma once
// What a championship card (ChampionshipTableViewCell) tells its owner; every callback may be left
// out, and a tap whose callback is left out does nothing.
#include <memory>

class ChampionshipTableViewCell;
class ModelChampionship;

class KivoraChanpionShipCellDelegate {
public:
    virtual ~KivoraChanpionShipCellDelegate() = default;
    // The news button.
    virtual void championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& /*model*/) {}
    // The ranking button.
    virtual void rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& /*model*/) {}
    // The follow button; the card always passes index 0. The owner changes the follow on the
    // server and then calls the card's updateCollectionButton.
    virtual void attentionChampion(ChampionshipTableViewCell& /*cell*/, const std::shared_ptr<ModelChampionship>& /*model*/,
                                   int /*index*/) {}
};
