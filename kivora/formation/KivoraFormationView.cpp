#include "kivora/formation/KivoraFormationView.h"

#include <algorithm>

#include "base/UserDefaults.h"
#include "base/Value.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Event.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/Touch.h"

namespace {

const ui::Color kBackground = ui::Color::rgb(31, 30, 32);
const ui::Color kGrass = ui::Color::rgb(46, 125, 50);
const ui::Color kAccent = ui::Color::rgb(253, 188, 7);
constexpr double kBarHeight = 64;
constexpr double kButtonBarHeight = 60;
constexpr double kMarkerSide = 30;
constexpr double kNameHeight = 14;

std::shared_ptr<ui::View> line(const ui::Rect& frame) {
    auto v = ui::make<ui::View>(frame);
    v->setBackgroundColor(ui::Color::white());
    v->setUserInteractionEnabled(false);
    return v;
}

std::shared_ptr<ui::View> outline(const ui::Rect& frame, double radius = 0) {
    auto v = ui::make<ui::View>(frame);
    v->layer().setBorderColor(ui::Color::white());
    v->layer().setBorderWidth(1);
    v->layer().setCornerRadius(radius);
    v->setUserInteractionEnabled(false);
    return v;
}

std::string shownName(const ModelTeamPlayer& p) { return p.userNickName.empty() ? p.userName : p.userNickName; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// A player's disc with the name under it; a finger moves it over the pitch.
class PlayerMarker : public ui::View {
public:
    PlayerMarker(std::int64_t userId, const std::string& name, std::weak_ptr<KivoraFormationView> board)
        : ui::View(ui::Rect{0, 0, kMarkerSide * 2, kMarkerSide + kNameHeight}), userId_(userId),
          board_(std::move(board)) {
        auto disc = ui::make<ui::View>(ui::Rect{kMarkerSide / 2, 0, kMarkerSide, kMarkerSide});
        disc->setBackgroundColor(kAccent);
        disc->layer().setCornerRadius(kMarkerSide / 2);
        disc->setUserInteractionEnabled(false);
        addSubview(disc);
        auto label = ui::make<ui::Label>(ui::Rect{0, kMarkerSide, kMarkerSide * 2, kNameHeight});
        label->setFont(widget::helveticaNeue(10));
        label->setTextColor(ui::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setText(name);
        addSubview(label);
    }
    std::int64_t userId() const { return userId_; }

    void touchesMoved(const ui::Touches& touches, const ui::Event&) override {
        if (touches.empty() || !superview()) return;
        setCenter(touches.front()->locationInView(superview()));
    }
    void touchesEnded(const ui::Touches& touches, const ui::Event&) override {
        if (touches.empty() || !superview()) return;
        const auto p = touches.front()->locationInView(superview());
        const auto size = superview()->bounds().size;
        if (auto board = board_.lock(); board && size.width > 0 && size.height > 0)
            board->movePlayer(userId_, {p.x / size.width, p.y / size.height});
    }
    void touchesBegan(const ui::Touches&, const ui::Event&) override {}
    void touchesCancelled(const ui::Touches&, const ui::Event&) override {}

private:
    std::int64_t userId_;
    std::weak_ptr<KivoraFormationView> board_;
};

}  // namespace

std::shared_ptr<KivoraFormationView> KivoraFormationView::initFormationViewWithFrame(
    const ui::Rect& frame, ui::Point pointInWindow, std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
    std::string matchId) {
    auto board = ui::make<KivoraFormationView>(frame, pointInWindow, std::move(playerList), std::move(matchId));
    board->build();
    return board;
}

KivoraFormationView::KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                                         std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
                                         std::string matchId)
    : ui::View(frame), point_(pointInWindow), players_(std::move(playerList)), key_(std::move(matchId)) {
    // A list with holes must not leave markers without a player.
    std::erase(players_, nullptr);
}

const std::vector<KivoraFormationView::ShareButton>& KivoraFormationView::shareButtons() {
    static const std::vector<ShareButton> buttons = {
        {"weChatMoment", "朋友圈"},
        {"weChatFriends", "微信好友"},
        {kNews, "发动态"},
    };
    return buttons;
}

bool KivoraFormationView::isTeamFormation() const { return key_.starts_with("team"); }

void KivoraFormationView::build() {
    const auto size = bounds().size;
    setBackgroundColor(kBackground);

    auto title = ui::make<ui::Label>(ui::Rect{0, 24, size.width, 40});
    title->setFont(widget::helveticaNeue(18));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setText(kTitle);
    addSubview(title);

    auto self = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    std::weak_ptr<KivoraFormationView> weak = self;
    auto closeButton = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, 24, 50, 40});
    closeButton->setTitle(std::string(kClose), ui::ControlState::Normal);
    closeButton->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    closeButton->addTarget(weak, &KivoraFormationView::close, ui::ControlEvents::TouchUpInside);
    addSubview(closeButton);

    buildPitch();
    restore();
    placeMarkers();

    const auto& table = shareButtons();
    const double width = size.width / static_cast<double>(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        auto button = ui::make<ui::Button>(
            ui::ButtonType::Custom, ui::Rect{i * width, size.height - kButtonBarHeight, width, kButtonBarHeight});
        button->setTitle(std::string(table[i].title), ui::ControlState::Normal);
        button->setTitleColor(kAccent, ui::ControlState::Normal);
        button->titleLabel()->setFont(widget::helveticaNeue(14));
        const std::string platform = table[i].platform;
        button->addTarget([weak, platform](ui::Control&) {
            if (auto board = weak.lock()) board->share(platform);
        }, ui::ControlEvents::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
}

void KivoraFormationView::buildPitch() {
    const auto size = bounds().size;
    const double height = std::max(0.0, size.height - kBarHeight - kButtonBarHeight);
    pitch_ = ui::make<ui::View>(ui::Rect{0, kBarHeight, size.width, height});
    pitch_->setBackgroundColor(kGrass);
    pitch_->setClipsToBounds(true);
    const double w = size.width, h = height, m = 10;
    pitch_->addSubview(outline({m, m, w - 2 * m, h - 2 * m}));
    pitch_->addSubview(line({m, h / 2 - 0.5, w - 2 * m, 1}));
    const double circle = std::min(w, h) / 4;
    pitch_->addSubview(outline({w / 2 - circle / 2, h / 2 - circle / 2, circle, circle}, circle / 2));
    const double boxW = w / 2, boxH = h / 7;
    pitch_->addSubview(outline({w / 2 - boxW / 2, m, boxW, boxH}));
    pitch_->addSubview(outline({w / 2 - boxW / 2, h - m - boxH, boxW, boxH}));
    addSubview(pitch_);
}

ui::Point KivoraFormationView::defaultPosition(std::size_t index) {
    // Keeper, four defenders, four midfielders, two forwards; the rest wait in two rows at the top.
    static const ui::Point lineUp[kPlayersOnPitch] = {
        {0.5, 0.9},    {0.15, 0.72}, {0.38, 0.75}, {0.62, 0.75}, {0.85, 0.72}, {0.15, 0.48},
        {0.38, 0.52},  {0.62, 0.52}, {0.85, 0.48}, {0.35, 0.25}, {0.65, 0.25},
    };
    if (index < kPlayersOnPitch) return lineUp[index];
    const std::size_t bench = index - kPlayersOnPitch;
    return {(static_cast<double>(bench % 8) + 0.5) / 8, bench / 8 % 2 == 0 ? 0.06 : 0.14};
}

void KivoraFormationView::restore() {
    placements_.clear();
    base::Dictionary saved;
    for (const auto& entry : base::UserDefaults::standard().arrayForKey(key_)) {
        const auto* d = entry.dictionary();
        if (!d) continue;
        auto id = d->find("userId"), x = d->find("x"), y = d->find("y");
        if (id == d->end() || x == d->end() || y == d->end()) continue;
        if (!x->second.isNumber() || !y->second.isNumber()) continue;
        saved[std::to_string(id->second.asInteger())] =
            base::List{clamp01(x->second.asDouble()), clamp01(y->second.asDouble())};
    }
    for (std::size_t i = 0; i < players_.size(); ++i) {
        const auto id = players_[i]->usersId;
        ui::Point position = defaultPosition(i);
        if (auto it = saved.find(std::to_string(id)); it != saved.end()) {
            const auto& xy = *it->second.list();
            position = {xy[0].asDouble(), xy[1].asDouble()};
        }
        placements_.push_back({id, position});
    }
}

void KivoraFormationView::placeMarkers() {
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(pitch_->subviews()))
        if (dynamic_cast<PlayerMarker*>(sub.get())) sub->removeFromSuperview();
    const auto size = pitch_->bounds().size;
    std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    for (std::size_t i = 0; i < players_.size(); ++i) {
        auto marker = ui::make<PlayerMarker>(players_[i]->usersId, shownName(*players_[i]), weak);
        const auto p = placements_[i].position;
        marker->setCenter({p.x * size.width, p.y * size.height});
        pitch_->addSubview(marker);
    }
}

