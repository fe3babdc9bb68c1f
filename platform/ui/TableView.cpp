/*
 * Lays out a scrolling list of sections and rows and keeps cells only for the rows in view.
 * readCounts and rebuildLayout ask the data source and delegate for counts and heights and store
 * them as running edges in sections_, which geometry, hit tests and tiling then read. A layout
 * pass reloads if needed, then tile() recycles cells that left and asks for those that came in. A
 * reload requested inside a marked callback only sets needsReload_ and runs later. Row and section
 * updates compare fresh counts with the stored ones and reload everything on a mismatch.
 */
#include "ui/TableView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/SystemTexts.h"
#include "ui/TableViewIndex.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

namespace ui {

namespace {

constexpr Color kPlainHeaderBackground = Color::rgb(247, 247, 247);
constexpr Color kGroupedBackground = Color::rgb(239, 239, 244);
constexpr Color kGroupedTitleColor = Color::rgb(109, 109, 114);
// readCounts clamps to this, so a wild answer does not size the layout tables.
constexpr int kMaximumSections = 100'000;
// Reloads asked for while tiling are run before the next tiling, this many times per pass.
constexpr int kMaximumReloadsPerPass = 3;

// Turns NaN, infinities and negative heights into 0. Edges built from the result never run
// backwards, which the binary searches over them rely on.
double sane(double h) { return std::isfinite(h) && h > 0 ? h : 0; }


}  // namespace

// Fails as the finger goes down where no row can be deleted, so the swipe is left to others.
class TableView::DeleteSwipe : public SwipeGestureRecognizer {
public:
    using SwipeGestureRecognizer::SwipeGestureRecognizer;

protected:
    void touchesBegan(const Touches& changed, const Event& event) override {
        SwipeGestureRecognizer::touchesBegan(changed, event);
        auto* table = dynamic_cast<TableView*>(view());
        // Decided on the first finger only, with its position taken in the table's own
        // coordinates. A view that is not a table fails the gesture as well.
        if (touches().size() == 1 && (!table || !table->takesDeleteSwipeAt(changed.front()->locationInView(table))))
            setState(GestureState::Failed);
    }
};

// Marks the table as being inside a data source or delegate call made while laying out, so that
// a reload asked for there waits until the table's own work is done.
class TableView::Callout {
public:
    // A counter instead of a flag lets callouts nest: when an inner one ends, the table still
    // counts as inside the outer one.
    explicit Callout(TableView& table) : table_(table) { ++table_.callbackDepth_; }
    ~Callout() { --table_.callbackDepth_; }
    Callout(const Callout&) = delete;
    Callout& operator=(const Callout&) = delete;

private:
    TableView& table_;
};

TableView::TableView(TableViewStyle style) : style_(style) { init(); }

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) { init(); }

TableView::~TableView() = default;

void TableView::init() {
    const bool grouped = style_ == TableViewStyle::Grouped;
    // Assigned directly because the setters also record that a height was chosen, which would give
    // untitled sections of a plain table a header.
    sectionHeaderHeight_ = grouped ? kGroupedSectionHeaderHeight : kPlainSectionHeaderHeight;
    sectionFooterHeight_ = grouped ? kGroupedSectionFooterHeight : kPlainSectionFooterHeight;
    setBackgroundColor(grouped ? kGroupedBackground : Color::white());
    setAlwaysBounceVertical(true);

    // The action finds the table through the recognizer's view instead of capturing it, so the
    // recognizer does not keep its table alive.
    tap_ = make<TapGestureRecognizer>([](GestureRecognizer& g) {
        if (auto* table = dynamic_cast<TableView*>(g.view())) table->handleTap(static_cast<TapGestureRecognizer&>(g));
    });
    // Views inside the rows still get their touches.
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);
    swipe_ = make<DeleteSwipe>([](GestureRecognizer& g) {
        if (auto* table = dynamic_cast<TableView*>(g.view()))
            table->handleSwipe(static_cast<SwipeGestureRecognizer&>(g));
    });
    swipe_->setDirection(SwipeDirection::Left);
    addGestureRecognizer(swipe_);
}

// --- Properties -------------------------------------------------------------------------------

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Only marks the table; the data source is first asked at the next layout or at the first
    // query that calls reloadIfNeeded.
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    // Copied before the parameter is moved into the base class; in the other order the table would
    // store an empty pointer.
    delegate_ = delegate;
    ScrollView::setDelegate(std::move(delegate));
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    // Cleaned before the comparison, so setting -5 on a table whose row height is 0 counts as no
    // change.
    height = sane(height);
    if (rowHeight_ == height) return;
    rowHeight_ = height;
    relayout();
}

void TableView::setSectionHeaderHeight(double height) {
    // From now on defaultHeaderHeight gives the height to untitled sections of a plain table too.
    headerHeightSet_ = true;
    height = sane(height);
    if (sectionHeaderHeight_ == height) return;
    sectionHeaderHeight_ = height;
    relayout();
}

void TableView::setSectionFooterHeight(double height) {
    footerHeightSet_ = true;
    height = sane(height);
    if (sectionFooterHeight_ == height) return;
    sectionFooterHeight_ = height;
    relayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_ == view) return;
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // Row edges are stored relative to sectionsTop_, so a new header moves the rows without
    // measuring any of them again.
    placeTableHeaderAndFooter();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_ == view) return;
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    placeTableHeaderAndFooter();
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    if (separatorStyle_ == style) return;
    separatorStyle_ = style;
    // Covers the cells in view; cells brought in later get the style from configure.
    for (auto& [ip, cell] : visibleCells_) cell->setSeparator(separatorStyle_, separatorColor_);
}

void TableView::setSeparatorColor(const Color& color) {
    if (separatorColor_ == color) return;
    separatorColor_ = color;
    for (auto& [ip, cell] : visibleCells_) cell->setSeparator(separatorStyle_, separatorColor_);
}

