/*
 * Shows a team's players on five pages side by side: the roster, taken from playerList, and four
 * statistics lists fetched for the chosen year. loadData asks for the four lists in turn, loadPage
 * puts each reply into its page's array through that page's ListLoader, and reloadStatistics
 * brings the tables up to date. A tab tap moves the paged scroll view, and scrollViewDidScroll
 * then sets the underline, the highlighted tab and the year button from the offset. The chosen
 * year lives in timeSelect_, where 0 means all years, and in the user defaults.
 */
#include "kivora/team/KivoraNewPlayerListViewController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/Calendar.h"
#include "base/Json.h"
#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/PopupMenu.h"
#include "kit/Services.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/PlayerListCell.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

using Page = KivoraNewPlayerListViewController::Page;
using Defaults = base::UserDefaults;

constexpr ui::Color kTabTitle = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kRosterTableColor = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kHeaderColor = ui::Color::rgb(45, 45, 45);
constexpr ui::Color kHeaderText = ui::Color::rgb(200, 200, 200);
constexpr ui::Color kRuleColor = ui::Color::rgb(70, 70, 70);
constexpr ui::Color kYearListColor = ui::Color::rgb(51, 50, 52);
constexpr double kTabFont = 15;
constexpr double kUnderlineY = 34;
constexpr double kBarsHeight = 64;  // status and navigation bars
// Where each page's table starts, in design points: below the header, or the hint row too.
constexpr double kTableTops[] = {55, 55, 25, 25, 25};

bool successfulHttp(int status) { return status >= 200 && status < 300; }

// The request's number of each statistics page (the activity page has its own request).
constexpr int kNumbers[] = {0, 0, 2, 3, 4};
constexpr std::size_t kMostMembers = 100000;

}  // namespace

// The roster page lists its players just for tableType 0; another value leaves it without rows,
// while the statistics pages do not look at it.
KivoraNewPlayerListViewController::KivoraNewPlayerListViewController(std::int32_t tableType) : tableType(tableType) {}
// Defined here, where KivoraRequestController is a complete type, so the unique_ptr can delete it.
KivoraNewPlayerListViewController::~KivoraNewPlayerListViewController() = default;

std::shared_ptr<KivoraNewPlayerListViewController> KivoraNewPlayerListViewController::self() {
    return std::static_pointer_cast<KivoraNewPlayerListViewController>(shared_from_this());
}

// Created on first use and then shared by all loads of this screen. loadPage reads the HTTP status
// from it right after a call, so the requests have to run one after another.
KivoraRequestController& KivoraNewPlayerListViewController::requestController() {
    if (!requestController_) requestController_ = std::make_unique<KivoraRequestController>();
    return *requestController_;
}

// Turns design points into screen points; a screen as wide as kDesignWidth gives 1.
double KivoraNewPlayerListViewController::scale() const { return widget::screenWidth() / kDesignWidth; }

void KivoraNewPlayerListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(natitle.empty() ? kTitle : natitle);
    view()->setBackgroundColor(widget::colors::kBackground);

    // Read once, so a screen left open over New Year keeps offering the years it started with.
    thisYear_ = base::Calendar().components(base::now()).year;
    lastYear_ = thisYear_ - 1;
    // The order matters: buildYearButton sets timeSelect_, which loadData sends. The tables do not
    // exist yet during this first load, so the refresh passes over them and createScrollView shows
    // the result at its end.
    buildYearButton();
    writeOwnRole();
    loadData();
    createButtons();
    createScrollView();
}

void KivoraNewPlayerListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void KivoraNewPlayerListViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// --- Year and role -----------------------------------------------------------------------------

