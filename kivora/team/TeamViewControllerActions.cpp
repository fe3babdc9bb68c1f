// The team page's actions: the role menus, the confirmations, membership requests, managers and
// following the team.
#include <cstdio>
#include <cstdlib>

#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "base/UserDefaults.h"
#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/DataWrapper.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/team/KivoraMangerChooseViewController.h"
#include "kivora/team/KivoraPlayerListView.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/team/TeamMembership.h"
#include "kivora/team/TeamViewController.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

std::int64_t actionTeamNumber(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 10); }

std::int64_t actionUserId() {
    auto user = CurrentUser::get();
    return user ? user->usersId : 0;
}

void systemAlert(const std::string& message, const char* button) {
    ui::make<ui::AlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(), button)->show();
}

}  // namespace

// --- Menus ---------------------------------------------------------------------------------------

void TeamViewController::leaderOptionCikced() {
    static const std::vector<MenuItem> kCaptain{{kEditTeamItem, &TeamViewController::openTeamForm},
                                                {kArmbandItem, &TeamViewController::openArmbandList},
                                                {kDissolveItem, &TeamViewController::confirmDissolve}};
    static const std::vector<MenuItem> kMember{{kQuitItem, &TeamViewController::confirmQuit}};
    // Not knowing the role is not being no member.
    if (membershipsUnknown()) return;
    if (selfMemmberType_ == 4) return showMenu(kCaptain, false);
    if (selfMemmberType_ == 2) return showMenu(kMember, true);
    ui::make<ui::AlertView>("", kNotMemberMessage, std::weak_ptr<ui::AlertViewDelegate>(), kAlertButton)->show();
}

void TeamViewController::userOptionClicked() {
    static const std::vector<MenuItem> kMember{{kQuitItem, &TeamViewController::quitFromMemberMenu}};
    showMenu(kMember, true);
}

void TeamViewController::showMenu(const std::vector<MenuItem>& items, bool destructive) {
    menu_ = items;
    std::vector<std::string> titles;
    for (const auto& item : items) titles.emplace_back(item.title);
    std::optional<std::string> destructiveTitle;
    if (destructive && !titles.empty()) {
        destructiveTitle = titles.front();
        titles.erase(titles.begin());
    }
    auto sheet = ui::make<ui::ActionSheet>(kMenuTitle, std::weak_ptr<ui::ActionSheetDelegate>(self()), kCancelTitle,
                                           destructiveTitle, titles);
    sheet->showInView(*view());
}

void TeamViewController::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    // The menu's own items in order (the destructive one is the first); the cancel button is past them.
    if (index < 0 || index >= static_cast<int>(menu_.size())) return;
    const auto action = menu_[index].action;
    menu_.clear();
    (this->*action)();
}

// Every role quits from this menu; only the member who is also a football baby skips the question.
void TeamViewController::quitFromMemberMenu() {
    if (selfMemmberType_ == 5) return quit();
    confirmQuit();
}

void TeamViewController::confirmQuit() { confirm(kQuitTag); }
void TeamViewController::confirmDissolve() { confirm(kDissolveTag); }

void TeamViewController::openTeamForm() {
    auto form = std::make_shared<NewTeamController>();
    form->teamAllInfo = teamAllInfo_;
    form->isfrombianjiqiudui = true;
    push(form);
}

void TeamViewController::openArmbandList() {
    auto list = std::make_shared<KivoraPlayerListView>(1);
    if (teamAllInfo_)
        for (const auto* group : {&teamAllInfo_->admins, &teamAllInfo_->members})
            for (const auto& person : *group)
                if (person) list->playerList.push_back(person);
    char title[64];
    std::snprintf(title, sizeof title, kRosterTitle, static_cast<unsigned long>(list->playerList.size()));
    list->natitle = title;
    list->teamID = actionTeamNumber(teamID);
    push(list);
}

// --- Confirmations -------------------------------------------------------------------------------

namespace {
struct Confirmation {
    int tag;
    const char* message;
    const char* confirm;
};
constexpr Confirmation kConfirmations[] = {
    {TeamViewController::kApplyTag, "确定申请加入球队？", "确定"},
    {TeamViewController::kRemoveManagerTag, "确定将 %@ 移除管理员队伍？", "确定"},
    {TeamViewController::kQuitTag, "确定要退出该球队？", "退出!"},
    {TeamViewController::kDissolveTag, "确定要解散该球队？", "解散!"},
    {TeamViewController::kBabyTag, "确定申请成为足球宝贝？", "确定"},
};
}  // namespace

