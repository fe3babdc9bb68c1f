/*
 * Finds teams to join, by keyword or by the phone numbers in the address book, and opens the form
 * for a new team. count_ holds the mode, which decides the query, the request and what stands
 * above the table. Tabs, search bar and pull-down lead to resh(), which takes a ticket from
 * loader_ and sends the request that fits the mode. The reply returns with its ticket to
 * received(), which ignores it if the ticket is out of date and otherwise updates teamarray_, the
 * source of the table's rows.
 */
#include "kivora/team/CreatTeamController.h"

#include <semaphore>

#include "base/Dispatch.h"
#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "kit/Analytics.h"
#include "kit/Contacts.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/Validater.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/team/FindTeamViewController.h"
#include "kivora/team/NewTeamController.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace {

constexpr ui::Color kTabColor = ui::Color::rgb(45, 45, 45);
constexpr ui::Color kBarTint = ui::Color::rgb(52, 52, 52);
constexpr ui::Color kFieldColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kTableColor = ui::Color::rgb(30, 30, 30);
constexpr ui::Color kCaptionText = ui::Color::rgb(199, 199, 199);

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

// Removed from each address-book number before the mobile test; U+00A0 is the no-break space.
bool dropped(std::string_view text, std::size_t i, std::size_t& width) {
    // width tells the caller how many bytes to move on. It is set before anything else, so the
    // caller's loop advances for kept characters too.
    width = 1;
    switch (text[i]) {
    case '(': case ')': case ' ': case '-': return true;
    default: break;
    }
    // The no-break space takes two bytes in UTF-8, C2 A0. Both are checked, since C2 also begins
    // other characters, and the length test keeps the second read inside the text.
    if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
        width = 2;
        return true;
    }
    return false;
}

// A text status would read as its number: only a number (or none) is the server's own.
bool statusIsANumber(const std::string& reply) {
    const auto parsed = base::parseJson(reply);
    // Text that is not a JSON object passes here and is left to ListReply. So {"status":0} passes,
    // {"status":"0"} does not, and a reply without a status passes.
    if (!parsed || !parsed->is_object()) return true;
    const auto status = parsed->find("status");
    return status == parsed->end() || status->is_number() || status->is_null();
}

std::string userIdText() {
    const auto user = CurrentUser::get();
    // Without a signed-in user the id is sent as 0.
    return std::to_string(user ? user->usersId : 0);
}

// A team without its id would open team 0.
bool numberedTeam(const nlohmann::json& element) { return ListReply::numbered(element, "teamId"); }

}  // namespace

CreatTeamController::CreatTeamController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}
CreatTeamController::~CreatTeamController() = default;

// Joins the mobile numbers of all the people into one text with '|' between them. Each number is
// stripped first, so "(12) 3-4" is tested as "1234", and one that fails the test is left out.
// Duplicates stay in, and the text is empty if no number passes.
std::string CreatTeamController::PhoneNumber(const std::vector<kit::Person>& people) {
    std::string list, number;
    for (const auto& person : people)
        for (const auto& stored : person.phoneNumbers) {
            number.clear();
            // The step is the width that dropped() reports, so a two-byte space is skipped as a
            // whole and no half of it ends up in the number.
            for (std::size_t i = 0, width = 1; i < stored.size(); i += width)
                if (!dropped(stored, i, width)) number += stored[i];
            if (!Validater::isPhone(number)) continue;
            if (!list.empty()) list += '|';
            list += number;
        }
    return list;
}

void CreatTeamController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Must come before SearchView(): the table's place is worked out from the search bar and the
    // create button built here.
    buildInterfaceFileViews();
    const auto self = std::static_pointer_cast<CreatTeamController>(shared_from_this());
    table_ = ui::make<ui::TableView>(ui::Rect{}, ui::TableViewStyle::Plain);
    table_->setBackgroundColor(kTableColor);
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    TweetFind2ViewCell::registerOn(*table_);
    table_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    table_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    view()->addSubview(table_);
    count_ = kKeywordMode;
    SearchView();

    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    search_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
    // The refresh controls sit in the table that this page owns, so their handlers hold the page
    // weakly to avoid a cycle.
    const std::weak_ptr<CreatTeamController> weak = self;
    auto controls = setupRefreshFortableView(
        *table_, [weak] { if (auto s = weak.lock()) s->resh(); }, [weak] { if (auto s = weak.lock()) s->footresh(); });
    loader_.attach(controls.header, controls.footer);
}

