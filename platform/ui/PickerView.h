#pragma once
// Spinning wheels of rows, one per component. Rows come from the data source; each row's view
// comes from the delegate (which is offered a view that scrolled away, to reuse) or is a label
// with the delegate's title. The picker clips to its bounds and shows five rows at most: the
// selected one in the middle, under a band between two lines, and two on either side; only those
// exist as views. Code selects rows silently; a spin that settles (pickRow) tells the delegate.
// Create with ui::make.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/View.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // nullopt: not given (the defaults apply).
    virtual std::optional<double> rowHeightForComponent(PickerView&, int /*component*/) { return std::nullopt; }
    virtual std::optional<double> widthForComponent(PickerView&, int /*component*/) { return std::nullopt; }
    virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) { return std::nullopt; }
    // `reusing` is a view this component no longer shows, or nullptr; return nullptr for a title row.
    virtual std::shared_ptr<View> viewForRow(PickerView&, int /*row*/, int /*component*/, std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) {}
};

class PickerView : public View {
public:
    static constexpr double kDefaultRowHeight = 32;
    static constexpr double kDefaultHeight = 216;
    static constexpr int kVisibleRows = 5;

    PickerView();
    explicit PickerView(const Rect& frame);
    ~PickerView() override;

    std::weak_ptr<PickerViewDataSource> dataSource() const { return dataSource_; }
    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    std::weak_ptr<PickerViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    // Kept for callers; the band is drawn either way, as the phone's flat picker does.
    bool showsSelectionIndicator() const { return showsIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsIndicator_ = shows; }
    // The band over the middle row, across the picker; it takes no touches.
    const View& selectionBand() const { return *band_; }

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    double rowHeightForComponent(int component);
    double widthForComponent(int component);

    // Refused (nothing changes) for a component or row out of range; no delegate call.
    void selectRow(int row, int component, bool animated);
    // -1 for an empty or unknown component.
    int selectedRowInComponent(int component);
    // As a spin settling on `row`: selects it and tells the delegate. False when out of range.
    bool pickRow(int row, int component);

    // Asks the data source again; a selection past the new end moves to the last row.
    void reloadAllComponents();
    void reloadComponent(int component);

    // The view shown for a row now, or nullptr when that row has no view (off the wheel).
    View* viewForRow(int row, int component);

    void layoutSubviews() override;

private:
    struct Component {
        int rows = 0;
        int selected = 0;
        bool loaded = false;
        std::shared_ptr<View> wheel;
        std::map<int, std::shared_ptr<View>> shown;
        std::vector<std::shared_ptr<View>> reusable;
    };
    void init();
    void ensureLoaded();
    void loadComponent(int component);
    void layoutComponent(int component, double x, double width);
    void layoutBand(int components);
    std::shared_ptr<View> makeRowView(int row, int component);

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<Component> components_;
    std::shared_ptr<View> band_;
    std::shared_ptr<View> bandLines_[2];
    bool loaded_ = false;
    bool showsIndicator_ = false;
};

}  // namespace ui
