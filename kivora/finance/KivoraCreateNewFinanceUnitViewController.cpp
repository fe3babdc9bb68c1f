// The form: its panel by mode, the category chooser, the date, the fee item's loading in the
// add-people mode, the bottom bar and the page analytics.
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"

#include <cfloat>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/DateFormatter.h"
#include "base/Dispatch.h"
#include "base/WallClock.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/finance/KivoraCents.h"
#include "kivora/finance/KivoraFinanceManager.h"
#include "kivora/finance/KivoraFinanceUnitModel.h"
#include "kivora/match/KivoraDateChooseViewController.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

using Form = KivoraCreateNewFinanceUnitViewController;

namespace {

// Four rows of this height fill the panel: 4 * 40 = 160, which is kPanelHeight. The panel clips to
// its bounds, so taller rows without a taller panel would cut off the last one.
constexpr double kRowHeight40 = 40;
// How far above its place the chooser starts before it slides in, and how far it moves up again as
// it fades out.
constexpr double kChooserDrop = 40;

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

// Gives the description and amount fields one look. The text is right aligned because the row's
// caption takes the left side.
std::shared_ptr<ui::TextField> panelField(const ui::Rect& frame, const char* placeholder) {
    auto field = ui::make<ui::TextField>(frame);
    field->setFont(widget::helveticaNeue(13));
    field->setTextColor(ui::Color::white());
    field->setTextAlignment(ui::TextAlignment::Right);
    field->setAttributedPlaceholder(ui::AttributedString(
        placeholder, ui::TextAttributes{.font = widget::helveticaNeue(13), .color = Form::kCaptionColor}));
    return field;
}

// The recognizer keeps the action as long as the view keeps the recognizer. An action holding the
// form strongly would close a cycle from form to view to recognizer and back, so callers capture a
// weak pointer and lock it on each tap. Interaction is switched on so that labels can be tapped
// too.
void onTap(ui::View& view, std::function<void()> action) {
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget([action = std::move(action)](ui::GestureRecognizer&) { action(); });
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(tap);
}

}  // namespace

// There is no fee item yet, so the fund id is 0. viewWillAppear asks for an item's details only in
// the add-people mode, so this 0 is not looked up there.
std::shared_ptr<Form> Form::initCreateNewInComeUnitViewControllerWithTeamId(std::int64_t teamId) {
    return ui::make<Form>(Mode::NewIncome, teamId, 0);
}

std::shared_ptr<Form> Form::initCreateNewOutComeUnitViewControllerWithTeamId(std::int64_t teamId) {
    return ui::make<Form>(Mode::NewExpense, teamId, 0);
}

// Nothing is requested here; the load starts when the form first appears. Set the member list
// before that, because filtMembersToLists removes the item's existing people from it.
std::shared_ptr<Form> Form::initEditCurrentInComeUnitViewControllerWithTeamId(std::int64_t teamId,
                                                                             std::int64_t fundId) {
    return ui::make<Form>(Mode::AddToFeeItem, teamId, fundId);
}

// Stores the values and no more. weakAs needs a shared_ptr that already owns the form, so targets
// and delegates have to wait until after construction.
Form::KivoraCreateNewFinanceUnitViewController(Mode mode, std::int64_t teamId, std::int64_t fundId)
    : mode_(mode), teamId_(teamId), fundId_(fundId) {}

Form::~KivoraCreateNewFinanceUnitViewController() = default;

