#pragma once
// A vertical list of sections of rows, drawn from a data source and shaped by a delegate, both
// held weakly. Rows are laid out once per reload (a running sum of their heights) and cells are
// asked for only while their row intersects the visible bounds; a cell whose row scrolls away
// goes to the reuse queue of its identifier, once the owner has dequeued that identifier (a list
// that makes a new cell per row lets its cells go). Section headers and footers are asked for when they
// come into view. A data source that disagrees with an insertion or deletion gets a full reload.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ReuseQueue.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

namespace ui {

class SwipeGestureRecognizer;
class TableView;
class TableViewIndex;
class TapGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
// Rows change at once; the kind is kept for callers that name one.
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& /*tableView*/) { return 1; }
    virtual int numberOfRows(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, const IndexPath& indexPath) = 0;
    // Titles shown by the table's own header and footer views when the delegate gives none.
    virtual std::optional<std::string> titleForHeader(TableView& /*tableView*/, int /*section*/) { return {}; }
    virtual std::optional<std::string> titleForFooter(TableView& /*tableView*/, int /*section*/) { return {}; }
    // Rows are not editable unless the data source says so: one that handles no commit offers no
    // delete button.
    virtual bool canEditRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) { return false; }
    virtual void commitEditingStyle(TableView& /*tableView*/, TableViewCellEditingStyle /*style*/,
                                    const IndexPath& /*indexPath*/) {}
    // Letters down the right edge; empty for none.
    virtual std::vector<std::string> sectionIndexTitles(TableView& /*tableView*/) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView& /*tableView*/, const std::string& /*title*/, int index) {
        return index;
    }
};

