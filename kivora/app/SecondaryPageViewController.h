#pragma once
// The messages of one message-centre category: marks all read, deletes single messages by swipe,
// and opens what a message is about (a team, a player with a join request, a chat, a match-day
// hub, a web page). It works on the centre's own bucket and never reloads from the server.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/app/PushMessageCategories.h"
#include "kivora/base/BaseViewController.h"
#include "ui/TableView.h"

class KivoraRequestController;
class ModelMessage;
namespace ui {
class BarButtonItem;
}

class SecondaryPageViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kReadAllTitle = "忽略未读";
    static constexpr const char* kEmptyNotice = "没有您的新消息！";
    static constexpr double kRowHeight = 70;
    static constexpr double kEmptyRowHeight = 129;

    // Entry: the centre's row, 0 to 4, and that row's bucket (the same list, not a copy).
    std::int32_t secondaryIndex = 0;
    std::shared_ptr<MessageList> dataMarr = std::make_shared<MessageList>();
    // Set when the centre's load failed with nothing shown: said in place of kEmptyNotice, since
    // an empty bucket then tells nothing.
    std::string failureText;

    std::shared_ptr<ui::TableView> messageTableView;
    // Made when the view loads; serves every call of this screen.
    std::shared_ptr<KivoraRequestController> request;

    void viewDidLoad() override;

    // Marks every message of the list read, when the server agrees.
    void readAllMessage();
    // Tells the server the message was read and redraws the rows; the answer is not used.
    void markMessage(std::int64_t messageId, const ui::IndexPath& indexPath);
    // The base screen's text button with the title in the bar's own font size.
    std::shared_ptr<ui::BarButtonItem> getBarbuttonItemWith(const std::string& title, Action action);

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    bool canEditRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ModelMessage> messageAt(int row) const;
    void deleteMessageAt(int row);
    void open(ModelMessage& message, const ui::IndexPath& indexPath);
};
