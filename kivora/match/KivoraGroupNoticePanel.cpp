/*
 * Shows a pop-up over the host's window for texting the members of a match's groups: first the
 * groups with the month's remaining messages, then one group's members to choose from. open()
 * loads the groups, a tapped row leads to openGroup(), and sentMessage() collects the chosen
 * members and asks before confirmSend() sends. A member is chosen while its usersId is negative,
 * so the working list holds both the ids and the selection. messageCount_ and selectCount_
 * together decide whether the send button sends or leads to the top-up page. cancel() closes the
 * member level, removeClick() the whole pop-up.
 */
#include "kivora/match/KivoraGroupNoticePanel.h"

#include <cstdlib>

#include "base/Text.h"
#include "base/Timer.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/KeyValueRecord.h"
#include "kivora/model/ManualReading.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/team/devideGroupViewController.h"
#include "kivora/team/selectMemberCell.h"
#include "kivora/web/IconWebViewController.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/PopUpCancels.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

#include <nlohmann/json.hpp>

namespace {

using Panel = KivoraGroupNoticePanel;

constexpr ui::Color kGrey = ui::Color::rgb(153, 153, 153);
constexpr ui::Color kCancelRed = ui::Color::rgb(225, 70, 89);
constexpr ui::Color kShortColor = ui::Color::rgb(120, 120, 120);
constexpr double kTabBarHeight = 49;
constexpr double kBottomMargin = 80;
// quotaText() colours by position and relies on this shape: six characters, the number, then one
// closing character. Change it together with kQuotaHead.
constexpr const char* kQuotaFormat = "本月剩余短信%d条";
// The quota text's fixed head, in UTF-16 units.
constexpr std::size_t kQuotaHead = 6;

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, const std::string& text, const ui::Color& color,
                                 ui::TextAlignment alignment) {
    auto l = ui::make<ui::Label>(frame);
    l->setFont(widget::helveticaNeue(size));
    l->setText(text);
    l->setTextColor(color);
    l->setTextAlignment(alignment);
    return l;
}

std::shared_ptr<ui::Button> button(const ui::Rect& frame, const char* title, double size) {
    auto b = ui::make<ui::Button>(ui::ButtonType::Custom, frame);
    b->setTitle(std::string(title), ui::ControlState::Normal);
    if (auto* l = b->titleLabel()) l->setFont(widget::helveticaNeue(size));
    return b;
}

// Replaces the first %d by hand. The pattern must contain one, because replace() throws
// std::out_of_range when find() has found nothing.
std::string format(const char* pattern, long long value) {
    std::string s(pattern);
    const auto at = s.find("%d");
    return s.replace(at, 2, std::to_string(value));
}

// A group of the notice: name with its count, and its members' names.
class GroupRow : public ui::TableViewCell {
public:
    // The width is fixed when the row is built, and a reused row keeps it. The reuse identifier
    // has to match the one cellForRow() dequeues with.
    GroupRow(double width)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, Panel::kGroupReuseIdentifier),
          title_(label({15, 15, width - 40, 20}, 15, "", ui::Color::white(), ui::TextAlignment::Left)),
          members_(label({15, 40, width - 40, 20}, 12, "", kGrey, ui::TextAlignment::Left)),
          arrow_(ui::make<ui::ImageView>(ui::Rect{width - 23, 26, 8, 15})) {
        setFrame({0, 0, width, Panel::kGroupRowHeight});
        setBackgroundColor(widget::colors::kRow);
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        arrow_->setImage(ui::Image::named(Panel::kArrowImage));
        contentView().addSubview(title_);
        contentView().addSubview(members_);
        contentView().addSubview(arrow_);
        contentView().layer().addSublayer(widget::ruleLayer({0, 66.5, width, 0.5}, widget::colors::kSecondary));
    }
    // Sets both texts anew, so a reused row does not keep the names of its former group. The
    // number in brackets is the group's own groupCount, not the length of the member list.
    void show(const groupModel& group) {
        title_->setText(group.groupName + "（" + std::to_string(group.groupCount) + "）");
        std::string names;
        for (const auto& m : group.groupItems) names += (names.empty() ? "" : "，") + m.userName;
        members_->setText(names);
    }