// Skips leading blanks and one plus sign, which std::from_chars does not accept, then reads the
// longest number it can and ignores the rest: " +12.5元" gives 12.5. Text that is missing, blank or
// does not start with a number gives 0. from_chars ignores the locale, so the decimal mark is a
// point whatever the device language.
float Form::amountValue(const std::optional<std::string>& text) {
    const std::string& s = text ? *text : std::string();
    std::size_t i = s.find_first_not_of(" \t\n");
    // Covers both empty and all-blank text, and has to return before s[i] is read.
    if (i == std::string::npos) return 0;
    if (s[i] == '+') ++i;
    double value = 0;
    const auto [end, error] = std::from_chars(s.data() + i, s.data() + s.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Only a huge magnitude matters here; a tiny one is 0 either way.
        value = (i < s.size() && s[i] == '-') ? -DBL_MAX : DBL_MAX;
    } else if (error != std::errc()) {
        return 0;
    }
    // Casting a double that lies outside float's range is undefined behaviour, so the limits are
    // tested first: 1e39 comes back as FLT_MAX, about 3.4e38.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// The two new-item modes get their panel and bottom bar at once. The add-people mode stops at an
// empty scroll view, because its panel shows values that come with the loaded item; until
// itemLoaded has run, the getters for the panel's views return null.
void Form::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(kBackgroundColor);
    dIYbackBarButtonItem();
    requestController_ = std::make_shared<KivoraRequestController>();
    progressHud_ = ui::make<KivoraProgressHud>(*view());
    setProgressHud(progressHud_);
    setNavigationBarWithTitle(titleFor(mode_));

    const ui::Size screen = screenSize();
    // The scroll view ends where the bottom bar starts. On a 568 high screen with a 44 high
    // navigation bar that is 568 - 49 - (44 + 20) = 455. catagoryClicked and buildBottomBar repeat
    // this sum, so all three must change together.
    scrollView_ = ui::make<KivoraScrollView>(
        ui::Rect{0, 0, screen.width, screen.height - 49 - (navigationBarHeight() + 20)});
    scrollView_->setBackgroundColor(kBackgroundColor);
    view()->addSubview(scrollView_);
    if (mode_ == Mode::AddToFeeItem) return;  // built once the item has loaded
    // Today is the default date. It has to be set before buildPanel, which copies it into the date
    // label.
    choosedDate_ = base::DateFormatter(kDateFormat).format(base::now());
    buildPanel();
    buildBottomBar();
}

void Form::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The page name comes from the mode and not from the navigation bar, whose title turns into
    // the item's total after a load. beginPage and endPage therefore get the same name.
    kit::Services::analytics().beginPage(titleFor(mode_));
    // Once: a second load would count the item's sums twice.
    if (mode_ == Mode::AddToFeeItem && !financeUnitDetail_) requestUnitDetail();
}

void Form::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(titleFor(mode_));
}

// --- The panel -------------------------------------------------------------------------------

std::shared_ptr<ui::View> Form::addPanelRow(double y, const char* title, double titleWidth,
                                           std::shared_ptr<ui::Label>* titleLabel) {
    // The row goes into panel_, so the panel must exist before the first call. The hairline starts
    // at 39.5 and is 0.5 high, so it ends exactly at the row's lower edge of 40.
    const double w = screenSize().width - 20;
    auto row = ui::make<ui::View>(ui::Rect{0, y, w, kRowHeight40});
    row->layer().addSublayer(widget::ruleLayer({0, 39.5, w, 0.5}, kRuleColor));
    auto label = setLabelWithFrame({15, 0, titleWidth, kRowHeight40}, widget::helveticaNeue(13), title,
                                   ui::Color::white(), ui::TextAlignment::Left);
    row->addSubview(label);
    // buildPanel asks for the caption of the amount row, because catagoryChoosed later changes
    // that caption's text and width.
    if (titleLabel) *titleLabel = label;
    panel_->addSubview(row);
    return row;
}