void TableView::setSectionIndexColor(const std::optional<Color>& color) {
    if (sectionIndexColor_ == color) return;
    sectionIndexColor_ = color;
    if (indexView_ && color) indexView_->setTitleColor(*color);
}

void TableView::setSectionIndexBackgroundColor(const std::optional<Color>& color) {
    if (sectionIndexBackgroundColor_ == color) return;
    sectionIndexBackgroundColor_ = color;
    if (indexView_) indexView_->setBackgroundColor(color.value_or(Color::clear()));
}

void TableView::setAllowsSelection(bool allows) {
    if (allowsSelection_ == allows) return;
    allowsSelection_ = allows;
    // Clears the selection without a delegate call, since setSelection never makes one.
    if (!allows) setSelection(std::nullopt);
}

// --- Reuse ------------------------------------------------------------------------------------

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    // An empty factory removes the registration instead of storing something that cannot be
    // called.
    if (factory)
        factories_[identifier] = std::move(factory);
    else
        factories_.erase(identifier);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    // Remembered so that enqueue keeps only cells whose identifier has been asked for; others
    // would collect in the queue with nobody to take them.
    dequeuedIdentifiers_.insert(identifier);
    if (auto cell = reuseQueue_.take(identifier)) {
        // Only a recycled cell carries state from an earlier row, so one fresh from the factory
        // skips this.
        cell->prepareForReuse();
        return cell;
    }
    auto factory = factories_.find(identifier);
    if (factory == factories_.end()) return nullptr;
    auto cell = factory->second();
    if (!cell) {
        base::log::error("ui::TableView: the cell factory for \"" + identifier + "\" made no cell");
        return nullptr;
    }
    // Without the identifier enqueue could not tell which queue the cell returns to.
    cell->setReuseIdentifier(identifier);
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath) {
    // Unlike the form without an index path, this one falls back to a plain cell, so the caller
    // always gets one.
    if (auto cell = dequeueReusableCell(identifier)) return cell;
    base::log::error("ui::TableView: no cell registered for \"" + identifier + "\" (row " + indexPath.toString() +
                     "); using a plain cell");
    return make<TableViewCell>(TableViewCellStyle::Default, identifier);
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    // tileRows passes on what the data source returned, which may be null.
    if (!cell) return;
    cell->hideDeleteConfirmation();
    cell->removeFromSuperview();
    // A cell without an identifier, or with one never dequeued, is not queued, and the table
    // simply lets go of it.
    if (!cell->reuseIdentifier().empty() && dequeuedIdentifiers_.count(cell->reuseIdentifier()))
        reuseQueue_.push(cell->reuseIdentifier(), cell);
}

// --- Layout of the rows -----------------------------------------------------------------------

std::vector<int> TableView::readCounts() {
    auto ds = dataSource();
    // Without a data source the table has no sections at all.
    if (!ds) return {};
    Callout callout(*this);
    int sections = ds->numberOfSections(*this);
    if (sections < 0 || sections > kMaximumSections) {
        base::log::warning("ui::TableView: the data source answered " + std::to_string(sections) + " sections");
        sections = std::clamp(sections, 0, kMaximumSections);
    }
    std::vector<int> counts(static_cast<std::size_t>(sections));
    long total = 0;
    for (int s = 0; s < sections; ++s) {
        int rows = ds->numberOfRows(*this, s);
        if (rows < 0) {
            base::log::warning("ui::TableView: the data source answered " + std::to_string(rows) + " rows in section " +
                               std::to_string(s));
            rows = 0;
        }
        // The limit applies to the whole table. If 10 rows are left and a section answers 25, it
        // gets 10 and later sections get 0.
        if (total + rows > kMaximumRows) {
            base::log::warning("ui::TableView: too many rows; section " + std::to_string(s) + " is cut short");
            rows = static_cast<int>(kMaximumRows - total);
        }
        total += rows;
        counts[static_cast<std::size_t>(s)] = rows;
    }
    return counts;
}

double TableView::defaultHeaderHeight(const std::optional<std::string>& title) const {
    // A plain table shows a header only where there is something to show, unless told a height.
    if (style_ == TableViewStyle::Grouped || headerHeightSet_) return sectionHeaderHeight_;
    // An empty title counts as no title, so it takes up no space.
    return title && !title->empty() ? sectionHeaderHeight_ : 0;
}

double TableView::defaultFooterHeight(const std::optional<std::string>& title) const {
    if (style_ == TableViewStyle::Grouped || footerHeightSet_) return sectionFooterHeight_;
    return title && !title->empty() ? sectionFooterHeight_ : 0;
}

void TableView::rebuildLayout(const std::vector<int>& counts) {
    auto ds = dataSource();
    auto dg = delegate();
    Callout callout(*this);
    // Built aside and moved in at the end, so a callback that asks for geometry meanwhile reads
    // the old, complete layout instead of a half-filled one.
    std::vector<Section> sections(counts.size());
    double y = 0;
    for (std::size_t si = 0; si < counts.size(); ++si) {
        const int s = static_cast<int>(si);
        Section& sec = sections[si];
        if (ds) {
            sec.headerTitle = ds->titleForHeader(*this, s);
            sec.footerTitle = ds->titleForFooter(*this, s);
        }
        const auto hh = dg ? dg->heightForHeader(*this, s) : std::nullopt;
        // An answer from the delegate wins even when it is 0; only nullopt falls back to the
        // default.
        sec.headerHeight = sane(hh ? *hh : defaultHeaderHeight(sec.headerTitle));
        const auto fh = dg ? dg->heightForFooter(*this, s) : std::nullopt;
        sec.footerHeight = sane(fh ? *fh : defaultFooterHeight(sec.footerTitle));
        // Positions count from the top of the first section, without the table header. A section
        // with a header of 20, two rows of 44 and a footer of 10 gets top 0 and edges 20, 64 and
        // 108, and the next section starts at 118.
        sec.top = y;
        y += sec.headerHeight;
        const int rows = counts[si];
        sec.rowEdges.reserve(static_cast<std::size_t>(rows) + 1);
        // There is one edge more than there are rows, so row r lies between edges r and r + 1, and
        // the last edge is also where the footer begins. A section without rows still has one
        // edge, which keeps back() valid.
        sec.rowEdges.push_back(y);
        for (int r = 0; r < rows; ++r) {
            const auto h = dg ? dg->heightForRow(*this, {s, r}) : std::nullopt;
            y += sane(h ? *h : rowHeight_);
            sec.rowEdges.push_back(y);
        }
        y += sec.footerHeight;
    }
    sections_ = std::move(sections);
    indexTitles_ = ds ? ds->sectionIndexTitles(*this) : std::vector<std::string>{};
    // Comes after sections_ is replaced, because the footer's place and the content height depend
    // on where the last section ends.
    placeTableHeaderAndFooter();
}

