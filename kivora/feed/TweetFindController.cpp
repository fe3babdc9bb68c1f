#include "kivora/feed/TweetFindController.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/Dispatch.h"
#include "kit/Analytics.h"
#include "kit/Contacts.h"
#include "kit/MapManager.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/TweetFindView.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelSearchTeamInfo.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/model/WrappersUser.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/KivoraFeildDetailViewController.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "kivora/player/PlayerViewController.h"
#include "kivora/team/FootBallTeamViewController.h"
#include "kivora/team/CreatTeamController.h"
#include "kivora/team/TeamViewController.h"
#include "kivora/team/TweetFind2ViewCell.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SegmentedControl.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/ViewAnimation.h"

namespace {

constexpr ui::Color kHeaderColor = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kListColor = ui::Color::rgb(30, 30, 30);
constexpr double kHeaderHeight = 84;
constexpr double kButtonHeight = 40;

std::string coordinate(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::string userIdText() {
    const auto user = CurrentUser::get();
    return std::to_string(user ? user->usersId : 0);
}

// The rows of a search reply's "datas", one per element that maps; nothing for a reply that is
// not JSON, refused (a negative status), with a "datas" of another type or of more rows than any
// page holds. A reply without "datas" lists nothing.
template <class Row>
std::optional<std::vector<std::shared_ptr<Row>>> rowsOf(const std::string& reply) {
    return ListReply::models<Row>(reply, "datas");
}


}  // namespace

TweetFindController::TweetFindController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

TweetFindController::~TweetFindController() {
    if (locService_) locService_->setDelegate({});
}

std::shared_ptr<TweetFindController> TweetFindController::self() {
    return std::static_pointer_cast<TweetFindController>(shared_from_this());
}

int TweetFindController::segment() const { return switchdiffent_ ? switchdiffent_->selectedSegmentIndex() : 0; }

std::size_t TweetFindController::rowCount() const {
    switch (segment()) {
    case 0:
        return pitches_.size();
    case 1:
        return teams_.size();
    default:
        return users_.size();
    }
}

void TweetFindController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    firstTimeLoad_ = true;
    tableHasRemoved_ = false;
    locService_ = kit::Services::maps().makeUserLocationService();
    locService_->setDelegate(std::weak_ptr<kit::UserLocationDelegate>(self()));
    searchText_.clear();

    view()->setBackgroundColor(kHeaderColor);
    buildHeader();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    switchdiffent_->setSelectedSegmentIndex(static_cast<int>(switchone));

    const ui::Rect screen = ui::Screen::main().bounds();
    tabev_ = ui::make<TweetFindView>(ui::Rect{0, 0, screen.width(), screen.height()}, ui::TableViewStyle::Plain);
    tabev_->setBackgroundColor(kListColor);
    tabev_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tabev_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    tabev_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    TweetFind2ViewCell::registerOn(*tabev_);
    view()->addSubview(tabev_);
    creatNewPage();

    switchdiffent_->addTarget(std::weak_ptr(self()), &TweetFindController::CollerChange, ui::ControlEvents::ValueChanged);
    searchba_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self()));
    if (switchone == 2) {
        unmbe_ = 2;
        CreatSecondPage();
        Phoneselect();
        butten2settitlecolor();
    } else {
        butten1settitlecolor();
    }
    progressHud();
}

void TweetFindController::buildHeader() {
    const double w = ui::Screen::main().bounds().width();
    childrenView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kHeaderHeight});
    childrenView_->setBackgroundColor(kHeaderColor);
    switchdiffent_ = ui::make<ui::SegmentedControl>(std::vector<std::string>{"场地", "球队", "球员"});
    switchdiffent_->setFrame({15, 7, w - 30, 30});
    // Blue keeps the white title of the chosen segment and the others on the dark header readable.
    switchdiffent_->setTintColor(ui::Color::rgb(46, 134, 193));
    childrenView_->addSubview(switchdiffent_);
    searchba_ = ui::make<ui::SearchBar>(ui::Rect{0, 44, w, 40});
    searchba_->setPlaceholder(kPlaceholders[0]);
    searchba_->setBarTintColor(ui::Color::rgb(52, 52, 52));
    searchba_->setShowsCancelButton(true);
    searchba_->cancelButton().setTintColor(ui::Color::white());
    searchba_->cancelButton().setTitle("取消", ui::ControlState::Normal);
    searchba_->searchField().setTextColor(ui::Color::white());
    searchba_->searchField().setBackgroundColor(ui::Color::rgb(90, 90, 90));
    childrenView_->addSubview(searchba_);
    view()->addSubview(childrenView_);
}

