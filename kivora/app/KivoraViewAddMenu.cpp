// The home page's add menu over a blurred copy of the window, the team header's shortcuts (roster,
// tactics board, team fees), the team schedule, and the share of the tactics board's picture.
#include <cstdio>
#include <numbers>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/app/KivoraView.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/finance/KivoraTeamFinanceViewController.h"
#include "kivora/formation/KivoraFormationView.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/match/KivoraMyGameView.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/team/KivoraNewPlayerListViewController.h"
#include "ui/Make.h"
#include "ui/PopUpCancels.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextLayout.h"
#include "ui/Window.h"

namespace {

// Edge of the square add button. makeMenuEntry() writes the same 40 as a literal for its row
// height and picture, so a new size has to be changed there too for the entries to keep covering
// the button.
constexpr double kButtonSize = 40;
constexpr double kBlurRadius = 10;
constexpr double kFormationFadeDuration = 0.4;
// tabBarButtonClicked() knows a shortcut only by these tags, so the header's views have to carry
// exactly these numbers. A view with another tag is ignored.
constexpr int kRosterTag = 1000;
constexpr int kTacticsTag = 1001;
constexpr int kFinanceTag = 1002;

ui::Size menuScreenSize() { return ui::Screen::main().bounds().size; }

// Centres the button across the screen and puts its top edge 60 points above the top of the tab
// bar. On a 375 by 667 screen with a tab bar of 49 this gives x = (375 - 40) / 2 = 167.5 and y =
// 667 - 49 - 60 = 558. The menu entries start from the same point.
ui::Point addButtonOrigin() {
    const ui::Size s = menuScreenSize();
    return {(s.width - kButtonSize) / 2, s.height - KivoraView::kTabBarHeight - 60};
}

}  // namespace

void KivoraView::setUpAddGameOrTweetsButtonView() {
    const ui::Point origin = addButtonOrigin();
    addButton = ui::make<ui::Button>(ui::ButtonType::Custom);
    addButton->setFrame({origin.x, origin.y, kButtonSize, kButtonSize});
    addButton->setImage(ui::Image::named("addTweets"), ui::ControlState::Normal);
    // The page is handed over weakly because it owns the button; a strong target would keep both
    // alive.
    addButton->addTarget(std::weak_ptr<KivoraView>(self()), &KivoraView::addButtonClicked,
                         ui::ControlEvents::TouchUpInside);
    view()->addSubview(addButton);
}

// Builds one row of the menu, a 40 point picture with a 50 point label beside it, which makes up
// the width of 90. The row starts exactly on the add button, and addButtonClicked() later moves it
// up with a transform. Taps are left to the caller to attach.
std::shared_ptr<ui::View> KivoraView::makeMenuEntry(const std::string& image, const std::string& text) {
    const ui::Point origin = addButtonOrigin();
    auto entry = ui::make<ui::View>(ui::Rect{origin.x, origin.y, 90, 40});
    auto picture = ui::make<ui::ImageView>(ui::Rect{0, 0, 40, 40});
    picture->setImage(ui::Image::named(image));
    entry->addSubview(picture);
    auto label = ui::make<ui::Label>(ui::Rect{40, 0, 50, 40});
    label->setText(text);
    label->setFont(widget::helveticaNeue(12));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    entry->addSubview(label);
    return entry;
}

// Needs backDisolveView to exist already, since both entries become its children. The role is read
// afresh each time the menu opens and here picks only the label; addGameOrActivityBtnClicked()
// reads it again to choose the form.
void KivoraView::setUpSubButtons() {
    refreshStoredUser();
    const bool leads = storedUser && storedUser->isCaptainOrAdmin();
    // The page holds the entries and the entries hold these closures, so a strong capture would
    // close a cycle and the page would never be freed.
    std::weak_ptr<KivoraView> weak = self();
    addMatchOrActivityButtonView = makeMenuEntry("main_page_newSchedule", leads ? "日程" : "活动");
    addMatchOrActivityButtonView->addGestureRecognizer(
        ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->addGameOrActivityBtnClicked();
        }));
    addTweetsButtonView = makeMenuEntry("main_page_newTweets", "动态");
    addTweetsButtonView->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->addTweetsClicked();
    }));
    backDisolveView->addSubview(addMatchOrActivityButtonView);
    backDisolveView->addSubview(addTweetsButtonView);
}

