#pragma once
// Settings: the user at the top (a tap edits the profile), rows to rate the application, send
// feedback, clear the picture cache and read about the product, and the logout button.
#include <memory>
#include <string>
#include <vector>

#include "kivora/app/UserSetTableViewHeadView.h"
#include "kivora/base/BaseViewController.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"

class WrapperAdvanceUser;
namespace ui {
class Button;
}

class UserSetViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::AlertViewDelegate,
                              public UserSetTableViewHeadViewDlegate {
public:
    static constexpr const char* kTitle = "设置";
    static constexpr const char* kLogoutTitle = "退出登录";
    static constexpr const char* kClearQuestion = "确定要清除缓存？";
    static constexpr const char* kClearDone = "清除缓存成功";
    static constexpr const char* kPushAliasType = "Kivora";
    enum Row { RateApp, Feedback, ClearCache, About };

    // The user shown at the top.
    std::shared_ptr<WrapperAdvanceUser> userModel;

    std::shared_ptr<ui::TableView> mainTableView;
    std::shared_ptr<ui::Button> logoutButton;
    std::vector<std::string> firstSectionRowNameArr;
    std::vector<std::string> firstSectionRowImageArr;

    void viewDidLoad() override;

    void headViewClick() override;
    // Removes the push alias, forgets the session and rebuilds the interface for nobody.
    void logoutClik();
    // Empties the shared picture cache, in memory and on disk.
    void cleaHuanCun();

    // The App Store page and the product site, fixed at build time.
    static std::string appStoreUrl();
    static std::string productSiteUrl();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    void askToClearCache();
};
