// The hub's tabs: switching between them with their table heights and bar buttons, the score
// tab's events (their fetch, its failure) and their grouping by player, the report page's lifetime and loading, and the
// formation boards' calls (the own full-screen board and the captain's picture upload).
#include <nlohmann/json.hpp>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/model/DressesPlayerScoreModel.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelMatchMember.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace {

// Takes a view off the screen and lets go of it; a null pointer is fine, so the tab handlers
// needn't check. The reference binds only to a pointer declared as shared_ptr<ui::View>, so one to
// a derived view has to be taken down by hand.
void drop(std::shared_ptr<ui::View>& view) {
    if (view) view->removeFromSuperview();
    view.reset();
}

}  // namespace

// Something else may still hold the web view when the hub goes, so it is told to forget the hub,
// as in removeReportPage().
DressesViewController::~DressesViewController() {
    if (reportWebView_) reportWebView_->setDelegate({});
}

// What the screen leaves below the navigation bar: a 667 high screen with a 44 high bar gives 667
// - (44 + 20) = 603.
double DressesViewController::areaHeight() const {
    return ui::Screen::main().bounds().height() - (navigationBarHeight() + 20);
}

void DressesViewController::setTableHeight(double height) {
    backTableView_->setFrame({0, 0, widget::screenWidth(), height});
}

// Does nothing without a page. Once the delegate is cleared, neither didFinishLoad() nor
// didFailLoadWithError() reaches the hub for a load under way, so the loading flag and the overlay
// are settled here instead.
void DressesViewController::removeReportPage() {
    if (!reportWebView_) return;
    // A page dropped while loading would leave its overlay over the screen for good.
    if (reportLoading_) progressHud_->hide(false);
    reportLoading_ = false;
    reportWebView_->removeFromSuperview();
    reportWebView_->setDelegate({});
    reportWebView_.reset();
}

// A hub of type 1 gets the limit tag, the sign-up bar and a table shortened by the bar's height;
// other types get the full height. The tab is set first because the tag is measured from this
// tab's rows.
void DressesViewController::signUpInfoTabClicked() {
    currentChoosedTab_ = kSignUpTab;
    curretnChoosedTabIndex_ = 0;
    const bool current = dressRoomType == 1;
    // The tag measures its place from the sign-up tab's rows; a tag of an earlier visit goes.
    if (current) {
        drop(memberLimitTagView_);
        setUpMemberLimitView();
    }
    removeReportPage();
    if (shareBtn_) shareBtn_->removeFromSuperview();
    shareBtn_.reset();
    setTableHeight(current ? areaHeight() - kSignUpBarHeight : areaHeight());
    if (current) setUpBottomSignUpBtn();
    hideNavigationBar(kSignUpTab);
    backTableView_->reloadData();
}

// Needs neither bottom bar nor limit tag, so the table takes the whole area. A finished upload
// also comes through here to have the table reloaded.
void DressesViewController::formationInfoTabClicked() {
    removeReportPage();
    drop(memberLimitTagView_);
    if (shareBtn_) shareBtn_->removeFromSuperview();
    shareBtn_.reset();
    drop(bottomBtnBackView_);
    setTableHeight(areaHeight());
    currentChoosedTab_ = kFormationTab;
    curretnChoosedTabIndex_ = 1;
    hideNavigationBar(kFormationTab);
    backTableView_->reloadData();
}

