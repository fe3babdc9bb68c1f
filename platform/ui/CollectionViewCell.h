#pragma once
// An item of a collection view: a content view for the item's own subviews over optional
// background and selected-background views. Cells wait in their collection's reuse queue between
// uses; prepareForReuse readies one for its next item.
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class CollectionViewCell : public View {
public:
    CollectionViewCell();
    explicit CollectionViewCell(const Rect& frame);
    ~CollectionViewCell() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Set by the collection view for cells it makes from a registration.
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    View& contentView() const { return *contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown while selected or highlighted.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // Resets the selection and highlight; subclasses call it first.
    virtual void prepareForReuse();
    // Subclasses call it first.
    void layoutSubviews() override;

private:
    void init();
    void updateSelectionLook();

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace ui