private:
    std::shared_ptr<ui::Label> title_, members_;
    std::shared_ptr<ui::ImageView> arrow_;
};

}  // namespace

// The panel has to be owned by a shared_ptr: its buttons, tables, alert and timer reach it through
// weak_from_this(), which stays empty for an object that no shared_ptr owns.
std::shared_ptr<Panel> Panel::make(std::weak_ptr<BaseViewController> host,
                                   std::shared_ptr<KivoraRequestController> requests, std::int64_t teamId,
                                   std::int64_t matchId, Tags tags) {
    return std::make_shared<Panel>(std::move(host), std::move(requests), teamId, matchId, tags);
}

Panel::KivoraGroupNoticePanel(std::weak_ptr<BaseViewController> host, std::shared_ptr<KivoraRequestController> requests,
                              std::int64_t teamId, std::int64_t matchId, Tags tags)
    : host_(std::move(host)), requests_(std::move(requests)), teamId_(teamId), matchId_(matchId), tags_(tags) {
    // A caller may pass null and gets a controller made here, so the later requests use requests_
    // without checking it.
    if (!requests_) requests_ = std::make_shared<KivoraRequestController>();
}

Panel::~KivoraGroupNoticePanel() { stopCloseTimer(); }

// Open means attached to a parent view, not merely created. A panel that something else has taken
// off the screen therefore counts as closed.
bool Panel::isOpen() const { return groupPanel_ && groupPanel_->superview(); }
bool Panel::isMemberPanelOpen() const { return memberPanel_ && memberPanel_->superview(); }

// Colours just the number. For 12 messages the text has 9 units, so the accent starts at 6 and
// covers 2. The length check keeps the unsigned subtraction from wrapping round and leaves at
// least one unit to colour.
ui::AttributedString Panel::quotaText(int messageCount) {
    ui::AttributedString text(format(kQuotaFormat, messageCount), {.color = ui::Color::white()});
    if (text.length() > kQuotaHead + 1)
        text.addAttributes({.color = widget::colors::kAccent}, {kQuotaHead, text.length() - kQuotaHead - 1});
    return text;
}

std::shared_ptr<ui::View> Panel::makePanel(const ui::Rect& frame) const {
    auto v = ui::make<ui::View>(frame);
    v->setBackgroundColor(widget::colors::kPanel);
    v->setClipsToBounds(true);
    v->layer().setCornerRadius(3);
    v->layer().setShadowColor(ui::Color::black());
    v->layer().setShadowRadius(50);
    v->layer().setShadowOpacity(1);
    return v;
}

void Panel::open(bool allowed) {
    // Logged ahead of the checks, so openings refused for lack of rights are counted as well.
    kit::Services::analytics().event(kOpenEvent);
    auto host = host_.lock();
    if (!host) return;
    if (!allowed) {
        KivoraProgressHud::showProgressPaneWithString(kNoRightText, *host->view());
        return;
    }
    ui::Window* window = host->view()->window();
    // A host that is not on screen has no window to attach to. The second test keeps another tap
    // from stacking a second dim view and panel over the first.
    if (!window || isOpen()) return;
    const ui::Rect screen = ui::Screen::main().bounds();
    const double bar = host->navigationBarHeight() + 20;
    panelWidth_ = screen.size.width - 20;
    // With a screen 667 high and a navigation bar of 44, bar is 64 and the height 667 - 49 - 64 -
    // 80 = 474. The panel starts at bar + 40 = 104 and so ends at 578.
    panelHeight_ = screen.size.height - kTabBarHeight - bar - kBottomMargin;
    // The views keep these callbacks and the panel keeps the views, so a strong pointer here would
    // form a cycle and neither would be freed.
    std::weak_ptr<Panel> weak = weak_from_this();

    dim_ = ui::make<ui::View>(ui::Rect{0, 0, screen.size.width, screen.size.height});
    dim_->setBackgroundColor(ui::Color::black());
    dim_->setAlpha(0.7);
    dim_->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->removeClick();
    }));
    // The dim view goes in first, so the panel lies above it and takes its own taps. They are
    // siblings: as a child of the dim view, the panel would be drawn at 0.7 alpha too.
    window->addSubview(dim_);
    groupPanel_ = makePanel({10, bar + 40, panelWidth_, panelHeight_});
    window->addSubview(groupPanel_);
    // A cancel key is the close button here, and 取消 on a group's member panel above it.
    ui::PopUpCancels::set(*groupPanel_, [weak] {
        if (auto s = weak.lock()) s->removeClick();
    });

    // Cleared so that the number of an earlier opening cannot stand in when the load fails. The
    // load comes last because it puts its content or its error text on groupPanel_.
    messageCount_ = 0;
    loadMessageData();
}

