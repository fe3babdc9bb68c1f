/*
 * Switches the chooser between its faces by tableType_, which is set before setUpViews takes the
 * old views down and builds the new ones. The results face starts its own search: the new list's
 * header begins refreshing, its action takes a loader ticket for searchText_, and the ticket
 * travels through ask, run, finished and shown. The worker touches the manager and a shared page
 * holder, not the controller's own fields. Picked rows, typed names and uploaded names end in
 * answer, which posts the record and pops the screen.
 */
#include "kivora/pitch/KivoraFeildChooseViewController.h"

#include <chrono>

#include "base/DateFormatter.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "ui/Application.h"
#include "ui/AttributedString.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

constexpr ui::Color kBlue = ui::Color::rgb(108, 204, 230);
constexpr ui::Color kHint = ui::Color::rgb(199, 199, 199);
constexpr ui::Color kLine = ui::Color::rgb(90, 90, 90);

ui::Rect screenBounds() { return ui::Screen::main().bounds(); }

// An empty text counts as blank too, since no character outside the set is found in it.
bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The search goes on from the cut, so a match that arises across the cut is kept: taking "ab" out
// of "aabb" leaves "ab". The part must not be empty, or the loop would not end.
std::string withoutEvery(std::string text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

ui::AttributedString pieces(std::initializer_list<std::pair<const char*, ui::Color>> parts, const ui::Font& font) {
    ui::AttributedString out;
    for (const auto& [text, color] : parts) {
        ui::TextAttributes look;
        look.color = color;
        look.font = font;
        out.append(ui::AttributedString(text, look));
    }
    return out;
}

// The history row: the name in white over the full height, a rule at its foot.
std::shared_ptr<ui::TableViewCell> historyRow(const std::string& name) {
    const double w = screenBounds().width();
    auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default,
                                            KivoraFeildChooseViewController::kHistoryReuseIdentifier);
    cell->setFrame({0, 0, w, KivoraFeildChooseViewController::kRowHeight});
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(widget::colors::kBackground);
    cell->contentView().setBackgroundColor(widget::colors::kBackground);
    auto label = ui::make<ui::Label>(ui::Rect{15, 0, w - 15, KivoraFeildChooseViewController::kRowHeight});
    label->setText(name);
    label->setTextColor(ui::Color::white());
    label->setFont(widget::helveticaNeue(16));
    cell->contentView().addSubview(label);
    // 54.5 + 0.5 = 55, the row height, so the rule fills the last half point of the row.
    auto rule = ui::make<ui::View>(ui::Rect{10, 54.5, w - 10, 0.5});
    rule->setBackgroundColor(kLine);
    cell->contentView().addSubview(rule);
    return cell;
}

}  // namespace

KivoraFeildChooseViewController::KivoraFeildChooseViewController()
    : feildManager_(std::make_shared<KivoraFeildManager>()) {}

KivoraFeildChooseViewController::~KivoraFeildChooseViewController() = default;

// The object must already be held by a shared_ptr, so the constructor cannot call this; delegates
// and callbacks are wired from viewDidLoad on. Callers keep the result as a weak_ptr, so the
// controls do not keep the screen alive.
std::shared_ptr<KivoraFeildChooseViewController> KivoraFeildChooseViewController::self() {
    return std::static_pointer_cast<KivoraFeildChooseViewController>(shared_from_this());
}

// The pattern has to match the one KRFeild parses when it compares times. In another form the text
// would not read, and the newest pick would sort as the oldest.
std::string KivoraFeildChooseViewController::pickTime() const {
    return base::DateFormatter("yyyy-MM-dd HH:mm:ss").format(base::now());
}

void KivoraFeildChooseViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tableType_ = kHistory;
    // Never in the view: it only runs the searches off the main thread.
    searchHud_ = std::make_shared<KivoraProgressHud>();
    navigationItem().setHidesBackButton(true);
    // The order counts: setUpViews reads the history, and setUpNoResultLabel asks its count
    // afterwards to decide whether the hint shows. On this first pass setUpViews finds no hint
    // label yet and skips it.
    setUpSearchBar();
    setUpViews();
    setUpNoResultLabel();
}

