#include "kivora/pitch/FootballHookUpView.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/Text.h"
#include "base/WallClock.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/pitch/FootHookUpViewController.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "kivora/pitch/FootballHookUpModel.h"
#include "kivora/team/KivoraPlayerListView.h"
#include "ui/Layer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

constexpr double kAvatarGap = 3;

std::string currentUserId() {
    auto user = CurrentUser::get();
    return std::to_string(user ? user->usersId : 0);
}

// The sign-up's id from the attend reply: only an envelope with a status of 0 or more names it,
// and only by a whole decimal "msg". A refusal text must never travel later as "hookupId".
std::string signUpId(const std::string& reply) {
    const auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object() || !json.contains("msg") || !json.contains("status")) return {};
    const auto& status = json["status"];
    if (!status.is_number_integer() || status.get<std::int64_t>() < 0) return {};
    const auto& msg = json["msg"];
    if (msg.is_number_integer()) return std::to_string(msg.get<std::int64_t>());
    if (!msg.is_string()) return {};
    const std::string text = msg.get<std::string>();
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? std::to_string(id) : std::string();
}

// A reply that does not read, or refuses: the change was not made. The server's words, if any.
std::optional<std::string> refusal(const std::string& reply) {
    const auto json = nlohmann::json::parse(reply, nullptr, false);
    if (json.is_object()) {
        const auto status = json.find("status");
        const bool refused = status != json.end() && status->is_number() && status->get<double>() < 0;
        if (!refused) return std::nullopt;
    }
    const std::string msg = ListReply::message(reply);
    return msg.empty() ? std::string(KivoraResponseUnpacker::kFallbackFailureText) : msg;
}

int number(const std::string& text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

}  // namespace

FootballHookUpView::FootballHookUpView(const ui::Rect& frame) : ui::View(frame) {
    auto label = [this](double size, const ui::Color& color) {
        auto l = ui::make<ui::Label>();
        l->setFont(widget::helveticaNeue(size));
        l->setTextColor(color);
        l->setTextAlignment(ui::TextAlignment::Center);
        addSubview(l);
        return l;
    };
    count_ = label(10, kCountColor);
    count_->setTextAlignment(ui::TextAlignment::Right);
    friendsTitle_ = label(12, ui::Color::white());
    friendsTitle_->setTextAlignment(ui::TextAlignment::Left);
    line_ = ui::make<ui::View>();
    line_->setBackgroundColor(kLineColor);
    addSubview(line_);
    for (std::size_t i = 0; i < kMaxFriends; ++i) {
        auto avatar = ui::make<ui::ImageView>();
        avatar->setHidden(true);
        addSubview(avatar);
        avatars_.push_back(std::move(avatar));
    }
    more_ = ui::make<ui::ImageView>(ui::Image::named(kMoreImage));
    more_->setBackgroundColor(ui::Color::clear());
    more_->setHidden(true);
    more_->setUserInteractionEnabled(true);
    auto more = ui::make<ui::TapGestureRecognizer>();
    more->addTarget([this](ui::GestureRecognizer&) { getMore(); });
    more_->addGestureRecognizer(more);
    addSubview(more_);
    setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget([this](ui::GestureRecognizer&) { tapped(); });
    addGestureRecognizer(tap);
    refresh();
}

std::shared_ptr<FootballHookUpView> FootballHookUpView::self() {
    return std::static_pointer_cast<FootballHookUpView>(shared_from_this());
}

void FootballHookUpView::setModel(std::shared_ptr<FootballHookUpModel> slot) {
    slot_ = std::move(slot);
    refresh();
}

std::size_t FootballHookUpView::shownFriends() const {
    return static_cast<std::size_t>(std::count_if(avatars_.begin(), avatars_.end(), [](auto& a) { return !a->isHidden(); }));
}

