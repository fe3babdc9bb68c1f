/*
 * Builds the discovery tab: a banner from the server above grouped rows that open other screens.
 * doors() is the one table behind the rows; viewDidLoad copies its titles and icons for the cells,
 * while row counts, rules and taps read it directly. Section 0 is the banner, so door section n is
 * found at index n - 1, a shift that the row, cell and tap code must share. The banner is
 * requested before the table is created, because the cells read dataDic.
 */
#include "kivora/feed/NewFindViewController.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/FootBallFieldViewController.h"
#include "kivora/player/KivoraRankingViewController.h"
#include "kivora/player/MatchViewController.h"
#include "kivora/player/MyAttentionViewController.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "kivora/web/FindWebLinkViewController.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

// open is a function and not a finished screen, so a tap gets a new one and values such as the
// user's id are read at that moment.
struct Door {
    const char* title;
    const char* icon;
    bool needsLogin;
    const char* event;  // sent before the login check; nullptr for none
    bool rule;          // a rule along the bottom edge, separating it from the next row
    std::function<std::shared_ptr<ui::ViewController>()> open;
};

// Built on the first call and kept for the life of the program, so doorAt can hand out pointers
// into it. The nesting gives the grouping: four sections with 1, 2, 2 and 1 rows.
const std::vector<std::vector<Door>>& doors() {
    static const std::vector<std::vector<Door>> table = {
        {{"我的关注", "icon_found_attention", true, nullptr, false,
          [] { return ui::make<MyAttentionViewController>(); }}},
        {{"发现球队", "icon_found_team", true, nullptr, true,
          [] {
              // This row and the next open the same kind of screen; VCtype sets what it looks for,
              // 0 for teams here and 1 for players below.
              auto finder = ui::make<FootBallTeamViewController>();
              finder->VCtype = 0;
              return finder;
          }},
         {"发现球员", "icon_found_player", true, nullptr, false,
          [] {
              auto finder = ui::make<FootBallTeamViewController>();
              finder->VCtype = 1;
              return finder;
          }}},
        {{"赛事", "icon_found_event", false, NewFindViewController::kChampionshipEvent, true,
          [] { return ui::make<MatchViewController>(); }},
         {"球场", "icon_found_court", false, NewFindViewController::kPitchesEvent, false,
          [] { return ui::make<FootBallFieldViewController>(); }}},
        {{"排行榜", "icon_found_ranking", true, NewFindViewController::kRankingEvent, false,
          [] {
              // needsLogin is set for this row, so didSelectRow has checked the login before the
              // user's id is read.
              return KivoraRankingViewController::initKivoraRankViewControllerWithTeamId(
                  ModelUser::shareUser()->usersId);
          }}},
    };
    return table;
}

// Turns a table position into its door. {2, 1} gives index 1, row 1, which is 发现球员; {1, 1} gives
// null because that section has one row, and the banner's section 0 gives null too.
const Door* doorAt(const ui::IndexPath& indexPath) {
    const auto& table = doors();
    if (indexPath.section < 1 || indexPath.section > static_cast<int>(table.size())) return nullptr;
    const auto& section = table[static_cast<std::size_t>(indexPath.section - 1)];
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(section.size())) return nullptr;
    return &section[static_cast<std::size_t>(indexPath.row)];
}

// A missing key, a null and a number count alike as no text. An empty text is returned as such, so
// openBanner tests for that itself.
std::optional<std::string> textAt(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

NewFindViewController::NewFindViewController() = default;
NewFindViewController::~NewFindViewController() = default;

KivoraRequestController& NewFindViewController::kivoraRequest() {
    if (!kivoraRequest_) kivoraRequest_ = std::make_shared<KivoraRequestController>();
    return *kivoraRequest_;
}

// The two fields are read apart, so a reply with a usable picture and a broken webLink still shows
// the picture. No reply, or data that is not an object, gives a banner with neither.
NewFindViewController::Banner NewFindViewController::bannerOf(const nlohmann::json* reply) {
    if (!reply || !reply->is_object()) return {};
    auto data = reply->find("data");
    if (data == reply->end() || !data->is_object()) return {};
    return {textAt(*data, "activityGraph"), textAt(*data, "webLink")};
}

void NewFindViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    setNavigationBarWithTitle(kTitle);
    // Emptied first because the loop appends, and the indices have to match doors(): fillDoor uses
    // the same section and row for the door, its title and its icon.
    dataArray.clear();
    imageArray.clear();
    for (const auto& section : doors()) {
        auto& titles = dataArray.emplace_back();
        auto& icons = imageArray.emplace_back();
        for (const Door& door : section) {
            titles.emplace_back(door.title);
            icons.emplace_back(door.icon);
        }
    }
    loadImageData();
    createTableView();
}

void NewFindViewController::loadImageData() {
    // Synchronous by design: the hub shows once its banner has been asked.
    auto reply = kivoraRequest().getFindMainData();
    // Replaces the whole banner, so after a failed request both fields are empty and a tap on the
    // banner does nothing.
    dataDic = bannerOf(reply.get());
}

void NewFindViewController::createTableView() {
    const ui::Rect screen = ui::Screen::main().bounds();
    mainTabelView_ = ui::make<ui::TableView>(
        ui::Rect{0, 0, screen.width(), screen.height() - 49 - (navigationBarHeight() + 20)}, ui::TableViewStyle::Grouped);
    // The table is held by this controller and gets weak pointers back, which avoids a cycle.
    // shared_from_this needs the controller to be owned by a shared_ptr already.
    auto self = std::static_pointer_cast<NewFindViewController>(shared_from_this());
    mainTabelView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    mainTabelView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    mainTabelView_->setBackgroundColor(ui::Color::clear());
    mainTabelView_->setShowsVerticalScrollIndicator(false);
    mainTabelView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(mainTabelView_);
}

void NewFindViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Paired with endPage in viewWillDisappear under the same name, so leaving for a pushed screen
    // ends the page and coming back begins it again.
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void NewFindViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

int NewFindViewController::numberOfSections(ui::TableView&) { return 1 + static_cast<int>(doors().size()); }

int NewFindViewController::numberOfRows(ui::TableView&, int section) {
    if (section == 0) return 1;
    if (section > static_cast<int>(doors().size())) return 0;
    return static_cast<int>(doors()[static_cast<std::size_t>(section - 1)].size());
}

std::shared_ptr<ui::TableViewCell> NewFindViewController::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
    // Banner and door rows share one cell id, so a cell may come back from the other kind. The
    // removal below therefore has to name each tag that fillBanner and fillDoor set.
    auto cell = tableView.dequeueReusableCell(kCellId);
    if (!cell) {
        cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellId);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // Added at creation alone, since a reused cell still carries its shadow.
        kr__addBottomShadow(*cell);
    }
    // A reused cell keeps nothing of its previous row.
    for (int tag : {IconTag, TitleTag, ArrowTag, RuleTag, BannerTag})
        while (auto old = cell->contentView().viewWithTag(tag)) old->removeFromSuperview();
    if (indexPath.section == 0)
        fillBanner(*cell);
    else
        fillDoor(*cell, indexPath.section, indexPath.row);
    return cell;
}

void NewFindViewController::fillBanner(ui::TableViewCell& cell) {
    // Removal by tag takes away views but not the cell's colour, so this method and fillDoor both
    // set it; otherwise a reused door cell would leave the banner dark.
    cell.setBackgroundColor(ui::Color::clear());
    auto banner = ui::make<ui::ImageView>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), kBannerHeight});
    banner->setTag(BannerTag);
    // The server's picture is of any shape: it fills the strip in its own, cut at the strip.
    banner->setContentMode(ui::ContentMode::ScaleAspectFill);
    banner->setClipsToBounds(true);
    setImageWithURLString(*banner, dataDic.activityGraph.value_or(""), ui::Image::named(kBannerPlaceholder));
    cell.contentView().addSubview(banner);
}

void NewFindViewController::fillDoor(ui::TableViewCell& cell, int section, int row) {
    const Door* door = doorAt(ui::IndexPath{section, row});
    // A position without a door leaves the cell bare, and the check also guards the array lookups
    // below.
    if (!door) return;
    const double w = ui::Screen::main().bounds().width();
    cell.setBackgroundColor(ui::Color::rgb(51, 50, 52));
    auto icon = ui::make<ui::ImageView>(ui::Rect{15, 10, 25, 25});
    icon->setTag(IconTag);
    icon->setImage(ui::Image::named(imageArray[static_cast<std::size_t>(section - 1)][static_cast<std::size_t>(row)]));
    cell.contentView().addSubview(icon);

    auto title = ui::make<ui::Label>(ui::Rect{55, 0, 100, kRowHeight});
    title->setTag(TitleTag);
    title->setTextColor(ui::Color::white());
    title->setFont(widget::font("HelveticaNeue", 15));
    title->setTextAlignment(ui::TextAlignment::Left);
    title->setText(dataArray[static_cast<std::size_t>(section - 1)][static_cast<std::size_t>(row)]);
    cell.contentView().addSubview(title);

    auto arrow = ui::make<ui::ImageView>(ui::Rect{w - 23, 15, 8, 15});
    arrow->setTag(ArrowTag);
    arrow->setImage(ui::Image::named(kArrowImage));
    cell.contentView().addSubview(arrow);

    if (door->rule) {
        // Starts in line with the icon at 15 and runs to the right edge, as 15 + (w - 15) = w. It
        // ends at 44.5 + 0.5 = 45.
        auto rule = ui::make<ui::View>(ui::Rect{15, 44.5, w - 15, 0.5});
        rule->setTag(RuleTag);
        rule->setBackgroundColor(kRuleColor);
        cell.contentView().addSubview(rule);
    }
}

std::optional<double> NewFindViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.section == 0 ? kBannerHeight : kRowHeight;
}

// Between two groups lie the footer's 15 and the next header's 1, so 16 in total, filled by the
// empty views below.
std::optional<double> NewFindViewController::heightForHeader(ui::TableView&, int) { return 1; }
std::optional<double> NewFindViewController::heightForFooter(ui::TableView&, int) { return 15; }
std::shared_ptr<ui::View> NewFindViewController::viewForHeader(ui::TableView&, int) { return ui::make<ui::View>(); }
std::shared_ptr<ui::View> NewFindViewController::viewForFooter(ui::TableView&, int) { return ui::make<ui::View>(); }

void NewFindViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return openBanner();
    const Door* door = doorAt(indexPath);
    if (!door) return;
    // The event goes out before the login check, so a guest's tap on 排行榜 is counted although the
    // prompt takes the place of the screen.
    if (door->event) kit::Services::analytics().event(door->event);
    if (door->needsLogin && !ModelUser::shareUser()->isLogined())
        return KivoraProgressHud::showProgressPaneWithString(kNeedLogin, *view());
    pushHidingBottomBar(door->open());
}

// Without a link the banner ignores the tap. Unlike some of the doors, it asks for no login.
void NewFindViewController::openBanner() {
    if (!dataDic.webLink || dataDic.webLink->empty()) return;
    auto page = ui::make<FindWebLinkViewController>();
    page->webLinkUrl = *dataDic.webLink;
    pushHidingBottomBar(page);
}
