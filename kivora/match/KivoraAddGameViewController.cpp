/*
 * Lays out and runs the form for a new or edited game or activity. The strings typed or picked are
 * its real state: the rows are rebuilt from them on each appearance and tab change, so a value
 * that isn't written back to its string is lost. Typing gets there through the text delegates.
 * Time, pitch and opponent come from pushed chooser pages, which answer by a notification that is
 * observed just before the push and dropped after the first answer. A non-empty match id makes it
 * an edit, which decides the titles, the done action, the tabs and the delete button.
 */
#include "kivora/match/KivoraAddGameViewController.h"

#include <any>
#include <cstdio>

#include "base/DateFormatter.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraIndicator.h"
#include "kivora/common/KivoraListView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraColothChooseView.h"
#include "kivora/match/KivoraDateChooseViewController.h"
#include "kivora/match/KivoraOpponentChooseViewController.h"
#include "kivora/model/KRTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/KRFeild.h"
#include "kivora/pitch/KivoraFeildChooseViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace note = kivora::notification;

namespace {

double screenHeight() { return ui::Screen::main().bounds().height(); }

}  // namespace

KivoraAddGameViewController::KivoraAddGameViewController() = default;
KivoraAddGameViewController::~KivoraAddGameViewController() = default;

// Needs the page to be owned by a shared_ptr already, so it can't be called from the constructor.
std::shared_ptr<KivoraAddGameViewController> KivoraAddGameViewController::self() {
    return std::static_pointer_cast<KivoraAddGameViewController>(shared_from_this());
}

// With no current user this is false, and the page takes the member's titles and has no tabs.
bool KivoraAddGameViewController::leader() const {
    const auto user = ModelUser::shareUser();
    return user && user->isCaptainOrAdmin();
}

void KivoraAddGameViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);
    previousTextRangeLocation_ = 0;
    requstController_ = std::make_shared<KivoraRequestController>();
    progressHud_ = std::make_shared<KivoraProgressHud>();
}

void KivoraAddGameViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Decided afresh on each appearance, so an opener has to set the match id before pushing the
    // page. The page name is stored rather than worked out again later, so endPage closes the same
    // name that beginPage opened.
    isEditingPage_ = !choosedMatchID.empty();
    analyticsPage_ = isEditingPage_ ? kEditPage : kNewPage;
    kit::Services::analytics().beginPage(analyticsPage_);
    const bool lead = leader();
    setNavigationBarWithTitle(isEditingPage_ ? (lead ? kEditLeaderTitle : kEditMemberTitle)
                                             : (lead ? kNewLeaderTitle : kNewMemberTitle));
    // The button belongs to this page, so a strong pointer in its closure would keep the page
    // alive in a cycle. The handler is chosen now, as a member pointer, and stays fixed until the
    // next appearance.
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    const Handler done = isEditingPage_ ? &KivoraAddGameViewController::updateMatch
                                        : &KivoraAddGameViewController::confirmToAddGame;
    setRightButtonWithString(kDoneTitle, [weak, done] {
        if (auto s = weak.lock()) ((*s).*done)();
    });
    // Also runs on the way back from a chooser. That is how a newly picked time gets into its row,
    // since updateSubViewTitles() only stores it.
    setUpViews();
}

void KivoraAddGameViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(analyticsPage_);
}

// --- Building ------------------------------------------------------------------------------------