// Copies the choosed values into the views, so they must be set beforehand; later changes to them
// do not reach the views by themselves. In the add-people mode the category and date are shown
// without a tap handler, so they stay as the item has them.
void Form::buildPanel() {
    const double w = screenSize().width - 20;
    const bool editing = mode_ == Mode::AddToFeeItem;
    panel_ = ui::make<ui::View>(ui::Rect{10, 15, w, kPanelHeight});
    panel_->setBackgroundColor(kFieldColor);
    panel_->layer().setCornerRadius(5);
    panel_->setClipsToBounds(true);
    if (!editing) kr__addBottomShadow(*panel_);
    std::weak_ptr<Form> weak = weakAs<Form>();

    auto category = addPanelRow(0, kCategoryTitle, 40);
    // The label spans the row up to 15 from its right end, so a tap nearly anywhere on the row
    // opens the chooser, not just one on the short text.
    categoryLabel_ = setLabelWithFrame({0, 0, w - 15, kRowHeight40}, widget::helveticaNeue(13),
                                       editing ? categoryText() : kNoCategory, ui::Color::white(),
                                       ui::TextAlignment::Right);
    category->addSubview(categoryLabel_);
    if (!editing) onTap(*categoryLabel_, [weak] {
        if (auto s = weak.lock()) s->catagoryClicked();
    });

    auto description = addPanelRow(40, kDescriptionTitle, 40);
    // The field ends at 45 + (w - 60) = w - 15, in line with the values of the other rows.
    descriptionField_ = panelField({45, 0, w - 60, kRowHeight40}, editing ? "" : kDescriptionPlaceholder);
    if (editing) descriptionField_->setText(choosedDescription_);
    descriptionField_->setDelegate(weakAs<ui::TextFieldDelegate>());
    description->addSubview(descriptionField_);

    // A new income also starts with the per-head caption, before a category is chosen;
    // catagoryChoosed then sets it to suit the choice. The longer caption needs a width of 90
    // instead of 40.
    const bool perHead = mode_ != Mode::NewExpense;
    auto amount = addPanelRow(80, perHead ? kPerHeadTitle : kAmountTitle, perHead ? 90 : 40, &amountTitle_);
    amountField_ = panelField({0, 0, w - 15, kRowHeight40}, editing ? "" : kAmountPlaceholder);
    amountField_->setKeyboardType(ui::KeyboardType::DecimalPad);
    if (editing) amountField_->setText(choosedAmount_);
    amountField_->setDelegate(weakAs<ui::TextFieldDelegate>());
    amount->addSubview(amountField_);
    // The title lies over the field's left end; it must not take the field's taps.
    amountTitle_->setUserInteractionEnabled(false);

    dateRow_ = addPanelRow(120, kDateTitle, 40);
    dateLabel_ = setLabelWithFrame({0, 0, w - 15, kRowHeight40}, widget::helveticaNeue(13), choosedDate_,
                                   ui::Color::white(), ui::TextAlignment::Right);
    dateRow_->addSubview(dateLabel_);
    if (!editing) onTap(*dateRow_, [weak] {
        if (auto s = weak.lock()) s->calanderClicked();
    });

    scrollView_->addKRFirstSubViewwithPoint(panel_, {10, 15});
    scrollView_->fitsToSizeForScroll();
}

// In the add-people mode this runs only after the item has loaded, so there is no confirm button
// to press while the form is still empty. Both buttons hold the form weakly.
void Form::buildBottomBar() {
    const ui::Size screen = screenSize();
    const double top = screen.height - 49 - (navigationBarHeight() + 20);
    auto rule = ui::make<ui::View>(ui::Rect{0, top, screen.width, 0.5});
    rule->setBackgroundColor(kRuleColor);
    auto bar = ui::make<ui::View>(ui::Rect{0, top, screen.width, 50});
    bar->setBackgroundColor(kBackgroundColor);
    auto button = [&](double x, const char* title, ui::Color titleColor, ui::Color background) {
        // On a 320 wide screen each button is 320 / 2 - 15 = 145 wide: cancel runs from 10 to 155
        // and confirm from 165 to 310, which leaves 10 at both edges and between them.
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{x, 4, screen.width / 2 - 15, 40});
        b->setTitle(std::string(title), ui::ControlState::Normal);
        b->setTitleColor(titleColor, ui::ControlState::Normal);
        b->titleLabel()->setFont(widget::helveticaNeue(15));
        b->setBackgroundColor(background);
        b->layer().setCornerRadius(3);
        bar->addSubview(b);
        return b;
    };
    auto cancel = button(10, kCancelTitle, kUnpaidColor, kBackgroundColor);
    cancel->layer().setBorderWidth(0.5);
    cancel->layer().setBorderColor(kRuleColor);
    cancel->addTarget(weakAs<Form>(), &Form::popNow, ui::ControlEvents::TouchUpInside);
    confirmButton_ = button(screen.width / 2 + 5, kConfirmTitle, kBackgroundColor, kAccentColor);
    confirmButton_->addTarget(weakAs<Form>(), &Form::confrimBtnClicked, ui::ControlEvents::TouchUpInside);
    view()->addSubview(bar);
    // The rule shares its top edge with the bar and is added after it, so it is drawn over the
    // bar; in the other order the bar's background would cover it.
    view()->addSubview(rule);
    bottomBar_ = {bar, rule};
}