std::optional<ui::Point> KivoraFormationView::placementOf(std::int64_t userId) const {
    for (const auto& p : placements_)
        if (p.userId == userId) return p.position;
    return std::nullopt;
}

void KivoraFormationView::movePlayer(std::int64_t userId, ui::Point position) {
    const ui::Point clamped{clamp01(position.x), clamp01(position.y)};
    bool found = false;
    for (auto& p : placements_) {
        if (p.userId != userId) continue;
        p.position = clamped;
        found = true;
    }
    if (!found) return;
    const auto size = pitch_->bounds().size;
    for (const auto& sub : pitch_->subviews())
        if (auto* marker = dynamic_cast<PlayerMarker*>(sub.get()); marker && marker->userId() == userId)
            marker->setCenter({clamped.x * size.width, clamped.y * size.height});
    saveFormation();
}

void KivoraFormationView::saveFormation() const {
    // Without a key there is no board to come back to.
    if (key_.empty()) return;
    base::List list;
    list.reserve(placements_.size());
    for (const auto& p : placements_) {
        base::Dictionary entry;
        entry.emplace("userId", static_cast<long long>(p.userId));
        entry.emplace("x", p.position.x);
        entry.emplace("y", p.position.y);
        list.emplace_back(std::move(entry));
    }
    base::UserDefaults::standard().setObject(key_, list);
}

