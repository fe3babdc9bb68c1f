// The feed tab's building: the tab strip, the three pages, the guest panels, the post button, the
// page changes with their bar items, and the 全部/本地 chooser.
#include "kivora/feed/KivoraNewsViewController.h"

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/web/WebPageFrame.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

const ui::Color kStripColor = ui::Color::rgb(40, 40, 40);
// Serves both the line under the strip and the titles of the pages not chosen.
const ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);
const ui::Color kChooserColor = ui::Color::rgb(35, 35, 35);
const ui::Color kChooserRule = ui::Color::rgb(45, 45, 45);
const ui::Color kGuestTextColor = ui::Color::rgb(87, 87, 87);

double screenWidth() { return ui::Screen::main().bounds().width(); }

}  // namespace

// shared_from_this needs a shared_ptr that already owns the controller, so this can't be used in a
// constructor. Callbacks take the result as a weak_ptr, because the controller owns the views that
// hold them and a strong one would keep it alive in a cycle.
std::shared_ptr<KivoraNewsViewController> KivoraNewsViewController::self() {
    return std::static_pointer_cast<KivoraNewsViewController>(shared_from_this());
}

// The order matters: member_ is read by createFilterButton, the strip's buttons and indicator must
// exist before createScrollView marks the starting page, and the tables must exist before the
// refresh controls are attached to them.
void KivoraNewsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    progressHud_ = ui::make<KivoraProgressHud>();
    setNavigationBarWithTitle(kTitle);
    ShowIssueNews();
    view()->setBackgroundColor(kBackgroundColor);
    AllOrLocal = 0;
    auto user = ModelUser::shareUser();
    // Kept for the life of the view. A login made later changes neither the guest panels nor the
    // chooser's bar item, while IssueClick asks for the user again at each tap.
    member_ = user && user->isLogined();
    createFilterButton();
    newsDataArray1.clear();
    newsDataArray2.clear();
    newsFrames1.clear();
    newsFrames2.clear();
    createButtons();
    createScrollView();
    // A guest's build ends here: neither list is asked for and the loaders get no header or
    // footer.
    if (!member_) {
        showLoginWithMessage();
        return;
    }
    loadMyFollowData();
    loadSquareData();
    std::weak_ptr<KivoraNewsViewController> weak = self();
    // Turns a member function into a callback that does nothing once the controller is gone, so
    // the refresh controls don't own it.
    auto call = [weak](void (KivoraNewsViewController::*m)()) {
        return [weak, m] {
            if (auto s = weak.lock()) ((*s).*m)();
        };
    };
    // Attaching the pull-down starts one refresh: each first page is asked a second time.
    auto follow = setupRefreshFortableView(*myFollowTableView_, call(&KivoraNewsViewController::headRefreshing1),
                                           call(&KivoraNewsViewController::footerRefreshing1));
    loaders_[0].attach(follow.header, follow.footer);
    auto square = setupRefreshFortableView(*squareTableView_, call(&KivoraNewsViewController::headRefreshing2),
                                           call(&KivoraNewsViewController::footerRefreshing2));
    loaders_[1].attach(square.header, square.footer);
}

void KivoraNewsViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void KivoraNewsViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Shows the bar again on the way out, so a screen that shares the navigation controller
    // doesn't inherit a hidden one.
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

void KivoraNewsViewController::createFilterButton() {
    // Fonts and many sizes are scaled from a 375-wide screen: at 414 the factor is 1.104, so this
    // title's font grows from 16 to about 17.7. The button's own frame stays 61 by 30.
    const double s = screenWidth() / 375;
    rightButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 61, 30});
    titleLabel_ = ui::make<ui::Label>(ui::Rect{0, 0, 40, 30});
    titleLabel_->setText(kAll);
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setFont(widget::helveticaNeue(16 * s));
    arrowImage_ = ui::make<ui::ImageView>(ui::Rect{44, 11, 15, 8});
    arrowImage_->setImage(ui::Image::named(kArrowDown));
    rightButton_->addSubview(titleLabel_);
    rightButton_->addSubview(arrowImage_);
    rightButton_->addTarget(std::weak_ptr<KivoraNewsViewController>(self()), &KivoraNewsViewController::rightSelectClick,
                            ui::ControlEvents::TouchUpInside);
    // Made for guests as well but not shown to them. The item is kept because showPage takes it
    // off the bar and puts it back as pages change.
    filterItem_ = std::make_shared<ui::BarButtonItem>(rightButton_);
    navigationItem().setRightBarButtonItem(member_ ? filterItem_ : nullptr);
}