void KivoraAddGameViewController::setUpViews() {
    const double w = widget::screenWidth();
    // Height left for the page's content. On a 667 high screen with a 44 high bar it is 667 - 64 =
    // 603.
    const double below = screenHeight() - (navigationBarHeight() + 20);
    // Only a leader creating something can switch between game and activity. An edit keeps the
    // kind it was opened with, and a member gets the plain band instead of the tabs.
    const bool withTabs = !isEditingPage_ && leader();
    if (withTabs) setUpIndicator();
    // Other values build no rows and leave an earlier scroll view as it is, which is why
    // scrollView_ is tested again at the end.
    if (currentViewType == 0 || currentViewType == 1) {
        if (scrollView_) scrollView_->removeFromSuperview();
        if (withTabs) {
            scrollView_ = ui::make<KivoraScrollView>(ui::Rect{0, kBandHeight, w, below - kBandHeight});
        } else {
            if (!plainBand_) {
                plainBand_ = ui::make<ui::View>(ui::Rect{0, 0, w, kBandHeight});
                plainBand_->setBackgroundColor(kBandColor);
            }
            view()->addSubview(plainBand_);
            if (indicatorBand_) indicatorBand_->removeFromSuperview();
            // The 60 left free at the bottom holds the delete button of an edit: with 603 of
            // content the rows end at 543 and the button starts at 553.
            scrollView_ = ui::make<KivoraScrollView>(ui::Rect{0, 0, w, below - 60});
        }
        // Without tabs the scroll view starts at the top and overlaps the band, which can be seen
        // only because this background is clear.
        scrollView_->setBackgroundColor(ui::Color::clear());
        if (currentViewType == 0)
            setUPCreateGameView();
        else
            setUPCreateActivityView();
    }
    if (isEditingPage_) addDeleteButton();
    if (scrollView_) view()->addSubview(scrollView_);
}

void KivoraAddGameViewController::setUpIndicator() {
    // Made once and kept, unlike the scroll view, so the strip survives the rebuild that its own
    // tabs set off.
    if (indicator_) return;
    const double w = widget::screenWidth();
    indicatorBand_ = ui::make<ui::View>(ui::Rect{0, 0, w, kBandHeight});
    indicatorBand_->setBackgroundColor(kStripColor);
    // Half the width, centred: on a 375 wide screen it starts at 93.75 and is 187.5 wide.
    indicator_ = KivoraIndicator::initWithFrame(ui::Rect{w / 4, 10, w / 2, 40}, 2, {kGameTab, kActivityTab},
                                                BaseViewController::kAccentColor);
    indicator_->setBackgroundColor(kStripColor);
    indicator_->setKRIndecatorDelegate(std::weak_ptr<KRIndicatorProtocol>(self()));
    indicatorBand_->addSubview(indicator_);
    view()->addSubview(indicatorBand_);
}

std::shared_ptr<KivoraListView> KivoraAddGameViewController::fieldRow(const char* icon, const std::string& text,
                                                                      const char* placeholder) {
    auto row = KivoraListView::initTextFeildWithImageName(icon, placeholder);
    auto& field = *row->titleTF();
    // The text goes in before the delegate and target are attached, so filling a row can't be
    // taken for typing. From then on the target reports each edit and the delegate the start and
    // end of editing.
    field.setText(text);
    field.setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
    field.addTarget(std::weak_ptr<KivoraAddGameViewController>(self()),
                    &KivoraAddGameViewController::textFeildTextChanged, ui::ControlEvents::EditingChanged);
    return row;
}

std::shared_ptr<KivoraListView> KivoraAddGameViewController::tapRow(const char* icon, const char* caption,
                                                                    const std::string& value, bool bottomRule,
                                                                    Handler onTap) {
    auto row = bottomRule ? KivoraListView::initWithImageName(icon, caption)
                          : KivoraListView::initNoBottomLineViewWithImageName(icon, caption);
    // A value already chosen reads white, as when it was picked; the grey caption is for an empty row.
    if (!value.empty()) row->updateTitle(value);
    // The row holds the recognizer and the page holds the row, so the closure keeps only a weak
    // pointer. The handler is a member pointer, which lets one builder serve all the tappable
    // rows.
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget([weak, onTap](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) ((*s).*onTap)();
    });
    row->addGestureRecognizer(tap);
    auto arrow = ui::make<ui::ImageView>(ui::Image::named(kArrowImage));
    // Placed from the row's right edge, so the row must have its width before the arrow is added.
    arrow->setFrame({row->frame().width() - 20, 18, 6, 13});
    row->addSubview(arrow);
    return row;
}

// No gap means the first row, placed at a fixed 20 from the top; a gap of 0 is something else, a
// later row that touches the one above. Rows have to be stacked in display order. The form uses 0
// within a group and 15 or 20 between groups.
void KivoraAddGameViewController::stack(const std::shared_ptr<KivoraListView>& row, std::optional<float> gap) {
    kr__addBottomShadow(*row);
    if (gap)
        scrollView_->addKRSubView(row, 0, *gap);
    else
        scrollView_->addKRFirstSubViewwithPoint(row, {0, 20});
}

