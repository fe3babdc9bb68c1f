// The formation board's moves: the bench list, the selection, taps, drags and the flights of a
// player's head from the bench to a marker.
#include <algorithm>

#include "kivora/formation/KivoraFormationPlayerCell.h"
#include "kivora/formation/KivoraFormationView.h"
#include "ui/Event.h"
#include "ui/ImageView.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/Touch.h"
#include "ui/ViewAnimation.h"

namespace {
const ui::Color kDragRing = ui::Color::rgb(108, 204, 230);
constexpr double kBenchFlight = 0.25;
constexpr double kDropFlight = 0.1;
constexpr double kDropFade = 0.2;
constexpr double kFlyBack = 0.25;
constexpr const char* kCellPrefix = "KivoraFormationPlayerCell";
}  // namespace

ui::Point KivoraFormationView::pitchPoint(ui::Point inBoard) const { return {inBoard.x, inBoard.y - 0.1 * screenH()}; }

void KivoraFormationView::rebuildTotalArray() {
    totalArray_.clear();
    for (const auto& list : rows_) totalArray_.insert(totalArray_.end(), list.begin(), list.end());
}

std::shared_ptr<KivoraFormationView::Marker> KivoraFormationView::hitMarker(ui::Point inBoard) {
    rebuildTotalArray();
    const ui::Point p = pitchPoint(inBoard);
    for (const auto& marker : totalArray_)
        if (isOnPitch(*marker) && marker->frame().contains(p)) return marker;
    return nullptr;
}

// ---- the bench list

void KivoraFormationView::reloadBench() {
    ++refreshCount_;
    if (playerListCollectionView_) playerListCollectionView_->reloadData();
}

int KivoraFormationView::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(playerList_.size()); }

std::shared_ptr<ui::CollectionViewCell> KivoraFormationView::cellForItem(ui::CollectionView& collectionView,
                                                                         const ui::IndexPath& indexPath) {
    // Never reused: a cell whose head a move lifted out is built whole again.
    const std::string identifier =
        std::string(kCellPrefix) + std::to_string(refreshCount_) + "-" + std::to_string(++cellSerial_);
    collectionView.registerClass<KivoraFormationPlayerCell>(identifier);
    auto cell = std::dynamic_pointer_cast<KivoraFormationPlayerCell>(
        collectionView.dequeueReusableCell(identifier, indexPath));
    const int r = indexPath.item();
    if (!cell || r < 0 || r >= static_cast<int>(playerList_.size())) return cell;
    cell->setFrame(collectionView.frameForItem(indexPath));
    cell->layoutIfNeeded();  // the parts are placed from the content view's size
    if (selectedLayer_)
        cell->setUpHilightCellView(playerList_[r]);
    else
        cell->setUpPlayerCellView(playerList_[r]);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->addTarget(std::weak_ptr<KivoraFormationView>(std::static_pointer_cast<KivoraFormationView>(shared_from_this())),
                     &KivoraFormationView::moveCollectionViewCell);
    cell->addGestureRecognizer(press);
    cell->setTag(kCellTag + r);
    return cell;
}

std::optional<ui::Size> KivoraFormationView::sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                         const ui::IndexPath&) {
    return ui::Size{screenW() / 4, 0.1 * screenH()};
}
std::optional<ui::EdgeInsets> KivoraFormationView::insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                                   int) {
    return ui::EdgeInsets{};
}
std::optional<double> KivoraFormationView::minimumLineSpacingForSection(ui::CollectionView&,
                                                                        ui::CollectionViewFlowLayout&, int) {
    return 0.0;
}
std::optional<double> KivoraFormationView::minimumInteritemSpacingForSection(ui::CollectionView&,
                                                                             ui::CollectionViewFlowLayout&, int) {
    return 0.0;
}