void FootballHookUpView::refresh() {
    const std::string count = slot_ && !slot_->count.empty() ? slot_->count : "0";
    count_->setText(base::replaceAll(kCountFormat, "%@", count));
    const std::size_t friends = slot_ ? slot_->friends.size() : 0;
    friendsTitle_->setText(base::replaceAll(kFriendsFormat, "%lu", std::to_string(friends)));
    friendsTitle_->setHidden(friends == 0);
    more_->setHidden(friends <= kMaxFriends);
    for (std::size_t i = 0; i < avatars_.size(); ++i) {
        auto& avatar = *avatars_[i];
        avatar.setHidden(i >= friends);
        if (i >= friends) continue;
        const auto& user = slot_->friends[i]->usersFootballHookUpUserInstance;
        setImageWithURLString(avatar, user ? std::optional<std::string>(user->userImage) : std::nullopt,
                              ui::Image::named(kAvatarPlaceholder));
    }
    setBackgroundColor(slot_ && slot_->isLike ? kSignedUp : kFree);
    setNeedsLayout();
}

void FootballHookUpView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    // Eight places in two rows of four under the friends line; the more icon takes the last.
    const double side = std::max(0.0, (w - 30) / 4);
    friendsTitle_->setFrame({15, 8, std::max(0.0, w - 3), 20});
    count_->setFrame({0, h - 23, std::max(0.0, w - 3), 20});
    line_->setFrame({w - 1, 0, 1, h});
    auto place = [&](ui::View& view, std::size_t i) {
        view.setFrame({15 + static_cast<double>(i % 4) * side, 30 + static_cast<double>(i / 4) * side,
                       std::max(0.0, side - 3), std::max(0.0, side - 3)});
        kr__makeRoundedWithRadius(view, 6);
    };
    for (std::size_t i = 0; i < avatars_.size(); ++i) place(*avatars_[i], i);
    place(*more_, kMaxFriends);
}

void FootballHookUpView::getMore() {
    auto page = contr_.lock();
    if (auto* nav = page ? page->navigationController() : nullptr)
        nav->pushViewController(ui::make<KivoraPlayerListView>(), true);
}

void FootballHookUpView::tapped() {
    auto page = contr_.lock();
    if (!page || !slot_) return;
    auto& marks = page->grid()->isLikePiches;
    const std::string hourKey = slot_->day + slot_->time;
    const std::string here = slot_->pitchesID + hourKey;
    auto it = marks.find(hourKey);
    if (it == marks.end()) {
        mark();
        signUp();
    } else if (it->second == here) {
        ask(Question::Withdraw, kWithdrawQuestion);
    } else {
        auto other = page->grid()->slot(it->second);
        otherKey_ = it->second;
        ask(Question::Replace, base::replaceAll(kReplaceFormat, "%@", other ? other->pitcheName : std::string()));
    }
}

void FootballHookUpView::ask(Question question, const std::string& message) {
    question_ = question;
    auto alert = ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                                           std::vector<std::string>{kConfirm});
    if (question == Question::Withdraw) alert->setTag(kWithdrawTag);
    alert->show();
}

void FootballHookUpView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const Question question = std::exchange(question_, Question::None);
    auto page = contr_.lock();
    if (index != alert.firstOtherButtonIndex() || !page || !slot_) return;
    if (question == Question::Withdraw) {
        unmark(*slot_, *page);
        refresh();
        withdraw(slot_, contr_);
    } else if (question == Question::Replace) {
        if (auto other = page->grid()->slot(otherKey_)) {
            unmark(*other, *page);
            withdraw(other, contr_);
        }
        mark();
        if (auto* table = page->footballHookUpDeatilView()) table->reloadData();
        signUp();
    }
}

void FootballHookUpView::mark() {
    auto page = contr_.lock();
    if (!page) return;
    slot_->isLike = true;
    slot_->addToCount(1);
    page->grid()->isLikePiches[slot_->day + slot_->time] = slot_->pitchesID + slot_->day + slot_->time;
    refresh();
}