// Each row pointer is replaced here, so handlers that compare fields with the rows always see the
// ones now on screen. The strings are what carries the values over from the previous set.
void KivoraAddGameViewController::setUPCreateGameView() {
    using C = KivoraAddGameViewController;
    matchTitleView_ = fieldRow("icon_activity_discription", matchTitle, kTitlePlaceholder);
    stack(matchTitleView_, std::nullopt);

    // timeTitle() also stores the parsed date in its second argument. An empty time skips the
    // call, so the row shows its caption and selectdDate_ stays untouched.
    chooseTimeView_ = tapRow("icon_date", kTimeCaption, choosedTime.empty() ? "" : timeTitle(choosedTime, selectdDate_),
                             true, &C::chooseTimeClicked);
    stack(chooseTimeView_, 15);
    signUpEndTimeView_ =
        tapRow("icon_signup_deadline", kDeadlineCaption,
               signUpEndingTime.empty() ? "" : timeTitle(signUpEndingTime, signUpLimitDate_), false,
               &C::signUpEndTimeClicked);
    stack(signUpEndTimeView_, 0);

    chooseFeildView_ = tapRow("icon_pitches_game", kFeildCaption, choosedFeildName, true, &C::chooseFeildClicked);
    stack(chooseFeildView_, 15);
    chooseOpponentView_ =
        tapRow("icon_opponent", kOpponentCaption, choosedOpponnentNname, true, &C::chooseOpponentClicked);
    stack(chooseOpponentView_, 0);
    choosedClothColorView_ = fieldRow("icon_jersey", choosedClothDescription, kClothPlaceholder);
    stack(choosedClothColorView_, 0);

    upperLimitView_ = fieldRow("icon_info_signin_num", upperMemberLimit, kLimitPlaceholder);
    upperLimitView_->titleTF()->setKeyboardType(ui::KeyboardType::NumberPad);
    stack(upperLimitView_, 15);

    gameDesView_ = KivoraListView::initInputViewWithImageName("icon_description", "");
    auto& notes = *gameDesView_->desTF();
    notes.setDelegate(std::weak_ptr<ui::TextViewDelegate>(self()));
    // The hint is ordinary text in the view, told apart only by its colour. Whether there are
    // notes is therefore decided by matchDescription, not by what the view contains.
    notes.setText(matchDescription.empty() ? kNotesPlaceholder : matchDescription);
    notes.setTextColor(matchDescription.empty() ? kPlaceholderColor : ui::Color::white());
    stack(gameDesView_, 15);

    // Has to follow the last stack(), since the scrollable size is fitted to the rows present at
    // this point.
    scrollView_->fitsToSizeForScroll();
}

void KivoraAddGameViewController::setUPCreateActivityView() {
    if (stringContainsEmoji(choosedFeildName)) {
        KivoraProgressHud::showProgressPaneWithString(kPlaceEmoji, *view());
        return;
    }
    using C = KivoraAddGameViewController;
    // Typing in the activity row writes both strings, so they agree after an edit. The second one
    // serves when the shared description is empty, for example after the game's notes were
    // cleared.
    const std::string& description = !matchDescription.empty() ? matchDescription : activityDescStr_;
    activityTitleView_ = fieldRow("icon_activity_discription", description, kActivityPlaceholder);
    stack(activityTitleView_, std::nullopt);
    // Time and place use the same members and strings as the game form, so a value picked on one
    // tab appears on the other. Deadline, opponent and kit have no row here, but their strings are
    // kept.
    chooseTimeView_ =
        tapRow("icon_date", kActivityTimeCaption, choosedTime.empty() ? "" : timeTitle(choosedTime, selectdDate_), true,
               &C::chooseTimeClicked);
    stack(chooseTimeView_, 20);
    chooseFeildView_ = tapRow("icon_pitches_game", kPlaceCaption, choosedFeildName, false, &C::chooseFeildClicked);
    stack(chooseFeildView_, 0);
}