// Heights answered with nullopt fall back to the table's rowHeight, sectionHeaderHeight and
// sectionFooterHeight.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) { return {}; }
    virtual std::optional<double> heightForHeader(TableView& /*tableView*/, int /*section*/) { return {}; }
    virtual std::optional<double> heightForFooter(TableView& /*tableView*/, int /*section*/) { return {}; }
    virtual std::shared_ptr<View> viewForHeader(TableView& /*tableView*/, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooter(TableView& /*tableView*/, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView& /*tableView*/, TableViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    // Only for the user's taps, not for selections made by code.
    virtual void didSelectRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual void didDeselectRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {}
    virtual TableViewCellEditingStyle editingStyleForRow(TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string> titleForDeleteConfirmation(TableView& /*tableView*/,
                                                                  const IndexPath& /*indexPath*/) {
        return {};
    }
};

class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    TableView(const Rect& frame, TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    // Also the scroll view's delegate.
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);

    // Full width, above the first section / below the last; their heights are their frames'.
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    std::optional<Color> sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(const std::optional<Color>& color);
    std::optional<Color> sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(const std::optional<Color>& color);

    // --- Cells and reuse -------------------------------------------------------------------
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    template <class T>
    void registerClass(const std::string& identifier) {
        registerCellFactory(identifier, [] { return std::make_shared<T>(); });
    }
    // A queued cell of the identifier (after prepareForReuse), else a new one from its registered
    // factory, else nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // The same, for identifiers that must be registered: never nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);

    // --- Reloading and updates -------------------------------------------------------------
    // Asks the data source again for everything; the visible cells go to the reuse queues and
    // the selection is cleared. Called from inside a data source or delegate callback, it waits
    // until that callback has returned.
    void reloadData();
    void reloadSections(const std::set<int>& sections, TableViewRowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    // The data source must already answer the new counts.
    void insertRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    int numberOfSections();
    int numberOfRowsInSection(int section);

    // --- Geometry and visible content ------------------------------------------------------
    // Content coordinates; an empty rectangle for a row or section that does not exist.
    Rect rectForRow(const IndexPath& indexPath);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell);
    // nullptr unless the row is visible.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    // The header view on show for the section, or nullptr.
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);
    void scrollToRow(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // --- Selection -------------------------------------------------------------------------
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // nullopt deselects. The delegate hears nothing of selections made by code.
    void selectRow(const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRow(const IndexPath& indexPath, bool animated);

    // --- Editing ---------------------------------------------------------------------------
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    // The row whose delete button shows (after a swipe or a tap on its editing control).
    std::optional<IndexPath> indexPathShowingDeleteConfirmation() const { return confirming_; }

    void layoutSubviews() override;

    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainSectionHeaderHeight = 22;
    static constexpr double kPlainSectionFooterHeight = 22;
    static constexpr double kGroupedSectionHeaderHeight = 35;
    static constexpr double kGroupedSectionFooterHeight = 17;
    // The most rows a table lays out; a data source answering more is cut there.
    static constexpr long kMaximumRows = 10'000'000;

protected:
    void contentOffsetDidChange() override;
    void dragWillBegin() override;

private:
    struct Section {
        // Relative to the top of the first section.
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        // rowEdges[r] is the top of row r, rowEdges[rows] the bottom of the last row.
        std::vector<double> rowEdges;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
        int rows() const { return static_cast<int>(rowEdges.size()) - 1; }
        double rowsTop() const { return rowEdges.front(); }
        double bottom() const { return rowEdges.back() + footerHeight; }
    };
    class Callout;

    void init();
    void reloadIfNeeded();
    void reloadNow();
    std::vector<int> readCounts();
    void rebuildLayout(const std::vector<int>& counts);
    void relayout();
    void placeTableHeaderAndFooter();
    void updateContentSize();
    // Brings the visible cells and headers in line with the bounds.
    void tile();
    void updateVisibleNow();
    void tileRows(const Rect& visible);
    void tileSupplementary(const Rect& visible, bool headers);
    void tileIndex();
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    void configure(TableViewCell& cell, const IndexPath& indexPath);
    std::shared_ptr<View> makeTitleView(const std::string& title, double height, bool header) const;
    double defaultHeaderHeight(const std::optional<std::string>& title) const;
    double defaultFooterHeight(const std::optional<std::string>& title) const;
    Rect displayedHeaderRect(int section) const;
    bool isValid(const IndexPath& indexPath) const;
    bool inCallback() const { return callbackDepth_ > 0 || tiling_; }
    // Keeps the visible cells and the selection across a row update; `map` gives a row's new
    // index path, or nullopt when it went away.
    void remapRows(const std::function<std::optional<IndexPath>(const IndexPath&)>& map);
    void dropVisibleRows(const std::function<bool(const IndexPath&)>& which);
    void dropSupplementaryViews(const std::function<bool(int)>& which);
    void fullReloadAfterMismatch(const char* what);
    void setSelection(const std::optional<IndexPath>& indexPath);
    void handleTap(TapGestureRecognizer& tap);
    void handleSwipe(SwipeGestureRecognizer& swipe);
    class DeleteSwipe;
    // A left swipe starting at `point` is the table's: over a row that offers delete, or to put a
    // shown delete button away. Otherwise it goes on to the recognisers around the table.
    bool takesDeleteSwipeAt(Point point);
    std::optional<IndexPath> deletableRowAt(Point point);
    void showDeleteConfirmation(const IndexPath& indexPath);
    void hideDeleteConfirmation();
    void commitDelete(const TableViewCell& cell);
    void jumpToIndexTitle(int index);
    Point offsetShowing(const Rect& rect, TableViewScrollPosition position) const;

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    bool headerHeightSet_ = false;
    bool footerHeightSet_ = false;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    std::optional<Color> sectionIndexColor_;
    std::optional<Color> sectionIndexBackgroundColor_;

    std::unordered_map<std::string, CellFactory> factories_;
    ReuseQueue<TableViewCell> reuseQueue_;
    // Identifiers the owner has asked to dequeue: cells of other identifiers are let go when
    // they leave, as nobody would take them off the queue.
    std::unordered_set<std::string> dequeuedIdentifiers_;

    std::vector<Section> sections_;
    double sectionsTop_ = 0;
    std::vector<std::string> indexTitles_;
    std::shared_ptr<TableViewIndex> indexView_;

    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::map<int, std::shared_ptr<View>> visibleHeaders_;
    std::map<int, std::shared_ptr<View>> visibleFooters_;

    std::optional<IndexPath> selected_;
    std::optional<IndexPath> confirming_;
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;

    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<SwipeGestureRecognizer> swipe_;

    bool needsReload_ = true;
    bool tiling_ = false;
    int callbackDepth_ = 0;
};

}  // namespace ui
