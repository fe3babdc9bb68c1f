#include "kivora/team/FootBallTeamViewController.h"

#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/Contacts.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrappersUser.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/MoreTeamOrPlayerViewController.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/FindPlayerTableViewCell.h"
#include "kivora/team/FindTeamTableViewCell.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/TeamSectionHeadTableViewCell.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextStyle.h"

namespace {

constexpr ui::Color kStripColor = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kBoxColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kHintGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kInviteGrey = ui::Color::rgb(151, 151, 151);

std::int64_t idOf(const FindTeamListModel::Row& row) {
    return std::visit([](const auto& entry) -> std::int64_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, FindTeamModel>)
            return entry.teamId;
        else
            return entry.usersId;
    }, row);
}

// The search's user is the application's current one, not the page's copy.
std::string currentUserId() {
    const auto user = CurrentUser::get();
    return std::to_string(user ? user->usersId : 0);
}

void markFollowed(FindTeamListModel::Row& row) {
    std::visit([](auto& entry) { entry.isFollow = 1; }, row);
}

}  // namespace

// Which list a section shows, its header and the text of its row when the list is empty.
struct FootBallTeamViewController::Section {
    enum class List { Recommended, Nearby, Results, None };
    List list;
    int headerType;  // -1: a bare strip
    double headerHeight;
    const char* emptyTeams;
    const char* emptyPlayers;
};

const FootBallTeamViewController::Section& FootBallTeamViewController::section(int index) const {
    using L = Section::List;
    static const Section normal[] = {
        {L::Recommended, 0, kHeaderHeight, "亲，没有推荐球队哦~~", "亲，没有推荐球员哦~~"},
        {L::Nearby, 1, kHeaderHeight, "亲，附近没有球队哦~~", "亲，附近没有球员哦~~"},
        {L::None, 2, kHeaderHeight, "", ""},
    };
    static const Section searching[] = {
        {L::Results, -1, kSearchFirstHeaderHeight, "亲，还没有你要搜索的球队哦~~", "亲，还没有你要搜索的球员~~"},
        {L::None, 2, kHeaderHeight, "", ""},
    };
    static const Section none{L::None, -1, 0, "", ""};
    if (starSearch_) return index >= 0 && index < 2 ? searching[index] : none;
    return index >= 0 && index < 3 ? normal[index] : none;
}

FootBallTeamViewController::FootBallTeamViewController() = default;
FootBallTeamViewController::~FootBallTeamViewController() = default;

std::shared_ptr<FootBallTeamViewController> FootBallTeamViewController::self() {
    return std::static_pointer_cast<FootBallTeamViewController>(shared_from_this());
}

void FootBallTeamViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    user_ = ModelUser::shareUser();
    // Before the views exist: the table built next shows what this loaded.
    getTeamData();
    creatUI();
    const std::weak_ptr<FootBallTeamViewController> weak = self();
    auto& center = base::NotificationCenter::defaultCenter();
    followed_ = center.addObserver(kivora::notification::kChangeAttentionUI, [weak](const base::Notification&) {
        if (auto s = weak.lock()) s->setAttention();
    });
    unfollowed_ = center.addObserver(kivora::notification::kCancleAttentionUI, [weak](const base::Notification&) {
        if (auto s = weak.lock()) s->canclesetAttention();
    });
}

// --- The views ----------------------------------------------------------------------------

void FootBallTeamViewController::creatUI() {
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(isTeams() ? kTeamsTitle : kPlayersTitle);
    creatSearchBar();
    if (!isTeams()) creatShareUI();
    creatTable();
}