void KivoraNewPlayerListViewController::buildYearButton() {
    const double s = scale();
    rightButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 61, 30});
    yearLabel_ = setLabelWithFrame({0, 0, 40, 30}, widget::helveticaNeue(16 * s), "", ui::Color::white(),
                                   ui::TextAlignment::Center);
    // The label covers most of the button and would otherwise take the taps meant for it.
    yearLabel_->setUserInteractionEnabled(false);
    rightButton_->addSubview(yearLabel_);
    arrowImage_ = ui::make<ui::ImageView>(ui::Rect{44, 11, 15, 8});
    arrowImage_->setImage(ui::Image::named(kClosedArrow));
    rightButton_->addSubview(arrowImage_);
    // The screen owns the buttons, so handlers that held it strongly would keep it from ever being
    // released.
    const std::weak_ptr<KivoraNewPlayerListViewController> weak = self();
    rightButton_->addTarget([weak](ui::Control&) {
        if (auto s = weak.lock()) s->rightSelectClick();
    }, ui::ControlEvents::TouchUpInside);

    // The choice is the whole app's, kept across starts, also a year the list no longer offers.
    const Defaults& defaults = Defaults::standard();
    const std::string shown = defaults.stringForKey(kivora::defaults::kPlayerStatsYearSelected);
    if (!shown.empty()) {
        yearLabel_->setText(shown);
        timeSelect_ = static_cast<int>(
            PlayerListCell::integerValue(defaults.stringForKey(kivora::defaults::kPlayerStatsYearSelectedNumber)));
    } else {
        // This fallback is not saved, so as long as no year has been picked a later opening
        // follows the calendar.
        yearLabel_->setText(std::to_string(thisYear_));
        timeSelect_ = thisYear_;
    }

    // Built once and kept off screen; opening and closing merely attach and detach it. On a 375
    // point wide screen it covers 265 to 365, 10 points from the right edge.
    filterfeldBackView_ = ui::make<ui::View>(ui::Rect{widget::screenWidth() - 110, 0, 100, 120});
    filterfeldBackView_->setBackgroundColor(kYearListColor);
    // The order is that of the rows in allOrLocalClick, which get the index and not the title.
    const std::string titles[] = {kAllYears, std::to_string(thisYear_), std::to_string(lastYear_)};
    for (int row = 0; row < 3; ++row) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 40.0 * row, 100, 40});
        button->setTitle(titles[row], ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        button->titleLabel()->setFont(widget::helveticaNeue(16 * s));
        button->addTarget([weak, row](ui::Control&) {
            if (auto s = weak.lock()) s->allOrLocalClick(row);
        }, ui::ControlEvents::TouchUpInside);
        filterfeldBackView_->addSubview(button);
    }
    for (double y : {40.0, 80.0}) filterfeldBackView_->layer().addSublayer(widget::ruleLayer({0, y, 100, 1}, kHeaderColor));
}

// Saves the viewer's role in this team under kMyIdentity: "1" captain, "2" manager, "3" plain
// member, "0" when not in playerList. Someone who is both captain and manager counts as captain,
// and if an id is listed twice the later entry decides.
void KivoraNewPlayerListViewController::writeOwnRole() {
    Defaults& defaults = Defaults::standard();
    std::string role = "0";
    auto viewer = CurrentUser::get();
    if (!viewer) viewer = ModelUser::shareUser();
    // An id of 0 stands for no known user and must not match an entry whose id is 0 as well.
    if (viewer && viewer->usersId != 0)
        for (const auto& entry : playerList)
            if (entry && entry->usersId == viewer->usersId) role = entry->isCaptain ? "1" : entry->isAdmin ? "2" : "3";
    // Written even when it is "0", so a role saved for another team does not linger.
    defaults.setString(kivora::defaults::kMyIdentity, role);
}

bool KivoraNewPlayerListViewController::isYearListOpen() const {
    // Being attached to the view is the whole open state; there is no separate flag to keep in
    // step.
    return filterfeldBackView_ && filterfeldBackView_->superview() != nullptr;
}

void KivoraNewPlayerListViewController::rightSelectClick() {
    if (isYearListOpen()) return closeYearList();
    rightButton_->setSelected(true);
    ui::View::animate(0.2, [this] { arrowImage_->setImage(ui::Image::named(kOpenArrow)); });
    // Added last, so the list lies above the tabs and pages.
    view()->addSubview(filterfeldBackView_);
}

void KivoraNewPlayerListViewController::closeYearList() {
    // Callers need not check first. During scrolling this runs at every step, and the early return
    // keeps the arrow's animation from starting each time.
    if (!isYearListOpen()) return;
    rightButton_->setSelected(false);
    ui::View::animate(0.2, [this] { arrowImage_->setImage(ui::Image::named(kClosedArrow)); });
    filterfeldBackView_->removeFromSuperview();
}

// Keeps the label, timeSelect_ and both saved values in step: the text is what buildYearButton
// shows next time, the number what it sends. All years is saved as its title with "0". Loading is
// left to the caller.
void KivoraNewPlayerListViewController::chooseYear(const std::string& text, int year, const char* event) {
    kit::Services::analytics().event(event);
    yearLabel_->setText(text);
    timeSelect_ = year;
    Defaults& defaults = Defaults::standard();
    defaults.setString(kivora::defaults::kPlayerStatsYearSelected, text);
    defaults.setString(kivora::defaults::kPlayerStatsYearSelectedNumber, std::to_string(year));
}

