/*
 * Wheels are filled lazily: setting a source or delegate, or reloading, just clears flags and asks
 * for layout, and the next query or layout pass fetches the counts. Layout loads every wheel,
 * measures the widths, then places wheels, rows and finally the band. A row view moves between two
 * places in its wheel, the map of shown rows and the pool of reusable ones, so scrolling recycles
 * views. Selection lives in the wheel's record and survives reloads, cut to the new row count.
 */
#include "ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "ui/Label.h"
#include "ui/Make.h"

namespace ui {

namespace {

const Color kBandColor = Color::rgb(128, 128, 128, 0.12);
const Color kBandLineColor = Color::rgb(128, 128, 128, 0.6);
constexpr double kBandLineWidth = 0.5;

}  // namespace

PickerView::PickerView() {
    setFrame({0, 0, 320, kDefaultHeight});
    init();
}

PickerView::PickerView(const Rect& frame) : View(frame) { init(); }

void PickerView::init() {
    setClipsToBounds(true);
    band_ = make<View>();
    // Touches pass through the band to the wheels it covers.
    band_->setUserInteractionEnabled(false);
    band_->setBackgroundColor(kBandColor);
    for (auto& line : bandLines_) {
        line = make<View>();
        line->setBackgroundColor(kBandLineColor);
        band_->addSubview(line);
    }
    addSubview(band_);
}

PickerView::~PickerView() = default;

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    // Selections are kept across a change of source; loadComponent later cuts them to the new row
    // counts.
    dataSource_ = std::move(dataSource);
    reloadAllComponents();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    reloadAllComponents();
}

void PickerView::ensureLoaded() {
    if (loaded_) return;
    // Set before the source is asked, so a source that queries the picker while answering does not
    // start the load again.
    loaded_ = true;
    auto source = dataSource_.lock();
    const int count = source ? std::max(0, source->numberOfComponents(*this)) : 0;
    // Wheels beyond the new count go; their views go with them.
    while (static_cast<int>(components_.size()) > count) {
        components_.back().wheel->removeFromSuperview();
        components_.pop_back();
    }
    while (static_cast<int>(components_.size()) < count) {
        Component c;
        c.wheel = make<View>();
        c.wheel->setClipsToBounds(true);
        // Going in below the band keeps the band the topmost subview, however many wheels are
        // added later.
        insertSubviewBelow(c.wheel, band_.get());
        components_.push_back(std::move(c));
    }
    // Wheels that stay keep their selection and views; clearing the flag makes loadComponent ask
    // for their rows again.
    for (auto& c : components_) c.loaded = false;
}

// Expects an index already checked by the caller, as numberOfRowsInComponent does.
void PickerView::loadComponent(int component) {
    auto& c = components_[static_cast<std::size_t>(component)];
    if (c.loaded) return;
    c.loaded = true;
    auto source = dataSource_.lock();
    c.rows = source ? std::max(0, source->numberOfRowsInComponent(*this, component)) : 0;
    // A selection of 80 with 10 rows left becomes min(80, 9) = 9. The empty case is apart because
    // the minimum would give -1 there.
    c.selected = c.rows == 0 ? 0 : std::min(c.selected, c.rows - 1);
    // Every row view goes back to be offered again.
    for (auto& [row, view] : c.shown) {
        view->removeFromSuperview();
        c.reusable.push_back(view);
    }
    c.shown.clear();
}

int PickerView::numberOfComponents() {
    ensureLoaded();
    return static_cast<int>(components_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return 0;
    // The range check above has already run ensureLoaded, so the index is valid for the current
    // wheels.
    loadComponent(component);
    return components_[static_cast<std::size_t>(component)].rows;
}

double PickerView::rowHeightForComponent(int component) {
    auto d = delegate_.lock();
    const auto h = d ? d->rowHeightForComponent(*this, component) : std::nullopt;
    // Zero or negative heights fall back to the default, which also keeps layoutComponent from
    // dividing by zero.
    return h && *h > 0 ? *h : kDefaultRowHeight;
}

double PickerView::widthForComponent(int component) {
    auto d = delegate_.lock();
    // Zero is accepted as a width; a negative or absent one gets an equal share of the picker,
    // such as 160 of 320 points for two wheels.
    if (auto w = d ? d->widthForComponent(*this, component) : std::nullopt; w && *w >= 0) return *w;
    const int n = std::max(1, numberOfComponents());
    return bounds().width() / n;
}

void PickerView::selectRow(int row, int component, bool /*animated*/) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return;
    // Taken after the row count is read, since that call may load and resize components_, which
    // would leave an earlier reference dangling.
    auto& c = components_[static_cast<std::size_t>(component)];
    if (c.selected == row) return;
    c.selected = row;
    setNeedsLayout();
}

int PickerView::selectedRowInComponent(int component) {
    if (numberOfRowsInComponent(component) == 0) return -1;
    return components_[static_cast<std::size_t>(component)].selected;
}

bool PickerView::pickRow(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) return false;
    // Holds the picker alive through the delegate call, which might drop the last other owner. The
    // picker must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    selectRow(row, component, true);
    // Rows are laid out before the delegate hears of the pick, so it can find the chosen row's
    // view. It is told even when the row was already selected.
    layoutIfNeeded();
    if (auto d = delegate_.lock()) d->didSelectRow(*this, row, component);
    return true;
}

