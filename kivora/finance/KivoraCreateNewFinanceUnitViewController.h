/*
 * Declares one form controller that serves three modes, given at construction, which decide its
 * title, its categories and when its views are built. User input arrives through taps and delegate
 * callbacks and is kept in the choosed values, the four lists and two totals in cents. Server
 * calls go through a shared overlay helper, which hands results back to the form on the main
 * thread. New-item modes build their views in viewDidLoad, while the add-people mode loads its
 * item first. The member list should be set before the form is shown.
 */
#pragma once
// The finance item form: a new income, a new expense, or more unpaid people on an existing fee
// item. A team fee (category "0") and the add-people mode carry a member table of four lists
// (paid and unpaid members, paid and unpaid non-members) with running totals; an expense just
// recorded can be shared among members as a new fee item. Split by feature:
// KivoraCreateNewFinanceUnitViewController.cpp (the form, its choosers, the item's loading),
// ...Members.cpp (the member table) and ...Submit.cpp (confirm and the share flow).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/finance/FinancePopUpSlot.h"
#include "kivora/finance/KivoraAllMemberChoosePopViewDelegate.h"
#include "kivora/finance/KivoraFinanceAllMemberListPopView.h"
#include "kivora/player/KivoraPlayerListCellDelegate.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

// Held through pointers here, so forward declarations are enough; code that uses their members
// needs the full headers.
class KivoraFeeListMember;
class KivoraFinanceUnitModel;
class KivoraProgressHud;
class KivoraRequestController;
class KivoraScrollView;
namespace ui {
class Label;
}