void KivoraNewPlayerListViewController::allOrLocalClick(int row) {
    if (row == 0) chooseYear(kAllYears, 0, kAllYearsEvent);
    else if (row == 1) chooseYear(std::to_string(thisYear_), thisYear_, kThisYearEvent);
    else if (row == 2) chooseYear(std::to_string(lastYear_), lastYear_, kLastYearEvent);
    else return;
    // Loads again even if the same year was picked, which serves as a refresh. The list is
    // detached after the loads have returned.
    loadData();
    closeYearList();
}

// --- Statistics --------------------------------------------------------------------------------

const KivoraNewPlayerListViewController::Entries& KivoraNewPlayerListViewController::dataArray(Page page) const {
    // Static, so the reference returned for the roster or kPages stays valid after the call.
    static const Entries none;
    switch (page) {
    case Page::Activity: return dataArray5_;
    case Page::Attendance: return dataArray2_;
    case Page::Record: return dataArray3_;
    case Page::Cards: return dataArray4_;
    default: return none;
    }
}

KivoraNewPlayerListViewController::Entries* KivoraNewPlayerListViewController::entries(Page page) {
    // The cast is sound because this method is not const and the arrays are plain members. The
    // roster and kPages give null, which keeps the shared empty list from ever being written to.
    return page == Page::Roster || page >= kPages ? nullptr : const_cast<Entries*>(&dataArray(page));
}

// Fetches one statistics page and returns false if that failed. The roster has nothing to fetch
// and counts as a success.
bool KivoraNewPlayerListViewController::loadPage(Page page) {
    ListLoader& loader = loaders_[page];
    Entries* rows = entries(page);
    if (!rows) return true;
    // Names the year of this load; the same ticket goes back with the failure or the rows.
    const auto ticket = loader.reload(std::to_string(timeSelect_));
    KivoraRequestController& requests = requestController();
    const std::optional<std::string> reply = page == Page::Activity
                                                 ? requests.getLivenList(teamID, timeSelect_)
                                                 : requests.loadPlayerList(teamID, kNumbers[page], 0, 0, timeSelect_);
    // No reply, an HTTP error, a refusal or a text that does not read is a failure that keeps the
    // rows; an entry that does not map is left out.
    ListReply::Rules rules;
    // Not paged: a team's whole roster comes in one reply.
    rules.most = kMostMembers;
    // The status belongs to the latest request, so it has to be read before the next page loads.
    auto arrived = reply && successfulHttp(requests.frame()->replyStatus)
                       ? ListReply::models<PlayerListModel>(*reply, "datas", rules)
                       : std::nullopt;
    if (!arrived) {
        // Without a reply there is no message to take over, so the text is empty.
        loader.fail(ticket, reply ? ListReply::message(*reply) : "");
        return false;
    }
    // The count stands beside the rows in the reply, so the text is parsed a second time for it. A
    // reply without it gives 0. A failed load has returned above and leaves the old count with the
    // old rows.
    if (page == Page::Activity) {
        const auto parsed = base::parseJson(*reply);
        matchCount_ = parsed && parsed->contains("matchCount")
                          ? static_cast<std::int32_t>(base::valueFromJson(parsed->at("matchCount")).asInteger())
                          : 0;
    }
    loader.apply(ticket, *rows, std::move(arrived));
    return true;
}

// Tries all four pages, even after one has failed. If Record and Cards both fail while they have
// rows to keep, one toast appears with Record's text, because the second loop returns at the first
// match in the same order.
void KivoraNewPlayerListViewController::loadData() {
    bool failedOverRows = false;
    for (Page page : {Page::Attendance, Page::Record, Page::Cards, Page::Activity})
        if (!loadPage(page) && !loaders_[page].showsFailureFace()) failedOverRows = true;
    reloadStatistics();
    // Pages with nothing show the failure in place of "暂无数据"; over rows one toast says it.
    if (failedOverRows)
        for (Page page : {Page::Attendance, Page::Record, Page::Cards, Page::Activity})
            if (loaders_[page].failed() && !loaders_[page].showsFailureFace())
                return KivoraProgressHud::showProgressPaneWithString(loaders_[page].failureText(), *view());
}

