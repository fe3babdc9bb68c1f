// The post form: the match and visibility rows, and the send.
#include "kivora/feed/ReleaseDynamicViewController.h"

#include <cstdlib>

#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/HistoryMatchViewController.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/web/AboutViewContrller.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextView.h"

namespace {

constexpr ui::Color kCaptionColor = ui::Color::rgb(199, 199, 199);

std::string orMissing(const std::string& name, const char* missing) { return name.empty() ? missing : name; }

}  // namespace

std::shared_ptr<ui::View> ReleaseDynamicViewController::buildRow(double y, const char* icon, ui::Rect iconFrame,
                                                                 void (ReleaseDynamicViewController::*tap)()) {
    const double w = ui::Screen::main().bounds().size.width;
    auto row = ui::make<ui::View>(ui::Rect{0, y, w, kRowHeight});
    row->setBackgroundColor(kPanelColor);
    kr__addBottomShadow(*row);
    auto iconView = ui::make<ui::ImageView>(iconFrame);
    iconView->setContentMode(ui::ContentMode::ScaleAspectFit);
    iconView->setImage(ui::Image::named(icon));
    row->addSubview(iconView);
    auto arrow = ui::make<ui::ImageView>(ui::Rect{w - 25, 12.5, 10, 15});
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    arrow->setImage(ui::Image::named(kArrowImage));
    row->addSubview(arrow);
    auto recognizer = ui::make<ui::TapGestureRecognizer>();
    recognizer->addTarget(weakAs<ReleaseDynamicViewController>(), tap);
    row->addGestureRecognizer(recognizer);
    view()->addSubview(row);
    return row;
}

void ReleaseDynamicViewController::buildMatchRow() {
    const double w = ui::Screen::main().bounds().size.width;
    matchRow_ = buildRow(grid_->frame().maxY() + 12, kMatchIcon, {15, 11, 14, 18},
                         &ReleaseDynamicViewController::openMatchPicker);
    matchArrow_ = matchRow_->subviews().back();
    matchLabel_ = setLabelWithFrame(ui::Rect{39, 12, w - 69, 16}, widget::helveticaNeue(13),
                                    ui::AttributedString(kMatchCaption), kCaptionColor, ui::TextAlignment::Left);
    matchRow_->addSubview(matchLabel_);
    if (matchModel) showGivenMatch();
}

void ReleaseDynamicViewController::buildVisibilityRow() {
    const double w = ui::Screen::main().bounds().size.width;
    visibilityRow_ = buildRow(matchRow_->frame().maxY() + 12, kVisibilityIcon, {15, 10, 20, 20},
                              &ReleaseDynamicViewController::openVisibilityChooser);
    visibilityLabel_ = setLabelWithFrame(ui::Rect{39, 12, w - 69, 16}, 13,
                                         source != 0 ? ReleaseRootViewController::kEveryone : kVisibilityCaption,
                                         kCaptionColor, ui::TextAlignment::Left);
    visibilityRow_->addSubview(visibilityLabel_);
}

// --- Match ------------------------------------------------------------------------------------

void ReleaseDynamicViewController::showGivenMatch() {
    const auto& m = *matchModel;
    showMatch(orMissing(m.teamAname, kNoNameGiven), orMissing(m.teamBname, kNoNameGiven), m.teamAScore, m.teamBScore,
              m.teamAStatus + m.teamBStatus != 0);
    // The opener's match is the post's: the row cannot change it.
    matchArrow_->setHidden(true);
    matchRow_->setUserInteractionEnabled(false);
}

void ReleaseDynamicViewController::showMatch(const std::string& nameA, const std::string& nameB, std::int64_t scoreA,
                                             std::int64_t scoreB, bool scored) {
    if (!scored) {
        matchLabel_->setText(nameA + "V.S." + nameB);
        return;
    }
    ui::TextAttributes score;
    score.color = kAccentColor;
    ui::AttributedString text(nameA);
    text.append(ui::AttributedString(std::to_string(scoreA) + "-" + std::to_string(scoreB), score));
    text.append(ui::AttributedString(nameB));
    matchLabel_->setAttributedText(text);
}