void KivoraAddGameViewController::addDeleteButton() {
    // setUpViews() runs on each appearance, so the earlier button has to go or they would pile up.
    if (deleteButton_) deleteButton_->removeFromSuperview();
    const double w = widget::screenWidth();
    // Measured from the bottom of the content: with a 667 high screen and a 44 high bar, y is 667
    // - 50 - 64 = 553. At 40 high it ends 10 above the edge.
    deleteButton_ = ui::make<ui::Button>(ui::ButtonType::Custom,
                                         ui::Rect{25, screenHeight() - 50 - (navigationBarHeight() + 20), w - 50, 40});
    deleteButton_->setBackgroundColor(kDeleteColor);
    deleteButton_->setTitle(std::string(kDeleteTitle), ui::ControlState::Normal);
    deleteButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    if (auto* title = deleteButton_->titleLabel()) title->setFont(widget::font("HelveticaNeue", 15));
    deleteButton_->layer().setCornerRadius(3);
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    deleteButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->deleteButtonClecked(); },
                             ui::ControlEvents::TouchUpInside);
    view()->addSubview(deleteButton_);
}

// --- Time texts ----------------------------------------------------------------------------------

std::string KivoraAddGameViewController::timeTitle(const std::string& text, std::optional<base::Date>& parsed) {
    // Writes the parsed date back to the caller as well as using it for the weekday. Parts 2016,
    // 03, 05, 19 and 00 give "2016年03月05日", the weekday in brackets, then "19:00". If the text
    // doesn't parse, the date is empty and the weekday is left blank.
    parsed = getDateFromString(text);
    auto parts = getDateComponent(text);
    const std::string weekday = parsed ? getDateWeekDayString(*parsed) : std::string();
    return parts["year"] + "年" + parts["month"] + "月" + parts["day"] + "日（周" + weekday + "） - " + parts["hour"] +
           ":" + parts["minute"];
}

// Brings a chooser's text into the one form the page keeps, such as "2016-03-05 19:00".
// timeTitle() and pushTimeChooser() both read that form again, so a change here affects them too.
std::string KivoraAddGameViewController::storedTime(const std::string& chooserText) {
    auto parts = getDateComponent(chooserText);
    return parts["year"] + "-" + parts["month"] + "-" + parts["day"] + " " + parts["hour"] + ":" + parts["minute"];
}

// --- Fields --------------------------------------------------------------------------------------

std::string* KivoraAddGameViewController::propertyOf(const ui::TextField& field) {
    // Fields are matched by address, not by tag or text. One that belongs to a replaced row
    // matches nothing, and the caller then ignores it. The notes aren't covered, being a text view
    // with delegate methods of their own.
    const auto is = [&field](const std::shared_ptr<KivoraListView>& row) {
        return row && row->titleTF().get() == &field;
    };
    if (is(matchTitleView_)) return &matchTitle;
    if (is(choosedClothColorView_)) return &choosedClothDescription;
    if (is(upperLimitView_)) return &upperMemberLimit;
    if (is(activityTitleView_)) return &activityDescStr_;
    return nullptr;
}

void KivoraAddGameViewController::textFeildTextChanged(ui::TextField& field) {
    std::string* property = propertyOf(field);
    if (!property) return;
    *property = field.text();
    // One description per match: the activity's is also the one sent.
    if (property == &activityDescStr_) matchDescription = field.text();
}

void KivoraAddGameViewController::didBeginEditing(ui::TextField& field) {
    // Tests for null first, because showClothChooser() uses the row without checking it.
    if (choosedClothColorView_ && choosedClothColorView_->titleTF().get() == &field)
        showClothChooser();
}

void KivoraAddGameViewController::didEndEditing(ui::TextField& field) {
    textFeildTextChanged(field);
    if (choosedClothColorView_ && choosedClothColorView_->titleTF().get() == &field) removeClothChooser();
}

void KivoraAddGameViewController::didBeginEditing(ui::TextView& notes) {
    // Both conditions count: if the user really typed the same words as the hint, matchDescription
    // isn't empty and the text stays.
    if (matchDescription.empty() && notes.text() == kNotesPlaceholder) notes.setText("");
    notes.setTextColor(ui::Color::white());
}