std::shared_ptr<KivoraFormationPlayerCell> KivoraFormationView::cellOf(const ui::View* view) {
    if (!playerListCollectionView_ || !view) return nullptr;
    for (const auto& cell : playerListCollectionView_->visibleCells())
        if (cell.get() == view) return std::dynamic_pointer_cast<KivoraFormationPlayerCell>(cell);
    return nullptr;
}

void KivoraFormationView::highLightCollectionViewCell() {
    if (selectedLayer_) reloadBench();
}

void KivoraFormationView::dismissHilightCollectionViewCell() { reloadBench(); }

void KivoraFormationView::highLightAllPositionViews() {
    positionAllHightLighted_ = true;
    rebuildTotalArray();
    for (const auto& marker : totalArray_) marker->highLightLayer();
}

void KivoraFormationView::dismissHighLightAllPositionViews() {
    positionAllHightLighted_ = false;
    rebuildTotalArray();
    for (const auto& marker : totalArray_) marker->dismissHighLightLayer();
}

void KivoraFormationView::deselect() {
    if (selectedLayer_) selectedLayer_->dismissHighLightLayer();
    selectedLayer_.reset();
}

// ---- taps and drags on the board

namespace {
// The bench list's own touches reach the board up the responder chain; its taps are handled as
// selections, so the board leaves them alone.
bool onBench(const ui::Touches& touches, const ui::View* bench) {
    const ui::View* v = touches.empty() ? nullptr : touches.front()->view();
    return bench && v && v->isDescendantOf(bench);
}
}  // namespace

void KivoraFormationView::touchesBegan(const ui::Touches& touches, const ui::Event& event) {
    // The dressing-room board moves nothing: its touches go on to the table under it.
    if (dressRoom_) return ui::View::touchesBegan(touches, event);
    if (touches.empty() || flying_ || closing_ || onBench(touches, playerListCollectionView_.get())) return;
    lastTouchedTime_ = event.timestamp();
    auto hit = hitMarker(touches.front()->locationInView(this));
    if (hit) {
        if (positionAllHightLighted_) {
            selectedLayer_ = hit;
            dismissHighLightAllPositionViews();
            movePlayerFromCooletionViewToFeild(selectedCellIndex_, selectedPlayerCell_);
        } else if (selectedLayer_) {
            if (hit->hasPlayerOnTop() || selectedLayer_->hasPlayerOnTop()) {
                if (hit == selectedLayer_) return;
                changePlayerToSelectedLayer(selectedLayer_, hit);
                deselect();
                reloadBench();
            } else {
                deselect();
                selectedLayer_ = hit;
                hit->highLightLayer();
            }
        } else {
            selectedLayer_ = hit;
            hit->highLightLayer();
            highLightCollectionViewCell();
        }
        return;
    }
    if (selectedLayer_) {
        deselect();
        reloadBench();
    }
    if (positionAllHightLighted_) {
        dismissHighLightAllPositionViews();
        reloadBench();
    }
}

void KivoraFormationView::touchesMoved(const ui::Touches& touches, const ui::Event& event) {
    if (dressRoom_) return ui::View::touchesMoved(touches, event);
    if (touches.empty() || flying_ || closing_ || onBench(touches, playerListCollectionView_.get())) return;
    if (event.timestamp() - lastTouchedTime_ <= kDragDelay) return;
    justMovedLayer_ = selectedLayer_;
    const ui::Point inBoard = touches.front()->locationInView(this);
    const ui::Point p = pitchPoint(inBoard);
    rebuildTotalArray();
    for (const auto& marker : totalArray_) {
        if (!isOnPitch(*marker) || !marker->frame().contains(p)) continue;
        if (!selectedLayer_) {
            selectedLayer_ = marker;
            marker->highLightLayer();
        }
        selectedLayer_->setPosition(p);
    }
}

void KivoraFormationView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    if (dressRoom_) return ui::View::touchesEnded(touches, event);
    if (flying_ || closing_ || onBench(touches, playerListCollectionView_.get())) return;
    if (justMovedLayer_ != selectedLayer_) return;  // selected by this touch and not dragged: it stays
    deselect();
    justMovedLayer_.reset();
    reloadBench();
}

