#pragma once
// A schedule card. On the home page it shows a coming game or activity with its undecided, sign-up
// and leave columns and an invite band, or a started, scored or past one with its score or
// attendance. The card is built for the width of one page of the home slider (screen width - 10).
#include <memory>
#include <string>

#include "kivora/base/BaseTableViewCell.h"
#include "kivora/match/MyGameCellDelegate.h"

namespace ui {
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
    bool isActivity() const;

    // Redraws the undecided, sign-up and leave captions and counts from the match, after the owner
    // has changed its answer and counts.
    void updateMainPageSignButton();

    // The tappable areas; those a layout lacks are nullptr.
    ui::View* topArea() const { return top_.get(); }
    ui::View* pendingView() const { return pendingView_.get(); }
    ui::View* baomingView() const { return baomingView_.get(); }
    ui::View* leaveView() const { return leaveView_.get(); }
    ui::View* shareButtonView() const { return shareView_.get(); }
    ui::View* recordeScoreImageView() const { return recordScore_.get(); }
    ui::View* postTweetView() const { return postTweetView_.get(); }
    ui::View* writeCommentView() const { return commentView_.get(); }
    // Counts and captions of the columns.
    ui::Label* pendingLabel() const { return pendingCount_.get(); }
    ui::Label* signedLabel() const { return signedCount_.get(); }
    ui::Label* leavedLabel() const { return leavedCount_.get(); }
    ui::Label* pendLabel() const { return pendCaption_.get(); }
    ui::Label* signUpLabel() const { return signUpCaption_.get(); }
    ui::Label* leaveLabel() const { return leaveCaption_.get(); }
    ui::View* backView() const { return card_.get(); }

    MyGameCell(ui::TableViewCellStyle style, std::string reuseIdentifier, std::shared_ptr<ModelMatch> match,
               Layout layout);

private:
    void build();
    void buildGameTop(bool past);
    void buildActivityTop();
    void buildSignArea(double bandY);
    void buildInviteBand(double y);
    void buildPastGameMiddle();
    void buildPastActivityMiddle();
    void buildGameCentre();
    void buildPastCentre();
    void applySignArea(bool redraw);
    std::shared_ptr<ui::View> makeColumn(double x, double y, double width, std::shared_ptr<ui::Label>& count,
                                         std::shared_ptr<ui::Label>& caption);
    std::shared_ptr<ui::Label> addLabel(ui::View& parent, const ui::Rect& frame, double size, const std::string& text);
    template <class Method>
    void onTap(ui::View& view, Method method);

    // Tap handlers.
    void topTapped();
    void baomingTapped();
    void shareTapped();
    void leaveTapped();
    void pendingTapped();
    void recordScoreTapped();
    void postTweetTapped();
    void writeCommentTapped();
    std::shared_ptr<MyGameCell> self();

    Layout layout_;
    std::shared_ptr<ModelMatch> model_;
    std::weak_ptr<MyGameCellDelegate> delegate_;
    double w_ = 0;
    std::shared_ptr<ui::View> card_, top_;
    std::shared_ptr<ui::View> pendingView_, baomingView_, leaveView_, shareView_;
    std::shared_ptr<ui::View> recordScore_, postTweetView_, commentView_;
    std::shared_ptr<ui::Label> pendingCount_, signedCount_, leavedCount_;
    std::shared_ptr<ui::Label> pendCaption_, signUpCaption_, leaveCaption_;
};