void TeamViewController::confirm(int tag, const std::string& name) {
    for (const auto& c : kConfirmations) {
        if (c.tag != tag) continue;
        auto alert = ui::make<CustomAlertView>("", base::replaceAll(c.message, "%@", name),
                                               std::weak_ptr<ui::AlertViewDelegate>(self()), kCancelTitle,
                                               std::vector<std::string>{c.confirm});
        alert->setTag(tag);
        alert->show();
        return;
    }
}

void TeamViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (index != 1) return;
    static const std::pair<int, void (TeamViewController::*)()> kRuns[] = {
        {kApplyTag, &TeamViewController::applyToJoin},
        {kRemoveManagerTag, &TeamViewController::removeManager},
        {kQuitTag, &TeamViewController::quit},
        {kDissolveTag, &TeamViewController::dissolve},
    };
    for (const auto& [tag, run] : kRuns)
        if (tag == alert.tag()) return (this->*run)();
    // Any other confirmation is the football-baby one.
    applyAsBaby();
}

void TeamViewController::beMembersClick() { confirm(kApplyTag); }
void TeamViewController::beBabyClick() { confirm(kBabyTag); }

void TeamViewController::applyButtonClicked() {
    const std::int64_t state = teamAllInfo_ ? teamAllInfo_->myState : 0;
    if (state == -1 || state == 0 || state == 3) return confirm(kApplyTag);
    if (state == 2) return systemAlert(kPendingMessage, kPendingButton);
    if (state != 1) return systemAlert(kBusyMessage, kPendingButton);
    const auto* team = teamAllInfo_->teamInfo.get();
    VexorUtil::shareToInviteFriends(std::to_string(team ? team->teamId : actionTeamNumber(teamID)), *this, {},
                                    team ? team->teamName : "", team ? team->teamImage : "");
}

// --- Membership requests -------------------------------------------------------------------------

void TeamViewController::applyToJoin() { teamReuest(0); }
void TeamViewController::applyAsBaby() { teamReuest(5); }
void TeamViewController::mrightClick() { teamReuest(isBabyChuli ? 7 : 2); }
void TeamViewController::mwrongClick() { teamReuest(4); }

void TeamViewController::teamReuest(int code) {
    const std::weak_ptr<TeamViewController> weak = self();
    TeamMembership::manageTeamMember(
        {code, TeamMembership::Sender::TeamPage, actionTeamNumber(teamID), 0}, [weak](const TeamMembership::Result& r) {
            auto s = weak.lock();
            if (!s) return;
            if (r.outcome == TeamMembership::Outcome::Failed) return s->showResult(*s->view(), kFailedText);
            if (!r.done()) return s->toast(r.text.empty() ? kFailedText : r.text);
            s->netRequest();
            s->showResult(s->tableView(), kDoneText);
            s->closeLater();
        });
}

void TeamViewController::quit() {
    const std::weak_ptr<TeamViewController> weak = self();
    TeamMembership::manageTeamMember(
        {10, TeamMembership::Sender::TeamPage, actionTeamNumber(teamID), 0}, [weak](const TeamMembership::Result& r) {
            auto s = weak.lock();
            if (!s) return;
            if (r.outcome == TeamMembership::Outcome::Failed) return s->showResult(*s->view(), kFailedText);
            if (r.done()) {
                base::UserDefaults::standard().setString(kivora::defaults::kTeamChanged, "1");
                kit::Services::analytics().event(kQuitEvent);
                s->toast(kQuitDoneText);
            } else {
                s->toast(r.text);
            }
            s->closeLater();
        });
}

void TeamViewController::dissolve() {
    const std::weak_ptr<TeamViewController> weak = self();
    API::postPath(
        kDissolvePath,
        {{"teamId", std::to_string(actionTeamNumber(teamID))}, {"userId", std::to_string(actionUserId())}},
        [weak](const APIRequestOperation& op) {
            auto s = weak.lock();
            if (!s) return;
            // A reply that is no envelope is a refusal, not a dissolved team.
            auto reply = DataWrapper::objectFromJSON(op.responseString());
            if (reply && reply->status >= 0) {
                base::UserDefaults::standard().setString(kivora::defaults::kTeamChanged, "1");
                kit::Services::analytics().event(kDissolveEvent);
                s->toast(kDissolveDoneText);
            } else {
                s->toast(reply && !reply->msg.empty() ? reply->msg : kBusyMessage);
            }
            s->closeLater();
        },
        [weak](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->showResult(*s->view(), kFailedText);
        });
}

// --- Managers ------------------------------------------------------------------------------------

