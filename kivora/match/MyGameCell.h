#pragma once
// A schedule card. The home page uses two layouts: a coming match or activity with the sign-up,
// leave, undecided and share buttons, and a started, scored or past one with the score and its
// post and comment links. The card lays itself out for whatever frame its owner gives it.
#include <memory>
#include <string>

#include "kivora/base/BaseTableViewCell.h"
#include "kivora/match/MyGameCellDelegate.h"

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui
class ModelMatch;

class MyGameCell : public BaseTableViewCell {
public:
    enum class Layout { MainPageSchedule, MainPageHistory };

    static std::shared_ptr<MyGameCell> initMainPageScheduleCellWithStyle(ui::TableViewCellStyle style,
                                                                         const std::string& reuseIdentifier,
                                                                         std::shared_ptr<ModelMatch> match);
    static std::shared_ptr<MyGameCell> initMainPageHistoryCellWithStyle(ui::TableViewCellStyle style,
                                                                        const std::string& reuseIdentifier,
                                                                        std::shared_ptr<ModelMatch> match);

    std::shared_ptr<MyGameCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MyGameCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ModelMatch>& model() const { return model_; }
    Layout layout() const { return layout_; }

    // Redraws the sign-up, leave and undecided labels and counts from the match.
    void updateMainPageSignButton();

    // The buttons' captions as shown, for the owner's tests and the picture.
    ui::Button* signUpButton() const { return signUp_.get(); }
    ui::Button* leaveButton() const { return leave_.get(); }
    ui::Button* pendingButton() const { return pending_.get(); }
    ui::Button* shareButton() const { return share_.get(); }
    ui::Button* scoreButton() const { return score_.get(); }
    ui::Button* postTweetButton() const { return postTweet_.get(); }
    ui::Button* commentButton() const { return comment_.get(); }
    ui::View* topArea() const { return top_.get(); }

    void layoutSubviews() override;

    MyGameCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<ModelMatch> match,
               Layout layout);

private:
    void buildSchedule();
    void buildHistory();
    void topTapped();
    std::shared_ptr<MyGameCell> self();

    Layout layout_;
    std::shared_ptr<ModelMatch> model_;
    std::weak_ptr<MyGameCellDelegate> delegate_;
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::View> top_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> detail_;
    std::shared_ptr<ui::Label> scoreLabel_;
    std::shared_ptr<ui::Button> signUp_, leave_, pending_, share_;
    std::shared_ptr<ui::Button> score_, postTweet_, comment_;
};