void KivoraFeildChooseViewController::setUpSearchBar() {
    searchBar_ = ui::make<KivoraSearchBar>(ui::Rect{-5, 0, screenBounds().width(), navigationBarHeight() + 20});
    searchBar_->setPlaceholder(kPlaceholder);
    searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self()));
    navigationItem().setTitleView(searchBar_);
    searchBar_->becomeFirstResponder();
}

// Both lists have this controller as data source and delegate, and its methods choose by
// tableType_. The face must therefore be set before a list is made, or the rows would come from
// the wrong store.
std::shared_ptr<ui::TableView> KivoraFeildChooseViewController::makeList() {
    const ui::Rect s = screenBounds();
    auto list = ui::make<ui::TableView>(ui::Rect{0, 0, s.width(), s.height() - kListBottomGap}, ui::TableViewStyle::Plain);
    list->setBackgroundColor(widget::colors::kBackground);
    list->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    list->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    list->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    return list;
}

// Each face takes the views of the one before off the screen.
void KivoraFeildChooseViewController::setUpViews() {
    if (tableView_) tableView_->removeFromSuperview();
    // The pointer is cleared as well as the view removed: with an empty history no list is made,
    // and shown takes a null tableView_ as nothing to fill.
    tableView_.reset();
    header_.reset();
    footer_.reset();
    removeNothingFound();
    if (tableType_ == kHistory) {
        // A search still on its way no longer has a list to fill.
        feildManager_->loader().supersede();
        feildManager_->readHistroyFeild();
        if (feildManager_->getHistoryFeildListCount() > 0) {
            tableView_ = makeList();
            view()->addSubview(tableView_);
        }
        if (noResultIntroLabel_) noResultIntroLabel_->setHidden(feildManager_->getHistoryFeildListCount() > 0);
        return;
    }
    if (noResultIntroLabel_) noResultIntroLabel_->setHidden(true);
    tableView_ = makeList();
    view()->addSubview(tableView_);
    std::weak_ptr<KivoraFeildChooseViewController> weak = self();
    footer_ = kit::LoadMoreFooter::attach(*tableView_, weak, &KivoraFeildChooseViewController::loadMoreFeilds);
    header_ = kit::RefreshHeader::attach(*tableView_, weak, &KivoraFeildChooseViewController::refreshTable);
    feildManager_->loader().attach(header_, footer_);
    // This call is what starts the search. It comes last because its action, refreshTable, asks
    // the loader for a ticket, and by then the loader has been given the header and footer of the
    // new list.
    header_->beginRefreshing();
}

void KivoraFeildChooseViewController::setUpNoResultLabel() {
    if (!noResultIntroLabel_) {
        noResultIntroLabel_ = ui::make<ui::Label>(ui::Rect{0, 60, screenBounds().width(), 30});
        noResultIntroLabel_->setTextAlignment(ui::TextAlignment::Center);
        const ui::Font font = widget::helveticaNeue(15);
        noResultIntroLabel_->setFont(font);
        noResultIntroLabel_->setTextColor(kHint);
        noResultIntroLabel_->setAttributedText(
            pieces({{"搜索", kBlue}, {"或", kHint}, {"直接输入", kBlue}, {"比赛场地", kHint}}, font));
        view()->addSubview(noResultIntroLabel_);
    }
    noResultIntroLabel_->setHidden(!(tableType_ == kHistory && feildManager_->getHistoryFeildListCount() == 0));
}

void KivoraFeildChooseViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
    std::weak_ptr<KivoraFeildChooseViewController> weak = self();
    // The token keeps the observer for as long as the screen is up; viewWillDisappear clears it.
    // The weak pointer lets the screen go even while the observer is registered.
    resignToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::Application::kWillResignActiveNotification, [weak](const base::Notification&) {
            if (auto me = weak.lock()) me->saveHistoryFeildFile();
        });
}

void KivoraFeildChooseViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
    // A pop after an answer passes here too, so the record just added or stamped is written before
    // the next chooser reads the history.
    saveHistoryFeildFile();
    resignToken_ = {};
}

void KivoraFeildChooseViewController::saveHistoryFeildFile() { feildManager_->saveHistoryFeildFile(); }

void KivoraFeildChooseViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

// --- Search bar ----------------------------------------------------------------------------------

