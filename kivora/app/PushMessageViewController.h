#pragma once
// The message centre: the user's messages sorted into five fixed categories, each row with its
// unread count and first message. Every appearance fetches everything again; a tap opens the
// category's list on the very bucket shown here, and the bar button opens the contacts book. Its
// loader decides what a load changes: only a reply that reads replaces counts and buckets; a
// failure keeps them and says why.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/app/PushMessageCategories.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/TableView.h"

class KivoraRequestController;
class ModelMessage;
namespace kit {
class RefreshHeader;
}

class PushMessageViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "消息";
    static constexpr const char* kAnalyticsEvent = "1096";
    static constexpr const char* kAddressBookImage = "dressesBook";
    static constexpr double kRowHeight = 70;
    static constexpr const char* kListPath = "apis/message/getAll";

    // Set by the push routing; the screen itself does not read it.
    std::string userId;

    std::shared_ptr<ui::TableView> messageTableView;
    // Made anew for each load.
    std::shared_ptr<KivoraRequestController> request;
    // Unread counts of rows 0 to 4.
    std::int32_t joinNum = 0, invitePlayerNum = 0, aboutWeNum = 0, kivoraNum = 0, teamMessageNum = 0;
    // Every message of the last load, in reply order.
    std::shared_ptr<MessageList> dataMarr = std::make_shared<MessageList>();

    // The buckets of rows 0 to 4, each made empty on first use.
    const std::shared_ptr<MessageList>& joinTeamMarr() { return bucket(0); }
    const std::shared_ptr<MessageList>& invitePlayerMarr() { return bucket(1); }
    const std::shared_ptr<MessageList>& aboutWeMarr() { return bucket(2); }
    const std::shared_ptr<MessageList>& kivoraMarr() { return bucket(3); }
    const std::shared_ptr<MessageList>& teamMessageMarr() { return bucket(4); }
    // By row; nullptr outside 0 to 4.
    const std::shared_ptr<MessageList>& bucket(int row);
    std::int32_t count(int row) const;

    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const ListLoader& loader() const { return loader_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The pull-to-refresh action: the load, whose reply sets the counts.
    void reflish();
    // Blocks the main thread for one request, as the list is small and shown at once.
    void getData();
    void addressBook();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::int32_t* countField(int row);

    std::array<std::shared_ptr<MessageList>, kPushMessageCategoryCount> buckets_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    ListLoader loader_;
};