void ReleaseDynamicViewController::openMatchPicker() {
    if (matchModel || sending_) return;
    auto picker = ui::make<HistoryMatchViewController>();
    picker->setDelegate(weakAs<HistoryMatchViewControllerDelegate>());
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

void ReleaseDynamicViewController::selectdMatchId(const historyMatchModel& match) {
    historyMatchModel_ = match;
    showMatch(orMissing(match.teamAname, kNoNamePicked), orMissing(match.teamBname, kNoNamePicked), match.teamAScore,
              match.teamBScore, !(match.teamAScore == -1 && match.teamBScore == -1));
}

// --- Visibility -------------------------------------------------------------------------------

void ReleaseDynamicViewController::openVisibilityChooser() {
    auto chooser = ui::make<ReleaseRootViewController>();
    chooser->setDelegate(weakAs<ReleaseRootViewControllerDelegate>());
    pushHidingBottomBar(chooser);
}

void ReleaseDynamicViewController::selectedRoot(int visibleRange) {
    visibleRange_ = visibleRange;
    visibilityLabel_->setText(visibleRange != 0 ? ReleaseRootViewController::kTeamOnly
                                                : ReleaseRootViewController::kEveryone);
}

// --- Send -------------------------------------------------------------------------------------

void ReleaseDynamicViewController::sendClick() {
    if (sending_) return;
    if (contentStr_.empty() && imageMarr().empty()) return toast(kEmptyPost);
    view()->endEditing(true);
    setSending(true);
    const auto weak = weakAs<ReleaseDynamicViewController>();
    settlePhotos([weak] {
        auto s = weak.lock();
        if (!s) return;
        // A photo taken off may have been the post's only content.
        if (s->contentStr_.empty() && s->imageMarr_.empty()) {
            s->setSending(false);
            return s->toast(kEmptyPost);
        }
        s->send();
    });
}

void ReleaseDynamicViewController::settlePhotos(std::function<void()> then) {
    std::vector<std::shared_ptr<PhotoEntry>> waiting;
    for (const auto& e : imageMarr())
        if (!e->fullScreenImage) waiting.push_back(e);
    if (waiting.empty()) return then();
    auto left = std::make_shared<std::size_t>(waiting.size());
    const auto weak = weakAs<ReleaseDynamicViewController>();
    for (const auto& entry : waiting)
        entry->loadFullScreenImage([weak, entry, left, then](bool found) {
            auto s = weak.lock();
            if (!s) return;
            if (!found) s->takeOff(entry);
            if (--*left == 0) then();
        });
}

void ReleaseDynamicViewController::setSending(bool sending) {
    sending_ = sending;
    sendButton_->setEnabled(!sending);
    matchRow_->setUserInteractionEnabled(!sending && !matchModel);
}

void ReleaseDynamicViewController::send() {
    std::int64_t matchId = -1;
    if (historyMatchModel_ && historyMatchModel_->matchId != 0) matchId = historyMatchModel_->matchId;
    if (matchModel && matchModel->matchId > 0) matchId = matchModel->matchId;
    std::int64_t teamId = userBelongToMainTeam > 0 ? userBelongToMainTeam : -1;
    if (source != 0) {
        auto user = CurrentUser::get();
        teamId = user ? user->userBelongToMainTeam : 0;
    }
    std::vector<KivoraRequestController::TweetImage> photos;
    for (const auto& e : imageMarr_) photos.push_back(e->tweetImage());
    const std::string content = contentStr_;
    const int visibleRange = visibleRange_;
    auto result = std::make_shared<std::map<std::string, std::string>>();
    const auto weak = weakAs<ReleaseDynamicViewController>();
    sendHud_->showAnimated(
        false,
        [content, photos, matchId, teamId, visibleRange, result] {
            *result = KivoraRequestController().postTweetWithDict(content, photos, matchId, teamId, visibleRange);
        },
        [weak, result] {
            auto s = weak.lock();
            if (!s) return;
            s->resultStr_ = (*result)["requestSuccess"];
            s->tweetUrlStr_ = (*result)["resultStr"];
            s->sent();
        });
}

void ReleaseDynamicViewController::sent() {
    setSending(false);
    // Status 1 is a failure, as the request layer reads it: its text is the failure's.
    if (std::strtol(resultStr_.c_str(), nullptr, 10) < 2) {
        return toast(tweetUrlStr_.empty() ? KivoraResponseUnpacker::kFallbackFailureText : tweetUrlStr_);
    }
    toast(kPosted);
    auto* nav = navigationController();
    if (!nav) return;
    if (tweetUrlStr_.empty()) {
        nav->popViewController(true);
        return;
    }
    auto page = ui::make<AboutViewContrller>();
    page->openUrl = request_->getPushHtmlUrl(tweetUrlStr_);
    page->socrce = AboutViewContrller::kSourceAfterPost;
    page->setHidesBottomBarWhenPushed(true);
    // The page takes the form's place: no back of any kind (its button, the edge swipe, Escape)
    // can bring the sent form back to be sent again.
    auto stack = nav->viewControllers();
    std::erase_if(stack, [this](const auto& screen) { return screen.get() == this; });
    stack.push_back(std::move(page));
    nav->setViewControllers(std::move(stack), true);
}