void KivoraFeildChooseViewController::textDidChange(ui::SearchBar&, const std::string& text) {
    // An emptied field goes back to the history. The queued search is dropped here, and the one
    // running is superseded in setUpViews, so its page changes nothing when it ends.
    if (text.empty()) {
        waiting_.reset();
        tableType_ = kHistory;
        setUpViews();
        return;
    }
    // A text of blanks searches for nothing.
    if (text == searchText_ || blank(text)) return;
    searchText_ = text;
    tableType_ = kResults;
    setUpViews();
}

// Unlike typing, the button does not compare with searchText_, so pressing it again repeats the
// same search. It also refuses emoji, which typing lets through.
void KivoraFeildChooseViewController::searchButtonClicked(ui::SearchBar& bar) {
    const std::string text = bar.text();
    if (blank(text)) return toast(kEmptyName);
    if (stringContainsEmoji(text)) return toast(kNoEmoji);
    searchText_ = text;
    tableType_ = kResults;
    setUpViews();
}

void KivoraFeildChooseViewController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    bar.setText("");
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void KivoraFeildChooseViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (searchBar_) searchBar_->resignFirstResponder();
}

// --- Searches, one manager operation at a time ---------------------------------------------------

void KivoraFeildChooseViewController::refreshTable() {
    if (tableType_ != kResults) return;
    ask(feildManager_->loader().reload(searchText_));
}

void KivoraFeildChooseViewController::loadMoreFeilds() {
    if (tableType_ != kResults) return;
    // Refused (the footer ended) while a search of the list is on its way.
    if (auto ticket = feildManager_->loader().more()) ask(*ticket);
}

// The ticket is taken at once, so a newer search supersedes the one running; the manager serves
// one fetch at a time, so the newest waits for it.
void KivoraFeildChooseViewController::ask(const ListLoader::Ticket& ticket) {
    if (running_) {
        // There is one waiting place, and a later ticket overwrites it. If "AB" and "ABC" are both
        // asked while "A" runs, "AB" is dropped and two requests go out in all.
        waiting_ = ticket;
        return;
    }
    run(ticket);
}

void KivoraFeildChooseViewController::run(const ListLoader::Ticket& ticket) {
    running_ = true;
    auto manager = feildManager_;
    // The work writes its page here and the completion moves it out, so both closures share the
    // holder.
    auto page = std::make_shared<std::optional<KivoraFeildManager::Pitches>>();
    std::weak_ptr<KivoraFeildChooseViewController> weak = self();
    // The work holds the manager itself and not the controller, so a fetch can outlive the screen;
    // the completion then finds the weak pointer empty and does nothing.
    searchHud_->showWhileExecuting([manager, ticket, page] { *page = manager->fetchPage(ticket, {}); },
                                   [weak, ticket, page] {
                                       if (auto me = weak.lock()) me->finished(ticket, std::move(*page));
                                   },
                                   false);
}

void KivoraFeildChooseViewController::finished(const ListLoader::Ticket& ticket,
                                               std::optional<KivoraFeildManager::Pitches> page) {
    // Cleared first, since run sets it again for a waiting ticket within this same call. From
    // outside, isSearching therefore does not drop to false between two chained searches.
    running_ = false;
    const std::string result = feildManager_->applyPage(ticket, std::move(page));
    if (result != KivoraFeildManager::kSuperseded) shown(ticket, result);
    if (waiting_) {
        // Copied out because run takes a reference and waiting_ has to be empty before the next
        // search starts. A ticket that went stale while it waited is not sent.
        const ListLoader::Ticket next = *waiting_;
        waiting_.reset();
        if (feildManager_->loader().isCurrent(next)) run(next);
    }
}