void PickerView::reloadAllComponents() {
    loaded_ = false;
    setNeedsLayout();
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    components_[static_cast<std::size_t>(component)].loaded = false;
    setNeedsLayout();
}

View* PickerView::viewForRow(int row, int component) {
    if (component < 0 || component >= numberOfComponents()) return nullptr;
    // Applies a pending selection or reload first, so the answer matches the current state.
    layoutIfNeeded();
    const auto& shown = components_[static_cast<std::size_t>(component)].shown;
    const auto it = shown.find(row);
    return it == shown.end() ? nullptr : it->second.get();
}

// Offers the delegate one pooled view and falls back to a title label when it returns none. An
// offered view that ends up unused goes back to the pool.
std::shared_ptr<View> PickerView::makeRowView(int row, int component) {
    auto& c = components_[static_cast<std::size_t>(component)];
    std::shared_ptr<View> reusing;
    if (!c.reusable.empty()) {
        reusing = c.reusable.back();
        c.reusable.pop_back();
    }
    auto d = delegate_.lock();
    if (auto view = d ? d->viewForRow(*this, row, component, reusing) : nullptr) {
        if (view != reusing && reusing) c.reusable.push_back(reusing);
        return view;
    }
    // A title row: our own label, reused when the offered view is one.
    auto label = std::dynamic_pointer_cast<Label>(reusing);
    if (!label) {
        if (reusing) c.reusable.push_back(reusing);
        label = make<Label>();
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFont(21));
    }
    const auto title = d ? d->titleForRow(*this, row, component) : std::nullopt;
    // The question mark stands in when there is no delegate or it gives no title.
    label->setText(title.value_or("?"));
    return label;
}

void PickerView::layoutComponent(int component, double x, double width) {
    auto& c = components_[static_cast<std::size_t>(component)];
    const Rect b = bounds();
    c.wheel->setFrame({x, 0, width, b.height()});
    const double rowHeight = rowHeightForComponent(component);
    // The selected row sits in the middle; up to two rows above and below it are shown, fewer
    // when they would lie wholly outside the picker.
    const int half = std::min(kVisibleRows / 2, static_cast<int>(std::ceil((b.height() / rowHeight - 1) / 2)));
    // In 100 points with rows of 60, half is ceil((1.67 - 1) / 2) = 1, so row 99 of 100 shows rows
    // 98 and 99. An empty wheel gets last = -1, which retires every view and makes none.
    const int first = std::max(0, c.selected - half);
    const int last = std::min(c.rows - 1, c.selected + half);
    // Views leaving the range are pooled before new rows are made, so a row scrolling in can take
    // the view of one scrolling out in the same pass.
    for (auto it = c.shown.begin(); it != c.shown.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeFromSuperview();
            c.reusable.push_back(it->second);
            it = c.shown.erase(it);
        } else {
            ++it;
        }
    }
    const double middle = (b.height() - rowHeight) / 2;
    for (int row = first; row <= last; ++row) {
        auto& view = c.shown[row];
        if (!view) view = makeRowView(row, component);
        if (view->superview() != c.wheel.get()) c.wheel->addSubview(view);
        // With 216 points and rows of 60, middle is 78: the selected row starts at 78, the next at
        // 138, and the one two above at -42, its last 18 points still visible.
        view->setFrame({0, middle + (row - c.selected) * rowHeight, width, rowHeight});
    }
}

void PickerView::layoutSubviews() {
    const int n = numberOfComponents();
    double total = 0;
    std::vector<double> widths;
    for (int i = 0; i < n; ++i) {
        // Called for its side effect of loading the wheel, since layoutComponent reads the row
        // count directly.
        numberOfRowsInComponent(i);
        widths.push_back(widthForComponent(i));
        total += widths.back();
    }
    // The wheels are centred together across the picker.
    double x = std::max(0.0, (bounds().width() - total) / 2);
    // Placing waits until all widths are summed: two wheels of 100 in 320 points start at x = 60.
    // When the sum exceeds the picker, x is 0 and the excess is clipped on the right.
    for (int i = 0; i < n; ++i) {
        layoutComponent(i, x, widths[static_cast<std::size_t>(i)]);
        x += widths[static_cast<std::size_t>(i)];
    }
    layoutBand(n);
}

void PickerView::layoutBand(int n) {
    // As tall as the tallest middle row, so each wheel's chosen row sits inside it.
    double rowHeight = n > 0 ? 0 : kDefaultRowHeight;
    for (int i = 0; i < n; ++i) rowHeight = std::max(rowHeight, rowHeightForComponent(i));
    const Rect b = bounds();
    band_->setFrame({0, (b.height() - rowHeight) / 2, b.width(), rowHeight});
    // The lines are subviews of the band, so their frames are relative to it and the second one
    // ends exactly at its bottom edge.
    bandLines_[0]->setFrame({0, 0, b.width(), kBandLineWidth});
    bandLines_[1]->setFrame({0, rowHeight - kBandLineWidth, b.width(), kBandLineWidth});
}

}  // namespace ui