void FootBallTeamViewController::creatSearchBar() {
    const double w = widget::screenWidth();
    searchBackView_ = ui::make<ui::View>(ui::Rect{0, 20, w, 40});
    searchBackView_->setBackgroundColor(kStripColor);
    const double boxWidth = w - 52;
    auto box = ui::make<ui::View>(ui::Rect{6, 6, boxWidth, 28});
    box->setBackgroundColor(kBoxColor);
    kr__makeRoundedWithRadius(*box, 3);
    auto icon = ui::make<ui::ImageView>(ui::Rect{10, 6, 16, 16});
    icon->setImage(ui::Image::named(kSearchIcon));
    box->addSubview(icon);
    searchTextField_ = ui::make<ui::TextField>(ui::Rect{36, 3, boxWidth - 36, 25});
    searchTextField_->setFont(widget::helveticaNeue(15));
    searchTextField_->setTextColor(ui::Color::white());
    searchTextField_->setBackgroundColor(ui::Color::clear());
    searchTextField_->setAttributedPlaceholder(ui::AttributedString(
        isTeams() ? kTeamsPlaceholder : kPlayersPlaceholder, {.font = widget::helveticaNeue(15), .color = kHintGrey}));
    searchTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchTextField_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
    box->addSubview(searchTextField_);
    searchBackView_->addSubview(box);

    auto cancel = setLabelWithFrame(ui::Rect{box->frame().maxX() + 5, 7.5, 40, 25}, widget::helveticaNeue(15),
                                    kCancelText, kHintGrey, ui::TextAlignment::Center);
    cancel->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<FootBallTeamViewController>(self()), &FootBallTeamViewController::cancleSearch);
    cancel->addGestureRecognizer(tap);
    searchBackView_->addSubview(cancel);
    view()->addSubview(searchBackView_);
}

void FootBallTeamViewController::creatShareUI() {
    const double w = widget::screenWidth();
    shareBackView_ = ui::make<ui::View>(ui::Rect{0, searchBackView_->frame().maxY() + 20, w, 40});
    shareBackView_->setBackgroundColor(kStripColor);
    shareBackView_->addSubview(setLabelWithFrame(ui::Rect{15, 10, 70, 20}, widget::helveticaNeue(13), kInviteText,
                                                 kInviteGrey, ui::TextAlignment::Left));
    auto invite = ui::make<ui::ImageView>(ui::Rect{w - 158, 10, 140, 20});
    invite->setImage(ui::Image::named(kInviteImage));
    invite->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(std::weak_ptr<FootBallTeamViewController>(self()), &FootBallTeamViewController::shareTofriend);
    invite->addGestureRecognizer(tap);
    shareBackView_->addSubview(invite);
    view()->addSubview(shareBackView_);
}

void FootBallTeamViewController::creatTable() {
    mainTableView_ = ui::make<ui::TableView>(ui::Rect{}, ui::TableViewStyle::Plain);
    mainTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView_->setBackgroundColor(ui::Color::clear());
    mainTableView_->setTableFooterView(ui::make<ui::View>());
    mainTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    mainTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    placeTableBelow(shareBackView_ ? *shareBackView_ : *searchBackView_);
    view()->addSubview(mainTableView_);
}

void FootBallTeamViewController::placeTableBelow(const ui::View& strip) {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double top = strip.frame().maxY();
    mainTableView_->setFrame({0, top, screen.width(), screen.height() - (navigationBarHeight() + 20) - top});
}

void FootBallTeamViewController::reload() {
    if (mainTableView_) mainTableView_->reloadData();
}

// --- Discover lists ------------------------------------------------------------------------

std::string FootBallTeamViewController::changeToNormalPhoneNumber(const std::vector<kit::Person>& people) {
    // The same rule as the join-or-create page's address-book list.
    return CreatTeamController::PhoneNumber(people);
}

std::vector<kit::Person> FootBallTeamViewController::getAllPhoneNumber() {
    return CreatTeamController::getAllPhoneNumber();
}

void FootBallTeamViewController::getTeamData() { discover(discover_.reload()); }

