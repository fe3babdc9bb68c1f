#pragma once
// The form that creates or edits a game (`currentViewType` 0) or an activity (1) of the main
// team. The entry properties are its model: the screen is rebuilt from them at every appearance,
// and every field writes its property while it is edited, so what was typed survives a tab switch
// and a trip to a chooser. Each chooser row observes the chooser's answer from the tap that
// pushes it; the first answer of any name drops every observation. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/NotificationCenter.h"
#include "base/Value.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/common/KRIndicatorProtocol.h"
#include "kivora/match/KivoraClothChooseViewDelegate.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

class KivoraColothChooseView;
class KivoraIndicator;
class KivoraListView;
class KivoraProgressHud;
class KivoraRequestController;
class KivoraScrollView;
namespace ui {
class Button;
class GestureRecognizer;
class NavigationController;
}  // namespace ui

class KivoraAddGameViewController : public BaseViewController,
                                    public ui::TextFieldDelegate,
                                    public ui::TextViewDelegate,
                                    public KRIndicatorProtocol,
                                    public KivoraClothChooseViewDelegate,
                                    public ui::AlertViewDelegate {
public:
    // Titles by the viewer's role (captain or administrator, else member) and the form's state.
    static constexpr const char* kNewLeaderTitle = "新建日程";
    static constexpr const char* kNewMemberTitle = "新建活动";
    static constexpr const char* kEditLeaderTitle = "编辑日程";
    static constexpr const char* kEditMemberTitle = "编辑活动";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kDeleteTitle = "删除日程";
    static constexpr const char* kGameTab = "比赛";
    static constexpr const char* kActivityTab = "活动";
    static constexpr const char* kEditPage = "编辑日程页面";
    static constexpr const char* kNewPage = "新建日程页面";

    static constexpr const char* kTitlePlaceholder = "比赛性质";
    static constexpr const char* kTimeCaption = "比赛时间（必填）";
    static constexpr const char* kDeadlineCaption = "报名截止";
    static constexpr const char* kFeildCaption = "场地";
    static constexpr const char* kOpponentCaption = "对手";
    static constexpr const char* kClothPlaceholder = "队服要求";
    static constexpr const char* kLimitPlaceholder = "人数上限";
    static constexpr const char* kNotesPlaceholder = "注意事项";
    static constexpr const char* kActivityPlaceholder = "活动描述：如训练，野球等（选填）";
    static constexpr const char* kActivityTimeCaption = "时间";
    static constexpr const char* kPlaceCaption = "地点（选填）";
    static constexpr const char* kPlaceEmoji = "地点中不要带表情哦";
    static constexpr const char* kTooLongTitle = "提示";
    static constexpr const char* kTooLongFormat = "描述太长了哦,限100字,目前%d/100字";
    static constexpr const char* kTooLongButton = "确认";
    static constexpr const char* kArrowImage = "Shape";
    // Opener times; the date chooser answers "y-m-d h:mm" without padding, which reads too.
    static constexpr const char* kOpenerTimeFormat = "yyyy-MM-dd HH:mm";

    static constexpr int kNotesLimit = 100;
    static constexpr int kGameTabTag = 1000;
    static constexpr int kActivityTabTag = 1001;
    static constexpr double kBandHeight = 50;
    static constexpr double kPopUpDuration = 0.2;
    static constexpr ui::Color kStripColor = ui::Color::rgb(51, 50, 52);
    static constexpr ui::Color kBandColor = ui::Color::rgb(31, 30, 32);
    static constexpr ui::Color kPlaceholderColor = ui::Color::rgb(151, 151, 151);
    static constexpr ui::Color kDeleteColor = ui::Color::rgb(217, 47, 72);

    // Entry: set by the opener before the push; empty texts mean "not given".
    std::string choosedMatchID;  // a match id makes this the edit form of that match
    std::int32_t currentViewType = 0;  // 0 the game form, 1 the activity form
    bool isCaptian = false;            // handed on to the confirmation page
    std::string choosedTime;           // "yyyy-MM-dd HH:mm" or the chooser's "y-m-d h:mm"
    std::string signUpEndingTime;      // as choosedTime
    std::string choosedFeildID;
    std::string choosedFeildName;
    std::string choosedOpponentID;
    std::string choosedOpponnentNname;
    std::string choosedOpponentTeamImage;
    std::string matchDescription;  // a game's notes, an activity's description
    std::string choosedClothDescription;
    std::string matchTitle;
    std::string upperMemberLimit;  // decimal text; empty for no limit

    KivoraAddGameViewController();
    ~KivoraAddGameViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Rebuilds the rows from the entry properties into a new scroll view.
    void setUpViews();

    // --- Saving and deleting (KivoraAddGameViewControllerSave.cpp) ---
    static constexpr const char* kNoTimeText = "还没选比赛时间哦";
    static constexpr const char* kNoTimeUpdateText = "还没选时间哦";
    static constexpr const char* kFeildEmojiText = "场地中中不要带表情哦";
    static constexpr const char* kOpponentEmojiText = "对手姓名中不要带表情哦";
    static constexpr const char* kNotesEmojiText = "注意事项中不要带表情哦";
    static constexpr const char* kClothEmojiText = "队服要求中不要带表情哦";
    static constexpr const char* kTitleEmojiText = "比赛性质中不要带表情哦";
    static constexpr const char* kTooLongSaveMessage = "描述太长了哦,限100字";
    static constexpr const char* kUndecided = "待定";
    static constexpr const char* kUpdatedText = "更新成功";
    static constexpr const char* kDeleteAlertTitle = "确认删除";
    static constexpr const char* kDeleteAlertMessage = "删除后将无法恢复，是否确定？";
    static constexpr const char* kDeleteCancel = "取消";
    static constexpr const char* kDeleteConfirm = "确认";
    static constexpr const char* kDeletedText = "删除成功";
    static constexpr const char* kServerBusyText = "服务器忙,请稍后再试";
    static constexpr double kUpdatePopDelay = 1.5;
    static constexpr double kDeletePopDelay = 0.5;

    // "完成" on a new form, on an edit form, and "删除日程". While one of their requests runs, all
    // three do nothing: the overlay does not cover the bar button.
    void confirmToAddGame();
    void updateMatch();
    void deleteButtonClecked();
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool isSaving() const { return saving_; }
    // "%@T%@Z" of the first two blank-separated parts of a stored time.
    static std::string sentTime(const std::string& stored);
    // The update notice's dictionary; ids and image are left out when not given.
    base::Dictionary updateNotice() const;
    const std::string& serverResult() const { return serverResult_; }

    // Chooser rows.
    void chooseTimeClicked();
    void signUpEndTimeClicked();
    void chooseFeildClicked();
    void chooseOpponentClicked();
    // The one handler of the choosers' answers.
    void updateSubViewTitles(const base::Notification& notification);

    // Editing-changed of every single-line field.
    void textFeildTextChanged(ui::TextField& field);
    void didBeginEditing(ui::TextField& field) override;
    void didEndEditing(ui::TextField& field) override;
    void didBeginEditing(ui::TextView& view) override;
    void didEndEditing(ui::TextView& view) override;
    bool shouldChangeTextInRange(ui::TextView& view, base::Utf16Range range, const std::string& replacement) override;
    void didChange(ui::TextView& view) override;

    void indicatorButtonClicked(ui::Button& sender) override;
    void clothDescClicked(const std::string& description) override;

    // The row title of a time text: its parts as written and the weekday of the date it reads as;
    // `parsed` becomes that date, or none.
    static std::string timeTitle(const std::string& text, std::optional<base::Date>& parsed);
    // The chooser's "y-m-d h:mm" as the five parts it splits into.
    static std::string storedTime(const std::string& chooserText);

    bool isEditingPage() const { return isEditingPage_; }
    int previousTextRangeLocation() const { return previousTextRangeLocation_; }
    const std::optional<base::Date>& selectdDate() const { return selectdDate_; }
    const std::optional<base::Date>& signUpLimitDate() const { return signUpLimitDate_; }
    const std::string& activityDescStr() const { return activityDescStr_; }
    const std::shared_ptr<KivoraIndicator>& indicator() const { return indicator_; }
    const std::shared_ptr<KivoraScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<KivoraColothChooseView>& clothChooseView() const { return clothChooseView_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    KivoraRequestController* requstController() const { return requstController_.get(); }
    KivoraProgressHud* formProgressHud() const { return progressHud_.get(); }

    // Rows of the game form, then of the activity form (chooseTimeView and chooseFeildView are
    // shared by both and hold the rows built last).
    const std::shared_ptr<KivoraListView>& matchTitleView() const { return matchTitleView_; }
    const std::shared_ptr<KivoraListView>& chooseTimeView() const { return chooseTimeView_; }
    const std::shared_ptr<KivoraListView>& signUpEndTimeView() const { return signUpEndTimeView_; }
    const std::shared_ptr<KivoraListView>& chooseFeildView() const { return chooseFeildView_; }
    const std::shared_ptr<KivoraListView>& chooseOpponentView() const { return chooseOpponentView_; }
    const std::shared_ptr<KivoraListView>& choosedClothColorView() const { return choosedClothColorView_; }
    const std::shared_ptr<KivoraListView>& upperLimitView() const { return upperLimitView_; }
    const std::shared_ptr<KivoraListView>& gameDesView() const { return gameDesView_; }
    const std::shared_ptr<KivoraListView>& activityTitleView() const { return activityTitleView_; }

private:
    using Handler = void (KivoraAddGameViewController::*)();
    std::shared_ptr<KivoraAddGameViewController> self();
    bool leader() const;
    void setUpIndicator();
    void setUPCreateGameView();
    void setUPCreateActivityView();
    void addDeleteButton();
    // A text-field row writing its property as it is edited.
    std::shared_ptr<KivoraListView> fieldRow(const char* icon, const std::string& text, const char* placeholder);
    // A caption row that opens a chooser on a tap.
    // A caption row that shows `value` once one is chosen.
    std::shared_ptr<KivoraListView> tapRow(const char* icon, const char* caption, const std::string& value,
                                           bool bottomRule, Handler onTap);
    void stack(const std::shared_ptr<KivoraListView>& row, std::optional<float> gap);
    // Which property a single-line field writes; nullptr for a field of no row of this form.
    std::string* propertyOf(const ui::TextField& field);
    void pushTimeChooser(const std::string& time, const char* name);
    void observe(const char* name);
    void push(std::shared_ptr<ui::ViewController> chooser);
    void endNotesEditing();
    void showClothChooser();
    void removeClothChooser();
    // The checks before a save; false when one stopped it (after its toast or alert).
    bool checkBeforeSaving(bool creating);
    void toast(const std::string& text);
    void createMatch();
    void sendUpdate();
    void deleteMatch();
    std::shared_ptr<class ModelMatch> filledMatch(std::int64_t matchId, const std::shared_ptr<class ModelTeam>& host) const;
    // Runs `after` later on the main queue, only while the form is still on top of its stack.
    void whileOnTop(double delay, std::function<void(ui::NavigationController&)> after);

    bool isEditingPage_ = false;
    int previousTextRangeLocation_ = 0;
    std::optional<base::Date> selectdDate_;
    std::optional<base::Date> signUpLimitDate_;
    std::string activityDescStr_;
    std::string serverResult_;
    std::string signUpLimitTempString_;
    std::string analyticsPage_;
    bool saving_ = false;

    std::shared_ptr<KivoraRequestController> requstController_;
    std::shared_ptr<KivoraProgressHud> progressHud_;
    std::shared_ptr<ui::View> indicatorBand_;
    std::shared_ptr<KivoraIndicator> indicator_;
    std::shared_ptr<ui::View> plainBand_;
    std::shared_ptr<KivoraScrollView> scrollView_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<KivoraListView> matchTitleView_, chooseTimeView_, signUpEndTimeView_, chooseFeildView_,
        chooseOpponentView_, choosedClothColorView_, upperLimitView_, gameDesView_, activityTitleView_;
    std::shared_ptr<KivoraColothChooseView> clothChooseView_;
    // One observation per chooser name, all dropped at the first answer.
    std::map<std::string, base::NotificationCenter::Token> observations_;
};