// Opens or closes the menu, and a set backDisolveView is what marks it as open. The button, a tap
// on the backdrop and the cancel key all come through here. The event goes out before the checks,
// so taps by guests and closing taps are counted as well.
void KivoraView::addButtonClicked() {
    kit::Services::analytics().event("1072");
    refreshStoredUser();
    if (!storedUserLoggedIn()) {
        showLogin();
        return;
    }
    if (!teamPresent()) {
        toast(unlessFailed(kNoTeamText));
        return;
    }
    // The member is cleared before the fade starts, so a tap during the fade opens a new menu and
    // does not close the old one twice. The local copies keep the fading views alive until the
    // completion takes the backdrop off the page.
    if (backDisolveView) {
        auto backdrop = backDisolveView;
        auto entries = std::vector<std::shared_ptr<ui::View>>{addMatchOrActivityButtonView, addTweetsButtonView};
        auto button = addButton;
        backDisolveView.reset();
        ui::View::animate(
            kMenuDuration,
            [backdrop, entries, button] {
                backdrop->setAlpha(0);
                if (button) button->setTransform(ui::AffineTransform::identity());
                for (const auto& e : entries) {
                    if (!e) continue;
                    e->setAlpha(0);
                    e->setTransform(ui::AffineTransform::identity());
                }
            },
            [backdrop](bool) { backdrop->removeFromSuperview(); });
        return;
    }
    const ui::Size screen = menuScreenSize();
    // The height leaves out the navigation bar and 20 points more: with a bar of 44 on a 667 point
    // screen the backdrop is 603 high. The picture inside still has the full screen size, so the
    // snapshot is not squeezed.
    backDisolveView = ui::make<ui::View>(ui::Rect{0, 0, screen.width, screen.height - (navigationBarHeight() + 20)});
    // The whole window is drawn when the page is in one, otherwise the page's root view. This has
    // to happen before the backdrop is added, or the menu would appear in its own background. If
    // no snapshot comes back, the blur is skipped and the menu opens all the same.
    const ui::View* root = view()->window() ? static_cast<const ui::View*>(view()->window()) : view()->rootView();
    auto snapshot = ui::Renderer::render(root->layer(), screen, ui::Screen::main().scale(), ui::Color::black());
    auto blurred = snapshot ? snapshot->blurred(kBlurRadius) : nullptr;
    auto picture = ui::make<ui::ImageView>(ui::Rect{0, 0, screen.width, screen.height});
    picture->setImage(blurred);
    backDisolveView->addSubview(picture);
    std::weak_ptr<KivoraView> weak = self();
    backDisolveView->addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->addButtonClicked();
    }));
    // Called after the picture was added, so the entries lie above it, and before the alphas are
    // set, because it creates the two views that they are set on.
    setUpSubButtons();
    // The fade below needs a starting value of 0; without it the menu would appear at full
    // strength at once.
    backDisolveView->setAlpha(0);
    addMatchOrActivityButtonView->setAlpha(0);
    addTweetsButtonView->setAlpha(0);
    view()->addSubview(backDisolveView);
    // A cancel key closes the menu as a tap on its backdrop does.
    ui::PopUpCancels::set(*backDisolveView, [weak] {
        if (auto s = weak.lock()) s->addButtonClicked();
    });
    auto backdrop = backDisolveView;
    auto schedule = addMatchOrActivityButtonView;
    auto post = addTweetsButtonView;
    // Both entries leave from the button's place and end stacked above it. With the button at y =
    // 558 the post entry stops at 498 and the schedule entry at 438, and since each is 40 high,
    // gaps of 20 remain between them.
    ui::View::animate(kMenuDuration, 0, ui::AnimationOptions::CurveEaseInOut, [backdrop, schedule, post] {
        backdrop->setAlpha(1);
        schedule->setAlpha(1);
        post->setAlpha(1);
        post->setTransform(ui::AffineTransform::translation(0, -60));
        schedule->setTransform(ui::AffineTransform::translation(0, -120));
    });
    // The backdrop was added later than the button and would cover it. Bringing the button forward
    // keeps it visible and able to take the closing tap. The turn is 3/4 of pi, or 135 degrees,
    // and closing sets it back to identity.
    view()->bringSubviewToFront(addButton.get());
    addButton->setTransform(ui::AffineTransform::rotation(3 * std::numbers::pi / 4));
}

// Removes the menu without a fade, for the entries that go on to push a page. It does nothing when
// no menu is open, and it leaves the button turned, so the callers reset the transform themselves.
void KivoraView::closeMenuAtOnce() {
    if (!backDisolveView) return;
    backDisolveView->removeFromSuperview();
    backDisolveView.reset();
}