// The nearby rows of a first page replace those shown only once it arrived; a failed page leaves
// rows and page as they were.
void FootBallTeamViewController::discover(const ListLoader::Ticket& ticket) {
    const std::string phones = changeToNormalPhoneNumber(getAllPhoneNumber());
    request_ = std::make_shared<KivoraRequestController>();
    const int start = static_cast<int>(ticket.page) * kDiscoverPageSize;
    auto reply = isTeams() ? request_->getFindTeamWithStar(start, kDiscoverPageSize, phones)
                           : request_->getFindPlayerWithStar(start, kDiscoverPageSize, phones);
    if (!reply) {
        discover_.fail(ticket, request_->requestFailMsg());
        toastFailure(discover_);
        return reload();
    }
    // A list that did not read keeps what it showed and says so; the other is taken.
    if (!reply->recommendRead) {
        reply->RecommendMarr = teamListDataModel_->RecommendMarr;
        reply->recommendTotal = teamListDataModel_->recommendTotal;
    }
    recommendFailed_ = !reply->recommendRead;
    const auto nearby = reply->NearByMarr;
    const bool nearByRead = reply->nearByRead;
    teamListDataModel_ = std::make_shared<FindTeamListModel>(std::move(*reply));
    discover_.apply(ticket, dataMarr_, nearByRead ? std::optional(nearby) : std::nullopt);
    if (!nearByRead)
        toastFailure(discover_);
    else if (recommendFailed_ && view())
        KivoraProgressHud::showProgressPaneWithString(ListLoader::kFailureText, *view());
    else if (nearby.empty() && view())
        KivoraProgressHud::showProgressPaneWithString(kAllLoaded, *view());
    reload();
}

void FootBallTeamViewController::toastFailure(const ListLoader& loader) {
    if (view() && loader.failed() && !loader.showsFailureFace())
        KivoraProgressHud::showProgressPaneWithString(loader.failureText(), *view());
}

void FootBallTeamViewController::loadMoreData() {
    if (auto ticket = discover_.more()) discover(*ticket);
}

void FootBallTeamViewController::restartDiscover() { getTeamData(); }

void FootBallTeamViewController::setAttention() { restartDiscover(); }
void FootBallTeamViewController::canclesetAttention() { restartDiscover(); }

void FootBallTeamViewController::moreClick() {
    if (teamListDataModel_->RecommendMarr.size() < kMoreThreshold) {
        KivoraProgressHud::showProgressPaneWithString(isTeams() ? kNoMoreTeams : kNoMorePlayers, *view());
        return;
    }
    auto* nav = navigationController();
    if (!nav) return;
    auto more = ui::make<MoreTeamOrPlayerViewController>();
    more->teamListModel = teamListDataModel_;
    more->isTeam = isTeams();
    nav->pushViewController(more, true);
}

void FootBallTeamViewController::nearByClick() {
    if (!starSearch_) return loadMoreData();
    if (auto ticket = search_.more()) search(*ticket);
}

// --- Search --------------------------------------------------------------------------------

bool FootBallTeamViewController::shouldReturn(ui::TextField& field) {
    // The results shown stay until the new search's own arrive.
    searchText_ = field.text();
    field.resignFirstResponder();
    if (shareBackView_ && !shareBackView_->isHidden()) {
        placeTableBelow(*searchBackView_);
        shareBackView_->setHidden(true);
    }
    starSearch_ = true;
    search(search_.reload(searchText_));
    return true;
}

void FootBallTeamViewController::search(const ListLoader::Ticket& ticket) {
    if (isTeams())
        loadSearchPage(ticket, kTeamSearchPath, "teamId", &FootBallTeamViewController::teamResults_);
    else
        loadSearchPage(ticket, kPlayerSearchPath, "usersId", &FootBallTeamViewController::playerResults_);
}

// One page of either search: a result that does not map is left out, an empty later page says
// everything has been loaded, and a failed one keeps the results and says so.
template <class Result>
void FootBallTeamViewController::loadSearchPage(const ListLoader::Ticket& ticket, const char* path, const char* idKey,
                                                std::vector<std::shared_ptr<Result>> FootBallTeamViewController::*results) {
    const std::weak_ptr<FootBallTeamViewController> weak = self();
    // The keyword as typed: the request layer escapes it once.
    API::getPath(path,
                 {{"keyword", searchText_},
                  {"userId", currentUserId()},
                  {"start", std::to_string(ticket.page * kSearchPageSize)},
                  {"count", std::to_string(kSearchPageSize)}},
                 [weak, ticket, idKey, results](const APIRequestOperation& op) {
                     auto s = weak.lock();
                     if (!s) return;
                     if (!s->search_.isCurrent(ticket)) return s->search_.countReply();
                     // A result without its id would open or follow record 0.
                     auto page = ListReply::models<Result>(
                         op.responseString(), "datas", {},
                         [idKey](const nlohmann::json& e) { return ListReply::numbered(e, idKey); });
                     auto& rows = (*s).*results;
                     const bool allLoaded = page && page->empty() && !ticket.replaces && !rows.empty();
                     if (!s->search_.apply(ticket, rows, std::move(page), ListReply::message(op.responseString()))) {
                         s->toastFailure(s->search_);
                         return s->reload();
                     }
                     if (allLoaded) KivoraProgressHud::showProgressPaneWithString(kSearchAllLoaded, *s->view());
                     s->reload();
                 },
                 [weak, ticket](const APIRequestOperation&, int) {
                     auto s = weak.lock();
                     if (!s || !s->search_.fail(ticket)) return;
                     s->toastFailure(s->search_);
                     s->reload();
                 });
}