std::shared_ptr<ui::Image> KivoraFormationView::formationImage() {
    pitch_->layoutIfNeeded();
    return ui::Renderer::render(*pitch_, ui::Screen::main().scale());
}

ui::Button* KivoraFormationView::buttonFor(const std::string& platform) const {
    const auto& table = shareButtons();
    for (std::size_t i = 0; i < table.size() && i < buttons_.size(); ++i)
        if (platform == table[i].platform) return buttons_[i].get();
    return nullptr;
}

void KivoraFormationView::share(const std::string& platform) {
    if (platform == kNews) {
        auto user = ModelUser::shareUser();
        if (!user->isLogined()) {
            KivoraProgressHud::showProgressPaneWithString(kNotLoggedIn, *this);
            return;
        }
        if (user->userBelongToMainTeam == 0) {
            KivoraProgressHud::showProgressPaneWithString(kNoTeam, *this);
            return;
        }
    }
    auto image = formationImage();
    if (auto receiver = receiver_.lock()) receiver->shareFormationImage(image, platform, isTeamFormation());
    if (platform == kNews) {
        saveFormation();
        close();
    }
}

void KivoraFormationView::close() {
    saveFormation();
    if (auto receiver = receiver_.lock())
        receiver->disMissFormationViewView();
    else
        removeFromSuperview();  // nobody left to remove it
}
