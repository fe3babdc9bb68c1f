/*
 * Keeps a short history of texts in a property-list file and offers its first entries as tappable
 * rows. initWithFrame reads the history and builds the rows once; each row's tag carries its
 * index, which cellClicked turns back into a text for the delegate. Texts added later go into the
 * list and, on a save, into the file, but the rows already built stay as they are.
 */
#include "kivora/match/KivoraColothChooseView.h"

#include <algorithm>
#include <optional>

#include "base/PropertyList.h"
#include "base/Sandbox.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/TapGestureRecognizer.h"

namespace {

// The texts of a property-list array; nothing when it is not one of texts only.
std::optional<std::vector<std::string>> textsOf(const std::optional<base::Value>& root) {
    // An empty array passes and gives an empty vector, unlike a missing root or one that is no
    // array.
    if (!root || !root->list()) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& entry : *root->list()) {
        // One entry of another type refuses the whole array, so a partial history is not shown.
        if (entry.type() != base::Value::Type::Text) return std::nullopt;
        texts.push_back(entry.asString());
    }
    return texts;
}

}  // namespace

KivoraColothChooseView::KivoraColothChooseView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<KivoraColothChooseView> KivoraColothChooseView::initWithFrame(const ui::Rect& frame) {
    auto view = ui::make<KivoraColothChooseView>(frame);
    view->setBackgroundColor(widget::colors::kPanel);
    view->setUserInteractionEnabled(true);
    if (view->readHistoryClothDescription())
        view->setUpSubViews();
    else
        view->displayCount_ = 0;
    // A cancel key closes it without a pick, as the kit field's end of editing does.
    std::weak_ptr<KivoraColothChooseView> weak = view;
    ui::PopUpCancels::set(*view, [weak] {
        if (auto v = weak.lock()) v->removeFromSuperview();
    });
    return view;
}

std::filesystem::path KivoraColothChooseView::historyPath() { return base::Sandbox::documents() / kHistoryFile; }

bool KivoraColothChooseView::readHistoryClothDescription() {
    clothDescList_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(historyPath(), ec)) {
        const auto seed = base::Bundle::pathForResource(kHistoryFile, kSeedExtension);
        // An empty path counts as no seed; then no file is created either.
        const auto texts = seed.empty() ? std::nullopt : textsOf(base::PropertyList::readFile(seed));
        if (!texts) return false;
        base::List list(texts->begin(), texts->end());
        base::PropertyList::writeFile(historyPath(), base::Value(std::move(list)));
    }
    // Read back from the file in both cases, so a fresh copy and an old history take the same
    // path.
    clothDescList_ = textsOf(base::PropertyList::readFile(historyPath())).value_or(std::vector<std::string>{});
    return !clothDescList_.empty();
}

void KivoraColothChooseView::addClothDescription(const std::string& description) {
    clothDescList_.push_back(description);
}

bool KivoraColothChooseView::saveClotchDescHistoryToFile() {
    // Six entries give from = 3 and keep the last three. The size test comes first because the
    // subtraction is unsigned: two entries less three would wrap to a huge offset. The list in
    // memory is not shortened.
    const std::size_t from = clothDescList_.size() > kKept ? clothDescList_.size() - kKept : 0;
    base::List list(clothDescList_.begin() + static_cast<std::ptrdiff_t>(from), clothDescList_.end());
    return base::PropertyList::writeFile(historyPath(), base::Value(std::move(list)));
}

void KivoraColothChooseView::calculateDisplayCount() {
    displayCount_ = static_cast<int>(std::min<std::size_t>(clothDescList_.size(), kMaxRows));
}

void KivoraColothChooseView::setUpSubViews() {
    calculateDisplayCount();
    for (int i = 0; i < displayCount_; ++i) setUpSingleCell(i);
}

void KivoraColothChooseView::setUpSingleCell(int index) {
    const double w = frame().width();
    auto row = ui::make<ui::View>(ui::Rect{0, kRowHeight * index, w, kRowHeight});
    // Row 2 gets tag 1002; cellClicked takes the base off again.
    row->setTag(kRowTagBase + index);
    row->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<KivoraColothChooseView>(
                       std::static_pointer_cast<KivoraColothChooseView>(shared_from_this())),
                   &KivoraColothChooseView::cellClicked);
    row->addGestureRecognizer(tap);
    auto label = setLabelWithFrame({0, 0, w, kRowHeight}, widget::helveticaNeue(kFontSize),
                                   clothDescList_[static_cast<std::size_t>(index)], widget::colors::kCaption,
                                   ui::TextAlignment::Left);
    row->addSubview(label);
    // At y 39.5 the rule fills the last half point of the 40-high row.
    row->layer().addSublayer(widget::ruleLayer({0, kRowHeight - 0.5, w, 0.5}, widget::colors::kSecondary));
    addSubview(row);
    rowLabels_.push_back(std::move(label));
}

void KivoraColothChooseView::cellClicked(ui::GestureRecognizer& tap) {
    const ui::View* row = tap.view();
    if (!row) return;
    const int index = row->tag() - kRowTagBase;
    // Both limits count: the list can grow past the rows through addClothDescription, and a new
    // read can leave it shorter than them.
    if (index < 0 || index >= displayCount_ || static_cast<std::size_t>(index) >= clothDescList_.size()) return;
    // Stored before the call, so the delegate can already ask for it with
    // getChoosedClothDescription.
    choosedDescription_ = clothDescList_[static_cast<std::size_t>(index)];
    if (auto delegate = delegate_.lock()) delegate->clothDescClicked(choosedDescription_);
}

ui::Label* KivoraColothChooseView::rowLabel(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= rowLabels_.size()) return nullptr;
    return rowLabels_[static_cast<std::size_t>(index)].get();
}
