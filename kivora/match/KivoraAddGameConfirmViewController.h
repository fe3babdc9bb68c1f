#pragma once
// The page after a game or an activity was created: the new match as a card, the invitation strip
// (WeChat chat, text message, QQ) and two ways out, back to the form ("返回修改", which then
// updates the match) or past it ("完成", to the screen the form was opened from). The share
// texts and pictures come from three small tables by match type; what the share service reports
// back is not shown.
#include <cstdint>
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/match/KivoraShareApplicationViewProtocol.h"

class KivoraEventDetailView;
class KivoraGroupNoticePanel;
class KivoraRequestController;
class KivoraScrollView;
class KivoraShareApplicationView;
class ModelMatch;
namespace ui {
class Button;
}

class KivoraAddGameConfirmViewController : public BaseViewController, public KivoraShareApplicationViewProtocol {
public:
    static constexpr const char* kDefaultTitle = "创建日程成功";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kEditTitle = "返回修改";
    static constexpr double kGameHeaderHeight = 255;
    static constexpr double kActivityHeaderHeight = 175;
    static constexpr double kShareSheetHeight = 110;
    static constexpr double kShareSheetGap = 30;
    static constexpr double kBottomBarHeight = 60;

    // What one share target is given.
    struct ShareContent {
        std::string title, text, image;
        bool operator==(const ShareContent&) const = default;
    };
    enum class Target { WechatFriend, QQFriend };
    static ShareContent shareContent(const ModelMatch& match, Target target);

    // Entry: the created match (the form fills everything but its id), and the form's captain flag,
    // kept for the group notice.
    std::shared_ptr<ModelMatch> match;
    static std::shared_ptr<KivoraAddGameConfirmViewController> initWithMatch(std::shared_ptr<ModelMatch> match);
    void setCaptain(bool captain) { captain_ = captain; }
    bool captain() const { return captain_; }

    KivoraScrollView* scrollView() const { return scrollView_.get(); }
    // None for a type other than a game or an activity.
    KivoraEventDetailView* headerView() const { return headerView_.get(); }
    KivoraShareApplicationView* shareView() const { return shareView_.get(); }
    ui::Button* editButton() const { return editButton_.get(); }
    // Made on the first tap of the text-message button.
    KivoraGroupNoticePanel* groupNotice() const { return groupNotice_.get(); }

    void viewDidLoad() override;

    void shareToWechatFiend() override;
    // The text-message button: the group notice, for a captain or administrator of team A.
    void shareToWechatMoment() override;
    void shareToQQFriend() override;
    // "返回修改": back to the form.
    void editGameButtonClicked();
    // "完成": to the screen below the form.
    void finishButtonClicked();

    KivoraAddGameConfirmViewController();

private:
    void setUpHearderMatchView();
    void setUpMiddleShareView();
    void setupBottomButton();
    void share(Target target);

    bool captain_ = false;
    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<KivoraScrollView> scrollView_;
    std::shared_ptr<KivoraEventDetailView> headerView_;
    std::shared_ptr<KivoraShareApplicationView> shareView_;
    std::shared_ptr<ui::View> bottomBar_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<KivoraGroupNoticePanel> groupNotice_;
};
