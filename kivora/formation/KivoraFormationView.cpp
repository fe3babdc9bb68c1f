/*
 * Builds the editable formation board, animates it open and closed, and reads and writes its
 * arrangement. A factory constructs the board and then runs build(), which picks the formation
 * text, tilts the pitch layer in and slides in the strips above and below it. Markers appear when
 * the pitch's "frame" animation stops: animationDidStop then either restores the saved rows or
 * lays out fresh ones from the formation text. Players move between two shared stores, the bench
 * in playerList_ and the markers in rows_, so code that fills or drops a marker has to keep both
 * in step. Saving snapshots the markers, lets the progress overlay run the writing, and ends in
 * dismissViews.
 */
#include "kivora/formation/KivoraFormationView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "base/UserDefaults.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/formation/KivoraFormationPlayerCell.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/ShapeLayer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"
#include "ui/Transaction.h"
#include "ui/ViewAnimation.h"
#include "ui/Window.h"

namespace {

const ui::Color kBackground = ui::Color::rgb(31, 30, 32);
const ui::Color kBench = ui::Color::rgb(45, 45, 45);
// The swing and the growth run one after the other, 0.3 + 0.2 = 0.5 s, so the pitch settles just
// as the strips arrive. Change one of the three and the others need to follow.
constexpr double kStripDuration = 0.5;
constexpr double kSwingDuration = 0.3;
constexpr double kGrowDuration = 0.2;
constexpr double kMoveDuration = 0.25;
// Goes into m34 of the transform, where -1/d stands for a viewer at distance d; -0.0025 is a
// distance of 400 points.
constexpr double kPerspective = -0.0025;

ui::Transform3D tilted(double radians) {
    ui::Transform3D t;
    // The perspective term is set before rotating so that the rotation is combined with it.
    // Without it a turn about the x axis would look like a flat vertical squash.
    t.m34 = kPerspective;
    return t.rotated(radians, 1, 0, 0);
}

// Layer changes that must not animate.
template <class F>
void withoutActions(F f) {
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    f();
    ui::Transaction::commit();
}

// Turns one part of a formation text into a row count from 0 to kMaxRowCount. The whole part has
// to be a number: "4" gives 4, while "", "4a" and a value too large for int give 0, and "40" is
// cut to 11. A damaged stored text thus yields an empty or capped row instead of an exception.
int partValue(const std::string& part) {
    int value = 0;
    const auto* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) return 0;
    return std::min(value, KivoraFormationView::kMaxRowCount);
}

KivoraFormationPlyerLayer::Kind kindOf(int row) {
    using K = KivoraFormationPlyerLayer::Kind;
    // Indexed by the Row enum, so the order here must match it. Both midfield rows share one kind,
    // and row has to lie in 0 to 4 because nothing checks it.
    static const K kinds[] = {K::GoalKeeper, K::Defence, K::MidFeild, K::MidFeild, K::Forward};
    return kinds[row];
}

// The range constructor converts each pointer to its base class, which lets both kinds of player
// list share a single constructor.
std::vector<std::shared_ptr<ModelUser>> asUsers(const std::vector<std::shared_ptr<ModelTeamPlayer>>& players) {
    return {players.begin(), players.end()};
}

}  // namespace

// An animation that says what it was for, and for which layer.
struct KivoraFormationView::Tagged : ui::BasicAnimation {
    using ui::BasicAnimation::BasicAnimation;
    // Returns a Tagged rather than a plain BasicAnimation, so a copy made through clone() keeps
    // its tags and still passes the dynamic_cast in animationDidStop.
    std::shared_ptr<ui::Animation> clone() const override { return std::make_shared<Tagged>(*this); }
    std::string animationType;
    // Weak, because a strong pointer would let an animation attached to a marker own that same
    // marker.
    std::weak_ptr<ui::Layer> layer;
};

std::shared_ptr<KivoraFormationView> KivoraFormationView::initFormationViewWithFrame(
    const ui::Rect& frame, ui::Point pointInWindow, std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
    std::string matchId) {
    auto board = ui::make<KivoraFormationView>(frame, pointInWindow, std::move(playerList), std::move(matchId));
    // Runs after construction because build() uses shared_from_this(), which works only once a
    // shared_ptr owns the board; inside the constructor it would throw.
    board->build();
    return board;
}