// Unlike the other tab handlers, this one doesn't reload the table itself: scoreEventsArrived()
// does so when the fetch ends. The index is 1 here and on the formation tab, so currentChoosedTab_
// is what tells the two apart.
void DressesViewController::scoreInfoTabClicked() {
    removeReportPage();
    drop(memberLimitTagView_);
    drop(bottomBtnBackView_);
    setTableHeight(areaHeight() - kSignUpBarHeight);
    creatShareBtn();
    currentChoosedTab_ = kScoreTab;
    curretnChoosedTabIndex_ = 1;
    hideNavigationBar(kScoreTab);

    // The events shown stay until this fetch's own arrive; a fetch the tab started again is dropped,
    // so no event is counted twice. Each fetch has a controller of its own: two on the way share
    // no reply.
    const auto ticket = scoreLoader_.reload();
    auto controller = std::make_shared<KivoraRequestController>();
    // The first block fills these and the second reads them, so the hub is touched just in the
    // second, and then only if it still exists. The match id is copied for the same reason.
    auto events = std::make_shared<std::optional<Events>>();
    auto message = std::make_shared<std::string>();
    const std::int64_t matchId = match->matchId;
    const std::weak_ptr<DressesViewController> weak = self();
    view()->addSubview(progressHud_);
    progressHud_->showAnimated(
        true,
        [controller, events, message, matchId] {
            controller->getDressesScorePlayers(matchId);
            // One parse serves the events and the refusal's message.
            const auto parsed = nlohmann::json::parse(controller->receivedDataString(), nullptr, false);
            // Parsing doesn't throw: a body that isn't JSON comes back discarded and is passed on
            // as null.
            const nlohmann::json* reply = parsed.is_discarded() ? nullptr : &parsed;
            *events = readEvents(reply);
            *message = ListReply::message(reply, StatusTest::Positive);
        },
        [weak, events, message, ticket] {
            if (auto s = weak.lock()) s->scoreEventsArrived(ticket, std::move(*events), *message);
        });
}

// Returns nullopt for a reply that can't be taken and an empty list for a match without events; a
// caller must keep the two apart.
std::optional<DressesViewController::Events> DressesViewController::readEvents(const nlohmann::json* reply) {
    ListReply::Rules rules;
    rules.status = StatusTest::Positive;
    // A match the server has no events for may come without the list.
    rules.missingIsEmpty = true;
    Events events;
    const auto taken = ListReply::read(
        reply, "datas",
        [&events](const nlohmann::json& element) {
            if (!DressesPlayerScoreModel::maps(element)) return false;
            events.push_back(DressesPlayerScoreModel::initWithData(element));
            return true;
        },
        rules);
    if (!taken) return std::nullopt;
    return events;
}

// There are three outcomes. Accepted events are regrouped and the table is reloaded. A reply
// overtaken by a newer fetch changes nothing, not even the table. A current fetch that failed
// reloads the table without regrouping, with a toast when earlier events are still shown.
void DressesViewController::scoreEventsArrived(const ListLoader::Ticket& ticket, std::optional<Events> events,
                                               const std::string& message) {
    // Asked before apply() uses the ticket, since a false from apply() alone wouldn't tell an
    // overtaken reply from a failed one.
    const bool current = scoreLoader_.isCurrent(ticket);
    if (scoreLoader_.apply(ticket, ScoreArr_, std::move(events), message))
        reloadScoreDataArr();
    else if (!current)
        return;
    // Over events shown a failure is a toast; with none it stands in their place.
    else if (!scoreLoader_.showsFailureFace())
        KivoraProgressHud::showProgressPaneWithString(scoreLoader_.failureText(), *view());
    backTableView_->reloadData();
}

// The one tab handler that doesn't call removeReportPage(), so choosing the report again keeps a
// page already there.
void DressesViewController::matchReportTabClicked() {
    drop(memberLimitTagView_);
    if (shareBtn_) shareBtn_->removeFromSuperview();
    shareBtn_.reset();
    drop(bottomBtnBackView_);
    setTableHeight(areaHeight());
    currentChoosedTab_ = kReportTab;
    curretnChoosedTabIndex_ = 2;
    hideNavigationBar(kReportTab);
    backTableView_->reloadData();
}