void TableView::relayout() {
    // A pending reload will measure everything anyway, so measuring now would be wasted.
    if (needsReload_) return setNeedsLayout();
    std::vector<int> counts;
    // Takes the row counts from the current layout, so heights and titles are asked for again but
    // the data source's counts are not.
    for (const auto& s : sections_) counts.push_back(s.rows());
    rebuildLayout(counts);
    setNeedsLayout();
}

void TableView::placeTableHeaderAndFooter() {
    const double width = bounds().width();
    sectionsTop_ = 0;
    if (tableHeaderView_) {
        // The view is stretched to the table's width but keeps its own height, which becomes the
        // offset of all sections.
        tableHeaderView_->setFrame({0, 0, width, tableHeaderView_->frame().height()});
        sectionsTop_ = tableHeaderView_->frame().height();
    }
    if (tableFooterView_) {
        // With a table header of 100 and sections 500 high in total the footer starts at 600; a
        // footer of 40 then makes the content 640 high.
        const double top = sectionsTop_ + (sections_.empty() ? 0 : sections_.back().bottom());
        tableFooterView_->setFrame({0, top, width, tableFooterView_->frame().height()});
    }
    updateContentSize();
}

void TableView::updateContentSize() {
    double height = sectionsTop_ + (sections_.empty() ? 0 : sections_.back().bottom());
    if (tableFooterView_) height += tableFooterView_->frame().height();
    setContentSize({bounds().width(), height});
}

void TableView::reloadIfNeeded() {
    // Inside a callback the reload has to wait, so queries made there are answered from the old
    // layout.
    if (needsReload_ && !inCallback()) reloadNow();
}

void TableView::reloadData() {
    needsReload_ = true;
    // Reloading here would replace sections_ while the code that made the callback is still
    // working with it.
    if (inCallback()) return setNeedsLayout();
    reloadNow();
}

void TableView::reloadNow() {
    // Cleared before the data source is asked, so a reload requested during readCounts sets it
    // again and is not lost.
    needsReload_ = false;
    confirming_.reset();
    // The map is emptied before the cells are taken off the table, so nothing reached from that
    // removal meets a half-processed map.
    for (auto& [ip, cell] : std::exchange(visibleCells_, {})) enqueue(cell);
    dropSupplementaryViews([](int) { return true; });
    // After a reload the same path may mean another row, so the selection is dropped, without a
    // delegate call.
    selected_.reset();
    rebuildLayout(readCounts());
    setNeedsLayout();
    // Content that shrank leaves no offset past its end.
    const Point max = maximumContentOffset();
    // Content shrinking to 600 in a view 500 high without insets leaves a largest offset of 100.
    // During a drag the offset is left to the drag.
    if (contentOffset().y > max.y && !isDragging()) setContentOffset({contentOffset().x, max.y});
}

int TableView::numberOfSections() {
    reloadIfNeeded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    reloadIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[static_cast<std::size_t>(section)].rows();
}

bool TableView::isValid(const IndexPath& ip) const {
    // Checks against the stored layout without reloading, so callers bring the layout up to date
    // first.
    return ip.section >= 0 && ip.section < static_cast<int>(sections_.size()) && ip.row >= 0 &&
           ip.row < sections_[static_cast<std::size_t>(ip.section)].rows();
}

// --- Geometry ---------------------------------------------------------------------------------

Rect TableView::rectForRow(const IndexPath& ip) {
    reloadIfNeeded();
    if (!isValid(ip)) return {};
    const Section& sec = sections_[static_cast<std::size_t>(ip.section)];
    const auto r = static_cast<std::size_t>(ip.row);
    // With sectionsTop_ at 100 and edges 20, 64 and 108, row 1 starts at 164 and is 44 high.
    return {0, sectionsTop_ + sec.rowEdges[r], bounds().width(), sec.rowEdges[r + 1] - sec.rowEdges[r]};
}

Rect TableView::rectForHeaderInSection(int section) {
    reloadIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    return {0, sectionsTop_ + sec.top, bounds().width(), sec.headerHeight};
}

Rect TableView::rectForFooterInSection(int section) {
    reloadIfNeeded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    // The last row edge is the footer's top, also in a section without rows.
    return {0, sectionsTop_ + sec.rowEdges.back(), bounds().width(), sec.footerHeight};
}

Rect TableView::displayedHeaderRect(int section) const {
    const Section& sec = sections_[static_cast<std::size_t>(section)];
    Rect r{0, sectionsTop_ + sec.top, bounds().width(), sec.headerHeight};
    if (style_ == TableViewStyle::Plain) {
        // Plain headers stay pinned to the top while their section passes under them.
        const double pinned = contentOffset().y + contentInset().top;
        const double lastTop = sectionsTop_ + sec.rowEdges.back() - sec.headerHeight;
        r.origin.y = std::max(r.y(), std::min(pinned, lastTop));
    }
    return r;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
    reloadIfNeeded();
    if (p.x < 0 || p.x >= bounds().width()) return std::nullopt;
    const double y = p.y - sectionsTop_;
    // Finds the first section that starts below the point, so the one before it holds the point.
    // Nothing before it means the point is above all sections, for instance in the table header.
    auto sec = std::upper_bound(sections_.begin(), sections_.end(), y,
                                [](double v, const Section& s) { return v < s.top; });
    if (sec == sections_.begin()) return std::nullopt;
    --sec;
    const auto& edges = sec->rowEdges;
    // With edges 20, 64 and 108, a y of 64 lands in row 1, so a shared edge belongs to the lower
    // row. A y of 10 is in the section header and 110 in the footer, and neither gives a row.
    auto edge = std::upper_bound(edges.begin(), edges.end(), y);
    if (edge == edges.begin() || edge == edges.end()) return std::nullopt;
    const int row = static_cast<int>(edge - edges.begin()) - 1;
    return IndexPath{static_cast<int>(sec - sections_.begin()), row};
}