void Panel::loadMessageData() {
    auto reply = requests_->TeamGroupList(teamId_, matchId_);
    if (applyGroupList(reply.get())) return setUpMessageView();
    // No quota the server did not give: the panel stays empty and says why.
    const std::string why = ListReply::message(reply.get());
    KivoraProgressHud::showProgressPaneWithString(why.empty() ? ListLoader::kFailureText : why, *groupPanel_);
}

// Takes the reply whole or not at all. Both members are assigned after the last check, so a
// refused reply leaves the earlier quota and groups untouched.
bool Panel::applyGroupList(const nlohmann::json* reply) {
    // The group screen reads the same reply; records that are not objects are left out there.
    auto groups = devideGroupViewController::groupsFromReply(reply);
    if (!groups) return false;
    // The quota decides whether a message can go: only the server's own number is one.
    const auto* count = manual_reading::member(reply, "messageCount");
    // The quota may come as a JSON number or in another form that wholeNumberAt() accepts as a
    // whole number. Anything else fails the load instead of being read as 0.
    if (!count || !(count->is_number() || kv::wholeNumberAt(*reply, "messageCount"))) return false;
    messageCount_ = static_cast<int>(manual_reading::integerValue(*count));
    groupDataArray_ = std::move(*groups);
    return true;
}

// Fills the empty group panel, and runs only after applyGroupList() has accepted a reply, since it
// shows the quota and the groups taken from it.
void Panel::setUpMessageView() {
    const double PW = panelWidth_, PH = panelHeight_;
    std::weak_ptr<Panel> weak = weak_from_this();
    messageInfoLabel_ = setLabelWithFrame({0, 40, PW, 20}, widget::helveticaNeue(13), quotaText(messageCount_),
                                          ui::Color::white(), ui::TextAlignment::Center);
    messageInfoLabel_->setBackgroundColor(ui::Color::clear());
    groupPanel_->addSubview(messageInfoLabel_);
    groupPanel_->addSubview(label({35, 15, PW - 70, 20}, 15, kGroupTitle, kGrey, ui::TextAlignment::Center));

    closeButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{PW - 35, 15, 20, 20});
    closeButton_->setBackgroundImage(ui::Image::named(kCloseImage), ui::ControlState::Normal);
    closeButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->removeClick(); },
                            ui::ControlEvents::TouchUpInside);
    groupPanel_->addSubview(closeButton_);
    groupPanel_->layer().addSublayer(widget::ruleLayer({0, 70, PW, 0.5}, widget::colors::kSecondary));

    // Starts at the upper rule, 70 down, and is PH - 120 high. It thus ends at PH - 50, where the
    // lower rule and the edit button's strip begin.
    groupTable_ = ui::make<ui::TableView>(ui::Rect{0, 70, PW, PH - 120}, ui::TableViewStyle::Plain);
    // One object serves as data source and delegate for both tables, and the tag is what tells
    // them apart. The two tags must differ.
    groupTable_->setTag(tags_.groups);
    groupTable_->setBackgroundColor(widget::colors::kPanel);
    groupTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    groupTable_->setShowsVerticalScrollIndicator(false);
    groupTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(weak_from_this()));
    groupTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(weak_from_this()));
    groupPanel_->addSubview(groupTable_);
    groupPanel_->layer().addSublayer(widget::ruleLayer({0, PH - 50, PW, 0.5}, widget::colors::kSecondary));

    editButton_ = button({15, PH - 35, PW - 30, 20}, kEditTitle, 15);
    editButton_->setTitleColor(widget::colors::kAccent, ui::ControlState::Normal);
    editButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    editButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->editButtonClick(); },
                           ui::ControlEvents::TouchUpInside);
    groupPanel_->addSubview(editButton_);
    groupPanel_->layer().addSublayer(widget::ruleLayer({0, PH - 0.5, PW, 0.5}, widget::colors::kSecondary));
    groupTable_->reloadData();
}