void KivoraNewPlayerListViewController::reloadStatistics() {
    // The roster is left out, as its rows do not come from these requests. A table is null here
    // during the load from viewDidLoad.
    for (Page page : {Page::Attendance, Page::Record, Page::Cards, Page::Activity})
        if (tables_[page]) tables_[page]->reloadData();
    showPageContents();
    setAllMatchLabel();
}

// Shows either the table or the label of a statistics page, never both. buildPage creates the two
// together, so the check for the table covers the label too.
void KivoraNewPlayerListViewController::showPageContents() {
    for (Page page : {Page::Activity, Page::Attendance, Page::Record, Page::Cards}) {
        if (!tables_[page]) continue;
        const bool empty = dataArray(page).empty();
        tables_[page]->setHidden(empty);
        noData_[page]->setHidden(!empty);
        noData_[page]->setText(loaders_[page].showsFailureFace() ? loaders_[page].failureText() : kNoData);
    }
}

// --- Tabs and pages ----------------------------------------------------------------------------

void KivoraNewPlayerListViewController::createButtons() {
    const double w = widget::screenWidth();
    const double s = scale();
    buttonSc_ = ui::make<ui::ScrollView>(ui::Rect{0, 0, w, kTabBarHeight * s});
    buttonSc_->setBackgroundColor(widget::colors::kBackground);
    // Tabs are a quarter of the screen wide, so five need 1.25 screens: at 375 points each takes
    // 93.75 and the strip 468.75.
    buttonSc_->setContentSize({w * 1.25, kTabBarHeight * s});
    buttonSc_->setShowsHorizontalScrollIndicator(false);
    buttonSc_->setShowsVerticalScrollIndicator(false);
    const std::weak_ptr<KivoraNewPlayerListViewController> weak = self();
    for (int page = 0; page < kPages; ++page) {
        auto tab = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{page * w / 4, 0, w / 4, kTabBarHeight * s});
        tab->setTitle(std::string(kTabTitles[page]), ui::ControlState::Normal);
        tab->setTitleColor(kTabTitle, ui::ControlState::Normal);
        tab->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
        tab->titleLabel()->setFont(widget::helveticaNeue(kTabFont));
        tab->addTarget([weak, page](ui::Control&) {
            if (auto s = weak.lock()) s->selectButton(page);
        }, ui::ControlEvents::TouchUpInside);
        // The roster tab is marked directly and not through selectButton, so opening the screen
        // sends no tab event and shows no year button.
        tab->setSelected(page == Page::Roster);
        buttonSc_->addSubview(tab);
        tabs_[page] = tab;
    }
    // Inset by 15 on both sides of a tab, 63.75 wide on a 375 point screen. scrollViewDidScroll
    // adds the same 15.
    xian_ = ui::make<ui::View>(ui::Rect{15, kUnderlineY * s, w / 4 - 30, 2});
    xian_->setBackgroundColor(widget::colors::kAccent);
    buttonSc_->addSubview(xian_);
    view()->addSubview(buttonSc_);
}

void KivoraNewPlayerListViewController::createScrollView() {
    const double w = widget::screenWidth();
    const double s = scale();
    const double top = kTabBarHeight * s;
    // Never below 0, however little room the bars and tabs leave.
    const double height = std::max(0.0, ui::Screen::main().bounds().height() - kBarsHeight - top);
    sc_ = ui::make<ui::ScrollView>(ui::Rect{0, top, w, height});
    sc_->setContentSize({w * static_cast<int>(kPages), height});
    sc_->setPagingEnabled(true);
    sc_->setShowsHorizontalScrollIndicator(false);
    sc_->setShowsVerticalScrollIndicator(false);
    // Without bouncing, a drag cannot pull the pages past the first or last one.
    sc_->setBounces(false);
    view()->addSubview(sc_);
    for (int page = 0; page < kPages; ++page) {
        pages_[page] = ui::make<ui::View>(ui::Rect{page * w, 0, w, height});
        pages_[page]->setBackgroundColor(widget::colors::kBackground);
        sc_->addSubview(pages_[page]);
        buildPage(static_cast<Page>(page));
    }
    std::fill(std::begin(clicks_), std::end(clicks_), 0);
    setAllMatchLabel();
    showPageContents();
    // Set before a start page is chosen: selectButton leaves the underline to scrollViewDidScroll,
    // which needs the delegate in place.
    sc_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self()));
    // place picks the start page; values other than 2 and 3 stay on the roster.
    if (place == 2) selectButton(Page::Attendance);
    else if (place == 3) selectButton(Page::Record);
}