Point TableView::offsetShowing(const Rect& rect, TableViewScrollPosition position) const {
    const EdgeInsets in = contentInset();
    // The insets are taken off, so a row is placed in the part they leave free. A table 500 high
    // with insets 64 and 49 has 387; a row from 1000 to 1044 then needs offset 936 for Top, 764.5
    // for Middle and 593 for Bottom.
    const double visibleHeight = bounds().height() - in.top - in.bottom;
    const double y = contentOffset().y;
    double target = y;
    switch (position) {
        case TableViewScrollPosition::Top: target = rect.minY() - in.top; break;
        case TableViewScrollPosition::Middle: target = rect.midY() - in.top - visibleHeight / 2; break;
        case TableViewScrollPosition::Bottom: target = rect.maxY() - in.top - visibleHeight; break;
        case TableViewScrollPosition::None:
            // Only as far as it takes to show the whole row.
            if (rect.minY() < y + in.top)
                target = rect.minY() - in.top;
            else if (rect.maxY() > y + in.top + visibleHeight)
                target = rect.maxY() - in.top - visibleHeight;
            break;
    }
    const Point lo = minimumContentOffset(), hi = maximumContentOffset();
    // Rows near either end cannot reach the asked position, so the offset stops at the scroll
    // limits.
    return {contentOffset().x, std::clamp(target, lo.y, hi.y)};
}

void TableView::scrollToRow(const IndexPath& ip, TableViewScrollPosition position, bool animated) {
    reloadIfNeeded();
    if (!isValid(ip)) {
        base::log::warning("ui::TableView: cannot scroll to missing row " + ip.toString());
        return;
    }
    setContentOffset(offsetShowing(rectForRow(ip), position), animated);
}

// --- Tiling -----------------------------------------------------------------------------------

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A callback during tile() may ask for a reload, which makes tiling stop early; the next pass
    // then reloads and tiles again. A pass that leaves no reload pending ends the work.
    for (int pass = 0; pass < kMaximumReloadsPerPass; ++pass) {
        reloadIfNeeded();
        // Run even without a reload, because the table's width may have changed since the last
        // pass.
        placeTableHeaderAndFooter();
        tile();
        if (!needsReload_) return;
    }
    // A data source that reloads every time it is asked gets one reload per layout pass.
    setNeedsLayout();
}

void TableView::contentOffsetDidChange() {
    // Only a drag closes the delete button here; offsets set by code leave it open.
    if (confirming_ && isDragging()) hideDeleteConfirmation();
    // Scrolling moves the visible rect, and the next layout tiles the rows that came into it.
    setNeedsLayout();
}

void TableView::dragWillBegin() { hideDeleteConfirmation(); }

void TableView::updateVisibleNow() {
    // A query from inside a callback gets the cells placed so far, since tiling again would
    // interfere with the running one.
    if (inCallback()) return;
    reloadIfNeeded();
    tile();
}

void TableView::tile() {
    // The first test stops a tiling started from within another one; the second avoids working
    // from edges that are about to be replaced.
    if (tiling_ || needsReload_) return;
    // A callback may drop the table's last owner.
    auto keep = weak_from_this().lock();
    tiling_ = true;
    const Rect visible = bounds();
    // Rows come first, then headers, footers and the index, each brought to the front in its turn,
    // so the index ends up on top of everything.
    tileRows(visible);
    tileSupplementary(visible, true);
    tileSupplementary(visible, false);
    tileIndex();
    tiling_ = false;
}

void TableView::tileRows(const Rect& visible) {
    std::vector<IndexPath> wanted;
    // The visible span is converted to the coordinates of the section edges, which leave out the
    // table header.
    const double top = visible.minY() - sectionsTop_, bottom = visible.maxY() - sectionsTop_;
    if (bottom > top) {
        auto sec = std::upper_bound(sections_.begin(), sections_.end(), top,
                                    [](double v, const Section& s) { return v < s.top; });
        // Steps back to the section that contains the top. When the table is pulled down past its
        // start, top is negative and the first section is used as it is.
        if (sec != sections_.begin()) --sec;
        for (; sec != sections_.end() && sec->top < bottom; ++sec) {
            const auto& edges = sec->rowEdges;
            // The same search within a section: with edges 0, 44, 88 and 132 and a visible span
            // from 50 to 130, it lands on 88, so the rows start at 1, and rows 1 and 2 are wanted.
            // Rows of zero height get no cell.
            auto first = std::upper_bound(edges.begin(), edges.end(), top);
            std::size_t r = first == edges.begin() ? 0 : static_cast<std::size_t>(first - edges.begin()) - 1;
            const int s = static_cast<int>(sec - sections_.begin());
            for (; r + 1 < edges.size() && edges[r] < bottom; ++r)
                if (edges[r + 1] > top && edges[r + 1] > edges[r]) wanted.push_back({s, static_cast<int>(r)});
        }
    }
    // Rows that left go to the queues first, so the new rows can take their cells.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        // The paths were collected in ascending order, as a binary search needs.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        auto cell = std::move(it->second);
        it = visibleCells_.erase(it);
        enqueue(cell);
    }
    // A row that scrolled away loses its confirmation; enqueue has already hidden the button on
    // its cell.
    if (confirming_ && !visibleCells_.count(*confirming_)) confirming_.reset();

    auto ds = dataSource();
    for (const IndexPath& ip : wanted) {
        // Once a reload is pending the remaining paths describe the old data, so no more cells are
        // asked for.
        if (needsReload_) break;
        auto found = visibleCells_.find(ip);
        if (found == visibleCells_.end()) {
            std::shared_ptr<TableViewCell> cell;
            if (ds) {
                Callout callout(*this);
                cell = ds->cellForRow(*this, ip);
            }
            if (needsReload_) {
                // The cell was made for a layout about to be discarded, so it goes to the queue
                // instead of being lost.
                enqueue(cell);
                break;
            }
            if (!cell) {
                base::log::error("ui::TableView: the data source gave no cell for row " + ip.toString());
                cell = make<TableViewCell>();
            }
            if (cell->superview() && cell->superview() != this) cell->removeFromSuperview();
            // Inserted at the back, so the cell lies beneath headers, footers and the index.
            insertSubview(cell, 0);
            // Stored before the delegate is called, so that looking up the cell by its row works
            // from inside willDisplayCell.
            visibleCells_[ip] = cell;
            configure(*cell, ip);
            if (auto dg = delegate()) {
                Callout callout(*this);
                dg->willDisplayCell(*this, *cell, ip);
            }
            // Looked up again because the iterator from before the insertion still means "not
            // found", and because the callbacks may have changed the map.
            found = visibleCells_.find(ip);
            if (found == visibleCells_.end()) continue;
        }
        // Cells that stayed are placed as well, since an insertion, deletion or new height moves
        // them without replacing them.
        found->second->setFrame(rectForRow(ip));
    }
}