// Also works with the menu closed, in which case it goes straight to the team check. The event is
// sent last, so a user without a team gets the toast and is not counted.
void KivoraView::addGameOrActivityBtnClicked() {
    if (backDisolveView) {
        closeMenuAtOnce();
        if (addButton) addButton->setTransform(ui::AffineTransform::identity());
    }
    if (!teamPresent()) {
        toast(unlessFailed(kNoTeamScheduleText));
        return;
    }
    refreshStoredUser();
    auto form = std::make_shared<KivoraAddGameViewController>();
    // The two fields draw on different records: the view type on the stored user refreshed just
    // above, isCaptian on the loaded mUser. If a record is absent its user counts as a plain
    // member, giving type 1 and false.
    form->currentViewType = storedUser && storedUser->isCaptainOrAdmin() ? 0 : 1;
    form->isCaptian = mUser && mUser->isCaptainOrAdmin();
    pushHidingBottomBar(form);
    kit::Services::analytics().event("4", {{"首页添加比赛按钮", "1"}});
}

void KivoraView::addTweetsClicked() {
    closeMenuAtOnce();
    if (!teamPresent()) {
        toast(unlessFailed(kNoTeamText));
        return;
    }
    if (addButton) addButton->setTransform(ui::AffineTransform::identity());
    auto form = std::make_shared<ReleaseDynamicViewController>();
    // Without a loaded user the form gets team 0.
    form->userBelongToMainTeam = mUser ? mUser->userBelongToMainTeam : 0;
    form->source = 0;
    pushHidingBottomBar(form);
    kit::Services::analytics().event("1045");
}

// --- Shortcuts -----------------------------------------------------------------------------

void KivoraView::tabBarButtonClicked(ui::View& item) {
    // Pairs each tag with its event and action. The tactics row has no event because
    // tackticalBtnClicked() sends "5" itself, and an id here would count the tap twice. The other
    // events go out before the action's own checks, so a guest's tap on the roster is counted even
    // though it ends at the login.
    struct Shortcut {
        int tag;
        const char* event;
        void (KivoraView::*action)();
    };
    static constexpr Shortcut kShortcuts[] = {
        {kRosterTag, "1043", &KivoraView::allMemberBtnClicked},
        {kTacticsTag, nullptr, &KivoraView::tackticalBtnClicked},
        {kFinanceTag, "1046", &KivoraView::teamFinanceBtnClicked},
    };
    for (const auto& s : kShortcuts) {
        if (s.tag != item.tag()) continue;
        if (s.event) kit::Services::analytics().event(s.event);
        (this->*s.action)();
        return;
    }
}

// A missing mUser and a record whose team id is 0 are treated alike: both fall through to
// mainTeamId().
std::int64_t KivoraView::shortcutTeamId() {
    std::int64_t id = mUser ? mUser->teamUserBelongToMainTeamInstance()->teamId : 0;
    // A user record without its main team's record still names the team that was loaded.
    return id != 0 ? id : mainTeamId();
}

// Gate shared by the roster, schedule and fee shortcuts. Login is checked before the team, so a
// guest sees the login and not the toast about a team. When it returns false the user has already
// been told why, and the caller only has to return. teamFinanceBtnClicked() uses storedUser
// without a check of its own and relies on this having passed.
bool KivoraView::shortcutAllowed() {
    refreshStoredUser();
    if (!storedUserLoggedIn()) {
        showLogin();
        return false;
    }
    if (!teamPresent()) {
        toast(unlessFailed(kNoTeamText));
        return false;
    }
    return true;
}

void KivoraView::allMemberBtnClicked() {
    if (!shortcutAllowed()) return;
    auto roster = std::make_shared<KivoraNewPlayerListViewController>(0);
    roster->playerList = memberList();
    roster->teamID = shortcutTeamId();
    // The title takes 9 bytes of UTF-8, the brackets 2, an unsigned 64-bit count at most 20 and
    // the terminator 1. That is 32 in all, so 64 bytes cannot be overrun.
    char title[64];
    std::snprintf(title, sizeof title, "大名单(%lu)", static_cast<unsigned long>(roster->playerList.size()));
    roster->natitle = title;
    pushHidingBottomBar(roster);
}

void KivoraView::scheduleBtnClicked() {
    if (!shortcutAllowed()) return;
    kit::Services::analytics().event("1044");
    auto schedule = std::make_shared<KivoraMyGameView>();
    schedule->mtitle = "球队赛程";
    // The id travels as text, and requestType says which kind of id it is; the two have to be set
    // together.
    schedule->requetID = std::to_string(shortcutTeamId());
    schedule->requestType = "teamId";
    schedule->isPersonalSchedulePage = false;
    schedule->isHistoryGameStyle = false;
    pushHidingBottomBar(schedule);
}