void FootballHookUpView::unmark(FootballHookUpModel& slot, FootHookUpViewController& page) {
    slot.isLike = false;
    slot.addToCount(-1);
    page.grid()->isLikePiches.erase(slot.day + slot.time);
}

// A sign-up or take-off shows at once; one the server did not make is put back and the page says why.
void FootballHookUpView::signUp() {
    const std::string span = FootballHookUpGrid::timeSpan(FootballHookUpGrid::todayMidnight(base::now()),
                                                          number(slot_->day), number(slot_->time));
    std::weak_ptr<FootballHookUpModel> weak = slot_;
    const std::weak_ptr<FootHookUpViewController> page = contr_;
    const int attend = ++slot_->attends;
    API::getPath(
        kAttend, {{"userId", currentUserId()}, {"pitchId", slot_->pitchesID}, {"timeSpan", span}},
        [weak, page, attend](const APIRequestOperation& operation) {
            auto slot = weak.lock();
            if (!slot) return;
            if (auto why = refusal(operation.responseString())) return attendFailed(slot, page, attend, *why);
            const std::string id = signUpId(operation.responseString());
            const bool takenOff = slot->quitAfterAttend == attend;
            if (takenOff) slot->quitAfterAttend = 0;
            if (id.empty()) return;
            if (takenOff)
                sendQuit(slot, page, id);
            else
                slot->footballHookUpId = id;
        },
        [weak, page, attend](const APIRequestOperation&, int) {
            if (auto slot = weak.lock()) attendFailed(slot, page, attend, KivoraResponseUnpacker::kFallbackFailureText);
        });
}

void FootballHookUpView::attendFailed(const std::shared_ptr<FootballHookUpModel>& slot,
                                      const std::weak_ptr<FootHookUpViewController>& weakPage, int attend,
                                      const std::string& why) {
    // Taken off before the reply: no id will come and the mark is already gone.
    if (slot->quitAfterAttend == attend) {
        slot->quitAfterAttend = 0;
        return;
    }
    auto page = weakPage.lock();
    // A later sign-up of the same slot owns the mark now.
    if (!page || slot->attends != attend || !slot->isLike) return;
    unmark(*slot, *page);
    page->slotChangeFailed(why);
}

void FootballHookUpView::withdraw(const std::shared_ptr<FootballHookUpModel>& slot,
                                  const std::weak_ptr<FootHookUpViewController>& page) {
    // Without the sign-up's id the quit could name nothing: it waits for the attend reply.
    if (slot->footballHookUpId.empty()) {
        slot->quitAfterAttend = slot->attends;
        return;
    }
    sendQuit(slot, page, slot->footballHookUpId);
}

void FootballHookUpView::sendQuit(const std::shared_ptr<FootballHookUpModel>& slot,
                                  const std::weak_ptr<FootHookUpViewController>& weakPage, const std::string& id) {
    std::weak_ptr<FootballHookUpModel> weak = slot;
    auto failed = [weak, weakPage, id](const std::string& why) {
        auto slot = weak.lock();
        auto page = weakPage.lock();
        if (!slot || !page || slot->footballHookUpId != id || slot->isLike) return;
        // Still signed up: the mark comes back unless another slot of that hour took it meanwhile.
        auto& marks = page->grid()->isLikePiches;
        const std::string hourKey = slot->day + slot->time;
        if (marks.count(hourKey) == 0) {
            slot->isLike = true;
            slot->addToCount(1);
            marks[hourKey] = slot->pitchesID + hourKey;
        }
        page->slotChangeFailed(why);
    };
    API::getPath(
        kQuit, {{"userId", currentUserId()}, {"hookupId", id}},
        [weak, id, failed](const APIRequestOperation& operation) {
            if (auto why = refusal(operation.responseString())) return failed(*why);
            // A later sign-up's id stays.
            if (auto slot = weak.lock(); slot && slot->footballHookUpId == id) slot->footballHookUpId.clear();
        },
        [failed](const APIRequestOperation&, int) { failed(KivoraResponseUnpacker::kFallbackFailureText); });
}