void TableView::configure(TableViewCell& cell, const IndexPath& ip) {
    cell.setFrame(rectForRow(ip));
    cell.setSeparator(separatorStyle_, separatorColor_);
    // Leaves room for the index strip, which lies over the right edge of the rows.
    cell.setTrailingInset(indexTitles_.empty() ? 0 : TableViewIndex::kWidth);
    cell.setSelected(selected_ == ip, false);
    cell.setEditing(editing_, false);
    // Stays None outside editing mode; deleting by swipe takes the separate path through
    // deletableRowAt.
    TableViewCellEditingStyle style = TableViewCellEditingStyle::None;
    if (editing_) {
        auto ds = dataSource();
        auto dg = delegate();
        Callout callout(*this);
        if (ds && ds->canEditRow(*this, ip))
            style = dg ? dg->editingStyleForRow(*this, ip) : TableViewCellEditingStyle::Delete;
    }
    cell.setEditingStyle(style);
    // The handler is stored in the cell, which the table owns, so strong captures would tie both
    // into a cycle. The row is looked up when the control is used, because it may have moved
    // since.
    std::weak_ptr<Responder> weakTable = weak_from_this();
    std::weak_ptr<Responder> weakCell = cell.weak_from_this();
    cell.setOnEditingControl([weakTable, weakCell] {
        auto table = std::static_pointer_cast<TableView>(weakTable.lock());
        auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock());
        if (!table || !c) return;
        if (auto ip = table->indexPathForCell(*c)) table->showDeleteConfirmation(*ip);
    });
}

std::shared_ptr<View> TableView::makeTitleView(const std::string& title, double height, bool header) const {
    const double width = bounds().width();
    auto view = make<View>(Rect{0, 0, width, height});
    const bool grouped = style_ == TableViewStyle::Grouped;
    view->setBackgroundColor(grouped ? Color::clear() : kPlainHeaderBackground);
    // The label keeps 15 free on both sides, so a table 320 wide gives it 290; max guards against
    // a very narrow table.
    auto label = make<Label>(Rect{15, 0, std::max(0.0, width - 30), height});
    label->setText(title);
    label->setNumberOfLines(1);
    label->setBackgroundColor(Color::clear());
    label->setFont(grouped ? Font::systemFont(13) : Font::boldSystemFont(header ? 15 : 13));
    label->setTextColor(grouped ? kGroupedTitleColor : Color::black());
    view->addSubview(label);
    return view;
}

void TableView::tileSupplementary(const Rect& visible, bool headers) {
    auto& shown = headers ? visibleHeaders_ : visibleFooters_;
    auto dg = delegate();
    // A header or footer stays within its section (a pinned header too), so only the sections
    // that reach into the visible rect are looked at: a scroll step costs the same on a long list.
    const auto first = std::upper_bound(sections_.begin(), sections_.end(), visible.minY() - sectionsTop_,
                                        [](double v, const Section& sec) { return v < sec.top; });
    // Steps back to the section that holds the top edge. With sections starting at 0, 500, 1000
    // and 1500 and a visible span from 600 to 1100, from is 1 and to becomes 3, so sections 1 and
    // 2 are looked at.
    const int from = std::max(0, static_cast<int>(first - sections_.begin()) - 1);
    int to = from;
    while (to < static_cast<int>(sections_.size()) &&
           sectionsTop_ + sections_[static_cast<std::size_t>(to)].top <= visible.maxY())
        ++to;
    // Views of sections outside that range are removed first; the loop below handles only the
    // sections within it.
    for (auto it = shown.begin(); it != shown.end();) {
        if (it->first >= from && it->first < to) {
            ++it;
            continue;
        }
        auto view = std::move(it->second);
        it = shown.erase(it);
        view->removeFromSuperview();
    }
    for (int s = from; s < to && !needsReload_; ++s) {
        const Section& sec = sections_[static_cast<std::size_t>(s)];
        const double height = headers ? sec.headerHeight : sec.footerHeight;
        Rect r = headers ? displayedHeaderRect(s)
                         : Rect{0, sectionsTop_ + sec.rowEdges.back(), bounds().width(), sec.footerHeight};
        // A zero height means no view at all, and a section partly in view may still have its
        // header or footer outside.
        const bool wanted = height > 0 && r.intersects(visible);
        auto found = shown.find(s);
        if (!wanted) {
            if (found != shown.end()) {
                auto view = std::move(found->second);
                shown.erase(found);
                view->removeFromSuperview();
            }
            continue;
        }
        // The delegate is asked only when a view comes in; afterwards the same view is kept and
        // moved until it leaves.
        if (found == shown.end()) {
            std::shared_ptr<View> view;
            if (dg) {
                Callout callout(*this);
                view = headers ? dg->viewForHeader(*this, s) : dg->viewForFooter(*this, s);
            }
            // Nothing has been added for this section yet, so stopping here leaves the table
            // consistent for the reload to come.
            if (needsReload_) return;
            const auto& title = headers ? sec.headerTitle : sec.footerTitle;
            // The title is only a fallback for when the delegate gives no view.
            if (!view && title && !title->empty()) view = makeTitleView(*title, height, headers);
            // The space stays blank, and as nothing is stored the delegate is asked again at the
            // next tiling.
            if (!view) continue;
            if (view->superview() && view->superview() != this) view->removeFromSuperview();
            addSubview(view);
            found = shown.emplace(s, view).first;
        }
        found->second->setFrame(r);
        // Headers float above the rows that pass under them.
        bringSubviewToFront(found->second.get());
    }
}