// Sets the right-hand buttons for a tab; the bar itself stays. They are cleared first, so the
// report tab ends up with none.
void DressesViewController::hideNavigationBar(int tab) {
    navigationItem().setRightBarButtonItems({});
    if (tab == kReportTab) return;
    // The hub's navigation item holds these handlers, so a strong pointer in them would keep the
    // hub alive for good.
    const std::weak_ptr<DressesViewController> weak = self();
    auto share = [weak] {
        if (auto s = weak.lock()) s->shareMatchButtonClicked();
    };
    // One non-zero status is enough: 1 + 0 counts as scored, and a game then loses its edit
    // button, while an activity keeps it.
    const bool scored = match->teamAStatus + match->teamBStatus != 0;
    const bool editable = (!scored && isCaptainOrAdmin()) || isActivity();
    if (tab == kSignUpTab && editable) {
        setTwoRightButtonsWithImage1Named(
            kEditImage, kShareImage,
            [weak] {
                if (auto s = weak.lock()) s->gameEditBtnClicked();
            },
            share);
    } else {
        setRightButtonWithImageNamed(kShareImage, share);
    }
}

// The score tab's events.

const DressesViewController::Events* DressesViewController::scoreListOfSection(int section) const {
    // Section order isn't event type order: section 1 holds type 3 and section 4 type 1. Section 0
    // and those past 6 give null, which the caller has to check.
    switch (section) {
        case 1: return &scoreCardMarr_;
        case 2: return &assistCardMarr_;
        case 3: return &saveCardMarr_;
        case 4: return &yellowCardMarr_;
        case 5: return &readCardMarr_;
        case 6: return &ownCardMarr_;
        default: return nullptr;
    }
}

// Deals ScoreArr_ into the six lists, folding after each event so that no list holds a player
// twice. The folding writes into the event objects themselves and clearing the lists doesn't undo
// it, so this must run once per fetched set; a second run would append the same entries again.
void DressesViewController::reloadScoreDataArr() {
    for (Events* list : {&scoreCardMarr_, &assistCardMarr_, &saveCardMarr_, &yellowCardMarr_, &readCardMarr_, &ownCardMarr_})
        list->clear();
    for (const auto& event : ScoreArr_) {
        if (!event) continue;
        Events* list = nullptr;
        switch (event->eventType) {
            case 3: list = &scoreCardMarr_; break;
            case 4: list = &assistCardMarr_; break;
            case 5: list = &saveCardMarr_; break;
            case 1: list = &yellowCardMarr_; break;
            case 2: list = &readCardMarr_; break;
            // Own goals, and whatever kind the server may add.
            default: list = &ownCardMarr_; break;
        }
        list->push_back(event);
        selectMarr(*list, event->eventType);
    }
}

// Keeps a player's first event in the list and moves the later ones into its personMarr(). Events
// of players 7, 9, 7 become 7, 9, with the third event under the first. The first isn't added to
// its own personMarr(), and the order of first appearance is kept.
void DressesViewController::selectMarr(Events& list, int) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto first = list[i];
        // Starts with the entries already settled, up to and including i. The list may shrink at
        // the end of the pass, which is why the loop reads its size afresh.
        Events kept(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (list[j]->matchEventUserId == first->matchEventUserId)
                first->personMarr().push_back(list[j]);
            else
                kept.push_back(list[j]);
        }
        list = std::move(kept);
    }
}

// The report page.

void DressesViewController::didStartLoad(ui::WebView& webView) {
    // Tells removeReportPage() that an overlay is up and must be hidden if the page goes before
    // the load ends.
    reportLoading_ = true;
    view()->addSubview(progressHud_);
    progressHud_->show(true);
    webView.setBackgroundColor(widget::colors::kBackground);
}

void DressesViewController::didFinishLoad(ui::WebView&) {
    reportLoading_ = false;
    progressHud_->hide(true);
    // Recorded just for a page that finished loading; a failed load clears the flag and the
    // overlay without it.
    kit::Services::analytics().event(kReportLoadedEvent);
}