// The add-people mode takes the item's own text and must return first: kOptions and kCodes have
// rows for modes 0 and 1 only, so mode 2 would index past the end. A type that matches no code,
// such as the empty one before a choice, gives an empty string.
std::string Form::categoryText() const {
    if (mode_ == Mode::AddToFeeItem)
        return financeUnitDetail_ ? financeUnitDetail_->financeUnitTypeDescription.value_or("") : std::string();
    const auto& options = kOptions[static_cast<std::size_t>(mode_)];
    const auto& codes = kCodes[static_cast<std::size_t>(mode_)];
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (choosedType_ == codes[i]) return options[i];
    return std::string();
}

// --- The category chooser --------------------------------------------------------------------

void Form::catagoryClicked() {
    if (mode_ == Mode::AddToFeeItem) return;
    kit::Services::analytics().event(kCategoryEvent);
    // A chooser that is still up is replaced, so two never lie on top of each other.
    if (catchView_) catchView_->removeFromSuperview();
    const ui::Size screen = screenSize();
    const ui::Rect area{0, 0, screen.width, screen.height - 49 - (navigationBarHeight() + 20)};
    catchView_ = ui::make<ui::View>(area);
    catchView_->setBackgroundColor(ui::Color::clear());
    std::weak_ptr<Form> weak = weakAs<Form>();
    onTap(*catchView_, [weak] {
        if (auto s = weak.lock()) s->dismissCatagoryChooseView();
    });
    const double w = screen.width - 30;
    // With the scroll view at its top, the category row ends at 15 + 40 = 55, so the box opens
    // right below it. Its height of 160 holds four options of 40 each.
    auto choice = ui::make<ui::View>(ui::Rect{15, 55, w, 160});
    choice->setBackgroundColor(kFieldColor);
    const auto& options = kOptions[static_cast<std::size_t>(mode_)];
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The label is 20 narrower than the box, which keeps the right-aligned text off the box's
        // edge.
        auto option = setLabelWithFrame({0, 40.0 * i, screen.width - 50, 40}, widget::helveticaNeue(15), options[i],
                                        kOptionColor, ui::TextAlignment::Right);
        const int tag = kFirstOptionTag + static_cast<int>(i);
        // The tag carries the option's index to catagoryChoosed. The third option, i = 2, gets tag
        // 1002, which there becomes index 2 again.
        option->setTag(tag);
        onTap(*option, [weak, tag] {
            if (auto s = weak.lock()) s->catagoryChoosed(tag);
        });
        choice->addSubview(option);
        choice->layer().addSublayer(widget::ruleLayer({0, 40.0 * (i + 1) - 0.5, w, 0.5}, kRuleColor));
    }
    // The options catch their own taps; the rest of the choice view closes like the area round it.
    catchView_->addSubview(choice);
    // The hidden, raised state is set before the animation starts, since the animation runs from
    // the current state to the one its block sets.
    catchView_->setAlpha(0);
    catchView_->setFrame({area.origin.x, area.origin.y - kChooserDrop, area.size.width, area.size.height});
    view()->addSubview(catchView_);
    // The local copy ties the animation to this view, because catchView_ may be emptied or
    // replaced while it is still running.
    auto shown = catchView_;
    ui::View::animate(FinancePopUpSlot<MemberPopUp>::kDuration, [shown, area] {
        shown->setAlpha(1);
        shown->setFrame(area);
    });
}

