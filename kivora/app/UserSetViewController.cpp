/*
 * Runs the settings screen: a table whose section header shows the user, four action rows and a
 * logout button below. viewDidLoad creates the views and fills two parallel arrays, from which the
 * table callbacks build the rows. Taps on rows arrive in didSelectRow, taps on the header in
 * headViewClick, and the alert's answer in clickedButtonAtIndex. The owner sets userModel before
 * the table asks for its header, since the header is filled from it at that moment.
 */
#include "kivora/app/UserSetViewController.h"

#include "kit/FeedbackViewController.h"
#include "kit/ImageCache.h"
#include "kit/Push.h"
#include "kit/Services.h"
#include "kivora/account/MineViewController.h"
#include "kivora/web/AboutViewContrller.h"
#include "kivora/app/OSAppDelegate.h"
#include "kivora/app/UserSetTableViewCell.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/AppConfig.h"
#include "kivora/model/ModelUser.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

struct SettingsRow {
    const char* name;
    const char* icon;
};
// The order must match the Row enum, because didSelectRow interprets the row index through that
// enum. Index 2, for example, is both the cache row here and ClearCache there; moving a line in
// one place only would attach a name to the wrong action.
constexpr SettingsRow kRows[] = {
    {"赏个好评", "icon_set_zan.png"},
    {"意见反馈", "icon_set_sugtion.png"},
    {"清除缓存", "icon_set_clear.png"},
    {"关于我们", "icon_set_about.png"},
};

}  // namespace

std::string UserSetViewController::appStoreUrl() { return AppConfig::appStoreUrl(); }

std::string UserSetViewController::productSiteUrl() { return AppConfig::productSite(); }

// The controller must be owned by a shared_ptr by now, as shared_from_this supplies the table's
// delegate and data source.
void UserSetViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBarColor);
    const ui::Rect screen = ui::Screen::main().bounds();

    mainTableView = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width(), screen.height() - 65 - 64},
                                            ui::TableViewStyle::Plain);
    auto self = std::static_pointer_cast<UserSetViewController>(shared_from_this());
    mainTableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    mainTableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    mainTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView->setBackgroundColor(ui::Color::clear());
    mainTableView->setTableFooterView(ui::make<ui::View>());
    view()->addSubview(mainTableView);

    // Placed from the table's lower edge, so it follows when the table's height changes. On a
    // screen 568 high the table ends at 439 and the button covers 449 to 494.
    logoutButton = ui::make<ui::Button>(ui::ButtonType::Custom,
                                        ui::Rect{10, mainTableView->frame().maxY() + 10, screen.width() - 20, 45});
    logoutButton->setBackgroundColor(ui::Color::rgb(208, 2, 27));
    logoutButton->setTitle(kLogoutTitle, ui::ControlState::Normal);
    logoutButton->setTitleColor(ui::Color::rgb(199, 199, 199), ui::ControlState::Normal);
    // The controller owns the button and the button owns this closure, so a strong pointer here
    // would keep the screen alive for good.
    std::weak_ptr<UserSetViewController> weak = self;
    logoutButton->addTarget(
        [weak](ui::Control&) {
            if (auto s = weak.lock()) s->logoutClik();
        },
        ui::ControlEvents::TouchUpInside);
    view()->addSubview(logoutButton);

    // Clearing first keeps the rows from doubling if the view is loaded again. Both arrays grow
    // together, which lets one index serve both.
    firstSectionRowNameArr.clear();
    firstSectionRowImageArr.clear();
    for (const SettingsRow& row : kRows) {
        firstSectionRowNameArr.emplace_back(row.name);
        firstSectionRowImageArr.emplace_back(row.icon);
    }
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
}

int UserSetViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(firstSectionRowNameArr.size());
}

std::shared_ptr<ui::TableViewCell> UserSetViewController::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
    auto cell = UserSetTableViewCell::cellWithTableView(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row turns into a huge unsigned value and fails this test too, so a bad index
    // gives a cell that is returned without being filled.
    if (row < firstSectionRowNameArr.size()) {
        cell->setCellNameStr(firstSectionRowNameArr[row]);
        cell->setIconImageStr(firstSectionRowImageArr[row]);
    }
    return cell;
}

std::optional<double> UserSetViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return UserSetTableViewCell::kHeight;
}

std::optional<double> UserSetViewController::heightForHeader(ui::TableView&, int) {
    return UserSetTableViewHeadView::kHeight;
}

// Each request loads a new header and fills it from the current userModel. The delegate is stored
// weakly, so the header does not keep the controller alive.
std::shared_ptr<ui::View> UserSetViewController::viewForHeader(ui::TableView&, int) {
    auto head = UserSetTableViewHeadView::load(this);
    head->setFrame({0, 0, ui::Screen::main().bounds().width(), UserSetTableViewHeadView::kHeight});
    head->dlegate = std::static_pointer_cast<UserSetViewController>(shared_from_this());
    head->setUserModel(userModel);
    return head;
}

// Only the row is examined, not the section. Unknown rows do nothing, and the about page needs a
// navigation controller to open.
void UserSetViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    switch (indexPath.row) {
    case RateApp:
        ui::Application::shared().openURL(appStoreUrl());
        break;
    case Feedback:
        kit::FeedbackViewController::present(*this, true)->setTitle("意见反馈");
        break;
    case ClearCache:
        askToClearCache();
        break;
    case About: {
        auto* nav = navigationController();
        if (!nav) break;
        auto about = ui::make<AboutViewContrller>();
        about->openUrl = productSiteUrl();
        about->navigationItem().setTitle("关于我们");
        nav->pushViewController(about, true);
        break;
    }
    default:
        break;
    }
}

// The answer comes back through clickedButtonAtIndex, where the cancel button is 0 and the
// confirming one is 1.
void UserSetViewController::askToClearCache() {
    ui::make<CustomAlertView>("提示", kClearQuestion,
                              std::static_pointer_cast<UserSetViewController>(shared_from_this()),
                              std::optional<std::string>("取消"), std::vector<std::string>{"确定"})
        ->show();
}

void UserSetViewController::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 1) cleaHuanCun();
}

void UserSetViewController::cleaHuanCun() {
    // Both stores, so the pictures are really gone when the toast says so.
    const auto& cache = kit::ImageCache::shared();
    cache->clearMemory();
    cache->clearDisk();
    KivoraProgressHud::showProgressPaneWithString(kClearDone, *view());
}

// The editor receives the same record object, not a copy, so changes made to that object are
// visible through this screen's userModel.
void UserSetViewController::headViewClick() {
    auto* nav = navigationController();
    if (!nav) return;
    auto editor = ui::make<MineViewController>();
    editor->mUser = userModel;
    nav->pushViewController(editor, true);
}

// The alias is removed first because it is looked up by the user's id, which is no longer
// available from the shared user once the session is cleared. The launch comes last so that the
// new interface starts without a session.
void UserSetViewController::logoutClik() {
    kit::Services::push().removeAlias(ModelUser::shareUser()->userId(), kPushAliasType);
    ModelUser::clear();
    if (auto app = OSAppDelegate::shared()) app->launch();
}
