#pragma once
// The body of the player page, built in code once per profile reply: avatar, name, area,
// signature, five figures, the menu (teams, schedule, album), goals and cards, the two rates, and
// either the share button (one's own page) or a follow button; one's own page adds two rows.
// Afterwards only the follow button and the removal of the share area change. No server work:
// every tap goes to the delegate. Main thread only.
#include <chrono>
#include <memory>
#include <string>

#include "base/Value.h"
#include "base/WallClock.h"
#include "kivora/common/BaseViewFromXib.h"
#include "kivora/player/PlayerViewDelegate.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
}  // namespace ui
class KivoraProgressBar;
class WrapperAdvanceUser;

class PlayerView : public BaseViewFromXib {
public:
    static constexpr double kHeaderHeight = 237;
    static constexpr double kMenuHeight = 70;
    static constexpr double kStatsHeight = 197;
    static constexpr double kBuiltHeight = 602;
    static constexpr const char* kAvatarPlaceholder = "icon_empty_team";
    static constexpr const char* kShareHead = "personal_share_head";
    static constexpr const char* kShareTail = "personal_share_tail";

    // The values shown, as text; computed from the record the header was given.
    struct Figures {
        std::string age, position, height, weight, bmi;
        std::string goals, assists, yellow, red;
        std::string activity, attendance;
        float activityProgress = 0, attendanceProgress = 0;
    };
    // The age counts to `now`.
    static Figures figuresFor(const WrapperAdvanceUser* user, bool viewerLoggedIn,
                              base::Date now = base::now());

    // `user` may be null; for a guest viewer its blanks are written into the record itself.
    static std::shared_ptr<PlayerView> initPersonalViewWithUserModel(std::shared_ptr<WrapperAdvanceUser> user);
    explicit PlayerView(const ui::Rect& frame);

    // The other-player form: the share area goes, a follow button comes.
    void changeSubViews(const std::string& userId, std::int32_t follow);

    void setDelegate(std::weak_ptr<PlayerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void setFromAttention(bool fromAttention) { fromAttention_ = fromAttention; }
    bool fromAttention() const { return fromAttention_; }
    const std::string& userId() const { return userId_; }

    const Figures& figures() const { return figures_; }
    ui::ImageView* iconImageView() const { return icon_.get(); }
    ui::Label* nameLabel() const { return name_.get(); }
    ui::Label* areaLabel() const { return area_.get(); }
    ui::Label* signatureLabel() const { return signature_.get(); }
    ui::Button* followBtn() const { return followBtn_.get(); }
    ui::View* shareArea() const { return shareArea_.get(); }
    ui::ImageView* personShareImageView() const { return shareIcon_.get(); }
    ui::View* bottomButtonView() const { return bottomButtonView_.get(); }
    ui::View* headerBackView() const { return headerBackView_.get(); }
    ui::View* topMenuBackView() const { return topMenuBackView_.get(); }
    ui::View* shareBackView() const { return shareBackView_.get(); }
    KivoraProgressBar* activityBar() const { return activityBar_.get(); }
    KivoraProgressBar* attendanceBar() const { return attendanceBar_.get(); }
    // The container of the last share picture (kept for looking at it).
    ui::View* shareContainer() const { return shareContainer_.get(); }

    // Composes the share picture and hands it to the delegate (the share area's tap).
    void composeSharePicture();

private:
    void build(bool viewerLoggedIn, std::int64_t viewerId);
    void buildHeaderArea(bool viewerLoggedIn, bool own);
    void buildMenu(bool viewerLoggedIn);
    void buildStatistics();
    void buildOwnRows(bool viewerLoggedIn);
    void tapAvatar();
    void tapFollow();
    std::shared_ptr<PlayerView> self();

    std::shared_ptr<WrapperAdvanceUser> user_;
    Figures figures_;
    std::weak_ptr<PlayerViewDelegate> delegate_;
    std::string userId_;
    bool fromAttention_ = false;
    std::shared_ptr<ui::View> headerBackView_, topMenuBackView_, shareBackView_, bottomButtonView_;
    std::shared_ptr<ui::ImageView> icon_, shareIcon_;
    std::shared_ptr<ui::Label> name_, area_, signature_;
    std::shared_ptr<ui::View> shareArea_, shareContainer_;
    std::shared_ptr<ui::Button> followBtn_;
    std::shared_ptr<KivoraProgressBar> activityBar_, attendanceBar_;
};