void FootBallTeamViewController::cancleSearch() {
    searchTextField_->setText("");
    searchText_.clear();
    searchTextField_->resignFirstResponder();
    teamResults_.clear();
    playerResults_.clear();
    search_.forget();
    starSearch_ = false;
    if (shareBackView_ && shareBackView_->isHidden()) {
        placeTableBelow(*shareBackView_);
        shareBackView_->setHidden(false);
    }
    restartDiscover();
}

std::size_t FootBallTeamViewController::searchResultCount() const {
    return isTeams() ? teamResults_.size() : playerResults_.size();
}

// --- The table -----------------------------------------------------------------------------

int FootBallTeamViewController::numberOfSections(ui::TableView&) { return starSearch_ ? 2 : 3; }

int FootBallTeamViewController::numberOfRows(ui::TableView&, int index) {
    std::size_t count = 0;
    switch (section(index).list) {
        case Section::List::Recommended:
            count = std::min(teamListDataModel_->RecommendMarr.size(), kRecommendedRows);
            break;
        case Section::List::Nearby: count = dataMarr_.size(); break;
        case Section::List::Results: count = searchResultCount(); break;
        case Section::List::None: return 0;
    }
    // An empty list still takes its notice row.
    return count == 0 ? 1 : static_cast<int>(count);
}

std::shared_ptr<ui::TableViewCell> FootBallTeamViewController::cellForRow(ui::TableView& tableView,
                                                                          const ui::IndexPath& indexPath) {
    const Section& s = section(indexPath.section);
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    const FindTeamListModel::Row* entry = nullptr;
    if (s.list == Section::List::Recommended && row < teamListDataModel_->RecommendMarr.size())
        entry = &teamListDataModel_->RecommendMarr[row];
    else if (s.list == Section::List::Nearby && row < dataMarr_.size())
        entry = &dataMarr_[row];
    const bool result = s.list == Section::List::Results && row < searchResultCount();
    if (!entry && !result) {
        auto empty = NodataTableViewCell::cellWithTabelView(tableView);
        empty->setIsShowQQAndWechat(true);
        empty->setBackgroundColor(kStripColor);
        // A failed load with nothing shown never reads as "nothing here".
        const ListLoader& loader = s.list == Section::List::Results ? search_ : discover_;
        const bool recommendFailed = s.list == Section::List::Recommended && recommendFailed_;
        empty->setNoticeStr(loader.showsFailureFace() ? loader.failureText()
                            : recommendFailed     ? ListLoader::kFailureText
                            : isTeams()           ? s.emptyTeams
                                                  : s.emptyPlayers);
        return empty;
    }
    const int type = s.list == Section::List::Recommended ? 0 : 1;
    if (isTeams()) {
        auto cell = FindTeamTableViewCell::cellWithTabelView(tableView);
        cell->setDelegate(std::weak_ptr<FindTeamTableViewCellDelegate>(self()));
        if (result) {
            cell->setUpCell(*teamResults_[row]);
        } else if (const auto* team = std::get_if<FindTeamModel>(entry)) {
            cell->setSectionType(type);
            cell->setRowNum(indexPath.row);
            cell->setTeamModel(std::make_shared<FindTeamModel>(*team));
        }
        return cell;
    }
    auto cell = FindPlayerTableViewCell::cellWithTabelView(tableView);
    cell->setDelegate(std::weak_ptr<FindPlayerTableViewCellDelegate>(self()));
    if (result) {
        cell->setSearchModel(playerResults_[row]);
    } else if (const auto* player = std::get_if<FindPlayerModel>(entry)) {
        cell->setSectionType(type);
        cell->setRowNum(indexPath.row);
        cell->setPlayerModel(std::make_shared<FindPlayerModel>(*player));
    }
    return cell;
}