void KivoraFormationView::touchesCancelled(const ui::Touches& touches, const ui::Event& event) {
    touchesEnded(touches, event);
}

void KivoraFormationView::changePlayerToSelectedLayer(const std::shared_ptr<Marker>& selected,
                                                      const std::shared_ptr<Marker>& other) {
    struct Player {
        std::optional<std::string> image, name;
        Record record;
    };
    auto take = [](Marker& m) {
        Player p{m.playerImageUrl(), m.playerNameSring(), m.userModel()};
        m.removeUserImageAndName();
        return p;
    };
    const bool a = selected->hasPlayerOnTop(), b = other->hasPlayerOnTop();
    if (a && b) {
        const Player fromS = take(*selected), fromM = take(*other);
        selected->addUserInfoWithUserImage(fromM.image, fromM.name, fromM.record);
        other->addUserInfoWithUserImage(fromS.image, fromS.name, fromS.record);
    } else if (a || b) {
        auto& carrier = a ? *selected : *other;
        auto& empty = a ? *other : *selected;
        const Player p = take(carrier);
        empty.addUserInfoWithUserImage(p.image, p.name, p.record);
    }
}

// ---- from the bench to a marker

void KivoraFormationView::placeRecord(const std::shared_ptr<Marker>& target, const Record& record) {
    if (target->userModel()) playerList_.push_back(target->userModel());
    target->removeUserImageAndName();
    target->addUserInfoWithUserImage(record->playerImageUrl, record->playerName, record);
    if (auto it = std::find(playerList_.begin(), playerList_.end(), record); it != playerList_.end())
        playerList_.erase(it);
    target->dismissHighLightLayer();
    if (selectedLayer_ == target) selectedLayer_.reset();
    reloadBench();
}

void KivoraFormationView::movePlayerFromCooletionViewToFeild(int index,
                                                             const std::shared_ptr<KivoraFormationPlayerCell>& cell) {
    auto target = selectedLayer_;
    if (!target || index < 0 || index >= static_cast<int>(playerList_.size())) {
        deselect();
        reloadBench();
        return;
    }
    // The flight fixes its marker and its player now; touches wait until it lands.
    const Record record = playerList_[index];
    flying_ = true;
    std::shared_ptr<ui::ImageView> head = cell ? cell->playerHeadImageView() : nullptr;
    if (head) {
        const ui::Point centre = head->superview() ? head->superview()->convertPointTo(head->center(), this)
                                                   : head->center();
        head->removeFromSuperview();
        cell->clearPlayerHeadImageView();
        addSubview(head);
        head->setCenter(centre);
    }
    const ui::Point landing{target->position().x, target->position().y + 0.1 * screenH()};
    std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    ui::View::animate(
        kBenchFlight, 0, ui::AnimationOptions::CurveEaseInOut,
        [head, landing] {
            if (head) head->setCenter(landing);
        },
        [weak, head, target, record](bool) {
            if (head) head->removeFromSuperview();
            auto self = weak.lock();
            if (!self) return;
            self->flying_ = false;
            self->placeRecord(target, record);
        });
}