void CreatTeamController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kPageName);
}

void CreatTeamController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kPageName);
}

// What the interface file lays out: the two tabs, the search bar under them, the create button
// at the bottom.
void CreatTeamController::buildInterfaceFileViews() {
    const double w = screenSize().width;
    // The height under the navigation bar and the 20 points above it: with a screen 568 high and a
    // bar of 44, h is 504.
    const double h = screenSize().height - (navigationBarHeight() + 20);
    const auto self = std::static_pointer_cast<CreatTeamController>(shared_from_this());
    const std::weak_ptr<CreatTeamController> weak = self;
    // Builds one tab, half the screen wide, and hands its icon back through the icon parameter so
    // that picturechange() can swap the image later.
    auto tab = [&](double x, const char* title, std::shared_ptr<ui::ImageView>& icon, void (CreatTeamController::*action)()) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, 0, w / 2, kTabHeight});
        button->setBackgroundColor(kTabColor);
        button->setTitle(std::string(title), ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        button->titleLabel()->setFont(widget::helveticaNeue(14));
        button->addTarget(weak, action, ui::ControlEvents::TouchUpInside);
        // Puts the icon 50 points left of the button's middle: at a width of 320 the button is 160
        // wide, its middle is 80 and the icon starts at 30.
        icon = ui::make<ui::ImageView>(ui::Rect{w / 4 - 50, 12, 20, 20});
        // The icon takes no touches, so a tap on it reaches the button below.
        icon->setUserInteractionEnabled(false);
        button->addSubview(icon);
        view()->addSubview(button);
        return button;
    };
    chaxunbutten_ = tab(0, kSearchTabTitle, allteamimage_, &CreatTeamController::SouSUO);
    phonebutten_ = tab(w / 2, kContactsTabTitle, phoneteamimage_, &CreatTeamController::TongXunLU);
    // The icons start with the search tab lit, to match the keyword mode set in viewDidLoad.
    allteamimage_->setImage(ui::Image::named(kSearchIconOn));
    phoneteamimage_->setImage(ui::Image::named(kContactsIconOff));

    search_ = ui::make<ui::SearchBar>(ui::Rect{0, kTabHeight, w, ui::SearchBar::kHeight});
    search_->setPlaceholder(kSearchPlaceholder);
    search_->setShowsCancelButton(true);
    search_->setBarTintColor(kBarTint);
    search_->searchField().setTextColor(ui::Color::white());
    search_->searchField().setBackgroundColor(kFieldColor);
    search_->cancelButton().setTintColor(ui::Color::white());
    search_->cancelButton().setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    view()->addSubview(search_);

    creat_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, h - kCreateHeight, w, kCreateHeight});
    creat_->setBackgroundColor(kAccentColor);
    creat_->setTitle(std::string(kCreateTitle), ui::ControlState::Normal);
    creat_->setTitleColor(widget::colors::kBar, ui::ControlState::Normal);
    creat_->titleLabel()->setFont(widget::helveticaNeue(16));
    creat_->addTarget(weak, &CreatTeamController::CreatNewTeam, ui::ControlEvents::TouchUpInside);
    view()->addSubview(creat_);
}

// Stretches the table from top down to the create button. With top at 100 and the button at 460 it
// is 360 high; on a screen too short for both, the height stops at 0 instead of turning negative.
void CreatTeamController::layOutTable(double top) {
    const double w = screenSize().width;
    table_->setFrame({0, top, w, std::max(0.0, creat_->frame().minY() - top)});
}

void CreatTeamController::SearchView() {
    count_ = kKeywordMode;
    search_->setHidden(false);
    // The contacts caption does not exist until that tab is first opened.
    if (lable_) lable_->setHidden(true);
    layOutTable(search_->frame().maxY());
}