void KivoraView::teamFinanceBtnClicked() {
    if (!shortcutAllowed()) return;
    // The rights are asked for the same id that the page opens with, so they cannot belong to
    // another team than the fees shown.
    const std::int64_t id = shortcutTeamId();
    auto finance = std::make_shared<KivoraTeamFinanceViewController>(storedUser->isCaptainOrAdminOfTeam(id), id);
    finance->memberList = memberList();
    pushHidingBottomBar(finance);
}

// Unlike the other shortcuts this one skips shortcutAllowed(), so it asks for no login. An empty
// roster alone does not stop it either; the toast replaces the board only when
// chainFailedWithoutTeam() holds as well.
void KivoraView::tackticalBtnClicked() {
    kit::Services::analytics().event("5");
    // No roster came: a board with nobody on it would read as a team without players.
    if (totalMemberList.empty() && chainFailedWithoutTeam()) {
        toast(unlessFailed(kNoTeamText));
        return;
    }
    const ui::Size screen = menuScreenSize();
    // The last argument is the board's save key. Built from the team id, as in "team42", it
    // differs from one team to the next.
    formationView = KivoraFormationView::initFormationViewWithFrame(
        {0, 0, screen.width, screen.height}, {0, screen.height / 2}, totalMemberList,
        "team" + std::to_string(mainTeamId()));
    formationView->setFormationViewProtocol(std::weak_ptr<KivoraFormationViewProtocol>(self()));
    // The last subview of a window is the topmost, so the board is laid over whatever is in front
    // there. An empty window takes the board itself, and without a key window it goes into the
    // page's own view.
    auto window = ui::Application::shared().keyWindow();
    ui::View* host = view().get();
    if (window) host = window->subviews().empty() ? window.get() : window->subviews().back().get();
    host->addSubview(formationView);
}

void KivoraView::disMissFormationViewView() {
    // The member is released before the fade, so a second call finds nothing to do and a new board
    // can open meanwhile. The closures hold the old board until it is removed.
    auto board = formationView;
    formationView.reset();
    if (!board) return;
    ui::View::animate(
        kFormationFadeDuration, [board] { board->setAlpha(0); }, [board](bool) { board->removeFromSuperview(); });
}

// Draws the board under a title bar. For a screen 800 high the canvas is 640, the bar fills 0 to
// 80 and the board is scaled to 640 and drawn from 80 down, where the canvas edge ends it at 640.
// The bar is painted after the board and the title after the bar, so each stays on top.
std::shared_ptr<ui::Image> KivoraView::composeFormationPicture(const ui::Image& board) {
    const ui::Size screen = menuScreenSize();
    const double w = screen.width;
    const double h = screen.height;
    ui::GraphicsContext context({w, 0.8 * h}, ui::Screen::main().scale(), true);
    context.setFillColor(ui::Color::black());
    context.fillRect({0, 0, w, 0.8 * h});
    context.drawImage(board, {0, h / 10, w, 0.8 * h});
    context.setFillColor(kBackgroundColor);
    context.fillRect({0, 0, w, h / 10});
    ui::TextStyle style;
    style.font = widget::helveticaNeue(18);
    style.color = ui::Color::white();
    style.alignment = ui::TextAlignment::Center;
    auto title = ui::TextLayout::make("战术板", style, {w, 0});
    // Centres the title vertically in the bar: a text 22 high in a bar of 80 starts at (80 - 22) /
    // 2 = 29. The style centres it across the width.
    context.drawText(*title, {0, (h / 10 - title->size().height) / 2});
    return context.takeImage();
}

// The platform string picks the route. An unknown one such as "qq" does nothing, and so does a
// null image. The last argument is ignored.
void KivoraView::shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform, bool) {
    if (!image) return;
    if (platform == "weChatMoment" || platform == "weChatFriends") {
        auto picture = composeFormationPicture(*image);
        // Returning before the event means that "32" counts only shares for which a picture could
        // be composed.
        if (!picture) return;
        kit::Services::analytics().event("32");
        const auto png = picture->pngData();
        if (platform == "weChatMoment") {
            VexorUtil::shareFormationToWechatMomentWithViewController(*this, {}, png);
        } else {
            VexorUtil::shareFormationToWechatFriendsWithViewController(*this, {}, png);
        }
    } else if (platform == "news") {
        // Posting in the app hands the composed picture to the form as an image, without PNG
        // encoding, and sends no event from here.
        auto form = std::make_shared<ReleaseDynamicViewController>();
        form->image = composeFormationPicture(*image);
        form->userBelongToMainTeam = mUser ? mUser->userBelongToMainTeam : 0;
        form->source = 0;
        pushHidingBottomBar(form);
    }
}