void TableView::tileIndex() {
    if (indexTitles_.empty()) {
        if (indexView_) indexView_->removeFromSuperview();
        indexView_.reset();
        return;
    }
    if (!indexView_) {
        indexView_ = make<TableViewIndex>();
        std::weak_ptr<Responder> weak = weak_from_this();
        indexView_->setOnSelect([weak](int i) {
            if (auto table = std::static_pointer_cast<TableView>(weak.lock())) table->jumpToIndexTitle(i);
        });
        addSubview(indexView_);
    }
    indexView_->setTitles(indexTitles_);
    if (sectionIndexColor_) indexView_->setTitleColor(*sectionIndexColor_);
    indexView_->setBackgroundColor(sectionIndexBackgroundColor_.value_or(Color::clear()));
    const Rect b = bounds();
    const EdgeInsets in = contentInset();
    // Placed from the origin of bounds(), which moves with scrolling, so the strip stays still on
    // the screen.
    indexView_->setFrame({b.maxX() - TableViewIndex::kWidth, b.minY() + in.top, TableViewIndex::kWidth,
                          std::max(0.0, b.height() - in.top - in.bottom)});
    bringSubviewToFront(indexView_.get());
}

void TableView::jumpToIndexTitle(int index) {
    auto ds = dataSource();
    if (!ds || index < 0 || index >= static_cast<int>(indexTitles_.size())) return;
    int section = ds->sectionForSectionIndexTitle(*this, indexTitles_[static_cast<std::size_t>(index)], index);
    // Clamping needs at least one section, as the upper limit would otherwise be -1. Tested after
    // the data source call, which may itself have changed the table.
    if (sections_.empty()) return;
    section = std::clamp(section, 0, static_cast<int>(sections_.size()) - 1);
    const Rect r = rectForHeaderInSection(section);
    setContentOffset(offsetShowing(r, TableViewScrollPosition::Top));
}

void TableView::dropSupplementaryViews(const std::function<bool(int)>& which) {
    for (auto* shown : {&visibleHeaders_, &visibleFooters_})
        for (auto it = shown->begin(); it != shown->end();) {
            if (!which(it->first)) {
                ++it;
                continue;
            }
            auto view = std::move(it->second);
            // Erased before the view leaves the table, so the map never lists a view that has been
            // taken off.
            it = shown->erase(it);
            view->removeFromSuperview();
        }
}

// --- Visible content --------------------------------------------------------------------------

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    updateVisibleNow();
    std::vector<std::shared_ptr<TableViewCell>> out;
    // The map is ordered by index path, so the cells come out from top to bottom.
    for (auto& [ip, cell] : visibleCells_) out.push_back(cell);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    updateVisibleNow();
    std::vector<IndexPath> out;
    for (auto& [ip, cell] : visibleCells_) out.push_back(ip);
    return out;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    updateVisibleNow();
    // Compares addresses, so a cell that has gone back to the queue is not found, whatever it last
    // showed.
    for (auto& [ip, c] : visibleCells_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) {
    updateVisibleNow();
    // A row out of view has no cell, so the answer is null even though the row exists.
    auto found = visibleCells_.find(ip);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    updateVisibleNow();
    auto found = visibleHeaders_.find(section);
    return found == visibleHeaders_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    updateVisibleNow();
    auto found = visibleFooters_.find(section);
    return found == visibleFooters_.end() ? nullptr : found->second;
}

// --- Updates ----------------------------------------------------------------------------------

void TableView::fullReloadAfterMismatch(const char* what) {
    base::log::error(std::string("ui::TableView: ") + what + "; reloading the whole table");
    // The counts are read afresh, and the cells, the selection and an open confirmation are
    // dropped.
    reloadNow();
}

void TableView::dropVisibleRows(const std::function<bool(const IndexPath&)>& which) {
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (!which(it->first)) {
            ++it;
            continue;
        }
        auto cell = std::move(it->second);
        it = visibleCells_.erase(it);
        enqueue(cell);
    }
}

void TableView::remapRows(const std::function<std::optional<IndexPath>(const IndexPath&)>& map) {
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    // Filled into a second map because moving in place could overwrite a neighbour: after an
    // insertion at 0, row 0 becomes 1 while the old row 1 still sits there.
    for (auto& [ip, cell] : std::exchange(visibleCells_, {})) {
        if (auto to = map(ip))
            moved[*to] = std::move(cell);
        else
            enqueue(cell);
    }
    visibleCells_ = std::move(moved);
    // The selection follows its row, and is cleared when map answers nullopt because the row is
    // gone.
    if (selected_) selected_ = map(*selected_);
}