void KivoraFormationView::moveCollectionViewCell(ui::LongPressGestureRecognizer& recognizer) {
    const ui::Point point = recognizer.locationInView(this);
    switch (recognizer.state()) {
    case ui::GestureState::Began: {
        if (flying_ || closing_ || draggedHead_) return;
        auto cell = cellOf(recognizer.view());
        if (!cell || !cell->playerHeadImageView()) return;
        dragingPlayerCell_ = cell;
        dragStartPoint_ = point;
        draggedHead_ = cell->playerHeadImageView();
        draggedHead_->removeFromSuperview();
        cell->clearPlayerHeadImageView();
        addSubview(draggedHead_);
        draggedHead_->layer().setBorderColor(kDragRing);
        draggedHead_->layer().setBorderWidth(2);
        draggedHead_->setTransform(ui::AffineTransform::scale(1.5, 1.5));
        draggedHead_->setCenter(point);
        break;
    }
    case ui::GestureState::Changed: {
        if (!draggedHead_ || flying_) return;
        draggedHead_->setCenter(point);
        auto hit = hitMarker(point);
        if (hit) {
            if (selectedLayer_ && selectedLayer_ != hit) selectedLayer_->dismissHighLightLayer();
            selectedLayer_ = hit;
            hit->highLightLayer();
        } else {
            deselect();
        }
        break;
    }
    case ui::GestureState::Ended:
        if (!draggedHead_ || flying_) return;
        if (selectedLayer_)
            moveDraggingCellToToFeild(dragingPlayerCell_, point);
        else
            flyDraggedHeadBack();
        break;
    default:
        // Cancelled or failed: as if released over no marker.
        if (!draggedHead_ || flying_) return;
        deselect();
        flyDraggedHeadBack();
        break;
    }
}

void KivoraFormationView::flyDraggedHeadBack() {
    auto head = std::move(draggedHead_);
    auto cell = std::move(dragingPlayerCell_);
    const ui::Point start = dragStartPoint_;
    ui::View::animate(
        kFlyBack,
        [head, start] {
            head->setCenter(start);
            head->setAlpha(0);
            head->setTransform(ui::AffineTransform::identity());
            head->layer().setBorderWidth(0);
            head->layer().setBorderColor(ui::Color::clear());
        },
        [head, cell](bool) {
            head->removeFromSuperview();
            if (!cell) return;
            cell->setUpHeadImageView();
            auto fresh = cell->playerHeadImageView();
            fresh->setAlpha(0);
            ui::View::animate(kFlyBack, [fresh] { fresh->setAlpha(1); });
        });
}

void KivoraFormationView::moveDraggingCellToToFeild(const std::shared_ptr<KivoraFormationPlayerCell>& cell,
                                                    ui::Point point) {
    auto target = selectedLayer_;
    const int index = cell ? cell->tag() - kCellTag : -1;
    Record record = index >= 0 && index < static_cast<int>(playerList_.size()) ? playerList_[index] : nullptr;
    if (!target || !record || record != cell->user()) {
        deselect();
        flyDraggedHeadBack();
        return;
    }
    auto head = std::move(draggedHead_);
    dragingPlayerCell_.reset();
    flying_ = true;
    head->setCenter(point);
    const ui::Point landing{target->position().x, target->position().y + 0.1 * screenH()};
    std::weak_ptr<KivoraFormationView> weak = std::static_pointer_cast<KivoraFormationView>(shared_from_this());
    ui::View::animate(
        kDropFlight, [head, landing] { head->setCenter(landing); },
        [weak, head, target, record](bool) {
            ui::View::animate(
                kDropFade,
                [head] {
                    head->setAlpha(0);
                    head->setTransform(ui::AffineTransform::identity());
                    head->layer().setBorderWidth(0);
                    head->layer().setBorderColor(ui::Color::clear());
                },
                [head](bool) { head->removeFromSuperview(); });
            auto self = weak.lock();
            if (!self) return;
            self->flying_ = false;
            self->placeRecord(target, record);
        });
}

void KivoraFormationView::didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    if (flying_ || closing_ || draggedHead_) return;
    const int r = indexPath.item();
    if (r < 0 || r >= static_cast<int>(playerList_.size())) return;
    selectedCellIndex_ = r;
    selectedPlayerCell_ = std::dynamic_pointer_cast<KivoraFormationPlayerCell>(collectionView.cellForItemAtIndexPath(indexPath));
    if (selectedLayer_) {
        movePlayerFromCooletionViewToFeild(r, selectedPlayerCell_);
        return;
    }
    if (selectedPlayerCell_) selectedPlayerCell_->hilightUserCell();
    highLightAllPositionViews();
}
