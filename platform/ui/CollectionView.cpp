/*
 * Shows a data source's items in cells placed by a flow layout, holding cells just for the items
 * in the visible rectangle. reloadNow asks for the counts and prepares the layout; tile then drops
 * cells that left the rectangle, fetches missing ones and sets the frames. Dropped cells go to a
 * reuse queue from which dequeueReusableCell serves the next ones. Callbacks may call back into
 * the view, so busy_ blocks nested reloads and tiling, while needsReload_ remembers a reload to be
 * done afterwards. Queries bring the counts, and where needed the cells, up to date before
 * answering.
 */
#include "ui/CollectionView.h"

#include <algorithm>

#include "base/Log.h"
#include "ui/Make.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

namespace {

constexpr int kMaximumSections = 100'000;
// Counts the items of all sections together, not those of one section.
constexpr long kMaximumItems = 1'000'000;
constexpr int kMaximumReloadsPerPass = 3;

}  // namespace

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
    setBackgroundColor(Color::black());
    // The handler finds the view through the recognizer and captures nothing, so the view and its
    // recognizer do not keep each other alive.
    tap_ = make<TapGestureRecognizer>([](GestureRecognizer& g) {
        if (auto* view = dynamic_cast<CollectionView*>(g.view())) view->handleTap(static_cast<TapGestureRecognizer&>(g));
    });
    // Lets touches still reach the cells and their controls when a tap is recognized.
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);
}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout) {
    if (!layout || layout == layout_) return;
    layout_ = std::move(layout);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    // Copied here and moved on the next line: the base class needs the same delegate for its
    // scrolling calls.
    delegate_ = delegate;
    ScrollView::setDelegate(std::move(delegate));
    needsReload_ = true;
    setNeedsLayout();
}

void CollectionView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    if (factory)
        factories_[identifier] = std::move(factory);
    else
        factories_.erase(identifier);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath& indexPath) {
    // Remembered so that enqueue can tell which identifiers are worth keeping cells for.
    dequeuedIdentifiers_.insert(identifier);
    if (auto cell = reuseQueue_.take(identifier)) {
        cell->prepareForReuse();
        return cell;
    }
    std::shared_ptr<CollectionViewCell> cell;
    if (auto factory = factories_.find(identifier); factory != factories_.end()) cell = factory->second();
    // Reached when no factory is registered or the factory returned null; a plain cell keeps the
    // caller from getting null.
    if (!cell) {
        base::log::error("ui::CollectionView: no cell registered for \"" + identifier + "\" (item " +
                         indexPath.toString() + "); using a plain cell");
        cell = make<CollectionViewCell>();
    }
    cell->setReuseIdentifier(identifier);
    return cell;
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
    if (!cell) return;
    cell->removeFromSuperview();
    // A cell whose identifier was never asked for here would sit in the queue unused, so it is let
    // go.
    if (!cell->reuseIdentifier().empty() && dequeuedIdentifiers_.count(cell->reuseIdentifier()))
        reuseQueue_.push(cell->reuseIdentifier(), cell);
}

void CollectionView::reloadData() {
    needsReload_ = true;
    // Within a callback the counts and cells are in use, so the reload waits for the next layout
    // pass.
    if (busy_) return setNeedsLayout();
    reloadNow();
}

void CollectionView::reloadIfNeeded() {
    if (needsReload_ && !busy_) reloadNow();
}

void CollectionView::reloadNow() {
    // Cleared before the data source is asked, so a reloadData call made while it answers sets the
    // flag again and is not lost.
    needsReload_ = false;
    // The map is emptied before the cells are handed back, so it holds no cell that is already
    // queued. The selection goes too, since index paths may mean other items after a reload.
    for (auto& [ip, cell] : std::exchange(visibleCells_, {})) enqueue(cell);
    selected_.reset();
    busy_ = true;
    counts_.clear();
    if (auto ds = dataSource()) {
        int sections = ds->numberOfSections(*this);
        if (sections < 0 || sections > kMaximumSections) {
            base::log::warning("ui::CollectionView: the data source answered " + std::to_string(sections) + " sections");
            sections = std::clamp(sections, 0, kMaximumSections);
        }
        long total = 0;
        for (int s = 0; s < sections; ++s) {
            int items = ds->numberOfItems(*this, s);
            if (items < 0) {
                base::log::warning("ui::CollectionView: the data source answered " + std::to_string(items) + " items");
                items = 0;
            }
            // Cuts the section to what is left of the total: after 700,000 items, a section of
            // 500,000 keeps 300,000 and later ones get 0.
            items = static_cast<int>(std::min<long>(items, kMaximumItems - total));
            total += items;
            counts_.push_back(items);
        }
    }
    layout_->prepare(*this, counts_);
    busy_ = false;
    // Noted so that layoutSubviews prepares the layout again once the size differs.
    laidOutFor_ = bounds().size;
    setContentSize(layout_->contentSize());
    setNeedsLayout();
}

int CollectionView::numberOfSections() {
    reloadIfNeeded();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section) {
    reloadIfNeeded();
    if (section < 0 || section >= static_cast<int>(counts_.size())) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A new size moves every item: lay them out again for it.
    if (bounds().size != laidOutFor_ && !needsReload_ && !busy_) {
        // The counts still stand, so the data source is not asked again and the cells are kept;
        // tile gives them their new frames.
        busy_ = true;
        layout_->prepare(*this, counts_);
        busy_ = false;
        laidOutFor_ = bounds().size;
        setContentSize(layout_->contentSize());
    }
    // A callback may ask for a reload during tile, which calls for another round. The limit keeps
    // a data source that does so each time from looping here forever; the rest is left to a later
    // layout.
    for (int pass = 0; pass < kMaximumReloadsPerPass; ++pass) {
        reloadIfNeeded();
        tile();
        if (!needsReload_) return;
    }
    setNeedsLayout();
}