// The form is the delegate and data source of its own views, and hands itself out to them as weak
// pointers. It must therefore be owned by a shared_ptr, which the three static init functions take
// care of.
class KivoraCreateNewFinanceUnitViewController : public BaseViewController,
                                                 public ui::TextFieldDelegate,
                                                 public ui::AlertViewDelegate,
                                                 public ui::TableViewDataSource,
                                                 public ui::TableViewDelegate,
                                                 public KivoraAllMemberChoosePopViewDelegate,
                                                 public KivoraPlayerListCellDelegate {
public:
    // The values serve as indexes: into kTitles for all three modes, and into kOptions and kCodes
    // for the first two. Reordering them or adding one means changing those tables as well.
    enum class Mode { NewIncome = 0, NewExpense = 1, AddToFeeItem = 2 };
    static constexpr std::array<const char*, 3> kTitles = {"收入", "支出", "增加未收款人"};
    // The category chooser's options by mode (income, expense) and their codes, tags 1000 on.
    static constexpr int kFirstOptionTag = 1000;
    // Each option shares its position with its code in kCodes, so the two tables must be edited
    // together. For an expense, tag 1001 gives index 1, which is 采购 here and "3" there.
    static constexpr std::array<std::array<const char*, 4>, 2> kOptions = {{{"队费", "赞助", "奖金", "其他"},
                                                                            {"订场", "采购", "聚餐", "其他"}}};
    static constexpr std::array<std::array<const char*, 4>, 2> kCodes = {{{"0", "2", "4", "100"},
                                                                          {"1", "3", "5", "101"}}};
    // The category that turns the amount into a per-head one and brings up the member table.
    static constexpr const char* kFeeCode = "0";

    static constexpr const char* kCategoryTitle = "类别";
    static constexpr const char* kDescriptionTitle = "描述";
    static constexpr const char* kAmountTitle = "金额";
    static constexpr const char* kPerHeadTitle = "人均金额";
    static constexpr const char* kDateTitle = "时间";
    static constexpr const char* kNoCategory = ">";
    static constexpr const char* kDescriptionPlaceholder = "描述内容";
    static constexpr const char* kAmountPlaceholder = "￥0";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确认";
    // One decimal is shown although the totals are exact to the cent, so 1234 cents, or 12.34
    // yuan, appears as ￥12.3.
    static constexpr const char* kItemTotal = "￥%.1f";
    static constexpr const char* kPaidTotal = "已收款：￥%.1f";
    static constexpr const char* kUnpaidTotal = "未收款：￥%.1f";
    static constexpr const char* kChooseMembers = "选择球员";
    static constexpr const char* kOthers = "其他球员";
    static constexpr const char* kAddImage = "icon_add_player";
    static constexpr const char* kRowIdentifier = "financeDetailTableCell";
    static constexpr const char* kDateFormat = "yyyy-MM-dd";

    static constexpr const char* kNeedsCategory = "需要选择类别哦！";
    static constexpr const char* kNeedsPeople = "需要添加队员哦！";
    static constexpr const char* kCreated = "创建成功";
    static constexpr const char* kDone = "操作成功";
    static constexpr const char* kShared = "创建分摊成功";
    static constexpr const char* kExpenseAlertTitle = "支出创建成功";
    static constexpr const char* kExpenseAlertMessage = "是否去生成收款？";
    static constexpr const char* kExpenseAlertNo = "否";
    static constexpr const char* kExpenseAlertCollect = "去收款";
    static constexpr const char* kCategoryEvent = "1054";
    static constexpr const char* kCollectEvent = "1086";
    static constexpr const char* kNoCollectEvent = "1087";
    static constexpr double kSuccessDelay = 1.5;
    static constexpr double kNoCollectDelay = 0.5;

    // Member table: the add areas' tags, the rows' field tags by section, the heights.
    static constexpr int kAddPaidMemberTag = 10000;
    // Member tags start at 10000 and stranger tags at 20000, and in both pairs the unpaid side is
    // the paid one plus 1.
    static constexpr int kAddUnpaidMemberTag = 10001;
    static constexpr int kAddPaidStrangerTag = 20000;
    static constexpr int kAddUnpaidStrangerTag = 20001;
    // One base for each section, in the order of lists_. The first equals kFirstOptionTag, so a
    // tag alone does not tell a row's field from a category option.
    static constexpr std::array<int, 4> kRowTagBase = {1000, 2000, 3000, 4000};
    // Four panel rows of 40 each; the row height itself is a constant in the form's source file.
    static constexpr double kPanelHeight = 160;
    static constexpr double kTableGap = 7;
    static constexpr double kTableBaseHeight = 310;
    static constexpr double kRowHeight = 50;
    static constexpr double kTotalHeaderHeight = 85;
    static constexpr double kBarHeaderHeight = 40;
    static constexpr double kFooterHeight = 15;

    static constexpr ui::Color kFieldColor = ui::Color::rgb(60, 60, 60);
    static constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);
    static constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);
    static constexpr ui::Color kOptionColor = ui::Color::rgb(151, 151, 151);
    static constexpr ui::Color kPaidColor = ui::Color::rgb(175, 230, 108);
    // The cancel button's title uses this colour too, so a change here shows in both places.
    static constexpr ui::Color kUnpaidColor = ui::Color::rgb(225, 70, 89);
    static constexpr ui::Color kAccentColor = ui::Color::rgb(253, 188, 7);

    using Member = std::shared_ptr<KivoraFeeListMember>;
    using MemberPopUp = KivoraFinanceAllMemberListPopView;

    static std::shared_ptr<KivoraCreateNewFinanceUnitViewController> initCreateNewInComeUnitViewControllerWithTeamId(
        std::int64_t teamId);
    static std::shared_ptr<KivoraCreateNewFinanceUnitViewController> initCreateNewOutComeUnitViewControllerWithTeamId(
        std::int64_t teamId);
    // fundId is the existing fee item to extend. In the other two modes it is 0.
    static std::shared_ptr<KivoraCreateNewFinanceUnitViewController> initEditCurrentInComeUnitViewControllerWithTeamId(
        std::int64_t teamId, std::int64_t fundId);

    KivoraCreateNewFinanceUnitViewController(Mode mode, std::int64_t teamId, std::int64_t fundId);
    ~KivoraCreateNewFinanceUnitViewController() override;

    // Entry: the people the form may put on the item. The form works on this list itself.
    void setAllMemberList(std::vector<Member> members) { allMemberList_ = std::move(members); }
    // A mutable reference to the form's own list, so changes made through it take effect directly.
    // Loading an item erases the people who are already on it.
    std::vector<Member>& allMemberList() { return allMemberList_; }

    Mode mode() const { return mode_; }
    std::int64_t teamId() const { return teamId_; }
    std::int64_t fundId() const { return fundId_; }
    // Indexes without a bounds check, so it relies on Mode having exactly as many values as
    // kTitles.
    static const char* titleFor(Mode mode) { return kTitles[static_cast<std::size_t>(mode)]; }

    // The leading decimal number of an amount text, 0 when there is none; a number beyond a
    // float's range is held at its largest value.
    static float amountValue(const std::optional<std::string>& text);

    // State.
    const std::string& choosedType() const { return choosedType_; }
    const std::string& choosedDescription() const { return choosedDescription_; }
    const std::string& choosedAmount() const { return choosedAmount_; }
    const std::string& choosedDate() const { return choosedDate_; }
    // The four getters follow the order of lists_: paid members, paid strangers, unpaid members,
    // unpaid strangers. In the add-people mode the item's earlier people are not put in here by
    // the load, though the totals include them.
    const std::vector<Member>& payedMemberList() const { return lists_[0]; }
    const std::vector<Member>& payedStrangerList() const { return lists_[1]; }
    const std::vector<Member>& unpayedMemberList() const { return lists_[2]; }
    const std::vector<Member>& unPayedStrangerList() const { return lists_[3]; }
    // The running totals, held in cents and shown in yuan.
    std::int64_t totalPayedFeeCents() const { return totalPayedFeeCents_; }
    std::int64_t totalUnPayedFeeCents() const { return totalUnPayedFeeCents_; }
    int currentAddstrangerType() const { return currentAddstrangerType_; }
    // Null in the new-item modes, and in the add-people mode until a load has succeeded.
    const std::shared_ptr<KivoraFinanceUnitModel>& financeUnitDetail() const { return financeUnitDetail_; }
    const std::string& serverResult() const { return serverResult_; }

    // Views; null until built (in mode 2, until the item has loaded).
    KivoraScrollView* scrollView() const { return scrollView_.get(); }
    // The form keeps ownership of these views; callers get plain pointers that are valid only
    // while the form holds the view.
    ui::View* formPanel() const { return panel_.get(); }
    ui::Label* categoryLabel() const { return categoryLabel_.get(); }
    ui::TextField* descriptionField() const { return descriptionField_.get(); }
    ui::Label* amountTitleLabel() const { return amountTitle_.get(); }
    ui::TextField* amountField() const { return amountField_.get(); }
    ui::Label* dateLabel() const { return dateLabel_.get(); }
    ui::View* dateRow() const { return dateRow_.get(); }
    ui::Button* confirmButton() const { return confirmButton_.get(); }
    // Null as soon as closing begins, even though the old chooser is still fading out on screen.
    ui::View* categoryChooser() const { return catchView_.get(); }
    // Made on first use; on screen only while the fee category is chosen (always in mode 2).
    ui::TableView* memberTable() const { return memberTable_.get(); }
    bool memberTableShown() const;
    const std::shared_ptr<MemberPopUp>& memberPopUp() const { return memberPopUp_.current(); }
    const std::shared_ptr<ui::AlertView>& expenseAlert() const { return alert_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The form.
    void catagoryClicked();
    // Does nothing when no chooser is open, so repeated taps do no harm.
    void dismissCatagoryChooseView();
    // Takes the tag of an option, which is kFirstOptionTag plus its index, and not the index
    // itself.
    void catagoryChoosed(int tag);
    void calanderClicked();
    // Handles one answer from the date chooser and then ends the observation, so the next choice
    // needs a new calanderClicked.
    void updateSubViewTitles(const base::Notification& notification);
    void requestUnitDetail();

    // The member table.
    void updateTotalAmountLabel();
    // Expects the difference in cents, not the new total. Passing a full sum a second time would
    // count it twice.
    void updateTotalPayedAmountWithSingleChange(std::int64_t cents);
    void updateTotalUnpayedAmountWithSingleChange(std::int64_t cents);
    void addTeamMemberClicked(int tag);
    void addStrangerClicked(int tag);
    void memberSelectedWithMemberArray(const Members& members) override;
    void addStrangerClickedWithStrangerName(const std::string& name) override;
    void disMissAllMemberPopView() override;
    void deleteMemberFromFinanceDetailTable(const Member& member) override;
    void resetScrollViewContentHeight();
    void adjustScrollViewContentHeight();

    // Submission.
    void confrimBtnClicked();
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    void devidenUnitMemberSelected(const Members& members) override;
    void disMissAndQuitViewController() override;

    void didBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;

private:
    template <class T>
    std::weak_ptr<T> weakAs() {
        // shared_from_this returns a pointer to a base type, so it is cast down to the form before
        // it is converted to the interface T. It throws std::bad_weak_ptr while no shared_ptr owns
        // the form, which rules out calls from the constructor.
        return std::weak_ptr<T>(std::static_pointer_cast<KivoraCreateNewFinanceUnitViewController>(shared_from_this()));
    }
    // The form.
    void buildPanel();
    // Pass titleLabel to get the caption back for later changes; with the default null it is just
    // added to the row.
    std::shared_ptr<ui::View> addPanelRow(double y, const char* title, double titleWidth,
                                          std::shared_ptr<ui::Label>* titleLabel = nullptr);
    void buildBottomBar();
    void itemLoaded(const std::optional<nlohmann::json>& item, const std::string& failure);
    // Counts the loaded people into the totals and takes them out of allMemberList_; it puts
    // nobody into lists_.
    void filtMembersToLists(const std::vector<Member>& members);
    void showMemberTable();
    void hideMemberTable();
    std::string categoryText() const;
    // A call in the loading overlay: `work` off the main thread, `done` on it with this form alive.
    void runInOverlay(std::function<void()> work, std::function<void(KivoraCreateNewFinanceUnitViewController&)> done);
    // Pops this form after `seconds` if it is still the top of its stack then.
    void popLater(double seconds);
    // Does nothing without a navigation controller or when another controller is on top.
    void popNow();
    // The member table.
    void openMemberPopUp(std::shared_ptr<MemberPopUp> popUp);
    void rowAmountEdited(ui::TextField& field);
    void relayoutMembers();
    std::size_t peopleCount() const;
    void setTotalLabel(const std::weak_ptr<ui::Label>& label, const char* format, std::int64_t cents);
    // Submission.
    void submitted(const std::string& result);
    void collected(const std::string& result);

    Mode mode_;
    std::int64_t teamId_;
    std::int64_t fundId_;
    std::string choosedType_;
    std::string choosedDescription_;
    // Starts as "0", which is also what itemLoaded uses when the item has no average.
    std::string choosedAmount_ = "0";
    // Text in the form of kDateFormat: today for a new item, the item's own date in the add-people
    // mode, or empty if that item has none.
    std::string choosedDate_;
    std::vector<Member> allMemberList_;
    // payedMemberList, payedStrangerList, unpayedMemberList, unPayedStrangerList: the sections.
    std::array<std::vector<Member>, 4> lists_;
    // Whole cents keep repeated changes exact: ten times 10 cents is exactly 100, while ten times
    // 0.1 in floating point need not be exactly 1.
    std::int64_t totalPayedFeeCents_ = 0;
    std::int64_t totalUnPayedFeeCents_ = 0;
    int currentAddstrangerType_ = 0;
    // Doubles as the sign that the item has loaded; viewWillAppear asks for it only while this is
    // null.
    std::shared_ptr<KivoraFinanceUnitModel> financeUnitDetail_;
    std::string serverResult_;
    // The description the last expense went out with, for its collect.
    std::string sentDescription_;

    // Shared because a running request holds a copy, which keeps the controller alive even if the
    // form is closed meanwhile.
    std::shared_ptr<KivoraRequestController> requestController_;
    // Replaced by a new overlay on each runInOverlay call, so do not keep a copy of this pointer
    // across calls.
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<KivoraScrollView> scrollView_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> categoryLabel_, amountTitle_, dateLabel_;
    std::shared_ptr<ui::TextField> descriptionField_, amountField_;
    std::shared_ptr<ui::View> dateRow_;
    // Holds the bar and the rule above it, the two views that buildBottomBar adds straight to the
    // main view, outside the scroll view.
    std::vector<std::shared_ptr<ui::View>> bottomBar_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::View> catchView_;
    std::shared_ptr<ui::TableView> memberTable_;
    // Weak, so these do not keep the labels alive; lock them and test the result before setting
    // text.
    std::weak_ptr<ui::Label> paidTotalLabel_, unpaidTotalLabel_;
    FinancePopUpSlot<MemberPopUp> memberPopUp_;
    std::shared_ptr<ui::AlertView> alert_;
    // Holds at most one date observation. Resetting it or destroying the form ends the
    // observation.
    base::NotificationCenter::Token dateObservation_;
};
