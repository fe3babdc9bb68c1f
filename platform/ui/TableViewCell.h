#pragma once
// A row of a table: a content view for the row's own subviews, up to three standard parts (text,
// detail, image) laid out by the cell's style, an accessory on the right, background and
// selected-background views, and the delete button a swipe reveals. Cells live in a table's reuse
// queue between uses; prepareForReuse readies one for its next row.
#include <functional>
#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/View.h"

namespace ui {

class Button;
class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewCellSeparatorStyle { None, SingleLine };

class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // For cells a table makes from a registered class or factory.
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    // Where a row's own subviews go; it leaves room for the accessory and the editing controls.
    View& contentView() const { return *contentView_; }
    // Made on first use. The detail label exists for the styles that show one (nullptr otherwise).
    Label* textLabel();
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown instead of the accessory type's mark when set.
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Shown while selected or highlighted (unless the selection style is none); a plain grey
    // view stands in when none is set.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // The button a swipe (or the editing control) reveals; nullptr while hidden.
    Button* deleteConfirmationButton() const { return deleteButton_.get(); }
    bool isShowingDeleteConfirmation() const { return deleteButton_ != nullptr; }

    // Resets the selection, highlight and delete button; subclasses call it first.
    virtual void prepareForReuse();
    // Subclasses call it first, then place their own subviews in the content view.
    void layoutSubviews() override;

    static constexpr double kDefaultHeight = 44;
    static constexpr double kDeleteButtonWidth = 82;
    static constexpr double kEditingControlWidth = 38;

private:
    friend class TableView;
    // Set by the table that shows the cell.
    void setSeparator(TableViewCellSeparatorStyle style, const Color& color);
    void setEditingStyle(TableViewCellEditingStyle style);
    void showDeleteConfirmation(const std::string& title, std::function<void()> onDelete);
    void hideDeleteConfirmation();
    void setOnEditingControl(std::function<void()> action) { onEditingControl_ = std::move(action); }
    // Room kept free at the right edge (for the table's section index).
    void setTrailingInset(double inset);

    void updateSelectionLook();
    void updateAccessory();
    void updateEditingControl();
    void layoutStandardParts(const Rect& area);

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    std::shared_ptr<View> accessoryView_;
    // The mark of the accessory type, while no accessory view is set.
    std::shared_ptr<View> accessoryMark_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> defaultSelectedBackground_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Button> editingControl_;
    std::shared_ptr<Button> deleteButton_;
    std::function<void()> onEditingControl_;
    TableViewCellEditingStyle editingStyle_ = TableViewCellEditingStyle::None;
    double trailingInset_ = 0;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
};

}  // namespace ui