void TeamViewController::managerDeleteBtnClicked(int slot) {
    if (slot == 0) {
        auto chooser = std::make_shared<KivoraMangerChooseViewController>();
        const auto* team = teamAllInfo_ ? teamAllInfo_->teamInfo.get() : nullptr;
        chooser->teamID = team ? team->teamId : actionTeamNumber(teamID);
        if (teamAllInfo_)
            for (const auto& person : teamAllInfo_->members)
                if (person) chooser->playerList.push_back(person);
        return push(chooser);
    }
    // A slot past the managers the team has removes nobody.
    if (slot < 1 || !teamAllInfo_ || static_cast<std::size_t>(slot) > teamAllInfo_->admins.size()) return;
    const auto& manager = teamAllInfo_->admins[slot - 1];
    if (!manager) return;
    seletedManager_ = manager;
    confirm(kRemoveManagerTag, manager->userName);
}

void TeamViewController::removeManager() {
    if (!seletedManager_) return;
    progressHud()->setLabelText(kWorkingText);
    progressHud()->show(true);
    const auto* team = teamAllInfo_ ? teamAllInfo_->teamInfo.get() : nullptr;
    const std::weak_ptr<TeamViewController> weak = self();
    TeamMembership::manageTeamMember(
        {13, TeamMembership::Sender::TeamPage, team ? team->teamId : actionTeamNumber(teamID), seletedManager_->usersId},
        [weak](const TeamMembership::Result& r) {
            auto s = weak.lock();
            if (!s) return;
            s->progressHud()->setLabelText(r.done() ? kDoneText : kFailedText);
            s->progressHud()->hide(true, kHudHideDelay);
            if (!r.done()) return;
            // Reloaded once the notice has been read: the load reuses the overlay.
            base::dispatch::after(kHudHideDelay, [weak] {
                if (auto s = weak.lock()) s->netRequest();
            });
        });
}

// --- Following -----------------------------------------------------------------------------------

void TeamViewController::followTeam(const std::string&) {
    kit::Services::analytics().event(kFollowEvent);
    runFollow(true, teamID);
}

void TeamViewController::unFollowTeam(const std::string& teamId) { runFollow(false, teamId); }

void TeamViewController::runFollow(bool follow, const std::string& id) {
    requestVC();
    auto requests = requestVC_;
    if (!followHud_) followHud_ = std::make_shared<KivoraProgressHud>();
    auto result = std::make_shared<std::optional<std::string>>();
    const std::weak_ptr<TeamViewController> weak = self();
    followHud_->showAnimated(
        false, [requests, follow, id, result] { *result = follow ? requests->followTeam(id) : requests->unfollowTeam(id); },
        [weak, requests, follow, result] {
            auto s = weak.lock();
            if (!s) return;
            // Nothing back means the transfer failed: the controller says why.
            s->serverResult_ = result->value_or(requests->requestFailMsg());
            if (s->serverResult_ != "1") return s->toast(s->serverResult_);
            namespace n = kivora::notification;
            base::NotificationCenter::defaultCenter().post(
                s->isFromAttention ? n::kAttentionTeamChange : follow ? n::kChangeAttentionUI : n::kCancleAttentionUI);
            s->toast(follow ? kFollowedText : kUnfollowedText);
        });
}

// --- Feedback ------------------------------------------------------------------------------------

void TeamViewController::toast(const std::string& text) { KivoraProgressHud::showProgressPaneWithString(text, *view()); }

void TeamViewController::showResult(ui::View& in, const std::string& text) {
    if (!lab_) {
        const ui::Size size = ui::Screen::main().bounds().size;
        lab_ = ui::make<ui::Label>(ui::Rect{0, 0, kLabelWidth, kLabelHeight});
        lab_->setCenter({size.width / 2, (size.height - (navigationBarHeight() + 20)) / 2});
        lab_->layer().setCornerRadius(10);
        lab_->setClipsToBounds(true);
        lab_->setTextAlignment(ui::TextAlignment::Center);
        lab_->setBackgroundColor(ui::Color::lightGray());
        lab_->setAlpha(0);
    }
    in.addSubview(lab_);
    lab_->setText(text);
    const std::weak_ptr<ui::Label> label = lab_;
    ui::View::animate(kLabelFade, [label] {
        if (auto l = label.lock()) l->setAlpha(1);
    }, [label](bool) {
        ui::View::animate(kLabelFade, kLabelHold, {}, [label] {
            if (auto l = label.lock()) l->setAlpha(0);
        });
    });
}

void TeamViewController::closeLater() {
    if (closing_) return;
    closing_ = true;
    const std::weak_ptr<TeamViewController> weak = self();
    base::dispatch::after(kCloseDelay, [weak] {
        auto s = weak.lock();
        auto* nav = s ? s->navigationController() : nullptr;
        if (nav && nav->topViewController() == s.get()) nav->popViewController(true);
    });
}