std::shared_ptr<KivoraFormationView> KivoraFormationView::initFormationViewWithFrame(
    const ui::Rect& frame, ui::Point pointInWindow, const std::vector<std::shared_ptr<ModelUser>>& playerList,
    std::string matchId) {
    auto board = ui::make<KivoraFormationView>(frame, pointInWindow, playerList, std::move(matchId));
    board->build();
    return board;
}

KivoraFormationView::KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                                         std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
                                         std::string matchId)
    : KivoraFormationView(frame, pointInWindow, asUsers(playerList), std::move(matchId)) {}

KivoraFormationView::KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                                         const std::vector<std::shared_ptr<ModelUser>>& playerList,
                                         std::string matchId)
    : ui::View(frame), formationMatchId_(std::move(matchId)), point_(pointInWindow) {
    changeMemberListToPlayerList(playerList);
}

// Appends one bench record per user in the given order and skips null entries, so later code can
// dereference the records on the bench.
void KivoraFormationView::changeMemberListToPlayerList(const std::vector<std::shared_ptr<ModelUser>>& members) {
    for (const auto& user : members)
        if (user) playerList_.push_back(KRFormationPlayerModel::fromUser(*user));
}

double KivoraFormationView::screenW() const { return ui::Screen::main().bounds().size.width; }
double KivoraFormationView::screenH() const { return ui::Screen::main().bounds().size.height; }

// Splits at each dash and keeps empty parts: "4-2-3-1" gives four parts, "4-" gives "4" and "",
// and an empty text gives one empty part. The result has at least one element, which is why
// rowCounts can read parts[0] unchecked.
std::vector<std::string> KivoraFormationView::getPositionArray(const std::string& formation) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto dash = formation.find('-', start);
        parts.push_back(formation.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    return parts;
}

// Maps the formation text to a count per row, with the goalkeeper fixed at 1. "4-2-3-1" becomes
// {1, 4, 2, 3, 1}, and "4-4-2" becomes {1, 4, 4, 0, 2}, leaving the upper midfield row empty. With
// any other number of parts just the defence count is filled in.
std::array<int, KivoraFormationView::kRowCount> KivoraFormationView::rowCounts() const {
    const auto parts = getPositionArray(currentFormationString_);
    std::array<int, kRowCount> counts{1, 0, 0, 0, 0};
    counts[Defence] = partValue(parts[0]);
    if (parts.size() == 3) {
        counts[MidFeildUnder] = partValue(parts[1]);
        counts[Forward] = partValue(parts[2]);
    } else if (parts.size() == 4) {
        counts[MidFeildUnder] = partValue(parts[1]);
        counts[MidFeildUp] = partValue(parts[2]);
        counts[Forward] = partValue(parts[3]);
    }
    return counts;
}

void KivoraFormationView::build() {
    formationLayer_ = std::make_shared<ui::Layer>();
    const base::Value stored = base::UserDefaults::standard().objectForKey(createFileName(kCurrentFormationKey));
    // A stored value of another type is treated like a missing one, and both end in the default
    // formation, as does an empty text.
    currentFormationString_ = stored.type() == base::Value::Type::Text ? stored.asString() : "";
    if (currentFormationString_.empty()) currentFormationString_ = kDefaultFormation;
    setBackgroundColor(ui::Color::clear());
    refreshCount_ = 0;
    // The pitch layer goes in before the strips, so they are added on top of it.
    setUpFormationViews();
    setUpTopFormationChossedView();
    setUpBottomPlayerChooseView();
}

