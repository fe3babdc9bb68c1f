#include "kivora/pitch/FootballHookUpView.h"

#include <algorithm>
#include <charconv>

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
#include "kivora/pitch/FootHookUpViewController.h"
#include "kivora/pitch/FootballHookUpGrid.h"
#include "kivora/pitch/FootballHookUpModel.h"
#include "ui/Layer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

namespace {

constexpr double kAvatarGap = 3;

std::string currentUserId() {
    auto user = CurrentUser::get();
    return std::to_string(user ? user->usersId : 0);
}

// The sign-up's id from the attend reply's "msg", when it is a whole decimal number.
std::string signUpId(const std::string& reply) {
    const auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object() || !json.contains("msg")) return {};
    const auto& msg = json["msg"];
    if (msg.is_number_integer()) return std::to_string(msg.get<std::int64_t>());
    if (!msg.is_string()) return {};
    const std::string text = msg.get<std::string>();
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? std::to_string(id) : std::string();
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
    count_ = label(14, ui::Color::white());
    friendsTitle_ = label(12, kFreeCaption);
    for (std::size_t i = 0; i < kMaxFriends; ++i) {
        auto avatar = ui::make<ui::ImageView>();
        avatar->setHidden(true);
        addSubview(avatar);
        avatars_.push_back(std::move(avatar));
    }
    layer().setBorderWidth(0.5);
    layer().setBorderColor(widget::colors::kRow);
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
    for (std::size_t i = 0; i < avatars_.size(); ++i) {
        auto& avatar = *avatars_[i];
        avatar.setHidden(i >= friends);
        if (i >= friends) continue;
        const auto& user = slot_->friends[i]->usersFootballHookUpUserInstance;
        setImageWithURLString(avatar, user ? std::optional<std::string>(user->userImage) : std::nullopt,
                              ui::Image::named(kAvatarPlaceholder));
    }
    setBackgroundColor(slot_ && slot_->isLike ? kSignedUp : kFree);
    const bool mine = slot_ && slot_->isLike;
    count_->setTextColor(mine ? widget::colors::kBackground : ui::Color::white());
    friendsTitle_->setTextColor(mine ? widget::colors::kBackground : kFreeCaption);
    setNeedsLayout();
}

void FootballHookUpView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double w = bounds().width(), h = bounds().height();
    const double side = std::min(24.0, (w - 12 - kAvatarGap * (kMaxFriends - 1)) / kMaxFriends);
    // The two texts and the pictures' row, as one block in the middle.
    const double top = std::max(0.0, (h - (20 + 4 + 16 + 8 + side)) / 2);
    count_->setFrame({0, top, w, 20});
    friendsTitle_->setFrame({0, top + 24, w, 16});
    const std::size_t shown = shownFriends();
    const double rowWidth = side * static_cast<double>(shown) + kAvatarGap * static_cast<double>(shown ? shown - 1 : 0);
    for (std::size_t i = 0; i < avatars_.size(); ++i) {
        avatars_[i]->setFrame({(w - rowWidth) / 2 + static_cast<double>(i) * (side + kAvatarGap), top + 48, side, side});
        kr__makeRoundedWithRadius(*avatars_[i], side / 2);
    }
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
    ui::make<CustomAlertView>("", message, std::weak_ptr<ui::AlertViewDelegate>(self()), kCancel,
                              std::vector<std::string>{kConfirm})
        ->show();
}

void FootballHookUpView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const Question question = std::exchange(question_, Question::None);
    auto page = contr_.lock();
    if (index != alert.firstOtherButtonIndex() || !page || !slot_) return;
    if (question == Question::Withdraw) {
        unmark(*slot_, *page);
        refresh();
        withdraw(slot_);
    } else if (question == Question::Replace) {
        if (auto other = page->grid()->slot(otherKey_)) {
            unmark(*other, *page);
            withdraw(other);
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

void FootballHookUpView::signUp() {
    const std::string span = FootballHookUpGrid::timeSpan(FootballHookUpGrid::todayMidnight(base::now()),
                                                          number(slot_->day), number(slot_->time));
    std::weak_ptr<FootballHookUpModel> weak = slot_;
    API::getPath(
        kAttend, {{"userId", currentUserId()}, {"pitchId", slot_->pitchesID}, {"timeSpan", span}},
        [weak](const APIRequestOperation& operation) {
            if (auto slot = weak.lock()) slot->footballHookUpId = signUpId(operation.responseString());
        },
        [](const APIRequestOperation&, int) {});
}

void FootballHookUpView::withdraw(const std::shared_ptr<FootballHookUpModel>& slot) {
    std::weak_ptr<FootballHookUpModel> weak = slot;
    API::getPath(
        kQuit, {{"userId", currentUserId()}, {"hookupId", slot->footballHookUpId}},
        [weak](const APIRequestOperation&) {
            if (auto slot = weak.lock()) slot->footballHookUpId.clear();
        },
        [](const APIRequestOperation&, int) {});
}