void KivoraFeildChooseViewController::shown(const ListLoader::Ticket& ticket, const std::string& result) {
    serverResult_ = result;
    if (tableType_ == kHistory || !tableView_) return;
    const bool success = result == KivoraFeildManager::kSuccess;
    // Rows are copied on success alone, so a failed search leaves those of the last good one in
    // place.
    if (success) rows_ = feildManager_->searchResultList();
    // A ticket that does not replace is a pull-up: the manager's list holds the old rows and the
    // new, so the whole copy is shown again. The end of the list arrives as a result other than
    // success and takes the footer away with a toast.
    if (!ticket.replaces) {
        tableView_->reloadData();
        if (!success) {
            removePullUp();
            toast(result);
        }
        return;
    }
    if (success) {
        tableView_->reloadData();
        removeNothingFound();
        if (tableType_ == kNothingFound) tableType_ = kResults;
    } else if (result == KivoraFeildManager::kEmptyFirstPage) {
        // The rows are emptied by hand, as the copy above is made on success only. addField then
        // lays its view over the empty list, which stays in place below.
        rows_.clear();
        tableView_->reloadData();
        tableType_ = kNothingFound;
        addField();
    } else {
        // Any other failure of a new search keeps the old rows on screen. Without a footer the
        // list can only be refreshed from the top.
        removeNothingFound();
        if (tableType_ == kNothingFound) tableType_ = kResults;
        tableView_->reloadData();
        removePullUp();
        toast(result);
    }
}

void KivoraFeildChooseViewController::removePullUp() {
    if (footer_) footer_->remove();
    footer_.reset();
}

// --- Nothing-found face --------------------------------------------------------------------------

void KivoraFeildChooseViewController::removeNothingFound() {
    if (noResultIntroBackView_) noResultIntroBackView_->removeFromSuperview();
    noResultIntroBackView_.reset();
    prompt_.reset();
    newTeamLabel_.reset();
}

void KivoraFeildChooseViewController::addField() {
    removeNothingFound();
    const ui::Rect sc = screenBounds();
    const double w = sc.width(), s = w / 375;
    noResultIntroBackView_ = ui::make<ui::View>(ui::Rect{0, 0, w, sc.height()});
    noResultIntroBackView_->setBackgroundColor(widget::colors::kBackground);

    // The prompt's notice sits 12 below the rule; its parts keep their distances from the notice.
    const double noticeTop = 50 + s + 12;
    // The prompt's own top lies 42 scaled points above its notice. At a width of 375, s is 1, the
    // notice is at 50 + 1 + 12 = 63 and the prompt starts at 63 - 42 = 21.
    prompt_ = ui::make<NoPitchPromptView>(
        ui::Rect{0, noticeTop - 42 * s, w, NoPitchPromptView::kHeight * s});
    std::weak_ptr<KivoraFeildChooseViewController> weak = self();
    prompt_->onUpload = [weak] {
        if (auto me = weak.lock()) me->buttonClick();
    };
    noResultIntroBackView_->addSubview(prompt_);

    newTeamLabel_ = ui::make<ui::Label>(ui::Rect{15, 0, w - 15, 50});
    const ui::Font font = widget::helveticaNeue(16);
    newTeamLabel_->setFont(font);
    ui::TextAttributes white;
    white.color = ui::Color::white();
    white.font = font;
    ui::AttributedString text = pieces({{kAddPrefix, kBlue}}, font);
    text.append(ui::AttributedString(searchBar_ ? searchBar_->text() : std::string(), white));
    newTeamLabel_->setAttributedText(text);
    newTeamLabel_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &KivoraFeildChooseViewController::createNewTeam);
    newTeamLabel_->addGestureRecognizer(tap);
    // The label is added after the prompt because the two overlap: at a width of 375 the prompt
    // starts at 21 and the label ends at 50. The later view lies on top and gets the tap.
    noResultIntroBackView_->addSubview(newTeamLabel_);
    auto rule = ui::make<ui::View>(ui::Rect{15, 50, w - 30, s});
    rule->setBackgroundColor(kLine);
    noResultIntroBackView_->addSubview(rule);
    view()->addSubview(noResultIntroBackView_);
}

void KivoraFeildChooseViewController::copyClick() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportQQ(), *view());
}

void KivoraFeildChooseViewController::weChatCopy() {
    NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportChatId(), *view());
}

// --- Upload form ---------------------------------------------------------------------------------

void KivoraFeildChooseViewController::buttonClick() {
    if (searchBar_) searchBar_->setHidden(true);
    if (alphaView_) alphaView_->removeFromSuperview();
    std::weak_ptr<KivoraFeildChooseViewController> weak = self();
    alphaView_ = PitchUploadForm::create(0, {[weak] {
                                                 auto me = weak.lock();
                                                 if (!me) return;
                                                 if (me->searchBar_) me->searchBar_->setHidden(false);
                                                 me->alphaView_.reset();
                                             },
                                             [weak](const std::string& name) {
                                                 if (auto me = weak.lock()) me->uploaded(name);
                                             }});
    view()->addSubview(alphaView_);
    alphaView_->show();
}