std::optional<double> FootBallTeamViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> FootBallTeamViewController::heightForHeader(ui::TableView&, int index) {
    return section(index).headerHeight;
}

std::shared_ptr<ui::View> FootBallTeamViewController::viewForHeader(ui::TableView&, int index) {
    auto header = TeamSectionHeadTableViewCell::loadFromInterfaceFile();
    header->setIsTEAM(isTeams());
    header->setDelegate(std::weak_ptr<TeamSectionHeadTableViewCellDelegate>(self()));
    if (const int type = section(index).headerType; type >= 0)
        header->setSectionType(type);
    else
        header->showAsStrip();
    headCell_ = header;
    return header;
}

void FootBallTeamViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!user_ || !user_->isLogined()) return showLogin();
    kit::Services::analytics().event(isTeams() ? kTeamsEvent : kPlayersEvent);
    const Section& s = section(indexPath.section);
    const std::size_t row = static_cast<std::size_t>(indexPath.row);
    std::int64_t id = 0;
    std::string name;
    if (s.list == Section::List::Results) {
        if (isTeams() && row < teamResults_.size()) id = teamResults_[row]->teamId;
        if (!isTeams() && row < playerResults_.size()) {
            id = playerResults_[row]->usersId;
            name = playerResults_[row]->userName;
        }
    } else {
        const auto& list = s.list == Section::List::Recommended ? teamListDataModel_->RecommendMarr : dataMarr_;
        if (s.list != Section::List::None && row < list.size()) {
            id = idOf(list[row]);
            if (const auto* player = std::get_if<FindPlayerModel>(&list[row])) name = player->userName;
        }
    }
    // The empty-list row, or an entry the server sent without an id.
    if (id == 0) return;
    auto* nav = navigationController();
    if (!nav) return;
    if (isTeams()) {
        auto team = ui::make<FindTeamViewController>();
        team->sourceVC = kTeamPageSource;
        team->teamID = std::to_string(id);
        pushHidingBottomBar(team);
        return;
    }
    auto player = ui::make<PlayerViewController>();
    player->isSub = true;
    player->sourceVC = kPlayerPageSource;
    player->userID = std::to_string(id);
    player->chartName = name;
    pushHidingBottomBar(player);
}

// --- Follows, login and the invitation -----------------------------------------------------

void FootBallTeamViewController::followTeam(const std::string& teamId) { follow(teamId); }
void FootBallTeamViewController::attentionPlayerClick(const std::string& userId) { follow(userId); }

void FootBallTeamViewController::follow(const std::string& id) {
    // The controller of this moment: a discover load may replace request_ while this runs.
    const bool teams = isTeams();
    const std::weak_ptr<FootBallTeamViewController> weak = self();
    follows_.follow(request_, teams, id, [weak, teams](const std::string& result) {
        auto s = weak.lock();
        if (!s) return;
        s->serverResult_ = result;
        const std::string text = RecommendedFollow::toastText(result, teams);
        if (!text.empty()) KivoraProgressHud::showProgressPaneWithString(text, *s->view());
    });
}

void FootBallTeamViewController::returnTeamRowNum(int rowNum) { returnRowNum(rowNum); }

void FootBallTeamViewController::returnRowNum(int rowNum) {
    auto& recommended = teamListDataModel_->RecommendMarr;
    if (rowNum < 0 || static_cast<std::size_t>(rowNum) >= recommended.size()) return;
    auto& entry = recommended[static_cast<std::size_t>(rowNum)];
    if (idOf(entry) != 0) markFollowed(entry);
}

void FootBallTeamViewController::showLogin() { LoginViewController::presentOver(*this); }

void FootBallTeamViewController::shareTofriend() {
    VexorUtil::shareWeToFirendWithViewController(*this, {}, ui::Image::named(kSharePicture));
}