void KivoraFormationView::setUpFormationViews() {
    const double W = screenW(), H = screenH();
    ui::Point p = point_;
    // The opening point is given in window coordinates. It is converted when there is a key window
    // with subviews, and used unchanged otherwise.
    if (auto window = ui::Application::shared().keyWindow(); window && !window->subviews().empty())
        p = convertPointTo(point_, window->subviews().back().get());
    formationLayer_->setContents(ui::Image::named(kPitchImage));
    formationLayer_->setFrame({p.x, p.y + 29, W, 190});
    formationLayer_->setBackgroundColor(kBackground);
    layer().addSublayer(formationLayer_);
    // The frame and position are recorded before the tilt is applied, since a transformed layer no
    // longer reports its plain frame. dismissViews shrinks the pitch back to these values.
    originalRect_ = formationLayer_->frame();
    originalPoint_ = formationLayer_->position();
    formationLayer_->setTransform3D(tilted(std::numbers::pi / 8));

    auto self = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    std::weak_ptr<ui::AnimationDelegate> delegate = std::static_pointer_cast<ui::AnimationDelegate>(self);
    Tagged rotate("transform.rotation.x");
    rotate.fromValue = 1.0;
    rotate.toValue = 0.0;
    rotate.duration = kSwingDuration;
    rotate.timingFunction = ui::TimingFunction::EaseOut;
    // Forwards fill together with removedOnCompletion = false holds the end value on screen.
    // Otherwise the layer would snap back to its model values before animationDidStop has written
    // the final ones.
    rotate.fillMode = ui::FillMode::Forwards;
    rotate.removedOnCompletion = false;
    rotate.animationType = "rotate";
    rotate.delegate = delegate;
    formationLayer_->addAnimation(rotate, "rotateAnimation");

    newRect_ = formationLayer_->bounds();
    // The pitch takes 70% of the screen height, and centred at 0.45 H it spans 0.1 H to 0.8 H,
    // exactly between the two strips. The factor 0.7 is repeated in collectSavedRows and
    // setUpFeildSavedFormationView, and the three must agree or saved positions shift.
    newRect_.size = {W, 0.7 * H};
    Tagged grow("bounds");
    grow.fromValue = formationLayer_->bounds();
    grow.toValue = newRect_;
    grow.beginTime = kSwingDuration;
    grow.duration = kGrowDuration;
    grow.timingFunction = ui::TimingFunction::EaseOut;
    grow.fillMode = ui::FillMode::Forwards;
    grow.removedOnCompletion = false;
    // This tag is what starts the layout in animationDidStop. The rotation's "rotate" tag and the
    // untagged position animation are ignored there.
    grow.animationType = "frame";
    grow.delegate = delegate;
    formationLayer_->addAnimation(grow, "frameAnimation");

    newPoint_ = {0.5 * W, 0.45 * H};
    Tagged centre("position");
    centre.fromValue = formationLayer_->position();
    centre.toValue = newPoint_;
    centre.beginTime = kSwingDuration;
    centre.duration = kGrowDuration;
    centre.timingFunction = ui::TimingFunction::EaseOut;
    centre.fillMode = ui::FillMode::Forwards;
    centre.removedOnCompletion = false;
    centre.delegate = delegate;
    formationLayer_->addAnimation(centre, "centerAnimation");
}