// On a 375-wide screen each button is 125 wide and spans 4 to 34 of the strip's 40. The indicator
// spans 38 to 40 and is added after the grey rule at 39 to 40, so it is drawn over it. No button
// is selected yet; createScrollView does that.
void KivoraNewsViewController::createButtons() {
    const double w = screenWidth();
    const double s = w / 375;
    upView_ = ui::make<ui::View>(ui::Rect{0, 0, w, 40 * s});
    upView_->setBackgroundColor(kStripColor);
    auto rule = ui::make<ui::View>(ui::Rect{0, 39 * s, w, 1 * s});
    rule->setBackgroundColor(kRuleColor);
    upView_->addSubview(rule);
    xian_ = ui::make<ui::View>(ui::Rect{0, 38 * s, w / 3, 2 * s});
    xian_->setBackgroundColor(kAccentColor);
    upView_->addSubview(xian_);
    std::weak_ptr<KivoraNewsViewController> weak = self();
    for (int i = 0; i < 3; ++i) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{i * w / 3, 4 * s, w / 3, 30 * s});
        b->setTag(i);
        b->setBackgroundColor(ui::Color::clear());
        b->setTitle(kPageTitles[i], ui::ControlState::Normal);
        b->titleLabel()->setFont(widget::helveticaNeue(15));
        b->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        b->setTitleColor(kRuleColor, ui::ControlState::Normal);
        b->setTitleColor(ui::Color::white(), ui::ControlState::Selected);
        // The index is captured by value, since the loop variable is gone by the time of a tap.
        b->addTarget([weak, i](ui::Control&) {
            if (auto s = weak.lock()) s->newsSelectButton(i);
        }, ui::ControlEvents::TouchUpInside);
        pageButtons_[i] = b;
        upView_->addSubview(b);
    }
    view()->addSubview(upView_);
}

// Needs sc_, whose height it takes and to which it adds the table. The tag is what the shared data
// source and delegate methods use to tell the two lists apart, so it must be one of the two table
// tags.
std::shared_ptr<ui::TableView> KivoraNewsViewController::makeTable(double x, int tag) {
    auto table = ui::make<ui::TableView>(ui::Rect{x, 0, screenWidth(), sc_->frame().height()}, ui::TableViewStyle::Plain);
    table->setTag(tag);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(ui::Color::clear());
    table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    sc_->addSubview(table);
    return table;
}

void KivoraNewsViewController::createScrollView() {
    const ui::Rect bounds = ui::Screen::main().bounds();
    const double w = bounds.width();
    const double s = w / 375;
    // What is left of the screen below the strip: with a height of 667, a width of 375 and a
    // navigation bar of 44, that is 667 - 64 - 49 - 40 = 514. The content has the same height, so
    // the pager moves sideways and not up or down.
    const double pageHeight = bounds.height() - (navigationBarHeight() + 20) - 49 - 40 * s;
    sc_ = ui::make<ui::ScrollView>(ui::Rect{0, 40 * s, w, pageHeight});
    sc_->setBackgroundColor(kBackgroundColor);
    sc_->setContentSize({3 * w, pageHeight});
    sc_->setPagingEnabled(true);
    sc_->setShowsHorizontalScrollIndicator(false);
    sc_->setShowsVerticalScrollIndicator(false);
    // scrollViewDidScroll also receives the tables' scrolling and knows the pager by this tag.
    sc_->setTag(kPagerTag);
    view()->addSubview(sc_);
    myFollowTableView_ = makeTable(0, kFollowTableTag);
    squareTableView_ = makeTable(w, kSquareTableTag);
    webView_ = ui::make<ui::WebView>(ui::Rect{2 * w, 0, w, pageHeight});
    webView_->setBackgroundColor(kBackgroundColor);
    webView_->setDelegate(std::weak_ptr<ui::WebViewDelegate>(self()));
    sc_->addSubview(webView_);
    // The offset is set while the pager has no delegate, so this move doesn't reach
    // scrollViewDidScroll. That is why the page number, the selected button and the indicator are
    // set by hand just below; the three must agree with the offset.
    sc_->setContentOffset({w, 0});
    sc_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self()));
    shownPage_ = 1;
    for (int i = 0; i < 3; ++i) pageButtons_[i]->setSelected(i == 1);
    xian_->setFrame({w / 3, xian_->frame().y(), w / 3, xian_->frame().height()});
    // The news page starts loading now, for guests too, before anyone turns to it.
    webView_->loadRequest(http::Request(http::Method::Get, newsStartPage()));
}

