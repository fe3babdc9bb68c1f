#pragma once
// What a roster row tells its owner: the captain's option mark was tapped, or the jersey number
// field ended editing. The owner answers the number with whether it was saved.
#include <memory>
#include <string>

class ModelTeamPlayer;

class PlayerListCellDelegate {
public:
    virtual ~PlayerListCellDelegate() = default;
    virtual void optionClicked(const std::shared_ptr<ModelTeamPlayer>& /*member*/) {}
    // True when the number was saved; the row then shows it as a plain integer.
    virtual bool textfieldClicked(const std::shared_ptr<ModelTeamPlayer>& /*member*/, const std::string& /*number*/) {
        return false;
    }
};