void TableView::reloadSections(const std::set<int>& which, TableViewRowAnimation) {
    // Inside a callback, or with a reload pending, the stored layout is no basis for a partial
    // update, so everything is reloaded.
    if (inCallback() || needsReload_) return reloadData();
    hideDeleteConfirmation();
    const std::vector<int> counts = readCounts();
    // All checks come before the first change, so a mismatch is noticed while the old layout is
    // still whole.
    if (counts.size() != sections_.size()) return fullReloadAfterMismatch("the number of sections changed in a section reload");
    for (int s : which)
        if (s < 0 || s >= static_cast<int>(counts.size())) return fullReloadAfterMismatch("a reloaded section does not exist");
    // Sections that are not reloaded keep their cells under the same paths, which is right only if
    // their counts did not change.
    for (std::size_t s = 0; s < counts.size(); ++s)
        if (!which.count(static_cast<int>(s)) && counts[s] != sections_[s].rows())
            return fullReloadAfterMismatch("a section that was not reloaded changed its number of rows");
    // With their cells and titles gone, the next tiling asks for new ones for these sections only.
    dropVisibleRows([&](const IndexPath& ip) { return which.count(ip.section) > 0; });
    dropSupplementaryViews([&](int s) { return which.count(s) > 0; });
    if (selected_ && which.count(selected_->section)) selected_.reset();
    rebuildLayout(counts);
    setNeedsLayout();
}

void TableView::reloadRows(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    if (inCallback() || needsReload_) return reloadData();
    hideDeleteConfirmation();
    const std::vector<int> counts = readCounts();
    bool same = counts.size() == sections_.size();
    for (std::size_t s = 0; same && s < counts.size(); ++s) same = counts[s] == sections_[s].rows();
    if (!same) return fullReloadAfterMismatch("the row counts changed in a row reload");
    for (const auto& ip : paths)
        if (!isValid(ip)) return fullReloadAfterMismatch("a reloaded row does not exist");
    const std::set<IndexPath> set(paths.begin(), paths.end());
    // Only these cells are fetched again; unlike a section reload, this leaves the selection as it
    // is.
    dropVisibleRows([&](const IndexPath& ip) { return set.count(ip) > 0; });
    rebuildLayout(counts);
    setNeedsLayout();
}

void TableView::insertRows(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    if (inCallback() || needsReload_) return reloadData();
    hideDeleteConfirmation();
    const std::vector<int> counts = readCounts();
    if (counts.size() != sections_.size()) return fullReloadAfterMismatch("the number of sections changed in a row insertion");
    std::map<int, std::vector<int>> inserted;
    // The set sorts the paths and drops duplicates, so a row listed twice counts once and the rows
    // of each section are ascending.
    for (const auto& ip : std::set<IndexPath>(paths.begin(), paths.end())) inserted[ip.section].push_back(ip.row);
    for (std::size_t s = 0; s < counts.size(); ++s) {
        // Indexing adds an empty entry for sections without insertions, so these are checked for
        // an unchanged count.
        const auto& rows = inserted[static_cast<int>(s)];
        if (counts[s] != sections_[s].rows() + static_cast<int>(rows.size()))
            return fullReloadAfterMismatch("the data source's row count does not match the insertion");
        // Insertion paths are positions after the update, so they are checked against the new
        // count.
        for (int r : rows)
            if (r < 0 || r >= counts[s]) return fullReloadAfterMismatch("an inserted row is out of range");
    }
    // The loop above visits only existing sections, so paths into any other section are caught
    // here.
    for (const auto& [s, rows] : inserted)
        if (s < 0 || s >= static_cast<int>(counts.size())) return fullReloadAfterMismatch("an inserted row's section does not exist");
    // Moves each old row past the new ones above it. Inserting at 0 and 2 sends old row 0 to 1,
    // and old row 1 first to 2 and then to 3. This works only because the positions ascend.
    remapRows([&](const IndexPath& ip) -> std::optional<IndexPath> {
        int row = ip.row;
        for (int r : inserted[ip.section])  // ascending new positions
            if (r <= row) ++row;
        return IndexPath{ip.section, row};
    });
    rebuildLayout(counts);
    setNeedsLayout();
}

void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation) {
    if (inCallback() || needsReload_) return reloadData();
    hideDeleteConfirmation();
    const std::vector<int> counts = readCounts();
    if (counts.size() != sections_.size()) return fullReloadAfterMismatch("the number of sections changed in a row deletion");
    std::map<int, std::vector<int>> deleted;
    for (const auto& ip : std::set<IndexPath>(paths.begin(), paths.end())) {
        // Deletion paths are positions before the update, so they are checked against the old
        // layout, which is still in place.
        if (!isValid(ip)) return fullReloadAfterMismatch("a deleted row does not exist");
        deleted[ip.section].push_back(ip.row);
    }
    for (std::size_t s = 0; s < counts.size(); ++s)
        if (counts[s] != sections_[s].rows() - static_cast<int>(deleted[static_cast<int>(s)].size()))
            return fullReloadAfterMismatch("the data source's row count does not match the deletion");
    // Deleted rows map to nothing, and the others move up by the number of deleted rows before
    // them: deleting 1 and 3 sends row 4 to 2.
    remapRows([&](const IndexPath& ip) -> std::optional<IndexPath> {
        const auto& rows = deleted[ip.section];
        if (std::binary_search(rows.begin(), rows.end(), ip.row)) return std::nullopt;
        const auto before = std::lower_bound(rows.begin(), rows.end(), ip.row) - rows.begin();
        return IndexPath{ip.section, ip.row - static_cast<int>(before)};
    });
    rebuildLayout(counts);
    setNeedsLayout();
    // Fewer rows may leave the offset past the new end; a drag in progress is not disturbed.
    const Point max = maximumContentOffset();
    if (contentOffset().y > max.y && !isDragging()) setContentOffset({contentOffset().x, max.y});
}

// --- Selection --------------------------------------------------------------------------------

void TableView::setSelection(const std::optional<IndexPath>& ip) {
    if (selected_ == ip) return;
    // Touches the cell only if the row is in view; for other rows configure applies the selection
    // when they get a cell.
    if (selected_)
        if (auto found = visibleCells_.find(*selected_); found != visibleCells_.end()) found->second->setSelected(false, false);
    selected_ = ip;
    if (selected_)
        if (auto found = visibleCells_.find(*selected_); found != visibleCells_.end()) found->second->setSelected(true, false);
}

