#pragma once
// "权限设置": who may see a post, everyone ("公开", 0) or the post's team ("队内", 1). A tap on a
// row answers at once; the select buttons only tick (a second tap unticks) and back answers the
// tick, if any. It always starts without a tick: the form's current choice is not its business.
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/feed/ReleaseRootTableViewCell.h"
#include "ui/TableView.h"

class ReleaseRootViewControllerDelegate {
public:
    virtual ~ReleaseRootViewControllerDelegate() = default;
    virtual void selectedRoot(int visibleRange) = 0;
};

class ReleaseRootViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ReleaseRootTableViewCellDelegate {
public:
    static constexpr const char* kTitle = "权限设置";
    static constexpr const char* kEveryone = "公开";
    static constexpr const char* kTeamOnly = "队内";

    void setDelegate(std::weak_ptr<ReleaseRootViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void backClick() override;
    void reloadRootStatues(int row) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    int selectedRowNum() const { return selectedRowNum_; }
    const std::vector<std::string>& flagMarr() const { return flagMarr_; }
    ui::TableView* tableView() const { return tableView_.get(); }

private:
    void answer(int row);

    std::weak_ptr<ReleaseRootViewControllerDelegate> delegate_;
    std::vector<std::string> dataMarr_{kEveryone, kTeamOnly};
    std::vector<std::string> flagMarr_{"0", "0"};
    int selectedRowNum_ = -1;
    std::shared_ptr<ui::TableView> tableView_;
};