// Gives the open group's own list by reference, so a changed sign is written into the record that
// groupDataArray_ shares. With no group open it gives an empty list, emptied again on each call so
// that nothing a caller put there lasts.
std::vector<memberModel>& Panel::workingList() {
    static std::vector<memberModel> none;
    none.clear();
    return groupMemberModel_ ? groupMemberModel_->groupItems : none;
}

void Panel::openGroup(std::size_t index) {
    if (index >= groupDataArray_.size() || !groupDataArray_[index] || !groupPanel_) return;
    // A timer still running from the last send would call cancel() and close the panel about to be
    // opened.
    stopCloseTimer();
    if (memberPanel_) memberPanel_->removeFromSuperview();
    groupMemberModel_ = groupDataArray_[index];
    groupID_ = groupMemberModel_->groupId;
    // Members start out chosen: 13 becomes -13. Ids left negative by an earlier visit are skipped,
    // as flipping them again would unselect them.
    for (auto& m : workingList())
        if (m.usersId > 0) m.usersId = -m.usersId;
    selectCount_ = static_cast<int>(workingList().size());
    memberPanel_ = makePanel({0, 0, panelWidth_, panelHeight_});
    groupPanel_->addSubview(memberPanel_);
    ui::PopUpCancels::set(*memberPanel_, [weak = weak_from_this()] {
        if (auto s = weak.lock()) s->cancel();
    });
    // Comes last, because it draws into memberPanel_ and its title and send button use the counts
    // set above.
    setUpMemberBackView();
}