void CreatTeamController::PhoneView() {
    // The caption is built once and then just shown or hidden. This matters because PhoneView()
    // runs twice when access is asked for: once on opening the tab and again after the user
    // agrees.
    if (!lable_) {
        const double w = screenSize().width;
        lable_ = ui::make<ui::Label>(ui::Rect{0, chaxunbutten_->frame().maxY(), w, kCaptionHeight});
        lable_->setText(kContactsCaption);
        lable_->setFont(widget::helveticaNeue(14));
        lable_->setTextColor(kCaptionText);
        lable_->setTextAlignment(ui::TextAlignment::Center);
        lable_->setBackgroundColor(kTabColor);
        linelable_ = ui::make<ui::View>(ui::Rect{0, kCaptionHeight - 0.5, w, 0.5});
        linelable_->setBackgroundColor(kCaptionText);
        lable_->addSubview(linelable_);
        view()->addSubview(lable_);
    }
    search_->setHidden(true);
    lable_->setHidden(false);
    layOutTable(lable_->frame().maxY());
}

void CreatTeamController::picturechange(bool contacts) {
    allteamimage_->setImage(ui::Image::named(contacts ? kSearchIconOff : kSearchIconOn));
    phoneteamimage_->setImage(ui::Image::named(contacts ? kContactsIconOn : kContactsIconOff));
}

// Finds the header by its type among the table's subviews; the result is null before the table
// exists, so callers have to check it.
kit::RefreshControl* CreatTeamController::pullDownControl() const {
    if (table_)
        for (const auto& v : table_->subviews())
            if (auto* header = dynamic_cast<kit::RefreshHeader*>(v.get())) return header;
    return nullptr;
}

kit::RefreshControl* CreatTeamController::pullUpControl() const {
    if (table_)
        for (const auto& v : table_->subviews())
            if (auto* footer = dynamic_cast<kit::LoadMoreFooter*>(v.get())) return footer;
    return nullptr;
}

// An idle control is started and calls resh() through its handler. If it is already refreshing or
// not there, resh() is called directly, so that a new keyword or tab is still asked for.
void CreatTeamController::startPullDown() {
    if (auto* control = pullDownControl(); control && !control->isRefreshing())
        control->beginRefreshing();
    else
        resh();
}

void CreatTeamController::SouSUO() {
    // Whatever the other tab still waits for is no longer wanted.
    loader_.supersede();
    count_ = kKeywordMode;
    SearchView();
    picturechange(false);
    startPullDown();
}

// Empties the list at once, so that keyword results do not stand under the contacts caption, and
// then goes on by the address book permission. count_ has to be set before the chosen step runs,
// because query() and load() read it.
void CreatTeamController::TongXunLU() {
    loader_.forget();
    // A pull-down of the keyword list has nothing more to wait for.
    if (auto* header = pullDownControl()) header->endRefreshing();
    teamarray_.clear();
    table_->reloadData();
    count_ = kContactsMode;
    picturechange(true);
    PhoneView();
    view()->endEditing(true);

    using Step = void (CreatTeamController::*)();
    struct Row {
        kit::Authorization status;
        Step step;  // nothing: the tab stays empty
    };
    // Permission to read starts the load, a denial leads back to the search tab, and an open
    // question is put to the user. Restricted has no step and leaves the tab empty, as does a
    // status that is not in the table.
    static constexpr Row kByStatus[] = {
        {kit::Authorization::Authorized, &CreatTeamController::startPullDown},
        {kit::Authorization::AuthorizedWhenInUse, &CreatTeamController::startPullDown},
        {kit::Authorization::Denied, &CreatTeamController::showDenied},
        {kit::Authorization::NotDetermined, &CreatTeamController::askForAccess},
        {kit::Authorization::Restricted, nullptr},
    };
    const kit::Authorization status = kit::Services::contacts().authorizationStatus();
    for (const auto& row : kByStatus)
        if (row.status == status) {
            if (row.step) (this->*row.step)();
            return;
        }
}

void CreatTeamController::showDenied() {
    // The alert has no delegate, so its button reports nothing here; the page returns to the
    // search tab without waiting for it.
    ui::make<CustomAlertView>(kDeniedTitle, kDeniedMessage, std::weak_ptr<ui::AlertViewDelegate>(),
                              std::string(kDeniedButton))
        ->show();
    SouSUO();
}