std::shared_ptr<ui::GestureRecognizer> KivoraFormationView::tapCalling(void (KivoraFormationView::*action)()) {
    // The board owns the view, the view its recogniser and the recogniser this closure, so a
    // strong pointer here would close a cycle and keep the board alive.
    const std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    return std::make_shared<ui::TapGestureRecognizer>([weak, action](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

void KivoraFormationView::setUpTopFormationChossedView() {
    const double W = screenW(), H = screenH();
    topFormationChooseView_ = ui::make<ui::View>(ui::Rect{0, -0.1 * H, W, 0.1 * H});
    topFormationChooseView_->setBackgroundColor(kBackground);
    addSubview(topFormationChooseView_);

    auto button = [&](const ui::Rect& frame, const char* image,
                      void (KivoraFormationView::*action)()) -> std::shared_ptr<ui::ImageView> {
        auto view = ui::make<ui::ImageView>(ui::Image::named(image));
        view->setFrame(frame);
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(tapCalling(action));
        // The buttons are added to the board and not to the strip, because they travel twice as
        // far and come to rest below it.
        addSubview(std::static_pointer_cast<ui::View>(view));
        return view;
    };
    shareButtonImageView_ = button({0, -0.1 * H, 94, 35}, kShareImage, &KivoraFormationView::shareCurretnFormation);
    saveButtonImageView_ =
        button({W - 94, -0.1 * H, 94, 35}, kSaveImage, &KivoraFormationView::saveCurrentFormationAlertViewPopUp);

    formationBadge_ = ui::make<ui::View>(ui::Rect{W / 2 - 50, -0.1 * H, 100, 35});
    formationBadge_->setBackgroundColor(ui::Color::clear());
    auto trapezoid = [](std::vector<ui::Point> corners, const ui::Color& fill) {
        auto shape = std::make_shared<ui::ShapeLayer>();
        shape->setFrame({0, 0, 100, 35});
        shape->setPath(ui::Path::polygon(corners, true));
        shape->setFillColor(fill);
        return shape;
    };
    // Two trapezoids are stacked, the smaller one in the background colour, so that the larger one
    // shows as a rim along the sides and bottom.
    formationBadge_->layer().addSublayer(trapezoid({{0, 0}, {100, 0}, {90, 35}, {10, 35}}, kBench));
    formationBadge_->layer().addSublayer(trapezoid({{6, 0}, {94, 0}, {85, 30}, {15, 30}}, kBackground));
    currentFormationLabel_ = setLabelWithFrame({0, 0, 100, 35}, widget::helveticaNeue(15), currentFormationString_,
                                               ui::Color::white(), ui::TextAlignment::Center);
    formationBadge_->addSubview(currentFormationLabel_);
    addSubview(formationBadge_);

    chooser_ = KivoraFormationChooseView::initFormationChoosViewWithFrame({10, 20, W - 20, 0.1 * H - 20},
                                                                          std::weak_ptr<ui::View>(std::static_pointer_cast<ui::View>(shared_from_this())));
    chooser_->setFormationChooseViewProtocol(
        std::weak_ptr<KivoraFormationChoosedViewProtocal>(std::static_pointer_cast<KivoraFormationView>(shared_from_this())));
    topFormationChooseView_->addSubview(chooser_);

    auto strip = topFormationChooseView_;
    std::shared_ptr<ui::View> share = shareButtonImageView_, save = saveButtonImageView_, badge = formationBadge_;
    ui::View::animate(kStripDuration, 0, ui::AnimationOptions::CurveEaseInOut, [=] {
        // With H = 800 the strip moves from -80 to 0, while the buttons and the badge move from
        // -80 to 80, directly under it. The resting places are transforms, so resetting a view to
        // identity sends it off screen again.
        strip->setTransform(ui::AffineTransform::translation(0, 0.1 * H));
        for (const auto& v : {share, save, badge})
            v->setTransform(ui::AffineTransform::translation(0, 0.2 * H));
    });
}

void KivoraFormationView::setUpBottomPlayerChooseView() {
    const double W = screenW(), H = screenH();
    bottomPlayerChooseView_ = ui::make<ui::View>(ui::Rect{0, H, W, 0.2 * H});
    bottomPlayerChooseView_->setBackgroundColor(kBench);
    // Decided once, from the bench as it is before saved players are filtered out. The other
    // branch leaves playerListCollectionView_ null.
    if (!playerList_.empty()) {
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->setScrollDirection(ui::CollectionViewScrollDirection::Horizontal);
        playerListCollectionView_ = ui::make<ui::CollectionView>(ui::Rect{0, 0, W, 0.2 * H}, layout);
        playerListCollectionView_->setPagingEnabled(true);
        playerListCollectionView_->setShowsHorizontalScrollIndicator(false);
        playerListCollectionView_->setBackgroundColor(ui::Color::clear());
        auto self = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
        playerListCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
        playerListCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
        bottomPlayerChooseView_->addSubview(playerListCollectionView_);
    } else {
        bottomPlayerChooseView_->addSubview(setLabelWithFrame({0, 0, W, 0.2 * H}, widget::helveticaNeue(18), kNoPlayers,
                                                              ui::Color::white(), ui::TextAlignment::Center));
    }
    addSubview(bottomPlayerChooseView_);
    auto strip = bottomPlayerChooseView_;
    ui::View::animate(kStripDuration, 0, ui::AnimationOptions::CurveEaseInOut,
                      [strip, H] { strip->setTransform(ui::AffineTransform::translation(0, -0.2 * H)); });
}

void KivoraFormationView::animationDidStop(const ui::Animation& animation, bool finished) {
    const auto* tagged = dynamic_cast<const Tagged*>(&animation);
    if (!tagged) return;
    if (tagged->animationType == "frame") {
        // Layout may happen once, and not after closing has begun; a second pass would add the
        // saved markers to the rows again.
        if (laidOut_ || closing_) return;
        laidOut_ = true;
        // The held animations are removed and their end values written to the model in one
        // transaction with actions off, so the pitch stays where it is instead of jumping back or
        // animating a second time.
        withoutActions([&] {
            formationLayer_->removeAnimationForKey("rotateAnimation");
            formationLayer_->removeAnimationForKey("centerAnimation");
            formationLayer_->removeAnimationForKey("frameAnimation");
            formationLayer_->setTransform3D(std::nullopt);
            formationLayer_->setBounds(newRect_);
            formationLayer_->setPosition(newPoint_);
            formationLayer_->setBackgroundColor(kBackground);
        });
        if (readHistroyFormation()) {
            // Players already placed leave the bench first, because setUpFeildSavedFormationView
            // ends by reloading the bench list.
            filterLocalListWithPlayerList();
            setUpFeildSavedFormationView();
        } else {
            setUpFeildFormationView();
        }
    } else if (tagged->animationType == "movePosition") {
        // The marker may be gone by the time its move stops, in which case there is nothing left
        // to settle.
        auto marker = tagged->layer.lock();
        if (!marker) return;
        if (const auto* target = std::get_if<ui::Point>(&tagged->toValue))
            withoutActions([&] { marker->setPosition(*target); });
        // A move that was replaced by a newer one leaves the newer in place.
        if (finished) marker->removeAnimationForKey("moveLayers");
    }
}

// Fits the markers to the current formation text, row by row. Existing markers slide to their new
// slots with their players, missing ones are created, and those beyond the row's count leave the
// pitch and return their players to the bench. It is safe to call repeatedly, since it reuses what
// rows_ holds.
void KivoraFormationView::setUpFeildFormationView() {
    const double Wp = newRect_.size.width, Hp = newRect_.size.height, s = Hp / 10;
    playerCircleHeight_ = static_cast<float>(s);
    const auto counts = rowCounts();
    const bool fourParts = getPositionArray(currentFormationString_).size() == 4;
    // Top edges, from the keeper near the bottom up to the forwards. With Hp = 500 and s = 50 they
    // are 430, 325, 235, 165 and 75 for a four-part formation. In a three-part one the lower
    // midfield moves to 200, as the upper row is empty.
    const double tops[kRowCount] = {Hp - s - 20, 0.75 * Hp - s, fourParts ? 0.5 * Hp - s / 2 + 10 : 0.5 * Hp - s,
                                    0.5 * Hp - 1.5 * s - 10, 0.25 * Hp - s};
    for (int r = 0; r < kRowCount; ++r) {
        auto& list = rows_[r];
        const int n = counts[r];
        for (int i = 0; i < n; ++i) {
            // Divides the width into n equal columns and centres a marker in each: for Wp = 400
            // and n = 4 the centres are 50, 150, 250 and 350. An empty row skips the loop, so n is
            // not zero here.
            const ui::Point slot{(2 * i + 1) * Wp / (2 * n) - s / 2, tops[r]};
            if (i < static_cast<int>(list.size())) {
                const auto& marker = list[i];
                formationLayer_->addSublayer(marker);
                // Undoes the tiny scale that removePositionFormView leaves on a marker taken off
                // the pitch.
                marker->setTransform(ui::AffineTransform::identity());
                movePositionLayer(marker, slot);
            } else {
                auto marker = Marker::plain(kindOf(r), {slot.x, slot.y, s, s});
                list.push_back(marker);
                formationLayer_->addSublayer(marker);
            }
        }
        for (std::size_t i = n; i < list.size(); ++i) removePositionFormView(list[i]);
    }
    defenceCount_ = counts[Defence];
    midFeildCountUnder_ = counts[MidFeildUnder];
    midFeildCountUp_ = counts[MidFeildUp];
    forwardCount_ = counts[Forward];
    // One reload after all rows are done, since any row may have returned players to the bench.
    reloadBench();
}

void KivoraFormationView::movePositionLayer(const std::shared_ptr<Marker>& marker, ui::Point topLeft) {
    const ui::Size size = marker->bounds().size;
    // Slots are given by their top left corner while a layer's position is its centre, so half the
    // size is added.
    const ui::Point target{topLeft.x + size.width / 2, topLeft.y + size.height / 2};
    Tagged move("position");
    // Read before the model position changes below; afterwards the start and the end would be the
    // same point.
    move.fromValue = marker->position();
    move.toValue = target;
    move.duration = kMoveDuration;
    move.timingFunction = ui::TimingFunction::EaseOut;
    move.fillMode = ui::FillMode::Forwards;
    move.removedOnCompletion = false;
    move.animationType = "movePosition";
    move.layer = marker;
    move.delegate = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    // The model takes the slot at once, so a hit test or a save during the move sees it there.
    withoutActions([&] { marker->setPosition(target); });
    marker->addAnimation(move, "moveLayers");
}

void KivoraFormationView::removePositionFormView(const std::shared_ptr<Marker>& marker) {
    // The player is taken from the marker before removeUserImageAndName clears its display, and
    // goes to the end of the bench. The marker itself stays in its row list, where a later
    // formation with more places can use it again.
    if (marker->userModel()) playerList_.push_back(marker->userModel());
    if (selectedLayer_ == marker) deselect();
    if (justMovedLayer_ == marker) justMovedLayer_.reset();
    marker->removeUserImageAndName();
    marker->setTransform(ui::AffineTransform::scale(0.01, 0.01));
    marker->removeFromSuperlayer();
}

void KivoraFormationView::formationChoosed(const std::string& formation) {
    currentFormationString_ = formation;
    currentFormationLabel_->setText(formation);
    // Until the opening animation has finished just the text and label change, because the pitch
    // does not yet have its final size.
    if (laidOut_) setUpFeildFormationView();
}

// Being in rows_ does not mean being visible, since removed markers stay listed. The parent layer
// is what tells them apart.
bool KivoraFormationView::isOnPitch(const Marker& marker) const { return marker.superlayer() == formationLayer_.get(); }

KivoraFormationView::MarkerList KivoraFormationView::markersOnPitch() const {
    MarkerList out;
    for (const auto& list : rows_)
        for (const auto& m : list)
            if (isOnPitch(*m)) out.push_back(m);
    return out;
}

// ---- saved formations

std::vector<std::vector<KivoraFormationView::Record>> KivoraFormationView::collectSavedRows() const {
    const auto counts = rowCounts();
    const double W = screenW(), Hp = 0.7 * screenH();
    std::vector<std::vector<Record>> saved(kRowCount);
    for (int r = 0; r < kRowCount; ++r) {
        const int n = std::min<int>(counts[r], static_cast<int>(rows_[r].size()));
        for (int i = 0; i < n; ++i) {
            const auto& marker = rows_[r][i];
            auto record = std::make_shared<KRFormationPlayerModel>();
            record->playerName = marker->playerNameSring().value_or("");
            record->relativeX = static_cast<float>(marker->position().x / W);
            record->relativeY = static_cast<float>(marker->position().y / Hp);
            if (const auto& user = marker->userModel()) {
                record->playerId = user->playerId;
                record->playerImageUrl = user->playerImageUrl;
            }
            saved[r].push_back(record);
        }
    }
    return saved;
}

void KivoraFormationView::saveCurrentFormation() {
    if (closing_) return;
    kit::Services::analytics().event(kSaveEvent);
    // The markers are read here on the main thread; the overlay's work only archives and writes.
    auto rows = collectSavedRows();
    std::vector<std::string> keys;
    // Follows the order of kRowKeys, which matches the Row enum, so keys[r] and rows[r] below
    // refer to the same row.
    for (const char* name : kRowKeys) keys.push_back(createFileName(name));
    const std::string formationKey = createFileName(kCurrentFormationKey);
    const std::string formation = currentFormationString_;
    auto hud = ui::make<KivoraProgressHud>(*this);
    // It leaves the board by itself once hidden: a completion holding it would be a cycle that
    // outlives the board when the save never ends.
    hud->setRemoveFromSuperViewOnHide(true);
    addSubview(hud);
    std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    hud->showAnimated(
        true,
        [rows = std::move(rows), keys, formationKey, formation] {
            auto& store = base::UserDefaults::standard();
            std::vector<std::optional<base::Bytes>> data;
            // All rows are archived before the store is touched. The old keys are then removed, so
            // a row that fails to archive ends up absent rather than keeping data from an earlier
            // formation.
            for (const auto& row : rows) data.push_back(KRFormationPlayerModel::archiveList(row));
            for (const auto& key : keys) store.removeObjectForKey(key);
            for (std::size_t r = 0; r < keys.size(); ++r)
                if (data[r]) store.setData(keys[r], *data[r]);
            store.setString(formationKey, formation);
        },
        [weak] {
            // The board may be released before the save ends, so closing it is skipped if it no
            // longer exists.
            if (auto self = weak.lock()) self->dismissViews();
        });
}

// Reloads savedRows_ from the store and tells whether there is a formation to restore. Each row is
// cleared first, and one that is missing, of the wrong type or unreadable stays empty; null
// records are dropped.
bool KivoraFormationView::readHistroyFormation() {
    auto& store = base::UserDefaults::standard();
    std::array<bool, kRowCount> decoded{};
    for (int r = 0; r < kRowCount; ++r) {
        savedRows_[r].clear();
        const base::Value v = store.objectForKey(createFileName(kRowKeys[r]));
        if (v.type() != base::Value::Type::Data) continue;
        auto list = KRFormationPlayerModel::unarchiveList(v.asData());
        if (!list) continue;
        decoded[r] = true;
        for (auto& record : *list)
            if (record) savedRows_[r].push_back(std::move(record));
    }
    // The defence row decides: if it decodes, even to an empty list, the saved layout is used,
    // whatever became of the other rows. If it does not, the board lays out fresh markers.
    hasSavedData_ = decoded[Defence];
    return hasSavedData_;
}

void KivoraFormationView::checkAndRemovePlyerHasId(const std::optional<std::string>& playerId) {
    // Saved slots without a player have no id. Stopping here keeps them from matching a bench
    // player who has none either.
    if (!playerId || playerId->empty()) return;
    auto it = std::find_if(playerList_.begin(), playerList_.end(),
                           [&](const Record& r) { return r->playerId == playerId; });
    // Removes the first match and leaves any further record with the same id on the bench.
    if (it != playerList_.end()) playerList_.erase(it);
}

void KivoraFormationView::filterLocalListWithPlayerList() {
    for (const auto& row : savedRows_)
        for (const auto& record : row) checkAndRemovePlyerHasId(record->playerId);
}

// Creates one marker per saved record, so the number in a row comes from the saved data and not
// from the formation text. The frames start at the origin because the record and the pitch
// rectangle are passed along for placing them.
void KivoraFormationView::setUpFeildSavedFormationView() {
    const double s = newRect_.size.height / 10;
    playerCircleHeight_ = static_cast<float>(s);
    const ui::Rect total{0, 0.1 * screenH(), screenW(), 0.7 * screenH()};
    for (int r = 0; r < kRowCount; ++r)
        for (const auto& record : savedRows_[r]) {
            auto marker = Marker::saved(kindOf(r), {0, 0, s, s}, record, total);
            rows_[r].push_back(marker);
            formationLayer_->addSublayer(marker);
        }
    reloadBench();
}

// ---- closing

void KivoraFormationView::dismissViews() {
    // A second call, such as the back button pressed while a save is finishing, would notify the
    // receiver twice. The layer test covers a board on which build() has not run.
    if (closing_ || !formationLayer_) return;
    closing_ = true;
    auto top = topFormationChooseView_, bottom = bottomPlayerChooseView_;
    ui::View::animate(kStripDuration, 0, ui::AnimationOptions::CurveEaseInOut,
                      [top] { top->setTransform(ui::AffineTransform::identity()); });
    ui::View::animate(kStripDuration, 0, ui::AnimationOptions::CurveEaseInOut,
                      [bottom] { bottom->setTransform(ui::AffineTransform::identity()); });
    formationLayer_->setBackgroundColor(ui::Color::clear());
    // These animations carry no delegate, so their end triggers nothing here; the receiver is told
    // below, while they have just been added.
    auto closing = [&](const char* keyPath, ui::AnimationValue to, const char* key) {
        ui::BasicAnimation a(keyPath);
        a.toValue = std::move(to);
        a.duration = kSwingDuration;
        a.timingFunction = ui::TimingFunction::EaseOut;
        a.fillMode = ui::FillMode::Forwards;
        a.removedOnCompletion = false;
        formationLayer_->addAnimation(a, key);
    };
    closing("transform", tilted(std::numbers::pi / 4), "rotateDismiss");
    closing("bounds", ui::Rect{0, 0, originalRect_.size.width, originalRect_.size.height}, "frameDismiss");
    closing("position", originalPoint_, "centerDismiss");
    if (auto receiver = receiver_.lock())
        receiver->disMissFormationViewView();
    else
        removeFromSuperview();  // nobody left to remove it
}

// Defined here because the header merely forward-declares ui::ImageView, and converting to
// ui::View* needs the complete type.
ui::View* KivoraFormationView::shareButtonImageView() const { return shareButtonImageView_.get(); }
ui::View* KivoraFormationView::saveButtonImageView() const { return saveButtonImageView_.get(); }