void Form::dismissCatagoryChooseView() {
    if (!catchView_) return;
    // Moving the pointer out makes catchView_ null at once. A second tap during the fade then does
    // nothing, and a new chooser can open while the old one is still leaving. The completion block
    // keeps the old view alive until it is removed.
    auto gone = std::move(catchView_);
    ui::Rect up = gone->frame();
    up.origin.y -= kChooserDrop;
    ui::View::animate(
        FinancePopUpSlot<MemberPopUp>::kDuration,
        [gone, up] {
            gone->setAlpha(0);
            gone->setFrame(up);
        },
        [gone](bool) { gone->removeFromSuperview(); });
}

// Turns an option's tag into its code and label, then adapts the form. For a new income, tag 1002
// gives index 2, code "4" and the label 奖金; for an expense the same tag gives code "5" and 聚餐.
void Form::catagoryChoosed(int tag) {
    const int index = tag - kFirstOptionTag;
    const auto m = static_cast<std::size_t>(mode_);
    // Has to come before kCodes[m] is read, since that table has no row for this mode.
    if (mode_ == Mode::AddToFeeItem) return;
    const bool known = index >= 0 && index < static_cast<int>(kCodes[m].size());
    // A tag outside the four options clears the type and puts the ">" back, as if nothing had been
    // chosen.
    choosedType_ = known ? kCodes[m][static_cast<std::size_t>(index)] : "";
    categoryLabel_->setText(known ? kOptions[m][static_cast<std::size_t>(index)] : kNoCategory);
    // Code "0" occurs only among the income options, so choosing an expense category never shows
    // the member table. The caption's text and width change together, because the two captions
    // differ in length.
    if (choosedType_ == kFeeCode) {
        amountTitle_->setText(kPerHeadTitle);
        amountTitle_->setFrame({15, 0, 90, kRowHeight40});
        showMemberTable();
    } else {
        amountTitle_->setText(kAmountTitle);
        amountTitle_->setFrame({15, 0, 40, kRowHeight40});
        hideMemberTable();
    }
    dismissCatagoryChooseView();
}

// --- The date --------------------------------------------------------------------------------

void Form::calanderClicked() {
    if (mode_ == Mode::AddToFeeItem) return;
    namespace note = kivora::notification;
    // The chosen date comes back through a notification of this name, not through a call, so both
    // sides have to use the same name.
    auto chooser = KivoraDateChooseViewController::initWithNotificationName(note::kFinanceUnitDataChoosed);
    std::weak_ptr<Form> weak = weakAs<Form>();
    // Registered before the chooser is pushed, so that its answer cannot be missed. Assigning the
    // token also replaces one left from an earlier visit that ended without a date.
    dateObservation_ = base::NotificationCenter::defaultCenter().addObserver(
        note::kFinanceUnitDataChoosed, [weak](const base::Notification& n) {
            if (auto s = weak.lock()) s->updateSubViewTitles(n);
        });
    if (auto* nav = navigationController()) nav->pushViewController(chooser, true);
}

void Form::updateSubViewTitles(const base::Notification& notification) {
    // The pointer form of any_cast gives null for an object of another type instead of throwing. A
    // notification without a dictionary or a text date leaves the date as it was, but still ends
    // the observation.
    if (const auto* object = std::any_cast<base::Dictionary>(&notification.object)) {
        const auto date = object->find(kivora::notification::kChoosedDateKey);
        if (date != object->end() && date->second.type() == base::Value::Type::Text) {
            auto parts = getDateComponent(date->second.asString());
            // Joined in the same order and with the same hyphens as kDateFormat, like the default
            // date from viewDidLoad.
            choosedDate_ = parts["year"] + "-" + parts["month"] + "-" + parts["day"];
            if (dateLabel_) dateLabel_->setText(choosedDate_);
        }
    }
    // Dropped from inside the handler: the centre holds the running one.
    dateObservation_.reset();
}

// --- The fee item (add-people mode) ----------------------------------------------------------

