// The page's rows, their taps, the favourite star, the notice panels and the way back.
#include "kivora/feed/TweetFindController.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "base/Json.h"
#include "kit/Analytics.h"
#include "kit/Contacts.h"
#include "kit/MapManager.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/TweetFindView.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "ui/AttributedString.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/WrappersUser.h"
#include "kivora/net/API.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/KivoraFeildDetailViewController.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/TeamViewController.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr ui::Color kPanelText = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kContactColor = ui::Color::rgb(108, 204, 230);

std::shared_ptr<ui::Label> panelLabel(double y, const std::string& text) {
    auto label = ui::make<ui::Label>(ui::Rect{0, y, ui::Screen::main().bounds().width(), 40});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(widget::font("HelveticaNeue", 15));
    label->setTextColor(kPanelText);
    label->setText(text);
    return label;
}

}  // namespace

// --- Rows

int TweetFindController::numberOfRows(ui::TableView&, int) {
    // A failed load with nothing to show says so in the list's place.
    if (rowCount() == 0 && loader_.showsFailureFace()) return 1;
    return static_cast<int>(rowCount());
}

std::optional<double> TweetFindController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    if (rowCount() == 0) return NodataTableViewCell::kHeight;
    return segment() == 0 ? kPitchRowHeight : kOtherRowHeight;
}

std::shared_ptr<ui::TableViewCell> TweetFindController::cellForRow(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    if (rowCount() == 0) {
        auto cell = NodataTableViewCell::cellWithTabelView(tableView);
        cell->setNoticeStr(loader_.failureText());
        cell->setIsShowQQAndWechat(true);
        return cell;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (segment()) {
    case 0: {
        auto cell = TweetFind1ViewCell::initFeildSearchCellWithStyle(
            ui::TableViewCellStyle::Default, kPitchReuseIdentifier, row < pitches_.size() ? pitches_[row] : nullptr,
            kPitchCellHeight);
        cell->setFeildCellDelegate(std::weak_ptr<KivoraFeildCellButtonDelegate>(self()));
        return cell;
    }
    case 1: {
        auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(
            tableView.dequeueReusableCell(TweetFind2ViewCell::kReuseIdentifier, indexPath));
        if (!cell) cell = TweetFind2ViewCell::loadFromInterfaceFile();
        if (row < teams_.size()) cell->GetModelFindTeam(*teams_[row]);
        return cell;
    }
    default:
        return KivoraPlayerTableCell::initPlayerSearchListTableCellWithStyle(
            ui::TableViewCellStyle::Default, kPlayerReuseIdentifier, row < users_.size() ? users_[row] : nullptr);
    }
}

void TweetFindController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    auto* nav = navigationController();
    if (!nav) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (segment()) {
    case 0: {
        if (row >= pitches_.size()) return;
        auto detail = ui::make<KivoraFeildDetailViewController>();
        detail->pitchModel = pitches_[row];
        return nav->pushViewController(detail, true);
    }
    case 1: {
        if (row >= teams_.size()) return;
        auto team = ui::make<TeamViewController>();
        team->teamID = std::to_string(teams_[row]->teamId);
        return nav->pushViewController(team, true);
    }
    default: {
        if (row >= users_.size()) return;
        auto player = ui::make<PlayerViewController>();
        player->isSub = true;
        player->userID = std::to_string(users_[row]->usersId);
        return nav->pushViewController(player, true);
    }
    }
}

void TweetFindController::jumpToMap(const std::shared_ptr<ModelPitch>& pitch) {
    auto* nav = navigationController();
    if (!nav || !pitch) return;
    auto map = ui::make<FindFieldMapViewController>();
    map->modelPitch = pitch;
    nav->pushViewController(map, true);
}

void TweetFindController::collectBtnClicked(TweetFind1ViewCell& cell, std::int64_t, bool) {
    auto pitch = cell.modelpitch();
    if (!pitch) return;
    // The overlay is in no view: nothing shows while the request runs.
    if (!progressHUD_) progressHUD_ = std::make_shared<KivoraProgressHud>();
    std::weak_ptr<TweetFind1ViewCell> row = std::static_pointer_cast<TweetFind1ViewCell>(cell.shared_from_this());
    favourite_.toggle(pitch, *progressHUD_, view(), [row, pitch] {
        if (auto shown = row.lock(); shown && shown->modelpitch() == pitch)
            shown->updateCollectionButton();
        else
            pitch->isFavorite = !pitch->isFavorite;
    });
}

// --- Notice panels

void TweetFindController::showPanel(std::shared_ptr<ui::View> panel) {
    removePanel();
    tableHasRemoved_ = true;
    noResultIntroBackView_ = panel;
    NearbySearchState::standIn(*view(), *tabev_, panel);
    panel->setAlpha(0);
    const double w = ui::Screen::main().bounds().width();
    const double h = panel->frame().height();
    ui::View::animate(0.5, 0, ui::AnimationOptions::CurveEaseOut, [panel, w, h] {
        panel->setAlpha(1);
        panel->setFrame({0, 85, w, h});
    });
}

void TweetFindController::removePanel() {
    if (!tableHasRemoved_) return;
    NearbySearchState::putBack(*view(), tabev_, noResultIntroBackView_.get());
    noResultIntroBackView_.reset();
    tableHasRemoved_ = false;
}

void TweetFindController::setUpNoPitchFoundIntroView() {
    const double w = ui::Screen::main().bounds().width();
    auto panel = ui::make<ui::View>(ui::Rect{0, 125, w, 120});
    panel->addSubview(panelLabel(0, kNoPitch));
    struct Contact {
        const char* prefix;
        std::string id;
        void (TweetFindController::*copy)();
    };
    const Contact contacts[] = {{kWeChatPrefix, NodataTableViewCell::supportChatId(), &TweetFindController::weChatCopy},
                                {kQQPrefix, NodataTableViewCell::supportQQ(), &TweetFindController::QQNumberCopy}};
    double y = 40;
    for (const Contact& c : contacts) {
        auto label = panelLabel(y, c.prefix + c.id);
        // Only the id is the link: underlined and coloured, after the prefix in the panel's grey.
        ui::AttributedString text(c.prefix);
        ui::TextAttributes link;
        link.color = kContactColor;
        link.underline = true;
        text.append(ui::AttributedString(c.id, link));
        label->setAttributedText(text);
        label->setUserInteractionEnabled(true);
        auto tap = ui::make<ui::TapGestureRecognizer>();
        tap->addTarget(std::weak_ptr(self()), c.copy);
        label->addGestureRecognizer(tap);
        panel->addSubview(label);
        y += 40;
    }
    showPanel(panel);
}

void TweetFindController::setUpNoTeamFountIntroView() {
    auto panel = ui::make<ui::View>(ui::Rect{0, 125, ui::Screen::main().bounds().width(), 40});
    panel->addSubview(panelLabel(0, kNoTeam));
    showPanel(panel);
}

void TweetFindController::weChatCopy() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportChatId(), *view());
}

void TweetFindController::QQNumberCopy() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportQQ(), *view());
}

void TweetFindController::backClick() {
    auto* nav = navigationController();
    if (!nav) return;
    if (switchone == 2 && nav->viewControllers().size() > 1)
        nav->popToViewControllerAtIndex(1, true);
    else
        nav->popViewController(true);
}