void CreatTeamController::askForAccess() {
    const std::weak_ptr<CreatTeamController> weak = std::static_pointer_cast<CreatTeamController>(shared_from_this());
    // Remembers the loader's generation at the time of asking. If the loader has moved on when the
    // answer comes, the answer belongs to a tab no longer wanted and is ignored.
    const std::uint64_t asked = loader_.generation();
    kit::Services::contacts().requestAccess([weak, asked](bool granted) {
        // The answer may come on another thread, so the page is touched on the main queue.
        base::dispatch::main([weak, asked, granted] {
            auto self = weak.lock();
            // The user left the contacts tab while the question was open.
            if (!self || self->loader_.generation() != asked) return;
            self->accessAnswered(granted);
        });
    });
}

void CreatTeamController::accessAnswered(bool granted) {
    if (!granted) return SouSUO();
    PhoneView();
    // At once, without the pull-down control.
    FindPhoneListTeam();
}

std::string CreatTeamController::query() const {
    // The prefix keeps the two modes apart: typing the word contacts gives "keyword:contacts",
    // which differs from the contacts list's own "contacts".
    return count_ == kKeywordMode ? "keyword:" + search_->text() : std::string("contacts");
}

// A first page: the start is the loader's, so a failed pull-down leaves the next pull-up after the
// rows shown.
void CreatTeamController::resh() {
    table_->reloadData();
    load(loader_.reload(query()));
}

void CreatTeamController::footresh() {
    if (count_ != kKeywordMode) {
        // The contacts list is one page.
        if (auto* control = pullUpControl()) control->endRefreshing();
        return;
    }
    // The loader may hand out no ticket, and then nothing is sent.
    if (auto ticket = loader_.more()) load(*ticket);
}

// The mode is read in the same call that drew the ticket, so ticket and request belong to the same
// tab.
void CreatTeamController::load(const ListLoader::Ticket& ticket) {
    if (count_ == kKeywordMode)
        SendSearchTeam(ticket);
    else
        SendPhoneNet(ticket);
}

// The position in the list comes from the ticket, not from the rows shown. The spelling longtitude
// is the parameter name that goes to the server, so correcting it would change the request.
void CreatTeamController::SendSearchTeam(const ListLoader::Ticket& ticket) {
    send(ticket, false, kSearchPath,
         {{"userId", userIdText()},
          {"longtitude", "0"},
          {"latitude", "0"},
          {"start", std::to_string(ticket.page)},
          {"count", std::to_string(kPageSize)},
          {"keyword", search_->text()}});
}

// Waits on the calling thread until the access callback has run, then reads the people. The
// callback must therefore run inside the call or on another thread. The semaphore is shared, so it
// lives until both sides are done with it.
std::vector<kit::Person> CreatTeamController::getAllPhoneNumber() {
    auto answered = std::make_shared<std::binary_semaphore>(0);
    kit::Services::contacts().requestAccess([answered](bool) { answered->release(); });
    answered->acquire();
    return kit::Services::contacts().allPeople();
}

// Asks for a fixed first page of 20, which is why footresh() ends a pull-up at once in this mode.
void CreatTeamController::SendPhoneNet(const ListLoader::Ticket& ticket) {
    send(ticket, true, kContactsPath,
         {{"userId", userIdText()}, {"phoneList", PhoneNumber(getAllPhoneNumber())}, {"start", "0"}, {"count", "20"}});
}

// Both outcomes end in received(): a reply passes its text, a failed request passes null. The
// ticket is copied into the handlers so that the reply can be matched with its request, and the
// weak pointer drops a reply that comes after the page is gone.
void CreatTeamController::send(const ListLoader::Ticket& ticket, bool post, const std::string& path,
                               std::vector<std::pair<std::string, std::string>> parameters) {
    const std::weak_ptr<CreatTeamController> weak = std::static_pointer_cast<CreatTeamController>(shared_from_this());
    auto success = [weak, ticket](const APIRequestOperation& op) {
        if (auto self = weak.lock()) self->received(ticket, &op.responseString());
    };
    auto failure = [weak, ticket](const APIRequestOperation&, int) {
        if (auto self = weak.lock()) self->received(ticket, nullptr);
    };
    if (post)
        API::postPath(path, parameters, success, failure);
    else
        API::getPath(path, parameters, success, failure);
}