void Form::runInOverlay(std::function<void()> work, std::function<void(Form&)> done) {
    // A fresh overlay each call, so a late hide of the last one cannot take this one down.
    if (progressHud_) progressHud_->removeFromSuperview();
    progressHud_ = ui::make<KivoraProgressHud>(*view());
    setProgressHud(progressHud_);
    view()->addSubview(progressHud_);
    std::weak_ptr<Form> weak = weakAs<Form>();
    // `work` gets no form and may outlive it, so it must own whatever it uses. `done` is skipped
    // when the form has gone by then.
    progressHud_->showAnimated(true, std::move(work), [weak, done = std::move(done)] {
        if (auto s = weak.lock()) done(*s);
    });
}

void Form::requestUnitDetail() {
    struct Result {
        std::optional<nlohmann::json> item;
        std::string failure;
    };
    // Shared by both callbacks: the work fills it in and `done` reads it afterwards. The
    // controller and the ids are copied as well, so the work never touches the form from another
    // thread.
    auto result = std::make_shared<Result>();
    auto request = requestController_;
    const std::int64_t team = teamId_, fund = fundId_;
    runInOverlay(
        [request, team, fund, result] {
            result->item = request->getCurretnFinanceUnitDetailWithTeamId(team, fund);
            // Only a JSON object counts as an item. Any other reply is dropped and treated as a
            // failure, and itemLoaded then sees an empty optional.
            if (!result->item || !result->item->is_object()) {
                result->item.reset();
                result->failure = request->requestFailMsg();
            }
        },
        [result](Form& s) { s.itemLoaded(result->item, result->failure); });
}

void Form::itemLoaded(const std::optional<nlohmann::json>& item, const std::string& failure) {
    // On failure nothing is built and financeUnitDetail_ stays null, so the next viewWillAppear
    // asks again.
    if (!item) {
        KivoraProgressHud::showProgressPaneWithString(
            failure.empty() ? KivoraFinanceManager::kFallbackFailure : failure, *view());
        return;
    }
    // Order matters from here on. buildPanel reads the choosed values and, through categoryText,
    // this model, so all of them are set first.
    financeUnitDetail_ = std::make_shared<KivoraFinanceUnitModel>(*item);
    const auto& unit = *financeUnitDetail_;
    choosedAmount_ = unit.average.value_or("0");
    // The numeric type becomes text so that it compares with the codes: 0 gives "0", which is
    // kFeeCode.
    choosedType_ = std::to_string(unit.financeType);
    if (unit.financeUnitDescription && !unit.financeUnitDescription->empty())
        choosedDescription_ = *unit.financeUnitDescription;
    choosedDate_ = unit.financeDate.value_or("");
    buildPanel();
    showMemberTable();
    buildBottomBar();
    filtMembersToLists(unit.feeListMemberArray.value_or(std::vector<Member>()));
}

// Fills none of the four lists. The item's existing people only count towards the totals, and they
// leave allMemberList_ so that they cannot be picked a second time. With 3000 cents in state 0 and
// 2000 cents in another state, paid is 3000, unpaid is 2000 and the title reads ￥50.0.
void Form::filtMembersToLists(const std::vector<Member>& members) {
    std::int64_t paid = 0, unpaid = 0;
    for (const auto& m : members) {
        if (!m) continue;
        (m->state == 0 ? paid : unpaid) += KivoraCents::of(m->amount);
        std::erase_if(allMemberList_, [&](const Member& p) { return p && p->userId == m->userId; });
    }
    char title[128];
    std::snprintf(title, sizeof title, kItemTotal, KivoraCents::yuan(paid + unpaid));
    setNavigationBarWithTitle(title);
    // These calls take a change, not a new total. Both totals start at 0, so passing the full sums
    // once sets them.
    updateTotalPayedAmountWithSingleChange(paid);
    updateTotalUnpayedAmountWithSingleChange(unpaid);
    relayoutMembers();
}

// --- Popping ---------------------------------------------------------------------------------

void Form::popNow() {
    auto* nav = navigationController();
    if (nav && nav->topViewController() == this) nav->popViewController(true);
}

// The weak pointer lets the form go before the time is up. popNow makes its test when the delay
// ends, not when it is scheduled.
void Form::popLater(double seconds) {
    std::weak_ptr<Form> weak = weakAs<Form>();
    base::dispatch::after(seconds, [weak] {
        if (auto s = weak.lock()) s->popNow();
    });
}
