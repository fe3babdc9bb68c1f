#pragma once
// A row of the message centre: either a category (name, icon, unread count, its first message's
// title and time) or, in a category's list, one message (title, text, time, picture, unread dot).
// The caller sets the count and the model, then fills the row with one of the two index setters.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Value.h"
#include "ui/TableViewCell.h"

class ModelMessage;
namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace ui

class PushMessageTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PushMessageTableViewCell_id";
    static constexpr const char* kInterfaceFile = "PushMessageTableViewCell";
    static constexpr const char* kDatePattern = "MM月dd日 HH:mm";
    static constexpr const char* kPlaceholderImage = "icon_empty_team";

    // A queued row of the table, else a new one from the interface file.
    static std::shared_ptr<PushMessageTableViewCell> cellWithTableView(ui::TableView& tableView);
    // A row with its outlets laid out: the interface file's content.
    static std::shared_ptr<PushMessageTableViewCell> create();
    // The plain, separator-less list both message screens show these rows in, below a bar of
    // `barHeight` and the status bar.
    static std::shared_ptr<ui::TableView> makeTable(double barHeight, std::weak_ptr<ui::TableViewDataSource> dataSource,
                                                    std::weak_ptr<ui::TableViewDelegate> delegate);

    PushMessageTableViewCell();

    ui::Label& nameLabel() const { return *nameLabel_; }
    ui::ImageView& iconImageView() const { return *iconImageView_; }
    ui::Label& detaileLabel() const { return *detaileLabel_; }
    ui::Button& messageNumButton() const { return *messageNumButton_; }
    ui::Label& timeLabel() const { return *timeLabel_; }
    ui::Button& redButton() const { return *redButton_; }

    std::int32_t homePageIndex() const { return homePageIndex_; }
    std::int32_t secondaryIndex() const { return secondaryIndex_; }
    std::int32_t messageNum() const { return messageNum_; }
    const std::shared_ptr<ModelMessage>& messageModel() const { return messageModel_; }

    void setMessageNum(std::int32_t count) { messageNum_ = count; }
    void setMessageModel(std::shared_ptr<ModelMessage> model) { messageModel_ = std::move(model); }
    // Category mode: `index` is the message centre's row.
    void setHomePageIndex(std::int32_t index);
    // Message mode: one message of category `index`.
    void setSecondaryIndex(std::int32_t index);

    // In the device's time zone; empty without a date.
    static std::string stringFromDate(const std::optional<base::Date>& date);

    void layoutSubviews() override;

private:
    void showImageNamed(const std::string& name);
    void showServerPicture();

    std::int32_t homePageIndex_ = 0;
    std::int32_t secondaryIndex_ = 0;
    std::int32_t messageNum_ = 0;
    std::shared_ptr<ModelMessage> messageModel_;

    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> detaileLabel_;
    std::shared_ptr<ui::Button> messageNumButton_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> redButton_;
};
