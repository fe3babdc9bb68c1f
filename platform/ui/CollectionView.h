#pragma once
// A scrolling grid of items placed by a flow layout, drawn from a data source and shaped by a
// delegate, both held weakly. Cells come by reuse identifier from registered classes or
// factories, and only items that meet the visible bounds have one. A cell whose item scrolls away
// goes to the reuse queue of its identifier once the owner has dequeued that identifier; cells a
// data source makes itself are let go.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/IndexPath.h"
#include "ui/ReuseQueue.h"
#include "ui/ScrollView.h"

namespace ui {

class CollectionView;
class TapGestureRecognizer;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView& /*collectionView*/) { return 1; }
    virtual int numberOfItems(CollectionView& collectionView, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView& collectionView, const IndexPath& indexPath) = 0;
};

// Sizes, insets and spacings answered with nullopt fall back to the layout's own values.
class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<Size> sizeForItem(CollectionView& /*view*/, CollectionViewFlowLayout& /*layout*/,
                                            const IndexPath& /*indexPath*/) {
        return {};
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView& /*view*/, CollectionViewFlowLayout& /*layout*/,
                                                      int /*section*/) {
        return {};
    }
    virtual std::optional<double> minimumLineSpacingForSection(CollectionView& /*view*/,
                                                               CollectionViewFlowLayout& /*layout*/, int /*section*/) {
        return {};
    }
    virtual std::optional<double> minimumInteritemSpacingForSection(CollectionView& /*view*/,
                                                                    CollectionViewFlowLayout& /*layout*/,
                                                                    int /*section*/) {
        return {};
    }
    virtual void willDisplayCell(CollectionView& /*view*/, CollectionViewCell& /*cell*/, const IndexPath& /*indexPath*/) {}
    // Only for the user's taps.
    virtual void didSelectItem(CollectionView& /*view*/, const IndexPath& /*indexPath*/) {}
    virtual void didDeselectItem(CollectionView& /*view*/, const IndexPath& /*indexPath*/) {}
};

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;

    // A null layout gets a default flow layout.
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    CollectionViewFlowLayout& collectionViewLayout() const { return *layout_; }
    void setCollectionViewLayout(std::shared_ptr<CollectionViewFlowLayout> layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    void registerCellFactory(const std::string& identifier, CellFactory factory);
    template <class T>
    void registerClass(const std::string& identifier) {
        registerCellFactory(identifier, [] { return std::make_shared<T>(); });
    }
    // A queued cell (after prepareForReuse) or a new one from the registration; an identifier
    // never registered is logged and gets a plain cell.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);

    // Asks the data source again; from inside one of its callbacks it waits until that returns.
    void reloadData();
    int numberOfSections();
    int numberOfItemsInSection(int section);

    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    // nullptr unless the item is visible.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);
    Rect frameForItem(const IndexPath& indexPath);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    std::optional<IndexPath> indexPathForSelectedItem() const { return selected_; }
    // By code: the delegate hears nothing.
    void selectItem(const std::optional<IndexPath>& indexPath);
    void deselectItem(const IndexPath& indexPath);

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override { setNeedsLayout(); }

private:
    void reloadIfNeeded();
    void reloadNow();
    void tile();
    void updateVisibleNow();
    void enqueue(const std::shared_ptr<CollectionViewCell>& cell);
    void setSelection(const std::optional<IndexPath>& indexPath);
    void handleTap(TapGestureRecognizer& tap);

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::unordered_map<std::string, CellFactory> factories_;
    ReuseQueue<CollectionViewCell> reuseQueue_;
    std::unordered_set<std::string> dequeuedIdentifiers_;
    std::vector<int> counts_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visibleCells_;
    std::optional<IndexPath> selected_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    Size laidOutFor_;
    bool allowsSelection_ = true;
    bool needsReload_ = true;
    bool busy_ = false;
};

}  // namespace ui