void Panel::setUpMemberBackView() {
    const double PW = panelWidth_, PH = panelHeight_;
    std::weak_ptr<Panel> weak = weak_from_this();
    setselectMember();
    playerMessageInfoLabel_ = setLabelWithFrame({0, 40, PW, 20}, widget::helveticaNeue(13),
                                                quotaText(messageCount_), ui::Color::white(), ui::TextAlignment::Center);
    playerMessageInfoLabel_->setBackgroundColor(ui::Color::clear());
    memberPanel_->addSubview(playerMessageInfoLabel_);
    memberPanel_->layer().addSublayer(widget::ruleLayer({0, 70, PW, 0.5}, widget::colors::kSecondary));

    // 70 + (PH - 126) = PH - 56, so the table ends at the rule above the two buttons.
    memberTable_ = ui::make<ui::TableView>(ui::Rect{0, 70, PW, PH - 126}, ui::TableViewStyle::Plain);
    memberTable_->setTag(tags_.members);
    memberTable_->setBackgroundColor(widget::colors::kPanel);
    memberTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    memberTable_->setShowsVerticalScrollIndicator(false);
    memberTable_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(weak_from_this()));
    memberTable_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(weak_from_this()));
    memberPanel_->addSubview(memberTable_);
    memberPanel_->layer().addSublayer(widget::ruleLayer({0, PH - 56, PW, 0.5}, widget::colors::kSecondary));

    // Two equal buttons with three gaps of 15: at a width of 355 each is 155 wide, and the second
    // starts at 185.
    const double B = (PW - 45) / 2;
    cancelButton_ = button({15, PH - 46, B, 36}, kCancelTitle, 15);
    cancelButton_->setTitleColor(kCancelRed, ui::ControlState::Normal);
    cancelButton_->setBackgroundColor(ui::Color::clear());
    cancelButton_->layer().setBorderWidth(1);
    cancelButton_->layer().setBorderColor(kCancelRed);
    cancelButton_->layer().setCornerRadius(2.5);
    cancelButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->cancel(); },
                             ui::ControlEvents::TouchUpInside);
    memberPanel_->addSubview(cancelButton_);

    sentButton_ = button({15 + B + 15, PH - 46, B, 36}, kSendTitle, 15);
    sentButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    if (auto* l = sentButton_->titleLabel()) l->setAdjustsFontSizeToFitWidth(true);
    sentButton_->layer().setCornerRadius(2.5);
    sentButton_->addTarget([weak](ui::Control&) { if (auto s = weak.lock()) s->sentMessage(); },
                           ui::ControlEvents::TouchUpInside);
    memberPanel_->addSubview(sentButton_);
    // The button was created without a background. This gives it one, and the title that fits the
    // quota, before the panel is first seen.
    applySendRule();
    memberTable_->reloadData();
}

void Panel::setselectMember() {
    // The title is replaced by a new label each time. Without this removal the old count would
    // stay visible under the new one.
    if (nameTitleLabel_) nameTitleLabel_->removeFromSuperview();
    const std::string name = groupMemberModel_ ? groupMemberModel_->groupName : std::string();
    const int count = groupMemberModel_ ? groupMemberModel_->groupCount : 0;
    nameTitleLabel_ = label({35, 15, panelWidth_ - 70, 20}, 15,
                            name + "（" + std::to_string(selectCount_) + "/" + std::to_string(count) + "）", kGrey,
                            ui::TextAlignment::Center);
    memberPanel_->addSubview(nameTitleLabel_);
}

void Panel::applySendRule() {
    if (!sentButton_) return;
    // Exactly enough is enough: 5 messages left for 5 chosen members still sends, while a sixth
    // turns the button into the top-up one.
    const bool short_ = messageCount_ < selectCount_;
    sentButton_->setTitle(std::string(short_ ? kTopUpTitle : kSendTitle), ui::ControlState::Normal);
    sentButton_->setBackgroundColor(short_ ? kShortColor : widget::colors::kAccent);
}

// Handles a tap on a member by flipping the sign of its id, -13 to 13 and back. The new value goes
// to each entry with the same id, so a person listed twice is chosen or dropped as one.
void Panel::sentMembers(std::size_t index) {
    auto& list = workingList();
    if (index >= list.size()) return;
    // Worked out before the loop, which overwrites list[index] as well.
    const std::int64_t value = -list[index].usersId;
    const std::int64_t id = std::llabs(value);
    for (auto& m : list)
        if (std::llabs(m.usersId) == id) m.usersId = value;
    // Counted afresh instead of adjusted by one, because a single tap can change several entries.
    selectCount_ = 0;
    for (const auto& m : list) selectCount_ += m.usersId < 0 ? 1 : 0;
    setselectMember();
    applySendRule();
    if (memberTable_) memberTable_->reloadData();
}