void KivoraNewPlayerListViewController::buildPage(Page page) {
    const double w = widget::screenWidth();
    const double s = scale();
    ui::View& pageView = *pages_[page];
    auto header = ui::make<ui::View>(ui::Rect{0, 0, w, kHeaderHeight * s});
    header->setBackgroundColor(kHeaderColor);
    header->addSubview(setLabelWithFrame({12 * s, 0, 50 * s, kHeaderHeight * s}, widget::helveticaNeue(12.5 * s),
                                         kPlayerHeader, kHeaderText, ui::TextAlignment::Left));
    buildHeaders(page, *header);
    pageView.addSubview(header);

    // The hint row covers 25 to 54 design points with a thin rule at 54, so the roster's table
    // starts at 55.
    if (page == Page::Roster) {
        auto hint = ui::make<ui::View>(ui::Rect{0, 25 * s, w, 29 * s});
        hint->setBackgroundColor(widget::colors::kBackground);
        pageView.addSubview(hint);
        auto mark = ui::make<ui::ImageView>(ui::Rect{15 * s, 33 * s, 14 * s, 14 * s});
        mark->setImage(ui::Image::named(kHintImage));
        pageView.addSubview(mark);
        pageView.addSubview(setLabelWithFrame({32 * s, 25 * s, w - 50 * s, 29 * s}, widget::helveticaNeue(12.5 * s),
                                              kHint, widget::colors::kSecondary, ui::TextAlignment::Left));
        pageView.layer().addSublayer(widget::ruleLayer({0, 54 * s, w, 0.5}, kRuleColor));
    }

    const double top = kTableTops[page] * s;
    // The table takes the rest of the page below its top and scrolls within it.
    auto table = ui::make<ui::TableView>(ui::Rect{0, top, w, std::max(0.0, pageView.bounds().height() - top)},
                                         ui::TableViewStyle::Plain);
    table->setBackgroundColor(kRosterTableColor);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // Indexed by Page, so the order has to follow that enum. The numbers equal the cell types used
    // in cellForRow, but pageOf finds a table by its address and not by its tag.
    static constexpr int kTags[] = {1, 5, 2, 3, 4};
    table->setTag(kTags[page]);
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    pageView.addSubview(table);
    tables_[page] = table;
    // The roster gets no label for an empty list, and showPageContents leaves it out accordingly.
    if (page == Page::Roster) return;
    noData_[page] = setLabelWithFrame({0, kNoDataY * s, w, 25 * s}, widget::helveticaNeue(14 * s), kNoData,
                                      widget::colors::kSecondary, ui::TextAlignment::Center);
    pageView.addSubview(noData_[page]);
}

int KivoraNewPlayerListViewController::selectedTab() const {
    for (int page = 0; page < kPages; ++page)
        if (tabs_[page] && tabs_[page]->isSelected()) return page;
    // Reached when no tab is selected, as before createButtons has run.
    return -1;
}

void KivoraNewPlayerListViewController::highlight(int page) {
    for (int i = 0; i < kPages; ++i)
        if (tabs_[i]) tabs_[i]->setSelected(i == page);
}

void KivoraNewPlayerListViewController::showYearButton(bool shown) {
    if (!shown) return navigationItem().setRightBarButtonItem(nullptr);
    const auto current = navigationItem().rightBarButtonItem();
    // Scrolling calls this at every step, so a button already in place is left alone instead of
    // being wrapped in a new item.
    if (current && current->customView() == rightButton_) return;
    navigationItem().setRightBarButtonItem(ui::make<ui::BarButtonItem>(rightButton_));
}

// Opens a page from a tab or as the start page; an index outside the pages is ignored.
void KivoraNewPlayerListViewController::selectButton(int page) {
    if (page < 0 || page >= kPages) return;
    closeYearList();
    if (page == Page::Roster) kit::Services::analytics().event(kRosterTabEvent);
    highlight(page);
    showYearButton(page != Page::Roster);
    // Not animated, because an animated move would pass over the pages in between and highlight
    // their tabs on the way.
    if (sc_) sc_->setContentOffset({page * widget::screenWidth(), 0}, false);
}

void KivoraNewPlayerListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Other scroll views that report here, such as one of the tables, must not move the tabs.
    if (&scrollView != sc_.get()) return;
    const double w = widget::screenWidth();
    const double offset = scrollView.contentOffset().x;
    ui::Rect line = xian_->frame();
    // A full page of offset moves the line by one tab. At 375 points wide, offset 375 gives
    // 108.75, which is the second tab's left edge, 93.75, plus 15.
    line.origin.x = offset * 0.25 + 15;
    xian_->setFrame(line);
    // Rounded down, so the tab to the right lights up when its page has fully arrived, while a
    // drag back to the left switches at once: at 375 points wide, offset 374 is page 0 and 375 is
    // page 1. The clamp keeps the index valid for the arrays below.
    const int page = std::clamp(static_cast<int>(std::floor(offset / w)), 0, kPages - 1);
    // The offsets are fractions of the screen width, one for each page, and bring the tabs beyond
    // the fourth into view.
    buttonSc_->setContentOffset({kStripOffsets[page] * w, 0}, true);
    highlight(page);
    closeYearList();
    showYearButton(page != Page::Roster);
}

// --- Tables ------------------------------------------------------------------------------------

KivoraNewPlayerListViewController::Page KivoraNewPlayerListViewController::pageOf(const ui::TableView& table) const {
    for (int page = 0; page < kPages; ++page)
        if (tables_[page].get() == &table) return static_cast<Page>(page);
    // kPages means the table is none of ours; callers answer it with no rows, a blank cell or no
    // action.
    return kPages;
}

int KivoraNewPlayerListViewController::numberOfRows(ui::TableView& tableView, int) {
    const Page page = pageOf(tableView);
    if (page == Page::Roster) return tableType == 0 ? static_cast<int>(playerList.size()) : 0;
    if (page == kPages) return 0;
    return static_cast<int>(dataArray(page).size());
}

std::shared_ptr<ui::TableViewCell> KivoraNewPlayerListViewController::cellForRow(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    const Page page = pageOf(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto style = ui::TableViewCellStyle::Default;
    const std::string id = PlayerListCell::kReuseIdentifier;
    if (page == Page::Roster && row < playerList.size()) {
        auto cell = PlayerListCell::initPlayerListTableCellWithStyle1(style, id, playerList[row], 1, teamID);
        // Just the roster's cells report back to this screen; the statistics cells get no
        // delegate.
        cell->setDelegate(std::weak_ptr<PlayerListCellDelegate>(self()));
        return cell;
    }
    const Entries* list = page == kPages ? nullptr : &dataArray(page);
    // A row beyond the list gets a blank cell, so a table that asks with an outdated row count
    // does no harm.
    if (!list || row >= list->size()) return ui::make<ui::TableViewCell>(style, "");
    if (page == Page::Activity)
        return PlayerListCell::initPlayerListTableCellWithStyle2(style, id, (*list)[row], 5, teamID, matchCount_);
    // The activity page was handled above because its cells also need the match count; the other
    // three differ only in this type.
    const std::int32_t type = page == Page::Attendance ? 2 : page == Page::Record ? 3 : 4;
    return PlayerListCell::initPlayerListTableCellWithStyle(style, id, (*list)[row], type, teamID);
}

std::optional<double> KivoraNewPlayerListViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    // Scaled like the headers, so rows and column titles keep their proportions on other widths.
    return PlayerListCell::kRowHeight * scale();
}

void KivoraNewPlayerListViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const Page page = pageOf(tableView);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Roster and statistics entries are both held as ModelTeamPlayer, so one path below opens the
    // player's page for either.
    std::shared_ptr<ModelTeamPlayer> entry;
    if (page == Page::Roster) {
        if (row < playerList.size()) entry = playerList[row];
    } else if (page != kPages && row < dataArray(page).size()) {
        entry = dataArray(page)[row];
    }
    auto* nav = navigationController();
    // An empty roster entry, a row out of range or a screen outside a navigation stack makes the
    // tap do nothing.
    if (!entry || !nav) return;
    auto player = std::make_shared<PlayerViewController>();
    player->isSub = true;
    player->sourceVC = 1;
    player->isFromList = true;
    player->userID = std::to_string(entry->usersId);
    player->chartName = entry->userName;
    nav->pushViewController(player, true);
}

void KivoraNewPlayerListViewController::setTitleCount() {
    // 64 bytes are ample: the Chinese text and brackets take 11, a long at most 20 more, and the
    // end mark one.
    char title[64];
    std::snprintf(title, sizeof title, "大名单(%ld)", static_cast<long>(playerList.size()));
    // Kept as well as shown, because viewDidLoad sets the title from natitle and would otherwise
    // put kTitle back. With 23 players it reads "大名单(23)".
    natitle = title;
    setNavigationBarWithTitle(natitle);
}
