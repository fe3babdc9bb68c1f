#pragma once
// One slot of the pick-up grid: how many want to play ("共有%@人想踢"), up to seven friends'
// pictures with "想踢的好友(%lu)" (the more icon in the eighth place when there are more; it opens
// the member list), and a tint while the user is signed up here. A tap signs up for a free hour,
// asks before withdrawing from this slot, and asks before moving a sign-up from another pitch at
// the same day and hour here. The marks change at once; a sign-up or take-off that fails or is
// refused is put back and the page says why. A slot without a model shows nobody and ignores taps.
#include <memory>
#include <string>
#include <vector>

#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/View.h"

class FootHookUpViewController;
class FootballHookUpModel;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class FootballHookUpView : public ui::View, public ui::AlertViewDelegate {
public:
    static constexpr const char* kCountFormat = "共有%@人想踢";
    static constexpr const char* kFriendsFormat = "想踢的好友(%lu)";
    static constexpr const char* kWithdrawQuestion = "是否取消计划";
    static constexpr const char* kReplaceFormat = "该时间段你已在\n［%@］\n报名,是否替换";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr const char* kAttend = "apis/footballHookUp/attend";
    static constexpr const char* kQuit = "apis/footballHookUp/quit";
    static constexpr const char* kAvatarPlaceholder = "bg－icon－nil";
    static constexpr const char* kMoreImage = "icon－yeqiu－more";
    static constexpr int kWithdrawTag = 880;
    static constexpr std::size_t kMaxFriends = 7;
    static constexpr ui::Color kSignedUp = ui::Color::rgb(78, 147, 154, 0.5);
    static constexpr ui::Color kFree = ui::Color::clear();
    static constexpr ui::Color kCountColor = ui::Color::rgb(222, 222, 222);
    static constexpr ui::Color kLineColor = ui::Color::rgb(62, 62, 62);

    explicit FootballHookUpView(const ui::Rect& frame);

    void setContr(std::weak_ptr<FootHookUpViewController> page) { contr_ = std::move(page); }
    void setModel(std::shared_ptr<FootballHookUpModel> slot);
    const std::shared_ptr<FootballHookUpModel>& model() const { return slot_; }

    const ui::Label& countLabel() const { return *count_; }
    const ui::Label& friendsLabel() const { return *friendsTitle_; }
    std::size_t shownFriends() const;
    const ui::ImageView& moreImv() const { return *more_; }

    // Pushes the member list.
    void getMore();

    void tapped();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void layoutSubviews() override;

private:
    enum class Question { None, Withdraw, Replace };
    std::shared_ptr<FootballHookUpView> self();
    void refresh();
    void mark();
    void signUp();
    static void unmark(FootballHookUpModel& slot, FootHookUpViewController& page);
    static void attendFailed(const std::shared_ptr<FootballHookUpModel>& slot,
                             const std::weak_ptr<FootHookUpViewController>& page, int attend, const std::string& why);
    static void withdraw(const std::shared_ptr<FootballHookUpModel>& slot,
                         const std::weak_ptr<FootHookUpViewController>& page);
    static void sendQuit(const std::shared_ptr<FootballHookUpModel>& slot,
                         const std::weak_ptr<FootHookUpViewController>& page, const std::string& id);
    void ask(Question question, const std::string& message);

    std::weak_ptr<FootHookUpViewController> contr_;
    std::shared_ptr<FootballHookUpModel> slot_;
    std::shared_ptr<ui::Label> count_, friendsTitle_;
    std::shared_ptr<ui::View> line_;
    std::vector<std::shared_ptr<ui::ImageView>> avatars_;
    std::shared_ptr<ui::ImageView> more_;
    Question question_ = Question::None;
    std::string otherKey_;  // the slot a replacement moves from
};
