#pragma once
// What a schedule card tells its owner. Taps on a card's areas carry the match; its buttons carry
// the card, whose model is the match.
#include <memory>

class ModelMatch;
class MyGameCell;

class MyGameCellDelegate {
public:
    virtual ~MyGameCellDelegate() = default;
    // Coming-match card.
    virtual void currentGameGengYiClick(const std::shared_ptr<ModelMatch>& /*match*/) {}
    virtual void baoMingClick(const std::shared_ptr<MyGameCell>& /*cell*/) {}
    virtual void shareClick(const std::shared_ptr<MyGameCell>& /*cell*/) {}
    virtual void leaveClick(const std::shared_ptr<MyGameCell>& /*cell*/) {}
    virtual void pendingClick(const std::shared_ptr<MyGameCell>& /*cell*/) {}
    // Started, scored or past card.
    virtual void historyGameGengYiClick(const std::shared_ptr<ModelMatch>& /*match*/) {}
    virtual void recordScoreClick(const std::shared_ptr<ModelMatch>& /*match*/) {}
    virtual void postTweetClicked(const std::shared_ptr<ModelMatch>& /*match*/) {}
    virtual void writeCommentClicked(const std::shared_ptr<ModelMatch>& /*match*/) {}
};