void Panel::sentMessage() {
    if (!sentButton_ || !isMemberPanelOpen()) return;
    auto host = host_.lock();
    if (!host) return;
    // The title set by applySendRule() serves as the state here. If the wording is set anywhere
    // else, this comparison has to follow.
    if (sentButton_->titleForState(ui::ControlState::Normal) == kTopUpTitle) {
        // The pop-up lies on the window, above the navigation controller's pages, and would cover
        // the page pushed below. The host was locked beforehand and is still at hand afterwards.
        removeClick();
        if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
        auto page = std::make_shared<IconWebViewController>();
        // Built on the API server's own address; it carries the session, so it is never logged.
        page->openUrl = requestVC_->getMessageUrl(std::to_string(teamId_));
        page->setTitle(kTopUpPageTitle);
        if (auto* nav = host->navigationController()) nav->pushViewController(page, true);
        return;
    }
    if (tags_.sendLogsOpening) kit::Services::analytics().event(kOpenEvent);
    // Both are rebuilt on each press, or members from an attempt cancelled at the alert would be
    // sent along with the new choice.
    sentMessageArray_.clear();
    sendMessageStr_.clear();
    for (const auto& m : workingList()) {
        if (m.usersId >= 0) continue;
        sentMessageArray_.push_back(m);
        // Joins the ids without their sign, as "13,21". An empty string afterwards means that
        // nobody is chosen, and no alert is shown.
        sendMessageStr_ += (sendMessageStr_.empty() ? "" : ",") + std::to_string(std::llabs(m.usersId));
    }
    if (sendMessageStr_.empty()) {
        KivoraProgressHud::showProgressPaneWithString(kNobodyText, *memberPanel_);
        return;
    }
    auto alert = ui::make<ui::AlertView>(kAlertTitle, "", std::weak_ptr<ui::AlertViewDelegate>(weak_from_this()),
                                         std::string(kCancelTitle), std::vector<std::string>{kAlertSend});
    alert->show();
}

void Panel::clickedButtonAtIndex(ui::AlertView&, int index) {
    // The cancel button has index 0 and the single other button, kAlertSend, index 1. Other
    // answers leave the panel open with its selection.
    if (index == 1) confirmSend();
}

// Sends the members collected when the alert was raised. The checks are repeated because the host
// or the member panel may have gone by the time the alert is answered.
void Panel::confirmSend() {
    auto host = host_.lock();
    if (!host || !isMemberPanelOpen() || sentMessageArray_.empty()) return;
    std::vector<std::int64_t> ids;
    // The signs only mark the selection, so they are taken off before the ids go to the server.
    for (const auto& m : sentMessageArray_) ids.push_back(std::llabs(m.usersId));
    auto reply = requests_->sendMessage(teamId_, matchId_, ids, groupID_);
    const auto* status = reply ? manual_reading::member(reply.get(), "status") : nullptr;
    // No reply, no status and a status below 1 are treated alike. The panel stays open with its
    // selection, so the user can try again.
    if (!status || manual_reading::integerValue(*status) < 1) {
        KivoraProgressHud::showProgressPaneWithString(kFailureText, *host->view());
        return;
    }
    const auto* data = manual_reading::member(reply.get(), "data");
    // The reply's data is the quota left after sending. Without it the count becomes 0, and the
    // button then offers the top-up as long as anyone is chosen.
    messageCount_ = data ? static_cast<int>(manual_reading::integerValue(*data)) : 0;
    refreshQuotaLabels();
    // The smaller quota may no longer cover the same selection, so the button is judged again at
    // once.
    applySendRule();
    const auto* msgValue = manual_reading::member(reply.get(), "msg");
    const std::string msg = msgValue ? manual_reading::textValue(*msgValue).value_or("") : "";
    KivoraProgressHud::showProgressPaneWithString(msg, *memberPanel_);
    // The panel stays for as long as the message is displayed. Texts shorter than
    // kDetailFromLength get the title duration; from that length on, the detail duration.
    const double delay = base::utf16Length(msg) < KivoraProgressHud::kDetailFromLength
                             ? KivoraProgressHud::kTitleDuration
                             : KivoraProgressHud::kDetailDuration;
    // A second send before the panel closes starts the wait anew. Otherwise the first timer would
    // cut the second message short.
    stopCloseTimer();
    std::weak_ptr<Panel> weak = weak_from_this();
    closeTimer_ = base::Timer::scheduled(delay, false, [weak](base::Timer&) {
        // Closes the member level alone, so the user is back at the groups, where the quota label
        // already shows the new number.
        if (auto s = weak.lock()) s->cancel();
    });
}