void TableView::selectRow(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition position) {
    reloadIfNeeded();
    if (!ip) return setSelection(std::nullopt);
    if (!isValid(*ip)) {
        base::log::warning("ui::TableView: cannot select missing row " + ip->toString());
        return;
    }
    // Clearing is handled above this test, so it works even when selecting is not allowed.
    if (!allowsSelection_) return;
    setSelection(ip);
    // None means no scrolling at all here, whereas scrollToRow takes it as scrolling just far
    // enough.
    if (position != TableViewScrollPosition::None) scrollToRow(*ip, position, animated);
}

void TableView::deselectRow(const IndexPath& ip, bool) {
    if (selected_ == ip) setSelection(std::nullopt);
}

void TableView::handleTap(TapGestureRecognizer& tap) {
    if (tap.state() != GestureState::Recognized) return;
    // A delegate may release the table from inside its callback, so it is kept alive until this
    // method ends.
    auto keep = weak_from_this().lock();
    // While a delete button is open, a tap only closes it and selects nothing.
    if (confirming_) return hideDeleteConfirmation();
    const Point p = tap.locationInView(this);
    // A pinned header lies over rows, so without this test a tap on it would select the row
    // beneath.
    for (auto* shown : {&visibleHeaders_, &visibleFooters_})
        for (auto& [s, view] : *shown)
            if (view->frame().contains(p)) return;
    if (indexView_ && indexView_->frame().contains(p)) return;
    const auto ip = indexPathForRowAtPoint(p);
    if (!ip || !allowsSelection_ || (editing_ && !allowsSelectionDuringEditing_)) return;
    auto dg = delegate();
    if (selected_ && *selected_ != *ip) {
        // Copied because setSelection clears selected_ before the delegate is told which row it
        // was.
        const IndexPath old = *selected_;
        setSelection(std::nullopt);
        if (dg) dg->didDeselectRow(*this, old);
    }
    setSelection(ip);
    // Also sent for a row that was already selected, in which case no deselection comes before it.
    if (dg) dg->didSelectRow(*this, *ip);
}

// --- Editing ----------------------------------------------------------------------------------

void TableView::setEditing(bool editing, bool animated) {
    if (editing_ == editing) return;
    editing_ = editing;
    hideDeleteConfirmation();
    // Walks a copy, because configure calls the data source and delegate, which may change the
    // visible cells.
    for (auto& [ip, cell] : std::map(visibleCells_)) {
        configure(*cell, ip);
        cell->setEditing(editing, animated);
    }
}

void TableView::handleSwipe(SwipeGestureRecognizer& swipe) {
    if (swipe.state() != GestureState::Recognized) return;
    auto keep = weak_from_this().lock();
    const Point at = swipe.locationInView(this);
    if (confirming_) {
        // Worked out before the button is hidden, since that clears confirming_. A swipe on the
        // same row only closes the button; on another row it goes on to open one there.
        const bool same = confirming_ == indexPathForRowAtPoint(at);
        hideDeleteConfirmation();
        if (same) return;
    }
    if (auto ip = deletableRowAt(at)) showDeleteConfirmation(*ip);
}

std::optional<IndexPath> TableView::deletableRowAt(Point point) {
    const auto ip = indexPathForRowAtPoint(point);
    // In editing mode the rows have their own controls, so the swipe offers nothing.
    if (!ip || editing_) return std::nullopt;
    auto ds = dataSource();
    if (!ds || !ds->canEditRow(*this, *ip)) return std::nullopt;
    auto dg = delegate();
    // Without a delegate, a row the data source lets be edited counts as deletable.
    if (dg && dg->editingStyleForRow(*this, *ip) != TableViewCellEditingStyle::Delete) return std::nullopt;
    return ip;
}

// Also true while a button is open, so that a swipe anywhere can reach handleSwipe and close it.
bool TableView::takesDeleteSwipeAt(Point point) { return confirming_ || deletableRowAt(point); }

void TableView::showDeleteConfirmation(const IndexPath& ip) {
    auto cell = cellForRowAtIndexPath(ip);
    // The button lives on the cell, so a row out of view cannot show one.
    if (!cell) return;
    if (confirming_ && *confirming_ != ip) hideDeleteConfirmation();
    std::optional<std::string> title;
    if (auto dg = delegate()) title = dg->titleForDeleteConfirmation(*this, ip);
    confirming_ = ip;
    std::weak_ptr<Responder> weakTable = weak_from_this();
    std::weak_ptr<Responder> weakCell = cell->weak_from_this();
    // The text falls back to the system's when the delegate gives none. The action sits in a cell
    // the table owns, hence the weak pointers.
    cell->showDeleteConfirmation(title.value_or(SystemTexts::text(SystemTexts::Key::Delete)), [weakTable, weakCell] {
        auto table = std::static_pointer_cast<TableView>(weakTable.lock());
        auto c = std::static_pointer_cast<TableViewCell>(weakCell.lock());
        if (table && c) table->commitDelete(*c);
    });
}

void TableView::hideDeleteConfirmation() {
    if (!confirming_) return;
    const IndexPath ip = *confirming_;
    // Cleared even when the row has no cell any more; only the button itself needs one.
    confirming_.reset();
    if (auto found = visibleCells_.find(ip); found != visibleCells_.end()) found->second->hideDeleteConfirmation();
}

void TableView::commitDelete(const TableViewCell& cell) {
    // The row the cell shows now: rows above it may have gone since the button appeared.
    const auto ip = indexPathForCell(cell);
    // The button closes even when the cell no longer shows a row, and then nothing is deleted.
    hideDeleteConfirmation();
    if (!ip) return;
    // The table removes nothing itself; it only tells the data source that deleting this row was
    // confirmed.
    if (auto ds = dataSource()) ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *ip);
}

}  // namespace ui