void KivoraAddGameViewController::didEndEditing(ui::TextView& notes) {
    if (notes.text().empty()) {
        matchDescription.clear();
        notes.setText(kNotesPlaceholder);
        notes.setTextColor(kPlaceholderColor);
    } else {
        notes.setTextColor(ui::Color::white());
    }
}

// Warns about long notes but doesn't stop them, since the result is true in each case. Typing one
// past kNotesLimit warns, and so does each step further. Deleting gives no warning, nor does
// typing again at the same position, because the position must lie beyond that of the last change.
bool KivoraAddGameViewController::shouldChangeTextInRange(ui::TextView&, base::Utf16Range range,
                                                          const std::string& replacement) {
    const int location = static_cast<int>(range.location);
    const bool alert = !replacement.empty() && location > kNotesLimit && location > previousTextRangeLocation_;
    // Updated for deletions too, so going back and then typing forward past the limit warns again.
    previousTextRangeLocation_ = location;
    if (alert) {
        char message[128];
        // The size bounds the write, so a longer text would be cut to 127 bytes and its
        // terminator.
        std::snprintf(message, sizeof message, kTooLongFormat, location);
        ui::make<CustomAlertView>(kTooLongTitle, message, std::weak_ptr<ui::AlertViewDelegate>(), kTooLongButton)
            ->show();
    }
    return true;
}

void KivoraAddGameViewController::didChange(ui::TextView& notes) {
    // Kept as typed, so a trip to a chooser loses nothing.
    matchDescription = notes.text();
}

// --- Kit picker ----------------------------------------------------------------------------------

void KivoraAddGameViewController::showClothChooser() {
    if (clothChooseView_) clothChooseView_->removeFromSuperview();
    const double w = widget::screenWidth();
    const double y = choosedClothColorView_->frame().y();
    // Created with no height just to ask how many rows it has; the real height is that count times
    // kRowHeight. With no rows it isn't put on screen.
    clothChooseView_ = KivoraColothChooseView::initWithFrame(ui::Rect{45, y, w - 50, 0});
    clothChooseView_->setClothChoosedDelegate(std::weak_ptr<KivoraClothChooseViewDelegate>(self()));
    const int rows = clothChooseView_->clothsCount();
    if (rows <= 0) return;
    const double h = rows * KivoraColothChooseView::kRowHeight;
    clothChooseView_->setFrame({45, y, w - 50, h});
    clothChooseView_->setAlpha(0);
    scrollView_->addSubview(clothChooseView_);
    // The closure owns the picker through this copy, so the animation still has a valid view if
    // the member is replaced meanwhile. It slides up by its own height, from y to y - h, and ends
    // with its lower edge at the top of the kit row.
    auto picker = clothChooseView_;
    ui::View::animate(kPopUpDuration, 0, ui::AnimationOptions::CurveEaseInOut, [picker, y, w, h] {
        picker->setFrame({45, y - h, w - 50, h});
        picker->setAlpha(1);
    });
}

void KivoraAddGameViewController::removeClothChooser() {
    // Only takes the picker off the screen; the member keeps it until the next one is made.
    // Picking a kit can lead here twice, directly and through the end of editing.
    if (clothChooseView_) clothChooseView_->removeFromSuperview();
}

void KivoraAddGameViewController::clothDescClicked(const std::string& description) {
    choosedClothDescription = description;
    removeClothChooser();
    if (!choosedClothColorView_) return;
    auto& field = *choosedClothColorView_->titleTF();
    // The text must be set before the keyboard is dismissed: didEndEditing() copies the field into
    // choosedClothDescription, and with the old text still there it would overwrite the pick.
    field.setText(description);
    field.resignFirstResponder();
}

// --- Choosers ------------------------------------------------------------------------------------

void KivoraAddGameViewController::endNotesEditing() {
    // Called ahead of each chooser, so the notes finish editing while their row still exists. The
    // game tab may not have been built yet, hence the null test.
    if (gameDesView_ && gameDesView_->desTF()->isEditing()) gameDesView_->desTF()->resignFirstResponder();
}

