#include "kivora/team/FindTeamViewController.h"

#include "base/NotificationCenter.h"
#include "kit/Analytics.h"
#include "kit/ProgressOverlay.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/team/FindTeamHeadTableViewCell.h"
#include "kivora/team/FindTeamMiddleTableViewCell.h"
#include "ui/Make.h"
#include "ui/Screen.h"

namespace {

// What a successful follow change tells, by the page's source: follow, unfollow.
struct Notice {
    std::int32_t source;
    const char* followed;
    const char* unfollowed;
};
constexpr Notice kNotices[] = {
    {3, kivora::notification::kAttentionTeamChange, kivora::notification::kAttentionTeamChange},
    {4, kivora::notification::kChangeAttentionUI, kivora::notification::kCancleAttentionUI},
};

}  // namespace

FindTeamViewController::FindTeamViewController() = default;
FindTeamViewController::~FindTeamViewController() = default;

void FindTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    followHud_ = std::make_shared<KivoraProgressHud>();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    creatUI();
    netRequest();
}

void FindTeamViewController::creatUI() {
    const ui::Size screen = ui::Screen::main().bounds().size;
    const double height = screen.height - (navigationBarHeight() + 20);
    const auto self = std::static_pointer_cast<FindTeamViewController>(shared_from_this());
    mainTableView_ = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width, height}, ui::TableViewStyle::Plain);
    mainTableView_->setBackgroundColor(ui::Color::clear());
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView_->setTableFooterView(ui::make<ui::View>());
    mainTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    mainTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(mainTableView_);
}

void FindTeamViewController::netRequest() {
    auto& overlay = *progressHud();
    view()->bringSubviewToFront(progressHud().get());
    overlay.setLabelText(kLoadingText);
    overlay.show(true);
    const std::weak_ptr<FindTeamViewController> weak =
        std::static_pointer_cast<FindTeamViewController>(shared_from_this());
    auto failed = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->progressHud()->setLabelText(kLoadFailed);
        self->progressHud()->hide(true, kLoadFailedHide);
    };
    API::getPath(
        kLoadPath, {{"teamId", teamID}},
        [weak, failed](const APIRequestOperation& op) {
            auto self = weak.lock();
            if (!self) return;
            // A reply that does not read is a failed load: the two rows stay empty.
            auto info = WrapperTeamAllInfo::objectFromJSON(op.responseString());
            if (!info) return failed();
            self->progressHud()->hide(true);
            self->teamAllInfo_ = std::move(info);
            self->mainTableView_->reloadData();
        },
        [failed](const APIRequestOperation&, int) { failed(); });
}

void FindTeamViewController::FindFollowTeam(const std::string& teamId) {
    kit::Services::analytics().event(kFollowEvent);
    changeFollow(true, teamId);
}

void FindTeamViewController::FindCancleFollowTeam(const std::string& teamId) { changeFollow(false, teamId); }

void FindTeamViewController::changeFollow(bool follow, const std::string& teamId) {
    if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
    auto request = requestVC_;
    // Follows this page's team; an unfollow takes the id the header hands in.
    const std::string id = follow ? teamID : teamId;
    auto result = std::make_shared<std::string>();
    const std::weak_ptr<FindTeamViewController> weak =
        std::static_pointer_cast<FindTeamViewController>(shared_from_this());
    followHud_->showAnimated(
        true,
        [request, result, follow, id] {
            const auto answer = follow ? request->followTeam(id) : request->unfollowTeam(id);
            *result = answer ? *answer : request->requestFailMsg();
        },
        [weak, result, follow] {
            auto self = weak.lock();
            if (!self) return;
            self->serverResult_ = *result;
            // Refused: the button stays as the user set it; the text says why.
            if (*result != "1") return KivoraProgressHud::showProgressPaneWithString(*result, *self->view());
            for (const auto& notice : kNotices)
                if (notice.source == self->sourceVC)
                    base::NotificationCenter::defaultCenter().post(follow ? notice.followed : notice.unfollowed);
            if (self->teamAllInfo_) self->teamAllInfo_->isFollow = follow ? 1 : 0;
            KivoraProgressHud::showProgressPaneWithString(follow ? kFollowed : kUnfollowed, *self->view());
        });
}

int FindTeamViewController::numberOfRows(ui::TableView&, int) { return 2; }

std::shared_ptr<ui::TableViewCell> FindTeamViewController::cellForRow(ui::TableView& tableView,
                                                                      const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto head = FindTeamHeadTableViewCell::cellWithTableView(tableView);
        head->setDelegate(std::weak_ptr<FindTeamHeadTableViewCellDelegate>(
            std::static_pointer_cast<FindTeamViewController>(shared_from_this())));
        head->setTeamModel(teamAllInfo_);
        return head;
    }
    auto record = FindTeamMiddleTableViewCell::cellWithTableView(tableView);
    record->setTeamModel(teamAllInfo_);
    return record;
}

std::optional<double> FindTeamViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.row == 0 ? FindTeamHeadTableViewCell::kHeight : FindTeamMiddleTableViewCell::kHeight;
}