// Each label exists only while its level is built, hence the two checks.
void Panel::refreshQuotaLabels() {
    if (messageInfoLabel_) messageInfoLabel_->setAttributedText(quotaText(messageCount_));
    if (playerMessageInfoLabel_) playerMessageInfoLabel_->setAttributedText(quotaText(messageCount_));
}

void Panel::stopCloseTimer() {
    if (closeTimer_) closeTimer_->invalidate();
    closeTimer_.reset();
}

// Resetting the pointers is what makes the guards elsewhere work: applySendRule(), sentMessage()
// and refreshQuotaLabels() all test them before touching a view.
void Panel::cancel() {
    stopCloseTimer();
    if (memberPanel_) memberPanel_->removeFromSuperview();
    memberPanel_.reset();
    memberTable_.reset();
    nameTitleLabel_.reset();
    playerMessageInfoLabel_.reset();
    sentButton_.reset();
    cancelButton_.reset();
    // A new, empty working list: the group keeps its own records.
    groupMemberModel_.reset();
    selectCount_ = 0;
}

// The member level goes first, since its panel is a child of the group panel and its timer has to
// stop. With nothing open there is no view to remove, so a repeated call changes nothing.
void Panel::removeClick() {
    cancel();
    if (groupPanel_) groupPanel_->removeFromSuperview();
    if (dim_) dim_->removeFromSuperview();
    groupPanel_.reset();
    dim_.reset();
    groupTable_.reset();
    messageInfoLabel_.reset();
    closeButton_.reset();
    editButton_.reset();
    groupDataArray_.clear();
}

void Panel::editButtonClick() {
    kit::Services::analytics().event(kEditEvent);
    auto host = host_.lock();
    auto screen = std::make_shared<devideGroupViewController>();
    screen->teamID = teamId_;
    screen->matchID = matchId_;
    // The ids have been copied to the new screen by now. The pop-up has to leave the window before
    // the push or it would hide that screen, and it closes even when the host has gone.
    removeClick();
    if (host)
        if (auto* nav = host->navigationController()) nav->pushViewController(screen, true);
}

int Panel::numberOfRows(ui::TableView& tableView, int) {
    if (tableView.tag() == tags_.groups) return static_cast<int>(groupDataArray_.size());
    if (tableView.tag() == tags_.members) return static_cast<int>(workingList().size());
    // A table with neither tag gets no rows.
    return 0;
}

std::shared_ptr<ui::TableViewCell> Panel::cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (tableView.tag() == tags_.members) {
        auto cell = selectMemberCell::cellWithTableView(tableView);
        auto& list = workingList();
        // A row beyond the list, which can happen if the list shrinks before the table reloads,
        // shows an empty member instead of reading past the end.
        cell->config(row < list.size() ? list[row] : memberModel{});
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<GroupRow>(tableView.dequeueReusableCell(kGroupReuseIdentifier));
    // The cast gives null when the queue has no row to reuse, and a new one is then built to the
    // panel's width.
    if (!cell) cell = ui::make<GroupRow>(panelWidth_);
    if (row < groupDataArray_.size() && groupDataArray_[row]) cell->show(*groupDataArray_[row]);
    return cell;
}

std::optional<double> Panel::heightForRow(ui::TableView& tableView, const ui::IndexPath&) {
    return tableView.tag() == tags_.members ? kMemberRowHeight : kGroupRowHeight;
}

void Panel::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The same tap means two things: on a group it opens the member level, on a member it flips
    // the choice and leaves the panel where it is.
    if (tableView.tag() == tags_.groups) openGroup(row);
    else if (tableView.tag() == tags_.members) sentMembers(row);
}