std::shared_ptr<ui::Button> TweetFindController::makeSubListButton(const char* title, double x,
                                                                   void (TweetFindController::*action)()) {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width();
    auto button = ui::make<ui::Button>(
        ui::ButtonType::Custom,
        ui::Rect{x, screen.height() - kButtonHeight - (navigationBarHeight() + 20), w / 2, kButtonHeight});
    button->setTitle(title, ui::ControlState::Normal);
    button->titleLabel()->setFont(widget::font("HelveticaNeue", 14));
    button->setBackgroundImage(ui::Image::named(kSelectedImage), ui::ControlState::Selected);
    button->addTarget(std::weak_ptr(self()), action, ui::ControlEvents::TouchUpInside);
    return button;
}

ui::Button& TweetFindController::butten1() {
    if (!butten1_) butten1_ = makeSubListButton(kAllTitle, 0, &TweetFindController::touch1);
    return *butten1_;
}

ui::Button& TweetFindController::butten2() {
    if (!butten2_)
        butten2_ = makeSubListButton(kContactsTitle, ui::Screen::main().bounds().width() / 2, &TweetFindController::touch2);
    return *butten2_;
}

void TweetFindController::creatNewPage() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double b = childrenView_->frame().maxY();
    tabev_->setFrame({0, b, screen.width(), screen.height() - b - (navigationBarHeight() + 20)});
    butten1().setHidden(true);
    butten2().setHidden(true);
}

void TweetFindController::CreatSecondPage() {
    view()->endEditing(true);
    const ui::Rect screen = ui::Screen::main().bounds();
    const double b = childrenView_->frame().maxY();
    tabev_->setFrame({0, b, screen.width(), screen.height() - b - (navigationBarHeight() + 20) - kButtonHeight});
    butten1();
    butten2();
    for (const auto& button : {butten1_, butten2_}) {
        view()->addSubview(button);
        button->setHidden(false);
    }
}

void TweetFindController::butten1settitlecolor() {
    butten1().setTitleColor(ui::Color::red(), ui::ControlState::Normal);
    butten2().setTitleColor(ui::Color::white(), ui::ControlState::Normal);
}

void TweetFindController::butten2settitlecolor() {
    butten1().setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    butten2().setTitleColor(ui::Color::red(), ui::ControlState::Normal);
}

void TweetFindController::Allselectstate() {
    std::weak_ptr<TweetFindController> weak = self();
    base::dispatch::main([weak] {
        auto me = weak.lock();
        if (!me) return;
        me->butten1().setSelected(true);
        me->butten2().setSelected(false);
    });
}

void TweetFindController::Phoneselect() {
    butten1().setSelected(false);
    butten2().setSelected(true);
}

void TweetFindController::bunengdianji() {
    for (ui::Control* control : {static_cast<ui::Control*>(switchdiffent_.get()), static_cast<ui::Control*>(&butten1()),
                                 static_cast<ui::Control*>(&butten2())})
        control->setEnabled(false);
}

void TweetFindController::keyidianji() {
    for (ui::Control* control : {static_cast<ui::Control*>(switchdiffent_.get()), static_cast<ui::Control*>(&butten1()),
                                 static_cast<ui::Control*>(&butten2())})
        control->setEnabled(true);
}

// --- Lifecycle and the location step

void TweetFindController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    if (!firstTimeLoad_) return;
    if (segment() == 0) {
        if (auto& hud = progressHud()) hud->show(true);
        locService_->start();
        return;
    }
    // Opened on teams or players: the controls come at once, without waiting for a fix.
    firstTimeLoad_ = false;
    located();
}

void TweetFindController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
    if (locService_) locService_->stop();
}

void TweetFindController::userLocationDidStart() { bunengdianji(); }

void TweetFindController::userLocationDidUpdate(const kit::Location& fix) {
    if (state_.take(fix) != NearbySearchState::Fix::Ignored) located();
}

void TweetFindController::userLocationDidFail(kit::LocationError) { located(); }