void CreatTeamController::received(const ListLoader::Ticket& ticket, const std::string* reply) {
    // An outdated reply is counted but must not touch the rows, which may belong to the other tab
    // by now.
    if (!loader_.isCurrent(ticket)) return loader_.countReply();
    // A team that does not read is left out; a refusal, a text that does not read or a list of
    // the wrong kind is a failure that keeps the rows.
    // A reply without the list finds no team.
    auto page = reply && statusIsANumber(*reply) ? ListReply::models<ModelSearchTeamInfo>(*reply, "datas", {}, numberedTeam)
                                                 : std::nullopt;
    if (page) {
        wrappersteam_ = std::make_shared<WrappersSearchTeamInfo>();
        // The teams are copied before page is moved into apply() below; after the move there would
        // be nothing left to copy.
        wrappersteam_->datas = *page;
    }
    const bool applied = loader_.apply(ticket, teamarray_, std::move(page), reply ? ListReply::message(*reply) : "");
    // Reloads after a failure too, since the failure row may have to appear.
    table_->reloadData();
    // With nothing listed the failure row says it; over rows a toast does.
    if (!applied && loader_.failed() && !loader_.showsFailureFace())
        KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
}

// Row count, cell and height all ask this one function. If they judged it separately, the table
// could be told of one row and then be given a team cell for an empty array.
bool CreatTeamController::showsFailureRow() const { return teamarray_.empty() && loader_.showsFailureFace(); }

int CreatTeamController::numberOfRows(ui::TableView&, int) {
    return showsFailureRow() ? 1 : static_cast<int>(teamarray_.size());
}

std::shared_ptr<ui::TableViewCell> CreatTeamController::cellForRow(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    if (showsFailureRow()) {
        auto notice = NodataTableViewCell::cellWithTabelView(tableView);
        notice->setNoticeStr(loader_.failureText());
        notice->setIsShowQQAndWechat(true);
        notice->setBackgroundColor(kTableColor);
        return notice;
    }
    auto cell = std::dynamic_pointer_cast<TweetFind2ViewCell>(
        tableView.dequeueReusableCell(TweetFind2ViewCell::kReuseIdentifier, indexPath));
    if (!cell) cell = TweetFind2ViewCell::loadFromInterfaceFile();
    const auto row = static_cast<std::size_t>(indexPath.row);
    // An index beyond the array leaves the cell unfilled instead of reading past the end.
    if (row < teamarray_.size()) cell->GetModelFindTeam(*teamarray_[row]);
    return cell;
}

std::optional<double> CreatTeamController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return showsFailureRow() ? NodataTableViewCell::kHeight : kRowHeight;
}

void CreatTeamController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto* nav = navigationController();
    // This also covers the failure row: the array is then empty, so row 0 is out of range and the
    // tap opens nothing.
    if (row >= teamarray_.size() || !nav) return;
    auto page = ui::make<FindTeamViewController>();
    page->sourceVC = 1;
    page->teamID = std::to_string(teamarray_[row]->teamId);
    pushHidingBottomBar(page);
}

void CreatTeamController::CreatNewTeam() {
    auto* nav = navigationController();
    if (!nav) return;
    auto form = ui::make<NewTeamController>();
    // Tells the form where the user came from. Exactly one of the two flags is set, and
    // isfromallteam was handed to this page by whoever opened it.
    if (isfromallteam)
        form->isfromallteam = true;
    else
        form->isfromcreat = true;
    nav->pushViewController(form, true);
}

void CreatTeamController::searchButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    // The keyword is not passed on; it is read from the search field when the request is made.
    startPullDown();
}

void CreatTeamController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    // The field is emptied before the reload starts, because the request reads it; in the other
    // order the old keyword would be searched again.
    bar.setText("");
    startPullDown();
}