void DressesViewController::didFailLoadWithError(ui::WebView&, int) {
    reportLoading_ = false;
    progressHud_->hide(true);
}

// The formation boards.

void DressesViewController::myFormationBtnCicked() {
    // Opening from the button records two events, this one and kOwnBoardEvent in the call below.
    // The point passed on lies on the left edge at half height, {0, 333.5} on a 667 high screen.
    kit::Services::analytics().event(kMyFormationEvent);
    formationClickedWithFormationLayer(nullptr, {0, ui::Screen::main().bounds().height() / 2});
}

void DressesViewController::formationClickedWithFormationLayer(ui::Layer*, ui::Point pointInView) {
    kit::Services::analytics().event(kOwnBoardEvent);
    std::vector<std::shared_ptr<ModelUser>> players;
    // Signed members come before pending ones. Those without a user are left out, so the board may
    // get fewer players than the lists hold, or none.
    for (const Members* list : {&signedList_, &pendingList_})
        for (const auto& member : *list)
            if (member && member->usersMatchMemberUserInstance) players.push_back(member->usersMatchMemberUserInstance);
    const ui::Rect screen = ui::Screen::main().bounds();
    // The previous board comes off first; otherwise it would stay under the new one with no member
    // left to remove it by.
    if (myFormationView_) myFormationView_->removeFromSuperview();
    myFormationView_ = KivoraFormationView::initFormationViewWithFrame({0, 0, screen.width(), screen.height()},
                                                                       pointInView, players,
                                                                       std::to_string(match->matchId));
    myFormationView_->setFormationViewProtocol(std::weak_ptr<KivoraFormationViewProtocol>(self()));
    myFormationView_->setIsCaptain(isTeamACaptain());
    auto window = ui::Application::shared().keyWindow();
    ui::View* host = view().get();
    // The last subview is the topmost, so the board lies over what the window shows. An empty
    // window hosts the board itself, and without a window the hub's own view does.
    if (window) host = window->subviews().empty() ? window.get() : window->subviews().back().get();
    host->addSubview(myFormationView_);
}

// The member is emptied before the fade, so a second call meanwhile does nothing and a board
// opened meanwhile isn't touched. The animation's blocks hold the old board until it is off the
// screen.
void DressesViewController::disMissFormationViewView() {
    auto board = myFormationView_;
    myFormationView_.reset();
    if (!board) return;
    ui::View::animate(
        kBoardFadeDuration, [board] { board->setAlpha(0); }, [board](bool) { board->removeFromSuperview(); });
}

void DressesViewController::uploadFormationImage(const std::shared_ptr<ui::Image>& image, bool pushNotification) {
    // Has to come before the overlay is shown, since it hides that same overlay when a page is
    // still loading. The score tab keeps the same order.
    removeReportPage();
    const auto bytes = image ? image->jpegData(0) : ui::Image::Bytes{};
    const std::string jpeg(bytes.begin(), bytes.end());
    auto controller = requestController_;
    auto result = std::make_shared<std::string>();
    const std::int64_t teamId = teamAId(), matchId = match->matchId;
    const std::weak_ptr<DressesViewController> weak = self();
    view()->addSubview(progressHud_);
    progressHud_->showAnimated(
        true,
        [controller, result, jpeg, teamId, matchId, pushNotification] {
            *result = controller->uploadForamtionImageWithTeamId(teamId, matchId, jpeg, pushNotification);
        },
        [weak, result] {
            auto s = weak.lock();
            if (!s) return;
            s->serverResult_ = *result;
            // "0" means success; other text is shown to the user as it stands and the tab is left
            // alone. serverResult_ takes the answer in both cases.
            if (*result != "0") return KivoraProgressHud::showProgressPaneWithString(*result, *s->view());
            KivoraProgressHud::showProgressPaneWithString(kUploadedToast, *s->view());
            s->formationInfoTabClicked();
        });
}