void TweetFindController::located() {
    firstTimeLoad_ = false;
    std::weak_ptr<TweetFindController> weak = self();
    const bool attached = state_.settle(
        locService_.get(), progressHud().get(), *tabev_,
        [weak] {
            if (auto me = weak.lock()) me->ReshNew();
        },
        [weak] {
            if (auto me = weak.lock()) me->reshFootNew();
        });
    loader_.attach(state_.pullDownControl(), state_.pullUpControl());
    if (!attached) {
        keyidianji();
        if (segment() == 0) beginRefresh();
    }
}

// --- Loads

void TweetFindController::beginRefresh() {
    const auto& header = state_.pullDownControl();
    if (!header) return;
    // A refresh already running is superseded by a new one at once.
    if (header->isRefreshing())
        ReshNew();
    else
        header->beginRefreshing();
}

std::string TweetFindController::query() const {
    return std::to_string(segment()) + " " + std::to_string(static_cast<int>(unmbe_)) + " " + searchba_->text();
}

void TweetFindController::ReshNew() {
    tabev_->reloadData();
    load(loader_.reload(query()));
}

void TweetFindController::reshFootNew() {
    if (auto ticket = loader_.more()) load(*ticket);
}

void TweetFindController::load(const Load& current) {
    switch (segment()) {
    case 0:
        return SearchNewShuJu(current);
    case 1:
        if (unmbe_ == 1) {
            sendNear(current, true, kPhoneTeamPath, true);
            Phoneselect();
            return butten2settitlecolor();
        }
        sendNear(current, false, kAllTeamPath, false);
        Allselectstate();
        return butten1settitlecolor();
    default:
        if (unmbe_ == 2) {
            sendNear(current, true, kPhoneUserPath, true);
            Phoneselect();
            return butten2settitlecolor();
        }
        sendNear(current, false, kAllUserPath, false);
        Allselectstate();
        return butten1settitlecolor();
    }
}


void TweetFindController::SearchNewShuJu(const Load& current) {
    bunengdianji();
    searchText_ = searchba_->text();
    std::weak_ptr<TweetFindController> weak = self();
    // "lon" and "lat" are default parameters: the holder's position replaces these.
    API::getPath(kPitchPath,
                 {{"keyword", searchText_},
                  {"start", std::to_string(current.page)},
                  {"count", std::to_string(kPageSize)},
                  {"lon", coordinate(state_.lon())},
                  {"lat", coordinate(state_.lat())}},
                 [weak, current](const APIRequestOperation& op) {
                     if (auto me = weak.lock()) me->received(current, &op.responseString());
                 },
                 [weak, current](const APIRequestOperation&, int) {
                     if (auto me = weak.lock()) me->received(current, nullptr);
                 });
}

void TweetFindController::sendNear(const Load& current, bool post, const char* path, bool contacts) {
    bunengdianji();
    const auto loc = CLocationUtil::sharedInstance().myCurrentLoc();
    const kit::Coordinate here = loc ? loc->coordinate : kit::Coordinate{0, 0};
    // Sent as typed: the facade escapes the parameters once.
    API::Parameters parameters = {{"keyword", searchba_->text()}, {"userId", userIdText()}};
    if (contacts)
        parameters.push_back(
            {"phoneList", CreatTeamController::PhoneNumber(FootBallTeamViewController::getAllPhoneNumber())});
    parameters.push_back({"longtitude", coordinate(here.longitude)});
    parameters.push_back({"latitude", coordinate(here.latitude)});
    parameters.push_back({"start", std::to_string(current.page)});
    parameters.push_back({"count", std::to_string(kPageSize)});
    std::weak_ptr<TweetFindController> weak = self();
    auto success = [weak, current](const APIRequestOperation& op) {
        if (auto me = weak.lock()) me->received(current, &op.responseString());
    };
    auto failure = [weak, current](const APIRequestOperation&, int) {
        if (auto me = weak.lock()) me->received(current, nullptr);
    };
    if (post)
        API::postPath(path, parameters, success, failure);
    else
        API::getPath(path, parameters, success, failure);
}

