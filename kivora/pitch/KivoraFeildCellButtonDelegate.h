#pragma once
// What a pitch row (TweetFind1ViewCell) tells its owner; every callback may be left out.
#include <cstdint>
#include <memory>

class ModelPitch;
class TweetFind1ViewCell;

class KivoraFeildCellButtonDelegate {
public:
    virtual ~KivoraFeildCellButtonDelegate() = default;
    // The main-page style's new-game button.
    virtual void calendarBtnClicked(const std::shared_ptr<ModelPitch>& /*pitch*/) {}
    // Declared for owners; no form of the row sends it.
    virtual void phoneBtnClicked(const std::shared_ptr<ModelPitch>& /*pitch*/) {}
    // The favourite button: the row, the pitch id and the flag as it is now. The owner changes it
    // on the server and then calls the row's updateCollectionButton.
    virtual void collectBtnClicked(TweetFind1ViewCell& /*cell*/, std::int64_t /*feildId*/, bool /*isFavorite*/) {}
    virtual void jumpToMap(const std::shared_ptr<ModelPitch>& /*pitch*/) {}
};