void CollectionView::updateVisibleNow() {
    // Queries made from inside a callback get the cells as they are at that moment.
    if (busy_) return;
    reloadIfNeeded();
    tile();
}

void CollectionView::tile() {
    if (busy_ || needsReload_) return;
    // A callback may drop the view's last owner.
    auto keep = weak_from_this().lock();
    busy_ = true;
    const std::vector<IndexPath> wanted = layout_->itemsInRect(bounds());
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        // Relies on itemsInRect returning its index paths in ascending order.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        // Taken out of the map before enqueue, so the entry is gone by the time the cell is
        // detached.
        auto cell = std::move(it->second);
        it = visibleCells_.erase(it);
        enqueue(cell);
    }
    auto ds = dataSource();
    auto dg = delegate();
    for (const IndexPath& ip : wanted) {
        // Once a callback has asked for a reload, the remaining paths may no longer exist, so the
        // caller's next round starts afresh.
        if (needsReload_) break;
        auto found = visibleCells_.find(ip);
        if (found == visibleCells_.end()) {
            auto cell = ds ? ds->cellForItem(*this, ip) : nullptr;
            // The reload was asked for while this cell was being made; it goes back for reuse and
            // is not shown under an outdated path.
            if (needsReload_) {
                enqueue(cell);
                break;
            }
            if (!cell) {
                base::log::error("ui::CollectionView: the data source gave no cell for item " + ip.toString());
                cell = make<CollectionViewCell>();
            }
            if (cell->superview() && cell->superview() != this) cell->removeFromSuperview();
            // Index 0 puts the cell beneath the subviews already there.
            insertSubview(cell, 0);
            // Set on new and reused cells alike, so a selection made while the item was out of
            // sight shows when it returns.
            cell->setSelected(selected_ == ip);
            found = visibleCells_.emplace(ip, cell).first;
            if (dg) dg->willDisplayCell(*this, *cell, ip);
        }
        // Cells that stayed are placed as well, since a new layout may have moved them.
        found->second->setFrame(layout_->frameForItem(ip));
    }
    busy_ = false;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    updateVisibleNow();
    std::vector<std::shared_ptr<CollectionViewCell>> out;
    for (auto& [ip, cell] : visibleCells_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    updateVisibleNow();
    std::vector<IndexPath> out;
    for (auto& [ip, cell] : visibleCells_) out.push_back(ip);
    return out;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    updateVisibleNow();
    for (auto& [ip, c] : visibleCells_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point p) {
    reloadIfNeeded();
    // Looks in a one-point square around p: (10, 20) gives the square from (9.5, 19.5). That can
    // catch a close neighbour, so the item's own frame decides.
    const auto items = layout_->itemsInRect({p.x - 0.5, p.y - 0.5, 1, 1});
    for (const auto& ip : items)
        if (layout_->frameForItem(ip).contains(p)) return ip;
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& ip) {
    updateVisibleNow();
    auto found = visibleCells_.find(ip);
    return found == visibleCells_.end() ? nullptr : found->second;
}

Rect CollectionView::frameForItem(const IndexPath& ip) {
    reloadIfNeeded();
    return layout_->frameForItem(ip);
}

void CollectionView::setAllowsSelection(bool allows) {
    if (allowsSelection_ == allows) return;
    allowsSelection_ = allows;
    if (!allows) setSelection(std::nullopt);
}

// Updates the cells without telling the delegate; handleTap does that itself for taps.
void CollectionView::setSelection(const std::optional<IndexPath>& ip) {
    if (selected_ == ip) return;
    if (selected_)
        if (auto found = visibleCells_.find(*selected_); found != visibleCells_.end()) found->second->setSelected(false);
    selected_ = ip;
    if (selected_)
        if (auto found = visibleCells_.find(*selected_); found != visibleCells_.end()) found->second->setSelected(true);
}

void CollectionView::selectItem(const std::optional<IndexPath>& ip) {
    reloadIfNeeded();
    // An empty frame is taken to mean that the layout has no such item. nullopt skips this check
    // and clears the selection.
    if (ip && (layout_->frameForItem(*ip) == Rect{} || !allowsSelection_)) return;
    setSelection(ip);
}

void CollectionView::deselectItem(const IndexPath& ip) {
    if (selected_ == ip) setSelection(std::nullopt);
}

void CollectionView::handleTap(TapGestureRecognizer& tap) {
    if (tap.state() != GestureState::Recognized || !allowsSelection_) return;
    // Keeps the view alive in case a delegate call drops its last owner.
    auto keep = weak_from_this().lock();
    const auto ip = indexPathForItemAtPoint(tap.locationInView(this));
    if (!ip) return;
    auto dg = delegate();
    if (selected_ && *selected_ != *ip) {
        // Copied first, because setSelection clears selected_ before the delegate is told which
        // item it was. Tapping the selected item again skips this branch but still reports
        // didSelectItem.
        const IndexPath old = *selected_;
        setSelection(std::nullopt);
        if (dg) dg->didDeselectItem(*this, old);
    }
    setSelection(ip);
    if (dg) dg->didSelectItem(*this, *ip);
}

}  // namespace ui