void TweetFindController::received(const Load& current, const std::string* reply) {
    ++repliesHandled_;
    // A list that has changed since: the loader has ended its control already.
    if (!loader_.isCurrent(current)) return loader_.countReply();
    // A failed apply has told the loader already.
    if (!reply) loader_.fail(current);
    if (!reply || !apply(current, *reply)) {
        // The rows stay, and the failure is told; with none it stands in the list's place.
        tabev_->reloadData();
        if (!loader_.showsFailureFace())
            KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
        keyidianji();
        return;
    }
    if (segment() == 0) {
        const auto loc = CLocationUtil::sharedInstance().myCurrentLoc();
        KivoraFeildManager::sortNearestFirst(pitches_, loc ? loc->coordinate : kit::Coordinate{0, 0});
    }
    panduanshuabushuaxin(current);
    tabev_->reloadData();
    keyidianji();
}

bool TweetFindController::apply(const Load& current, const std::string& reply) {
    const std::string why = ListReply::message(reply);
    switch (segment()) {
    case 0: return loader_.apply(current, pitches_, rowsOf<ModelPitch>(reply), why);
    case 1: return loader_.apply(current, teams_, rowsOf<ModelSearchTeamInfo>(reply), why);
    default: return loader_.apply(current, users_, rowsOf<ModelUser>(reply), why);
    }
}

void TweetFindController::panduanshuabushuaxin(const Load& current) {
    // Only an empty success of a first page is "nothing here".
    if (!current.replaces || !loader_.showsEmptyFace()) return;
    if (segment() == 0) setUpNoPitchFoundIntroView();
    if (segment() == 1) setUpNoTeamFountIntroView();
}

// Another list: what was on the way is dropped and nothing is shown until its reply.
void TweetFindController::chongxinjiazaishuju() {
    loader_.forget();
    pitches_.clear();
    teams_.clear();
    users_.clear();
}

// --- Segments, sub-lists and the search bar

void TweetFindController::CollerChange() {
    chongxinjiazaishuju();
    searchba_->setText("");
    removePanel();
    const int s = segment();
    searchba_->setPlaceholder(kPlaceholders[s < 0 || s > 2 ? 0 : s]);
    if (s == 0)
        creatNewPage();
    else
        CreatSecondPage();
    beginRefresh();
    tabev_->reloadData();
}

void TweetFindController::searchButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    removePanel();
    beginRefresh();
}

void TweetFindController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    bar.setText("");
    removePanel();
    beginRefresh();
}

void TweetFindController::touch1() {
    const int s = segment();
    if (s == 1) {
        removePanel();
        unmbe_ = 3;
    } else if (s == 2) {
        unmbe_ = 4;
    }
    if (s == 1 || s == 2) {
        loader_.supersede();
        Allselectstate();
        beginRefresh();
    }
    butten1settitlecolor();
}

void TweetFindController::touch2() {
    chongxinjiazaishuju();
    tabev_->reloadData();
    const int s = segment();
    if (s == 1) {
        removePanel();
        unmbe_ = 1;
    } else if (s == 2) {
        unmbe_ = 2;
    }
    if (s == 1 || s == 2) {
        AllowPhoneList();
        Phoneselect();
    }
    butten2settitlecolor();
}

void TweetFindController::AllowPhoneList() {
    switch (kit::Services::contacts().authorizationStatus()) {
    case kit::Authorization::Authorized:
    case kit::Authorization::AuthorizedWhenInUse:
        return beginRefresh();
    case kit::Authorization::Denied:
        return Tishi();
    case kit::Authorization::NotDetermined: {
        std::weak_ptr<TweetFindController> weak = self();
        const std::uint64_t asked = loader_.generation();
        kit::Services::contacts().requestAccess([weak, asked](bool granted) {
            base::dispatch::main([weak, asked, granted] {
                auto me = weak.lock();
                // The user chose another list while the question was open.
                if (!me || me->loader_.generation() != asked) return;
                if (granted) return me->beginRefresh();
                me->Allselectstate();
                me->touch1();
            });
        });
        return;
    }
    default:
        return;
    }
}

void TweetFindController::Tishi() {
    ui::make<CustomAlertView>(kDeniedTitle, kDeniedMessage, std::weak_ptr<ui::AlertViewDelegate>(self()),
                              std::string(kDeniedButton))
        ->show();
}

void TweetFindController::clickedButtonAtIndex(ui::AlertView&, int) {
    Allselectstate();
    touch1();
}