void KivoraNewsViewController::showLoginWithMessage() {
    // Panels that already stand are left alone, so a second call adds no copies. The tables below
    // leave the pager but stay owned by their members, so code that dereferences those pointers
    // still works.
    if (noLoginView_ || SquarenoLoginView_) return;
    myFollowTableView_->removeFromSuperview();
    squareTableView_->removeFromSuperview();
    noLoginView_ = guestPanelAt(0);
    SquarenoLoginView_ = guestPanelAt(screenWidth());
}

// Centres a panel in the page that starts at x. With a scale of 1 and a page 514 high its top is
// at (514 - 280) / 2 = 117; inside it the picture spans 30 to 123, the text 133 to 173 and the
// button 183 to 223. The text keeps its 250 by 40 at every scale, so the button's place is worked
// out from the text's frame.
std::shared_ptr<ui::View> KivoraNewsViewController::guestPanelAt(double x) {
    const double w = screenWidth();
    const double s = w / 375;
    const double pageHeight = sc_->frame().height();
    auto panel = ui::make<ui::View>(ui::Rect{x, (pageHeight - 280 * s) / 2, w, 280 * s});
    panel->setBackgroundColor(kBackgroundColor);
    auto image = ui::make<ui::ImageView>(ui::Rect{(w - 120 * s) / 2, 30 * s, 120 * s, 93 * s});
    image->setImage(ui::Image::named("nologin"));
    auto text = ui::make<ui::Label>(ui::Rect{(w - 250) / 2, image->frame().maxY() + 10, 250, 40});
    text->setNumberOfLines(2);
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setTextColor(kGuestTextColor);
    text->setFont(widget::helveticaNeue(16));
    text->setBackgroundColor(ui::Color::clear());
    text->setText(kGuestText);
    auto login = ui::make<ui::Button>(ui::ButtonType::Custom,
                                      ui::Rect{(w - 100 * s) / 2, text->frame().maxY() + 10 * s, 100 * s, 40 * s});
    login->setBackgroundColor(kAccentColor);
    login->setTitle(kLoginTitle, ui::ControlState::Normal);
    login->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    login->layer().setCornerRadius(5);
    login->setClipsToBounds(true);
    login->setTintColor(ui::Color::black());
    login->addTarget(std::weak_ptr<KivoraNewsViewController>(self()), &KivoraNewsViewController::showLoginView,
                     ui::ControlEvents::TouchUpInside);
    panel->addSubview(image);
    panel->addSubview(text);
    panel->addSubview(login);
    sc_->addSubview(panel);
    return panel;
}

void KivoraNewsViewController::showLoginView() { LoginViewController::presentOver(*this); }

// Makes a new item on each call, so showPage can put the post button back whatever the left side
// of the bar holds.
void KivoraNewsViewController::ShowIssueNews() {
    auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 12, 20, 20});
    button->setImage(ui::Image::named("release_btn"), ui::ControlState::Normal);
    button->addTarget(std::weak_ptr<KivoraNewsViewController>(self()), &KivoraNewsViewController::IssueClick,
                      ui::ControlEvents::TouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(button));
}

void KivoraNewsViewController::IssueClick() {
    // The current user is asked for instead of member_, so someone who logged in after the view
    // was built can post.
    auto user = ModelUser::shareUser();
    if (!user || !user->isLogined()) {
        showLoginView();
        return;
    }
    // Counted before the team is checked, so a tap that ends in the no-team message counts as
    // well, while a guest's tap doesn't.
    kit::Services::analytics().event(kPostEvent);
    // A team whose id is 0 is treated like no team.
    auto team = user->teamUserBelongToMainTeamInstance();
    if (!team || team->teamId == 0) {
        toast(kNoTeam);
        return;
    }
    auto form = std::make_shared<ReleaseDynamicViewController>();
    form->source = 1;
    pushHidingBottomBar(form);
}

void KivoraNewsViewController::newsSelectButton(int tag) {
    if (tag < 0 || tag > 2) return;
    closeChooser();
    // Counted for a tap on the button; a swipe to the same page comes through scrollViewDidScroll
    // and isn't counted.
    if (tag == 0) kit::Services::analytics().event(kFollowEvent);
    // The page is recorded before the pager moves, so the scroll callback finds its index equal to
    // shownPage_ and moves just the indicator instead of changing the page again.
    showPage(tag);
    sc_->setContentOffset({tag * screenWidth(), 0}, false);
}

void KivoraNewsViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The tables scroll too; only the page scroller moves the indicator.
    if (scrollView.tag() != kPagerTag) return;
    const double w = screenWidth();
    const double x = scrollView.contentOffset().x;
    // The indicator is a third of the pager's width, so it follows at a third of the offset: on a
    // 375-wide screen an offset of 187.5 puts it at 62.5, halfway between the first two buttons.
    xian_->setFrame({x / 3, xian_->frame().y(), xian_->frame().width(), xian_->frame().height()});
    // The cast cuts towards 0, so pulling past either end keeps the page: at a width of 375, -10
    // still gives 0 and 800 still gives 2.
    const int index = static_cast<int>(x / w);
    if (index >= 0 && index <= 2 && index != shownPage_) showPage(index);
}

// Sets the state and the bar for a page but doesn't scroll; the pager is moved by the caller or by
// the user's finger. On the news page the web view's present page decides the bar items. On the
// other two the post button returns, and the chooser's button is shown to a member on 广场 alone.
void KivoraNewsViewController::showPage(int page) {
    shownPage_ = page;
    closeChooser();
    for (int i = 0; i < 3; ++i) pageButtons_[i]->setSelected(i == page);
    if (page == 2) {
        if (isStartPage(*webView_)) {
            hideBackAndShareButton();
        } else {
            showBackAndShareButton();
        }
        return;
    }
    ShowIssueNews();
    navigationItem().setRightBarButtonItem(page == 1 && member_ ? filterItem_ : nullptr);
}

// The button's selected state is the one record of whether the chooser is open; there is no
// separate flag to keep in step.
bool KivoraNewsViewController::isChooserOpen() const { return rightButton_ && rightButton_->isSelected(); }

void KivoraNewsViewController::closeChooser() {
    // The test keeps a close from building a panel that was never opened, so handlers can call
    // this freely.
    if (isChooserOpen()) setChooserOpen(false);
}

void KivoraNewsViewController::rightSelectClick() { setChooserOpen(!isChooserOpen()); }

void KivoraNewsViewController::setChooserOpen(bool open) {
    // The panel is built at the first opening and then kept: closing takes it off the view, but
    // the member still owns it.
    if (!filterfeldBackView_) {
        const double w = screenWidth();
        const double s = w / 375;
        // On a 375-wide screen it spans 265 to 365, its two rows covering 0 to 40 and 40 to 80. It
        // is added to the root view anew at each opening, which puts it above the strip and the
        // pages.
        filterfeldBackView_ = ui::make<ui::View>(ui::Rect{w - 110, 0, 100, 80});
        filterfeldBackView_->setBackgroundColor(kChooserColor);
        std::weak_ptr<KivoraNewsViewController> weak = self();
        for (int i = 0; i < 2; ++i) {
            const int tag = i == 0 ? kAllTag : kLocalTag;
            auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 40.0 * i, 100, 40});
            b->setTag(tag);
            b->setTitle(i == 0 ? kAll : kLocal, ui::ControlState::Normal);
            b->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
            b->titleLabel()->setFont(widget::helveticaNeue(16 * s));
            b->addTarget([weak, tag](ui::Control&) {
                if (auto s = weak.lock()) s->allOrLocalClick(tag);
            }, ui::ControlEvents::TouchUpInside);
            filterfeldBackView_->addSubview(b);
        }
        auto rule = ui::make<ui::View>(ui::Rect{0, 40, 100, 1});
        rule->setBackgroundColor(kChooserRule);
        filterfeldBackView_->addSubview(rule);
    }
    std::weak_ptr<KivoraNewsViewController> weak = self();
    // The selected state, the arrow and the panel change in one block, so isChooserOpen agrees
    // with what is shown.
    ui::View::animate(0.2, [weak, open] {
        auto s = weak.lock();
        if (!s) return;
        s->rightButton_->setSelected(open);
        s->arrowImage_->setImage(ui::Image::named(open ? kArrowUp : kArrowDown));
        if (open) {
            s->view()->addSubview(s->filterfeldBackView_);
        } else {
            s->filterfeldBackView_->removeFromSuperview();
        }
    });
}

void KivoraNewsViewController::allOrLocalClick(int tag) {
    // Must be set before the reload below, because the request and the cursor's key are both
    // chosen by it. Tag 101 gives 1 and any other tag 0; picking the current choice again also
    // reloads the list.
    AllOrLocal = tag == kLocalTag ? 1 : 0;
    titleLabel_->setText(AllOrLocal ? kLocal : kAll);
    // The choice closes the chooser, then the 广场 list is loaded afresh for it.
    setChooserOpen(false);
    headRefreshing2();
}

void KivoraNewsViewController::toast(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}