void KivoraFeildChooseViewController::uploaded(const std::string& name) {
    if (searchBar_) searchBar_->setHidden(false);
    alphaView_.reset();
    // The id is empty, as the form hands back only a name. The emoji check comes before the
    // history here, so a refused name is not remembered, although the upload itself has gone
    // through.
    KRFeild record{std::string(), name, pickTime()};
    if (stringContainsEmoji(name)) return toast(kNoEmoji);
    feildManager_->addNewFeildToList(record);
    answer(record);
}

// --- Choosing ------------------------------------------------------------------------------------

int KivoraFeildChooseViewController::numberOfRows(ui::TableView&, int) {
    return tableType_ == kHistory ? feildManager_->getHistoryFeildListCount() : static_cast<int>(rows_.size());
}

std::optional<double> KivoraFeildChooseViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return tableType_ == kResults ? kResultRowHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> KivoraFeildChooseViewController::cellForRow(ui::TableView&,
                                                                               const ui::IndexPath& indexPath) {
    if (tableType_ == kHistory) {
        const KRFeild* record = feildManager_->getHistoryFeildAtIndex(indexPath.row);
        return historyRow(record && record->feildName ? *record->feildName : std::string());
    }
    std::shared_ptr<ModelPitch> pitch;
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(rows_.size())) pitch = rows_[indexPath.row];
    return TweetFind1ViewCell::initFeildSearchDisplayCellWithStyle(ui::TableViewCellStyle::Default,
                                                                   kResultReuseIdentifier, pitch, kResultCellHeight);
}

void KivoraFeildChooseViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // The pop is animated, so a second tap can still arrive. Stopping it here, and not just in
    // answer, keeps it from stamping or adding another record.
    if (answered_) return;
    if (tableType_ == kHistory) {
        KRFeild* listed = feildManager_->getHistoryFeildAtIndex(indexPath.row);
        if (!listed) return;
        // The listed record itself takes the time, so the saved history puts it first.
        listed->lastGameTime = pickTime();
        answerIfClean(*listed);
        return;
    }
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows_.size()) || !rows_[indexPath.row]) return;
    const ModelPitch& pitch = *rows_[indexPath.row];
    KRFeild record{std::to_string(pitch.pitchId), pitch.pitchName, pickTime()};
    // Into the history before the name is judged.
    feildManager_->addNewFeildToList(record);
    answerIfClean(record);
}

void KivoraFeildChooseViewController::createNewTeam() {
    if (answered_) return;
    if (searchBar_) searchBar_->resignFirstResponder();
    // The prefix is put in front and then taken out everywhere, so one inside the typed text goes
    // too: "甲添加场地：乙" gives "甲乙". Typing just the prefix leaves an empty name, which is refused.
    const std::string rowText = std::string(kAddPrefix) + (searchBar_ ? searchBar_->text() : std::string());
    if (stringContainsEmoji(rowText)) return toast(kNoEmoji);
    const std::string name = withoutEvery(rowText, kAddPrefix);
    if (name.empty()) return toast(kEmptyName);
    KRFeild record{std::string(), name, pickTime()};
    feildManager_->addNewFeildToList(record);
    answer(record);
}

bool KivoraFeildChooseViewController::answerIfClean(const KRFeild& record) {
    if (stringContainsEmoji(record.feildName.value_or(""))) {
        toast(kNoEmoji);
        return false;
    }
    answer(record);
    return true;
}

void KivoraFeildChooseViewController::answer(const KRFeild& record) {
    if (answered_) return;
    // Set before the post, so an observer that leads back here cannot cause a second answer. The
    // payload has to stay a KRFeild by value, because observers cast it to exactly that type.
    answered_ = true;
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChoosedFeildNameChanged, record);
    if (searchBar_) searchBar_->resignFirstResponder();
    if (auto* nav = navigationController()) nav->popViewController(true);
}