void KivoraAddGameViewController::observe(const char* name) {
    std::weak_ptr<KivoraAddGameViewController> weak = self();
    // Stored by name, so opening the same chooser twice replaces the earlier observation instead
    // of answering twice. The closure is weak because the page owns the observation.
    observations_[name] = base::NotificationCenter::defaultCenter().addObserver(
        name, [weak](const base::Notification& n) {
            if (auto s = weak.lock()) s->updateSubViewTitles(n);
        });
}

void KivoraAddGameViewController::push(std::shared_ptr<ui::ViewController> chooser) {
    if (auto* nav = navigationController()) nav->pushViewController(std::move(chooser), true);
}

// The name goes to the chooser and to observe() alike, which lets one chooser class serve both
// times and keeps their answers apart. A time already set is parsed and handed over as the
// starting selection; an empty one opens the chooser without it.
void KivoraAddGameViewController::pushTimeChooser(const std::string& time, const char* name) {
    endNotesEditing();
    std::shared_ptr<KivoraDateChooseViewController> chooser;
    if (!time.empty())
        chooser = KivoraDateChooseViewController::initWithSelectedTime(base::DateFormatter(kOpenerTimeFormat).parse(time),
                                                                       name);
    else
        chooser = KivoraDateChooseViewController::initWithNotificationName(name);
    observe(name);
    push(chooser);
}

void KivoraAddGameViewController::chooseTimeClicked() { pushTimeChooser(choosedTime, note::kChoosedTimeChanged); }

void KivoraAddGameViewController::signUpEndTimeClicked() {
    pushTimeChooser(signUpEndingTime, note::kSignUpEndTimeChanged);
}

void KivoraAddGameViewController::chooseFeildClicked() {
    endNotesEditing();
    auto chooser = ui::make<KivoraFeildChooseViewController>();
    observe(note::kChoosedFeildNameChanged);
    push(chooser);
}

void KivoraAddGameViewController::chooseOpponentClicked() {
    endNotesEditing();
    auto chooser = ui::make<KivoraOpponentChooseViewController>();
    observe(note::kChoosedTeamNameChanged);
    push(chooser);
}

// Takes the answer of whichever chooser was open. The pointer form of any_cast gives null for an
// unexpected payload, so the strings then stay as they were. The observations are cleared either
// way, all of them, including one left by a chooser that was closed without a pick.
void KivoraAddGameViewController::updateSubViewTitles(const base::Notification& n) {
    if (n.name == note::kChoosedFeildNameChanged) {
        if (const auto* feild = std::any_cast<KRFeild>(&n.object)) {
            // A pitch may come without an id or a name. Each missing part becomes an empty string,
            // which also replaces the id or name of an earlier pick.
            choosedFeildID = feild->feildID.value_or("");
            choosedFeildName = feild->feildName.value_or("");
            if (chooseFeildView_) chooseFeildView_->updateTitle(choosedFeildName);
        }
    } else if (n.name == note::kChoosedTeamNameChanged) {
        if (const auto* team = std::any_cast<KRTeam>(&n.object)) {
            choosedOpponnentNname = team->teamName;
            choosedOpponentID = team->teamID;
            choosedOpponentTeamImage = team->teamURL;
            if (chooseOpponentView_) chooseOpponentView_->updateTitle(team->teamName);
        }
    } else if (n.name == note::kChoosedTimeChanged || n.name == note::kSignUpEndTimeChanged) {
        // Only the string is stored here. The row gets its new text when the page appears again
        // and is rebuilt.
        if (const auto* object = std::any_cast<base::Dictionary>(&n.object)) {
            const auto date = object->find(note::kChoosedDateKey);
            if (date != object->end() && date->second.type() == base::Value::Type::Text)
                (n.name == note::kChoosedTimeChanged ? choosedTime : signUpEndingTime) =
                    storedTime(date->second.asString());
        }
    }
    // Dropped from inside the handler: the centre holds the running one.
    observations_.clear();
}

void KivoraAddGameViewController::indicatorButtonClicked(ui::Button& sender) {
    if (sender.tag() == kGameTabTag)
        currentViewType = 0;
    else if (sender.tag() == kActivityTabTag)
        currentViewType = 1;
    else
        return;
    // Replaces the rows with those of the other kind. What was entered isn't lost, because the
    // strings outlive the rows; a button with any other tag has already returned.
    setUpViews();
}
